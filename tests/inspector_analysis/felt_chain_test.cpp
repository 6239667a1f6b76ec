// From the setting to the HAL's samples: a composition's scales and pauses as sent and as the
// adapter renders them, and an effect that only its strength changes.
#include <math.h>

#include <vector>

#include <gtest/gtest.h>

#include "analysis/felt_chain.h"
#include "felt_fixtures.h"

namespace {

using haptic_hal::composite_primitive;
using haptic_hal::effect;
using haptic_hal::effect_strength;
using inspector::intensity;
using inspector::intensity_scaling;
using inspector::scaling_kind;
using inspector::vibration_setting;

// The test's own rounding of a sample at a scale: half away from zero, within -127..127.
int8_t by_hand(int8_t sample, double scale) {
    const double value = round(sample * scale);
    return static_cast<int8_t>(value > 127 ? 127 : value < -127 ? -127 : value);
}

TEST(felt_chain, a_composition_plays_its_scaled_primitives_after_the_resolved_pauses) {
    const haptic_hal::vibrator_adapter adapter(haptic_hal::newest_interface_version,
                                               felt_fixtures::stand_in_lookup);
    const std::vector<inspector::timed_primitive> input = {
            {composite_primitive::click, 0.5f, 2, inspector::delay_type::pause},
            {composite_primitive::thud, 1, 40, inspector::delay_type::relative_start_offset},
    };
    struct row {
        intensity user;
        double scales[2];  // below 0: muted
    };
    const row rows[] = {
            {intensity::off, {-1, -1}},
            {intensity::low, {0.3571, 0.7143}},
            {intensity::medium, {0.5, 1}},
            {intensity::high, {0.6364, 1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.user));
        inspector::sent_composition sent;
        size_t failed = 0;
        ASSERT_TRUE(inspector::send_composition({scaling_kind::newer}, {r.user}, input,
                                                inspector::durations_of(adapter), &sent, &failed));
        const std::vector<inspector::compose_call> calls =
                inspector::play_composition(adapter, sent, 100);
        if (r.scales[0] < 0) {
            EXPECT_FALSE(sent.plays);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(sent.timing.entries.size(), 2u);
        // The click starts at 2 ms and is reported as 31 ms long: the thud's offset of 40
        // from the click's start leaves a pause of 9.
        EXPECT_EQ(sent.timing.entries[1].delay_ms, 9);
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].status, haptic_hal::hal_status::ok);
        const std::vector<int8_t>& played = calls[0].playback.samples;
        const size_t click_at = 48, thud_at = click_at + 4 + 216;  // 2 ms, then 9 ms, at 24 kHz
        ASSERT_EQ(played.size(), thud_at + 4);
        for (size_t i = 0; i < 4; ++i) {
            const int8_t sample = felt_fixtures::primitive_samples[i];
            EXPECT_NEAR(sent.timing.entries[i / 2].scale, r.scales[i / 2], 1e-4);
            // The samples at the scales as sent (at LOW, -7 * 0.5 / 1.4 is -2.5: -3).
            EXPECT_EQ(played[click_at + i], by_hand(sample, sent.timing.entries[0].scale)) << i;
            EXPECT_EQ(played[thud_at + i], by_hand(sample, sent.timing.entries[1].scale)) << i;
        }
        EXPECT_EQ(played[click_at - 1], 0);
        EXPECT_EQ(played[thud_at - 1], 0);
        EXPECT_EQ(calls[0].playback.complete_after_ms, 2 + 31 + 9 + 34);
    }
}

// The library's own records: whatever the scaling, the usage's default or the adaptive
// factor, an effect plays its record at its strength's gain and nothing else.
TEST(felt_chain, an_effect_changes_only_with_the_strength) {
    const haptic_hal::vibrator_adapter adapter;
    struct row {
        intensity user;
        float gain;  // 0: muted
    };
    const row rows[] = {
            {intensity::off, 0},
            {intensity::low, haptic_hal::light_gain},
            {intensity::medium, haptic_hal::medium_gain},
            {intensity::high, haptic_hal::strong_gain},
    };
    for (const intensity usage_default : {intensity::low, intensity::medium, intensity::high}) {
        for (const row& r : rows) {
            SCOPED_TRACE(static_cast<int>(usage_default) * 10 + static_cast<int>(r.user));
            const std::optional<inspector::played_effect> played =
                    inspector::play_effect(adapter, {r.user, usage_default}, effect::click);
            if (r.gain == 0) {
                EXPECT_FALSE(played);
                continue;
            }
            ASSERT_TRUE(played);
            ASSERT_EQ(played->status, haptic_hal::hal_status::ok);
            const effect_stream& record = *played->playback.record;
            EXPECT_EQ(played->playback.gain, r.gain);
            ASSERT_EQ(played->samples.size(), record.sample_count);
            for (size_t i = 0; i < record.sample_count; ++i) {
                ASSERT_EQ(played->samples[i], by_hand(record.samples[i], r.gain)) << i;
            }
        }
    }
    // At OFF, a bypassing effect plays at the strength it was made with.
    const std::optional<inspector::played_effect> bypassing =
            inspector::play_effect(adapter, {intensity::off, intensity::medium, true}, effect::tick,
                                   effect_strength::light);
    ASSERT_TRUE(bypassing);
    EXPECT_EQ(bypassing->playback.gain, haptic_hal::light_gain);
}

}  // namespace
