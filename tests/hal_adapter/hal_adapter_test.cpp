// The vibrator HAL adapter on the real library, checked as VTS checks a vibrator HAL: one table
// of assertions, each made under every profile value, since the profile can change while the
// HAL runs and the platform caches what the HAL reports.
#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "vibrator_adapter.h"

namespace {

using haptic_hal::composite_entry;
using haptic_hal::composite_primitive;
using haptic_hal::composition_playback;
using haptic_hal::effect;
using haptic_hal::effect_playback;
using haptic_hal::effect_strength;
using haptic_hal::hal_status;
using haptic_hal::vibrator_adapter;

// Written out here, as the library's own property test writes them: every value that selects
// a set, the aliases included, and one that selects the fallback.
constexpr char profile_key[] = "persist.sys.haptic_profile";
const char* const profiles[] = {"velkdef", "velkcrisp", "velksoft", "velkgentle",
                                "crisp",   "gentle",    "other"};

// Takes effect without rebuilding or reloading anything, because get_effect_stream reads the
// property on every call: the next lookup already uses the new set.
void set_profile(const char* value) {
    ASSERT_TRUE(android::base::SetProperty(profile_key, value));
}

// Valid effects are 0..5 and valid primitives 0..8. These counts size the arrays of the mapping
// test, and primitive_values doubles as the first primitive value that must be refused.
constexpr int32_t effect_values = 6, primitive_values = 9;
// Ordered from weakest to strongest; stronger_plays_a_strictly_higher_peak compares each entry
// with the one before it.
const effect_strength strengths[] = {effect_strength::light, effect_strength::medium,
                                     effect_strength::strong};

// The HAL's values and the library's numbers, from the mapping's rule rather than its table.
uint32_t effect_number(int32_t value) {
    return static_cast<uint32_t>(value);
}
uint32_t primitive_number(int32_t value) {
    // Bit 15 selects the primitive family, so primitive 3 is asked for as 0x8003 while effect 3
    // stays 0x0003.
    return 0x8000 | static_cast<uint32_t>(value);
}

// A record's length in ms, exactly, and rounded up to whole ms.
double exact_ms(const effect_stream& r) {
    return r.sample_count * 1000.0 / r.rate_hz;
}
int32_t whole_ms(const effect_stream& r) {
    // Adding rate_hz - 1 before the division rounds up: 393 samples at 24000 Hz last 16.375 ms,
    // and 416999 / 24000 gives 17. The ull constant keeps the product in 64 bits. rate_hz must not
    // be zero.
    return static_cast<int32_t>((r.sample_count * 1000ull + r.rate_hz - 1) / r.rate_hz);
}

// The arithmetic haptic_inspector compose is documented to use, restated as an independent
// oracle of the shared rendering: the scale as the decimal num / den it was written as, the
// product rounded half away from zero, kept within -127..127; each delay as whole samples.
int oracle_scaled(int sample, int64_t num, int64_t den) {
    // Works on the magnitude and puts the sign back at the end, so that positive and negative
    // samples round alike. Sample -5 at 7/10 gives 35 / 10 = 3 with remainder 5; twice 5 reaches
    // 10, so the value becomes 4 and the result -4.
    const int64_t product = std::abs(sample) * num;
    int64_t value = product / den;
    if (2 * (product % den) >= den) ++value;
    // Matters for a sample of -128 at full scale, whose magnitude 128 is brought down to 127.
    value = std::min<int64_t>(value, 127);
    return static_cast<int>(sample < 0 ? -value : value);
}

// The largest magnitude after the gain is applied and each sample is rounded. Two gains whose
// peaks round to the same integer therefore count as equal, which the strict comparison between
// strengths rejects.
int peak_of(const effect_stream& r, double gain) {
    int peak = 0;
    for (uint32_t i = 0; i < r.sample_count; ++i) {
        // gain is a float: its product with a sample is exact in a double.
        peak = std::max(peak, static_cast<int>(lround(std::abs(r.samples[i]) * gain)));
    }
    return peak;
}

// A composition as written for haptic_inspector compose, and as a HAL receives it.
struct written_entry {
    // Silence placed before this primitive, not after it.
    int32_t delay_ms;
    composite_primitive primitive;
    const char* scale_text;  // for the record
    int64_t num, den;        // the scale as written
};
// Scales that land on halves (0.5 and 0.7 on odd samples and on those ending in 5), both
// ends, the longest delay, every primitive.
const std::vector<written_entry> sequence = {
        {0, composite_primitive::click, "0.7", 7, 10},
        {50, composite_primitive::thud, "0.5", 1, 2},
        {0, composite_primitive::spin, "0.25", 1, 4},
        {1000, composite_primitive::low_tick, "1", 1, 1},
        {0, composite_primitive::light_tick, "0", 0, 1},
        {3, composite_primitive::noop, "0.3", 3, 10},
        {0, composite_primitive::quick_rise, "0.123", 123, 1000},
        {1, composite_primitive::slow_rise, "0.9999999", 9999999, 10000000},
        {0, composite_primitive::quick_fall, "0.35", 35, 100},
};

std::vector<composite_entry> entries_of(const std::vector<written_entry>& written) {
    std::vector<composite_entry> entries;
    for (const written_entry& w : written) {
        // The adapter gets the nearest float, while the oracle keeps the written fraction. 0.7 as
        // a float lies slightly below 7/10, so its exact product with sample 5 falls just under
        // 3.5 and would round to 3 where the oracle gives 4. Such samples show whether the adapter
        // honours the scale as written.
        entries.push_back({w.delay_ms, w.primitive, strtof(w.scale_text, nullptr)});
    }
    return entries;
}

// Renders with the records of the profile in force at the time of the call, so it must run under
// the same profile as the compose call it is compared with.
std::vector<int8_t> oracle_rendering(const std::vector<written_entry>& written) {
    std::vector<int8_t> samples;
    for (const written_entry& w : written) {
        const effect_stream* r =
                get_effect_stream(primitive_number(static_cast<int32_t>(w.primitive)));
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves before r is dereferenced.
        EXPECT_NE(r, nullptr);
        if (r == nullptr) return {};
        // The delay is counted at the rate of the primitive that follows it: 50 ms at 24000 Hz is
        // 1200 zeros. The longest delay, 1000 ms, gives a product of 24000000, well within 32
        // bits.
        samples.insert(samples.end(), w.delay_ms * r->rate_hz / 1000, 0);
        for (uint32_t i = 0; i < r->sample_count; ++i) {
            samples.push_back(static_cast<int8_t>(oracle_scaled(r->samples[i], w.num, w.den)));
        }
    }
    return samples;
}

// --- The assertions. Each runs under every profile (run_under_every_profile below).

void every_supported_effect_plays_at_every_strength(const vibrator_adapter& hal) {
    for (effect e : hal.supported_effects()) {
        const effect_stream* served = get_effect_stream(effect_number(static_cast<int32_t>(e)));
        ASSERT_NE(served, nullptr);
        for (effect_strength s : strengths) {
            SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(e) << " strength "
                                            << static_cast<int>(s));
            effect_playback p;
            ASSERT_EQ(hal.perform(e, s, &p), hal_status::ok);
            EXPECT_EQ(p.record, served);
            EXPECT_GT(p.complete_after_ms, 0);
            EXPECT_GE(p.complete_after_ms, exact_ms(*served));
            EXPECT_EQ(p.complete_after_ms, whole_ms(*served));
            EXPECT_GT(p.gain, 0);
            EXPECT_LE(p.gain, 1);
        }
    }
}

