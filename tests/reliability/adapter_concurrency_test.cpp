// A HAL's binder threads call the vibrator HAL adapter at once: many threads performing and
// composing must get exactly what one thread gets, under every set. The adapter keeps no state,
// so this is ThreadSanitizer's test that nothing shared creeps into it. The adapter asks a
// lookup that answers from the library's records, collected before the threads start: the
// real call reads the property through host libbase, whose lock would order the threads'
// calls and hide a race in the adapter from ThreadSanitizer. The library's own calls on many
// threads are concurrency_test's.
#include <stdint.h>

#include <vector>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "effect_stream.h"
#include "lookup_model.h"
#include "run_together.h"
#include "vibrator_adapter.h"

namespace {

using haptic_hal::composite_entry;
using haptic_hal::composition_playback;
using haptic_hal::effect_playback;
using haptic_hal::effect_strength;
using haptic_hal::hal_status;
using haptic_hal::vibrator_adapter;

// The records the library serves for the set being tested; written only while no thread runs.
const effect_stream* effects[lookup_model::effect_count];
const effect_stream* primitives[lookup_model::primitive_count];

void collect_records() {
    for (uint32_t id = 0; id < lookup_model::effect_count; ++id) {
        effects[id] = get_effect_stream(id);
    }
    for (uint32_t id = 0; id < lookup_model::primitive_count; ++id) {
        primitives[id] = get_effect_stream(0x8000 | id);
    }
}

const effect_stream* collected(uint32_t number) {
    const uint32_t id = number & 0x7fff;
    if (number & 0x8000)
        return number >> 16 == 0 && id < lookup_model::primitive_count ? primitives[id] : nullptr;
    return number < lookup_model::effect_count ? effects[number] : nullptr;
}

struct answers {
    std::vector<hal_status> statuses;
    std::vector<effect_playback> performed;
    std::vector<composition_playback> composed;
};

bool same(const effect_playback& a, const effect_playback& b) {
    return a.record == b.record && a.gain == b.gain && a.complete_after_ms == b.complete_after_ms;
}
bool same(const composition_playback& a, const composition_playback& b) {
    return a.samples == b.samples && a.rate_hz == b.rate_hz &&
           a.complete_after_ms == b.complete_after_ms;
}

// Every supported effect at every strength, each supported primitive alone after a delay, and
// all of them in one composition.
answers ask(const vibrator_adapter& adapter) {
    answers out;
    for (haptic_hal::effect e : adapter.supported_effects()) {
        for (effect_strength s :
             {effect_strength::light, effect_strength::medium, effect_strength::strong}) {
            out.performed.emplace_back();
            out.statuses.push_back(adapter.perform(e, s, &out.performed.back()));
        }
    }
    std::vector<composite_entry> all;
    for (haptic_hal::composite_primitive p : adapter.supported_primitives()) {
        all.push_back({10, p, 0.5f});
        out.composed.emplace_back();
        out.statuses.push_back(adapter.compose({{10, p, 0.7f}}, &out.composed.back()));
    }
    out.composed.emplace_back();
    out.statuses.push_back(adapter.compose(all, &out.composed.back()));
    return out;
}

int mismatches(const answers& want, const answers& got) {
    int wrong = 0;
    for (size_t i = 0; i < want.statuses.size(); ++i) wrong += want.statuses[i] != got.statuses[i];
    for (size_t i = 0; i < want.performed.size(); ++i) {
        wrong += !same(want.performed[i], got.performed[i]);
    }
    for (size_t i = 0; i < want.composed.size(); ++i) {
        wrong += !same(want.composed[i], got.composed[i]);
    }
    return wrong;
}

TEST(adapter_concurrency, many_threads_get_what_one_thread_gets_in_every_set) {
    for (int s = 0; s < lookup_model::set_count; ++s) {
        const auto set = static_cast<lookup_model::set_name>(s);
        // Written before the threads start: host libbase's property map has no lock.
        ASSERT_TRUE(android::base::SetProperty(lookup_model::profile_key,
                                               lookup_model::value_selecting(set)));
        collect_records();
        const vibrator_adapter adapter(haptic_hal::newest_interface_version, &collected);
        const answers want = ask(adapter);
        ASSERT_FALSE(want.performed.empty());
        ASSERT_FALSE(want.composed.empty());

        std::vector<int> wrong(concurrent::thread_count, 0);
        concurrent::run_together([&](int t) {
            for (int round = 0; round < 20; ++round) wrong[t] += mismatches(want, ask(adapter));
        });
        for (int t = 0; t < concurrent::thread_count; ++t) {
            EXPECT_EQ(wrong[t], 0) << "thread " << t << " in the " << to_string(set) << " set";
        }
    }
}

}  // namespace
