// Composition timing as a HAL receives it: delays of both types turned into pauses, overlapping
// primitives dropped, and the split into compose calls with the adapter's durations.
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/platform_timing.h"
#include "felt_fixtures.h"

namespace {

using haptic_hal::composite_entry;
using haptic_hal::composite_primitive;
using haptic_hal::hal_status;
using inspector::delay_type;
using inspector::timed_primitive;

constexpr composite_primitive click = composite_primitive::click;
constexpr composite_primitive tick = composite_primitive::light_tick;
constexpr composite_primitive thud = composite_primitive::thud;
// An offset counts from the start of the entry before, a pause from the end of the last primitive
// played. After a 20 ms click, an offset of 20 and a pause of 0 therefore mean the same moment.
constexpr delay_type offset = delay_type::relative_start_offset;
constexpr delay_type pause = delay_type::pause;

// A HAL that reports 20 ms for click, 10 for the tick and 30 for thud, and nothing else.
hal_status stand_in_durations(composite_primitive p, int32_t* ms) {
    // Built on the first call and shared by later ones.
    static const std::map<composite_primitive, int32_t> lengths = {
            {click, 20}, {tick, 10}, {thud, 30}};
    const auto found = lengths.find(p);
    *ms = found == lengths.end() ? 0 : found->second;
    // A primitive outside the table yields 0 ms and an error status; the spin case below depends
    // on that status to make resolving fail.
    return found == lengths.end() ? hal_status::unsupported_operation : hal_status::ok;
}

struct sent {
    composite_primitive primitive;
    int32_t pause_ms;
};

// In the first row the click runs from 100 to 120 ms. The tick would start at 110, inside it, and
// is dropped, but its start still counts: the thud is due at 110 + 15 = 125, which is a pause of 5
// after the click's end.
TEST(platform_timing, delays_become_pauses_and_overlapping_primitives_are_dropped) {
    struct row {
        const char* name;
        std::vector<timed_primitive> input;
        std::vector<sent> expected;
        // Indices into the input, in input order, not into the entries that remain.
        std::vector<size_t> dropped;
    };
    const row rows[] = {
            {"the click's tick dropped, thud 25 ms after the click's start",
             {{click, 1, 100, offset}, {tick, 1, 10, offset}, {thud, 1, 15, offset}},
             {{click, 100}, {thud, 5}},
             {1}},
            {"pauses pass through",
             {{click, 1, 10, pause}, {thud, 1, 0, pause}},
             {{click, 10}, {thud, 0}},
             {}},
            {"an offset to the previous end is kept",
             {{click, 1, 0, offset}, {thud, 1, 20, offset}},
             {{click, 0}, {thud, 0}},
             {}},
            {"offsets count on from each dropped start",
             {{click, 1, 0, offset},
              {tick, 1, 5, offset},
              {tick, 1, 5, offset},
              {thud, 1, 15, offset}},
             {{click, 0}, {thud, 5}},
             {1, 2}},
            {"a pause follows the last primitive played",
             {{click, 1, 0, offset}, {tick, 1, 5, offset}, {thud, 1, 3, pause}},
             {{click, 0}, {thud, 3}},
             {1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        inspector::resolved_timing got;
        size_t failed = 0;
        ASSERT_TRUE(inspector::resolve_timing(r.input, stand_in_durations, &got, &failed));
        // Stops the test on a mismatch, because the loop below indexes the expected list by the
        // size of the result.
        ASSERT_EQ(got.entries.size(), r.expected.size());
        for (size_t i = 0; i < got.entries.size(); ++i) {
            EXPECT_EQ(got.entries[i].primitive, r.expected[i].primitive) << i;
            EXPECT_EQ(got.entries[i].delay_ms, r.expected[i].pause_ms) << i;
        }
        EXPECT_EQ(got.dropped, r.dropped);
        // No input entry may vanish unreported: each one counts as kept or dropped.
        EXPECT_EQ(got.kept.size() + got.dropped.size(), r.input.size());
    }
}

TEST(platform_timing, lengths_come_from_the_hals_primitive_durations) {
    // The adapter reports click's longest record over every set, 31 ms: the thud at 25 ms
    // after the click's start now overlaps it too.
    const haptic_hal::vibrator_adapter adapter(haptic_hal::newest_interface_version,
                                               felt_fixtures::stand_in_lookup);
    inspector::resolved_timing got;
    size_t failed = 0;
    ASSERT_TRUE(inspector::resolve_timing(
            {{click, 1, 100, offset}, {tick, 1, 10, offset}, {thud, 1, 15, offset}},
            inspector::durations_of(adapter), &got, &failed));
    // The click now runs from 100 to 131 ms, so the tick at 110 and the thud at 125 both start
    // inside it. With the 20 ms click above, the same input kept the thud.
    EXPECT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.dropped, (std::vector<size_t>{1, 2}));

    // One primitive without a length fails the whole composition, and the index reported is that
    // of the spin, 1.
    EXPECT_FALSE(inspector::resolve_timing({{click}, {composite_primitive::spin}},
                                           stand_in_durations, &got, &failed));
    EXPECT_EQ(failed, 1u);
}

TEST(platform_timing, long_compositions_split_at_the_size_limit_or_100) {
    const haptic_hal::vibrator_adapter adapter(haptic_hal::newest_interface_version,
                                               felt_fixtures::stand_in_lookup);
    // Each entry takes its 1 ms pause and the click's reported 31 ms.
    const std::vector<composite_entry> entries(257, composite_entry{1, click, 1});
    struct row {
        int32_t reported;
        std::vector<size_t> sizes;
    };
    // A reported limit of 0 or less counts as no limit given, and 100 is used: 257 entries become
    // 100, 100 and 57. A limit of 257 is followed as reported, so all the entries go into one
    // call, which the adapter then refuses.
    const row rows[] = {
            {100, {100, 100, 57}}, {0, {100, 100, 57}}, {-5, {100, 100, 57}},
            {256, {256, 1}},       {257, {257}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.reported);
        const std::vector<inspector::compose_call> calls =
                inspector::compose_calls(adapter, entries, r.reported);
        ASSERT_EQ(calls.size(), r.sizes.size());
        size_t first = 0;
        // Where the next call should begin, if each call starts when the one before completes. At
        // 32 ms an entry, calls of 100 begin at 0, 3200 and 6400 ms.
        int64_t starts_ms = 0;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].first_entry, first) << i;
            EXPECT_EQ(calls[i].entries.size(), r.sizes[i]) << i;
            EXPECT_EQ(calls[i].starts_ms, starts_ms) << i;
            // 257 entries are more than the adapter takes in one call.
            if (r.sizes[i] > haptic_hal::composition_size_max) {
                EXPECT_EQ(calls[i].status, hal_status::illegal_argument) << i;
                // A refused call has no playback to check. Skipping the two running totals is
                // sound only because the refused call is the last in its row.
                continue;
            }
            EXPECT_EQ(calls[i].status, hal_status::ok) << i;
            EXPECT_EQ(calls[i].playback.complete_after_ms, static_cast<int32_t>(r.sizes[i] * 32))
                    << i;
            first += r.sizes[i];
            starts_ms += r.sizes[i] * 32;
        }
    }
    // No entries give no calls at all, rather than one empty call.
    EXPECT_TRUE(inspector::compose_calls(adapter, {}, 100).empty());
}

}  // namespace