void stronger_plays_a_strictly_higher_peak(const vibrator_adapter& hal) {
    for (effect e : hal.supported_effects()) {
        // A peak is at least 0, so starting from -1 lets the weakest strength pass whatever its
        // peak, and each later one must exceed its predecessor.
        int last_peak = -1;
        for (effect_strength s : strengths) {
            effect_playback p;
            // A failed status leaves the function here, before p.record is dereferenced below.
            ASSERT_EQ(hal.perform(e, s, &p), hal_status::ok);
            const int peak = peak_of(*p.record, p.gain);
            EXPECT_GT(peak, last_peak)
                    << "effect " << static_cast<int>(e) << " strength " << static_cast<int>(s);
            last_peak = peak;
        }
    }
}

void unsupported_effects_and_strengths_are_refused(const vibrator_adapter& hal) {
    const struct {
        int32_t effect;
        int8_t strength;
    } refused[] = {{6, 0}, {-1, 1}, {21, 2}, {INT32_MIN, 0}, {0, 3}, {5, -1}, {2, INT8_MIN}};
    for (const auto& r : refused) {
        effect_playback p{get_effect_stream(0), 1, 7};
        EXPECT_EQ(hal.perform(static_cast<effect>(r.effect),
                              static_cast<effect_strength>(r.strength), &p),
                  hal_status::unsupported_operation)
                << r.effect << " at " << static_cast<int>(r.strength);
        EXPECT_EQ(p.record, nullptr);
        EXPECT_EQ(p.complete_after_ms, 0);
    }
}

