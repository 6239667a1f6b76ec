// The intensity setting's levels, factors and curves against the values the platform's rules
// give, worked out by hand (the curve rows to 1e-3).
#include <math.h>

#include <vector>

#include <gtest/gtest.h>

#include "analysis/intensity_scaling.h"

namespace {

using haptic_hal::effect_strength;
using inspector::intensity;
using inspector::intensity_scaling;
using inspector::scaling_kind;
using inspector::setting_outcome;
using inspector::vibration_setting;

// The level is the user's intensity less the usage's default, so low against high gives -2 and
// high against low gives 2. Off on either side takes no level: a user's off mutes, or leaves the
// value unscaled when the third field is true, and a default of off leaves it unscaled. With the
// user at high the third field makes no difference: high against medium is still 1.
TEST(intensity_scaling, levels_count_from_the_usage_default_and_off_mutes_unless_bypassing) {
    struct row {
        vibration_setting setting;
        setting_outcome outcome;
        int level;
    };
    const row rows[] = {
            {{intensity::off, intensity::medium, false}, setting_outcome::muted, 0},
            {{intensity::off, intensity::medium, true}, setting_outcome::unscaled, 0},
            {{intensity::low, intensity::medium, false}, setting_outcome::scaled, -1},
            {{intensity::high, intensity::medium, true}, setting_outcome::scaled, 1},
            {{intensity::low, intensity::high, false}, setting_outcome::scaled, -2},
            {{intensity::high, intensity::low, false}, setting_outcome::scaled, 2},
            {{intensity::high, intensity::off, false}, setting_outcome::unscaled, 3},
    };
    for (const row& r : rows) {
        // The user's intensity goes in the tens and the usage default in the units. The third
        // field is left out, so the first two rows trace alike.
        SCOPED_TRACE(static_cast<int>(r.setting.user) * 10 +
                     static_cast<int>(r.setting.usage_default));
        const inspector::setting_level got = inspector::level_of(r.setting);
        EXPECT_EQ(got.outcome, r.outcome);
        // A level has meaning only for a scaled outcome, so the 0 and 3 in the other rows are
        // never compared.
        if (r.outcome == setting_outcome::scaled) {
            EXPECT_EQ(got.level, r.level);
        }
    }
}

TEST(intensity_scaling, factors_at_each_level_on_both_scalings) {
    struct row {
        intensity_scaling scaling;
        float factors[5];  // levels -2..2
    };
    const row rows[] = {
            {{scaling_kind::older}, {0.6f, 0.8f, 1, 1.2f, 1.4f}},
            {{scaling_kind::newer}, {0.5102f, 0.7143f, 1, 1.4f, 1.96f}},
            {{scaling_kind::newer, 2}, {0.25f, 0.5f, 1, 2, 4}},
            // A gain that would not raise anything falls back to the default.
            {{scaling_kind::newer, 1}, {0.5102f, 0.7143f, 1, 1.4f, 1.96f}},
            {{scaling_kind::newer, 0.8f}, {0.5102f, 0.7143f, 1, 1.4f, 1.96f}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.scaling.gain);
        for (int level = -2; level <= 2; ++level) {
            // Level -2 reads factors[0] and level 2 reads factors[4], so the loop's bounds and the
            // array's size must change together.
            EXPECT_NEAR(inspector::level_factor(r.scaling, level), r.factors[level + 2], 1e-4)
                    << "level " << level;
        }
    }
}

// x through each factor in turn, as a scale passes through a setting and back.
TEST(intensity_scaling, curves_match_the_worked_rows) {
    struct row {
        bool older;
        float x;
        std::vector<float> factors;
        float expected;
    };
    // With a factor f up to 1 the newer curve is plain x * f. Its raised rows fit f * x / (1 + (f
    // - 1) * x * x): 1.5 at 0.5 is 0.75 / 1.125 = 0.6667. The two-factor rows show that a factor
    // and its inverse do not cancel: 1 through 0.8 and then 1.25 ends at 0.8621, not 1.
    const row rows[] = {
            {false, 1, {0.5f}, 0.5f},
            {false, 1, {1.5f}, 1.0f},
            {false, 1, {1.5f, 2.0f / 3}, 0.6667f},
            {false, 1, {0.8f}, 0.8f},
            {false, 1, {0.8f, 1.25f}, 0.8621f},
            {false, 0.5f, {0.5f}, 0.25f},
            {false, 0.5f, {1.5f}, 0.6667f},
            {false, 0.5f, {1.5f, 2.0f / 3}, 0.4444f},
            {false, 0.5f, {0.8f}, 0.40f},
            {false, 0.5f, {0.8f, 1.25f}, 0.4808f},
            {true, 1, {0.5f}, 0.3443f},
            {true, 1, {1.5f}, 1.0f},
            {true, 1, {1.5f, 2.0f / 3}, 0.5359f},
            {true, 1, {0.8f}, 0.7094f},
            {true, 1, {0.8f, 1.25f}, 0.8439f},
            {true, 0.5f, {0.8f}, 0.3547f},
            {true, 0.5f, {0.8f, 1.25f}, 0.5005f},
            {true, 0.5f, {1.5f}, 0.8680f},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row& r = rows[i];
        // Each factor works on the result of the one before, so the order within a row matters.
        float value = r.x;
        for (float factor : r.factors) {
            value = r.older ? inspector::older_curve(factor, value)
                            : inspector::newer_curve(factor, value);
        }
        EXPECT_NEAR(value, r.expected, 1e-3) << "row " << i;
    }
}

// Full scale is the fixed point of both curves for factors above 1, from one barely above it to 6.
// This keeps a boost from pushing a full-scale value out of range.
TEST(intensity_scaling, full_scale_stays_full_scale_for_every_boost) {
    for (float factor : {1.0001f, 1.2f, 1.4f, 1.5f, 1.96f, 2.5f, 3.8416f, 4.0f, 6.0f}) {
        EXPECT_FLOAT_EQ(inspector::newer_curve(factor, 1), 1) << factor;
        EXPECT_FLOAT_EQ(inspector::older_curve(factor, 1), 1) << factor;
    }
}

// The setting picks a factor, the factor bends the scale, the result is held at 1, and the
// adaptive factor multiplies last.
TEST(intensity_scaling, a_scale_is_sent_through_its_factor_curve_and_adaptive_factor) {
    intensity_scaling older{scaling_kind::older};
    intensity_scaling halved{scaling_kind::newer};
    // The order shows at high with 0.5: the curve gives 0.6364 and half of that is 0.3182. Halving
    // before the curve would give about 0.3415.
    halved.adaptive_factor = 0.5f;
    intensity_scaling device{scaling_kind::device_factors};
    // These are for low, medium and high, picked by the user's intensity and not by the level: low
    // against a default of low is level 0, yet 0.6 still becomes 0.3. They multiply directly, so
    // high makes 1.2 of 0.6, which is held at 1.
    device.device_factors = {0.5f, 1, 2};
    intensity_scaling steep{scaling_kind::newer, 2};
    struct row {
        const intensity_scaling* scaling;
        vibration_setting setting;
        float x;
        float expected;  // below 0: muted
    };
    // Rows that leave out the usage default get medium: low alone takes the older factor for level
    // -1, 0.8, and sends 0.3547.
    const row rows[] = {
            {&older, {intensity::low}, 0.5f, 0.3547f},
            {&older, {intensity::medium}, 0.5f, 0.5f},
            // At scale 1 the HIGH setting has nothing to add over MEDIUM.
            {&older, {intensity::high}, 1, 1},
            {&older, {intensity::off}, 0.5f, -1},
            {&older, {intensity::high, intensity::off}, 0.5f, 0.5f},
            {&halved, {intensity::high}, 1, 0.5f},
            {&halved, {intensity::high}, 0.5f, 0.3182f},
            {&halved, {intensity::low}, 1, 0.3571f},
            // Unscaled is the value as given: no factor of any kind.
            {&halved, {intensity::off, intensity::medium, true}, 0.8f, 0.8f},
            {&device, {intensity::low}, 0.6f, 0.3f},
            {&device, {intensity::medium}, 0.6f, 0.6f},
            {&device, {intensity::high}, 0.6f, 1},
            {&device, {intensity::low, intensity::low}, 0.6f, 0.3f},
            // Two levels up at gain 2 the curve would send 1.1429: held at full scale.
            {&steep, {intensity::high, intensity::low}, 0.5f, 1},
            {&steep, {intensity::high, intensity::low}, 0.2f, 0.7143f},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row& r = rows[i];
        const std::optional<float> sent = inspector::scaled_value(*r.scaling, r.setting, r.x);
        // Muted comes back as an empty optional, which is not the same as a scale of 0; the -1 is
        // only this table's mark for it.
        if (r.expected < 0) {
            EXPECT_FALSE(sent) << "row " << i;
        } else {
            // An assertion, since the next line dereferences the optional.
            ASSERT_TRUE(sent) << "row " << i;
            EXPECT_NEAR(*sent, r.expected, 1e-4) << "row " << i;
        }
    }
}

// The strength follows the user's intensity alone, not the level: medium stays medium against a
// default of high, and high gives strong even where the default is off and a scale would pass
// unscaled. The effect's own strength survives only in the row where off is bypassed.
TEST(intensity_scaling, an_effect_gets_the_users_strength_and_keeps_its_own_when_bypassing) {
    struct row {
        vibration_setting setting;
        effect_strength own;
        std::optional<effect_strength> expected;
    };
    const row rows[] = {
            {{intensity::off}, effect_strength::strong, std::nullopt},
            {{intensity::off, intensity::medium, true},
             effect_strength::strong,
             effect_strength::strong},
            {{intensity::low}, effect_strength::strong, effect_strength::light},
            {{intensity::medium, intensity::high}, effect_strength::light, effect_strength::medium},
            {{intensity::high, intensity::off}, effect_strength::light, effect_strength::strong},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(inspector::effect_strength_for(rows[i].setting, rows[i].own), rows[i].expected)
                << "row " << i;
    }
}

}  // namespace