void primitive_durations_cover_every_set(const vibrator_adapter& hal) {
    for (composite_primitive p : hal.supported_primitives()) {
        int32_t ms = -1;
        ASSERT_EQ(hal.get_primitive_duration(p, &ms), hal_status::ok);
        const effect_stream* r = get_effect_stream(primitive_number(static_cast<int32_t>(p)));
        ASSERT_NE(r, nullptr);
        if (p != composite_primitive::noop) {
            EXPECT_GT(ms, 0) << static_cast<int>(p);
        }
        EXPECT_GE(ms, exact_ms(*r)) << static_cast<int>(p);
    }
    for (int32_t v : {-1, primitive_values, INT32_MAX}) {
        int32_t ms = 5;
        EXPECT_EQ(hal.get_primitive_duration(static_cast<composite_primitive>(v), &ms),
                  hal_status::unsupported_operation);
        EXPECT_EQ(ms, 0);
    }
}

void compose_refuses_as_vts_expects(const vibrator_adapter& hal) {
    const composite_entry click = {0, composite_primitive::click, 1};
    auto with = [&](composite_entry e) { return std::vector<composite_entry>{click, e}; };
    const struct {
        const char* what;
        std::vector<composite_entry> entries;
        hal_status expected;
    } rows[] = {
            {"scale 0", with({0, composite_primitive::thud, 0}), hal_status::ok},
            {"scale 1", with({0, composite_primitive::thud, 1}), hal_status::ok},
            {"scale below 0", with({0, composite_primitive::thud, nextafterf(0, -1)}),
             hal_status::illegal_argument},
            {"scale above 1", with({0, composite_primitive::thud, nextafterf(1, 2)}),
             hal_status::illegal_argument},
            {"scale NaN", with({0, composite_primitive::thud, NAN}), hal_status::illegal_argument},
            {"delay at the maximum", with({1000, composite_primitive::thud, 1}), hal_status::ok},
            {"delay above the maximum", with({1001, composite_primitive::thud, 1}),
             hal_status::illegal_argument},
            {"negative delay", with({-1, composite_primitive::thud, 1}),
             hal_status::illegal_argument},
            {"the maximum count", std::vector<composite_entry>(256, click), hal_status::ok},
            {"above the maximum count", std::vector<composite_entry>(257, click),
             hal_status::illegal_argument},
            {"no entries", {}, hal_status::illegal_argument},
            {"primitive 9", with({0, static_cast<composite_primitive>(9), 1}),
             hal_status::unsupported_operation},
            {"primitive -1", with({0, static_cast<composite_primitive>(-1), 1}),
             hal_status::unsupported_operation},
            {"an unsupported primitive before an illegal scale",
             {{0, static_cast<composite_primitive>(9), 1}, {0, composite_primitive::thud, 2}},
             hal_status::illegal_argument},
    };
    for (const auto& row : rows) {
        composition_playback out;
        out.complete_after_ms = 9;
        EXPECT_EQ(hal.compose(row.entries, &out), row.expected) << row.what;
        if (row.expected != hal_status::ok) {
            EXPECT_TRUE(out.samples.empty()) << row.what;
            EXPECT_EQ(out.complete_after_ms, 0) << row.what;
        }
    }
}

void composition_samples_equal_the_inspectors(const vibrator_adapter& hal) {
    composition_playback out;
    ASSERT_EQ(hal.compose(entries_of(sequence), &out), hal_status::ok);
    EXPECT_EQ(out.rate_hz, 24000u);
    const std::vector<int8_t> expected = oracle_rendering(sequence);
    // The sizes must agree before the loop indexes both vectors; a mismatch ends the check here.
    ASSERT_EQ(out.samples.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Stops at the first differing sample, as one wrong delay would shift, and so report,
        // thousands of them.
        ASSERT_EQ(out.samples[i], expected[i]) << "sample " << i;
    }
}

// Compositions as VTS and apps send them, to time their completion: one entry (each supported
// primitive alone, at once and after 10 ms, as VTS's ComposeCallback sends them), many entries,
// delays alone (NOOP entries with delays), the longest delay, and the most entries.
struct named_sequence {
    std::string what;
    std::vector<composite_entry> entries;
};
std::vector<named_sequence> timed_sequences(const vibrator_adapter& hal) {
    std::vector<named_sequence> sequences;
    for (composite_primitive p : hal.supported_primitives()) {
        const std::string name = "primitive " + std::to_string(static_cast<int>(p));
        sequences.push_back({name + " alone", {{0, p, 1}}});
        sequences.push_back({name + " after 10 ms", {{10, p, 1}}});
    }
    sequences.push_back({"every primitive, halves and the longest delay", entries_of(sequence)});
    sequences.push_back({"delays only",
                         {{100, composite_primitive::noop, 0},
                          {1000, composite_primitive::noop, 1},
                          {0, composite_primitive::noop, 0.5f},
                          {7, composite_primitive::noop, 1}}});
    sequences.push_back({"the longest delay", {{1000, composite_primitive::click, 1}}});
    sequences.push_back({"the longest delays, twice",
                         {{1000, composite_primitive::spin, 0.5f},
                          {1000, composite_primitive::light_tick, 1}}});
    sequences.push_back({"the most entries of the longest primitive",
                         std::vector<composite_entry>(256, {0, composite_primitive::spin, 1})});
    sequences.push_back({"the most entries, each after the longest delay",
                         std::vector<composite_entry>(256, {1000, composite_primitive::thud, 1})});
    return sequences;
}

// A HAL built as hal_adapter/README.md shows calls onComplete complete_after_ms after compose was
// called. VTS's ComposeCallback requires at least Σ(delay + getPrimitiveDuration), from the
// HAL's own answers, and the current set's samples, shorter than the longest over every set,
// must have ended by then too; no later than 100 ms after that sum either.
void composition_completes_after_its_duration_and_samples(const vibrator_adapter& hal) {
    for (const named_sequence& s : timed_sequences(hal)) {
        SCOPED_TRACE(s.what);
        int64_t duration_ms = 0;
        for (const composite_entry& e : s.entries) {
            int32_t ms = -1;
            ASSERT_EQ(hal.get_primitive_duration(e.primitive, &ms), hal_status::ok);
            duration_ms += e.delay_ms + ms;
        }
        composition_playback out;
        ASSERT_EQ(hal.compose(s.entries, &out), hal_status::ok);
        ASSERT_GT(out.rate_hz, 0u);
        EXPECT_GE(out.complete_after_ms, duration_ms);
        EXPECT_LE(out.complete_after_ms, duration_ms + 100);
        // The samples' length, exactly: samples / rate_hz s at most complete_after_ms ms.
        EXPECT_GE(static_cast<int64_t>(out.complete_after_ms) * out.rate_hz,
                  static_cast<int64_t>(out.samples.size()) * 1000)
                << out.samples.size() << " samples at " << out.rate_hz << " Hz";
    }
}

// perform's length and the time to call onComplete are one field, complete_after_ms, so the
// callback comes after the length perform returned and within 100 ms of it by construction;
// what is left is that the samples have ended by then, and by little more than a millisecond.
void perform_completes_after_its_samples(const vibrator_adapter& hal) {
    for (effect e : hal.supported_effects()) {
        for (effect_strength s : strengths) {
            SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(e) << " strength "
                                            << static_cast<int>(s));
            effect_playback p;
            ASSERT_EQ(hal.perform(e, s, &p), hal_status::ok);
            EXPECT_GT(p.complete_after_ms, 0);
            EXPECT_GE(p.complete_after_ms, exact_ms(*p.record));
            EXPECT_LT(p.complete_after_ms, exact_ms(*p.record) + 1);
        }
    }
}

// With CAP_COMPOSE_EFFECTS, VTS requires these five in getSupportedPrimitives; each plays.
const composite_primitive required_primitives[] = {
        composite_primitive::click, composite_primitive::light_tick,
        composite_primitive::quick_rise, composite_primitive::slow_rise,
        composite_primitive::quick_fall};

void the_primitives_vts_requires_are_supported(const vibrator_adapter& hal) {
    ASSERT_NE(hal.capabilities() & haptic_hal::cap_compose_effects, 0);
    const std::vector<composite_primitive> supported = hal.supported_primitives();
    for (composite_primitive p : required_primitives) {
        SCOPED_TRACE(testing::Message() << "primitive " << static_cast<int>(p));
        EXPECT_NE(std::find(supported.begin(), supported.end(), p), supported.end());
        int32_t ms = 0;
        EXPECT_EQ(hal.get_primitive_duration(p, &ms), hal_status::ok);
        EXPECT_GT(ms, 0);
        composition_playback out;
        EXPECT_EQ(hal.compose({{0, p, 1}}, &out), hal_status::ok);
        EXPECT_FALSE(out.samples.empty());
    }
}

struct vts_assertion {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    void (*check)(const vibrator_adapter&);
};

const vts_assertion vts_assertions[] = {
        {"every_supported_effect_plays_at_every_strength",
         every_supported_effect_plays_at_every_strength},
        {"stronger_plays_a_strictly_higher_peak", stronger_plays_a_strictly_higher_peak},
        {"unsupported_effects_and_strengths_are_refused",
         unsupported_effects_and_strengths_are_refused},
        {"primitive_durations_cover_every_set", primitive_durations_cover_every_set},
        {"compose_refuses_as_vts_expects", compose_refuses_as_vts_expects},
        {"composition_samples_equal_the_inspectors", composition_samples_equal_the_inspectors},
        {"composition_completes_after_its_duration_and_samples",
         composition_completes_after_its_duration_and_samples},
        {"perform_completes_after_its_samples", perform_completes_after_its_samples},
        {"the_primitives_vts_requires_are_supported", the_primitives_vts_requires_are_supported},
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const vts_assertion& a, std::ostream* out) {
    *out << a.name;
}

// The parameter is the assertion alone. Profiles are looped over inside the test body, so that one
// adapter lives through all the changes.
class vts : public testing::TestWithParam<vts_assertion> {};

TEST_P(vts, holds) {
    // Built once, before the first profile is set, so anything the adapter kept from an earlier
    // profile would show up as a mismatch under a later one.
    const vibrator_adapter hal;
    for (const char* profile : profiles) {
        // The test's name does not tell the profile, so the trace adds it to each failure message.
        SCOPED_TRACE(testing::Message() << "profile " << profile);
        set_profile(profile);
        // A fatal assertion leaves only the check function, so the loop still goes on to the
        // remaining profiles.
        GetParam().check(hal);
    }
}

INSTANTIATE_TEST_SUITE_P(every_profile, vts, testing::ValuesIn(vts_assertions),
                         [](const testing::TestParamInfo<vts_assertion>& info) {
                             // Names each test after its assertion instead of the default index,
                             // so a filter keeps working when rows are reordered.
                             return std::string(info.param.name);
                         });

// getCapabilities: the two bits, at the AIDL's values (CAP_PERFORM_CALLBACK 1 << 1,
// CAP_COMPOSE_EFFECTS 1 << 5), and none of what the adapter does not do: CAP_ON_CALLBACK
// 1 << 0, CAP_AMPLITUDE_CONTROL 1 << 2, CAP_EXTERNAL_CONTROL 1 << 3,
// CAP_EXTERNAL_AMPLITUDE_CONTROL 1 << 4, CAP_ALWAYS_ON_CONTROL 1 << 6, nor a later one.
TEST(capabilities, are_perform_with_a_callback_and_compose) {
    EXPECT_EQ(haptic_hal::cap_perform_callback, 2);
    EXPECT_EQ(haptic_hal::cap_compose_effects, 32);
    static_assert(vibrator_adapter::capabilities() == (2 | 32), "asked as a constant too");
    EXPECT_EQ(vibrator_adapter().capabilities(), 2 | 32);
}

// The HAL's interface version: version 1's CompositePrimitive ends at LIGHT_TICK (7), LOW_TICK
// (8) came in version 2, and version 3 added none. VTS probes the value before the enum's first
// and the one after its last as unsupported primitives: 8 on version 1, 9 from version 2. A
// version below 1, which no interface has, counts as 1; one above the newest the adapter knows
// offers what the newest does.
struct version_row {
    int32_t given;
    int32_t answered;        // interface_version()
    int32_t last_primitive;  // the last CompositePrimitive value the version defines
};
const version_row version_rows[] = {
        {1, 1, 7}, {2, 2, 8}, {3, 3, 8}, {4, 4, 8}, {0, 1, 7}, {-1, 1, 7}, {INT32_MIN, 1, 7},
};

TEST(interface_version, offers_and_plays_only_the_primitives_it_defines) {
    EXPECT_EQ(vibrator_adapter().interface_version(), 3);
    for (const char* profile : profiles) {
        set_profile(profile);
        for (const version_row& v : version_rows) {
            SCOPED_TRACE(testing::Message() << "profile " << profile << ", version " << v.given);
            const vibrator_adapter hal(v.given);
            EXPECT_EQ(hal.interface_version(), v.answered);
            std::vector<composite_primitive> defined;
            for (int32_t p = 0; p <= v.last_primitive; ++p) {
                defined.push_back(static_cast<composite_primitive>(p));
            }
            EXPECT_EQ(hal.supported_primitives(), defined);
            EXPECT_EQ(hal.supported_effects().size(), static_cast<size_t>(effect_values));
            the_primitives_vts_requires_are_supported(hal);
            for (composite_primitive p : defined) {
                int32_t ms = 0;
                EXPECT_EQ(hal.get_primitive_duration(p, &ms), hal_status::ok)
                        << static_cast<int>(p);
                composition_playback out;
                EXPECT_EQ(hal.compose({{0, p, 1}}, &out), hal_status::ok) << static_cast<int>(p);
            }
            for (int32_t probe : {-1, v.last_primitive + 1}) {
                SCOPED_TRACE(testing::Message() << "probe " << probe);
                const composite_primitive p = static_cast<composite_primitive>(probe);
                int32_t ms = 5;
                EXPECT_EQ(hal.get_primitive_duration(p, &ms), hal_status::unsupported_operation);
                EXPECT_EQ(ms, 0);
                composition_playback out;
                out.complete_after_ms = 9;
                EXPECT_EQ(hal.compose({{0, composite_primitive::click, 1}, {0, p, 1}}, &out),
                          hal_status::unsupported_operation);
                EXPECT_TRUE(out.samples.empty());
                EXPECT_EQ(out.complete_after_ms, 0);
            }
        }
    }
}

// getSupportedEffects, getSupportedPrimitives and the durations are asked once and cached, and
// a HAL cannot change the profile: the mapping holds exactly what every set serves, each
// value's own record, and the longest of each.
TEST(mapping, holds_what_every_set_serves_and_its_longest_record) {
    bool effect_served[effect_values], primitive_served[primitive_values];
    int32_t effect_longest[effect_values] = {}, primitive_longest[primitive_values] = {};
    // Served starts as true because it is an AND over all profiles: one profile without a playable
    // record clears the value for good. The longest times start at 0 and only grow.
    std::fill(std::begin(effect_served), std::end(effect_served), true);
    std::fill(std::begin(primitive_served), std::end(primitive_served), true);
    auto note = [](uint32_t number, int32_t value, bool* served, int32_t* longest) {
        const effect_stream* r = get_effect_stream(number);
        // The order of the conditions matters: the null test comes before the reads of r, and a
        // value already cleared stays cleared. Comparing the id catches a lookup that returns
        // another value's record.
        served[value] = served[value] && r != nullptr && r->id == static_cast<uint32_t>(value) &&
                        r->rate_hz != 0 && r->sample_count != 0;
        // The guard also ensures a non-null record and a non-zero rate before whole_ms divides.
        // Effect 1 takes 34 ms with crisp's 803 samples and 106 ms with velkdef's 2527, so its
        // maximum ends at 106 or more.
        if (served[value]) longest[value] = std::max(longest[value], whole_ms(*r));
    };
    for (const char* profile : profiles) {
        set_profile(profile);
        for (int32_t v = 0; v < effect_values; ++v) {
            note(effect_number(v), v, effect_served, effect_longest);
        }
        for (int32_t v = 0; v < primitive_values; ++v) {
            note(primitive_number(v), v, primitive_served, primitive_longest);
        }
    }
    // Filled in ascending order, and vector equality compares positions, so the adapter must list
    // its supported values in ascending order too.
    std::vector<effect> effects;
    std::vector<composite_primitive> primitives;
    for (int32_t v = 0; v < effect_values; ++v) {
        if (effect_served[v]) effects.push_back(static_cast<effect>(v));
    }
    for (int32_t v = 0; v < primitive_values; ++v) {
        if (primitive_served[v]) primitives.push_back(static_cast<composite_primitive>(v));
    }
    const vibrator_adapter hal;
    EXPECT_EQ(hal.supported_effects(), effects);
    EXPECT_EQ(hal.supported_primitives(), primitives);
    // hal_value indexes the arrays above, so a row has to stay within 0..5 for effects and 0..8
    // for primitives.
    for (const haptic_hal::mapping_row& row : haptic_hal::hal_mapping) {
        const bool is_effect = row.family == haptic_hal::hal_family::effect;
        SCOPED_TRACE(testing::Message() << (is_effect ? "effect " : "primitive ") << row.hal_value);
        EXPECT_EQ(row.library_number,
                  is_effect ? effect_number(row.hal_value) : primitive_number(row.hal_value));
        EXPECT_EQ(row.longest_ms,
                  is_effect ? effect_longest[row.hal_value] : primitive_longest[row.hal_value])
                << "update longest_ms in hal_adapter/vibrator_adapter.h and its README";
    }
}

// A library that serves, for some numbers, nothing a HAL could play.
const int8_t two_samples[] = {100, -100};
const effect_stream no_rate = {1, 2, 0, two_samples};
const effect_stream no_samples = {3, 0, 24000, two_samples};
// Has samples and a valid rate, but not the rate of good, so it tests the mixing of rates within
// one composition.
const effect_stream slower = {3, 2, 12000, two_samples};
const effect_stream good = {1, 2, 24000, two_samples};
// Has the signature of get_effect_stream so that it can take its place in the adapter. good
// carries id 1 yet is served for 0x0000 and 0x8004, and the test below expects both to play.
const effect_stream* unplayable_lookup(uint32_t number) {
    switch (number) {
        case 0x0001:
        case 0x8001:
            return &no_rate;
        case 0x0003:
        case 0x8002:
            return &no_samples;
        case 0x8003:
            return &slower;
        case 0x0000:
        case 0x8004:
            return &good;
        default:
            return nullptr;
    }
}

TEST(mapping, refuses_what_the_library_cannot_play_now) {
    const vibrator_adapter hal(haptic_hal::newest_interface_version, unplayable_lookup);
    effect_playback p;
    ASSERT_EQ(hal.perform(effect::click, effect_strength::strong, &p), hal_status::ok);
    EXPECT_EQ(p.complete_after_ms, 1);  // 2 samples at 24000 Hz, rounded up
    for (effect e : {effect::double_click, effect::tick, effect::thud}) {
        EXPECT_EQ(hal.perform(e, effect_strength::strong, &p), hal_status::unsupported_operation)
                << static_cast<int>(e);
        EXPECT_EQ(p.record, nullptr);
    }
    composition_playback out;
    ASSERT_EQ(hal.compose({{1, composite_primitive::quick_rise, 0.5f}}, &out), hal_status::ok);
    EXPECT_EQ(out.samples, (std::vector<int8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, -50}));
    for (composite_primitive other : {composite_primitive::click, composite_primitive::thud,
                                      composite_primitive::spin, composite_primitive::slow_rise}) {
        EXPECT_EQ(hal.compose({{0, composite_primitive::quick_rise, 1}, {0, other, 1}}, &out),
                  hal_status::unsupported_operation)
                << static_cast<int>(other);
        EXPECT_TRUE(out.samples.empty());
    }
}

// A library whose records are longer than their rows' longest_ms (a build the table was not
// updated for, which the mapping test above rules out for this one): the callback still waits
// for the samples to end.
const int8_t fifty_ms[1200] = {};
const effect_stream long_record = {5, 1200, 24000, fifty_ms};
const effect_stream* long_lookup(uint32_t number) {
    return number == 0x0002 || number == 0x8005 ? &long_record : nullptr;
}

TEST(mapping, completes_after_records_longer_than_their_rows) {
    const vibrator_adapter hal(haptic_hal::newest_interface_version, long_lookup);
    effect_playback p;
    ASSERT_EQ(hal.perform(effect::tick, effect_strength::light, &p), hal_status::ok);
    EXPECT_EQ(p.complete_after_ms, 50);
    int32_t row_ms = 0;
    ASSERT_EQ(hal.get_primitive_duration(composite_primitive::slow_rise, &row_ms), hal_status::ok);
    ASSERT_LT(row_ms, 50);
    composition_playback out;
    ASSERT_EQ(hal.compose({{0, composite_primitive::slow_rise, 1}}, &out), hal_status::ok);
    EXPECT_EQ(out.complete_after_ms, 50);
    ASSERT_EQ(hal.compose({{20, composite_primitive::slow_rise, 1},
                           {0, composite_primitive::slow_rise, 1}},
                          &out),
              hal_status::ok);
    EXPECT_EQ(out.samples.size(), 480u + 2400u);
    EXPECT_EQ(out.complete_after_ms, 120);
}

}  // namespace
