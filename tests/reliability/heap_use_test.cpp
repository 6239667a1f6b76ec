// A call may allocate only what its property read allocates, and must free all of it before
// it returns. The read alone is measured the same way (same key, same default, same value),
// so the comparison holds whatever the platform's property store allocates.
#include <stdint.h>
#include <stdlib.h>

#include <string>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "effect_stream.h"
#include "heap_counter.h"
#include "lookup_model.h"

namespace {

using heap_counter::counts;

const effect_stream* volatile sink;

counts count_property_read() {
    return heap_counter::count([] {
        const std::string value = android::base::GetProperty(lookup_model::profile_key,
                                                             lookup_model::profile_default);
    });
}

counts count_call(uint32_t number) {
    return heap_counter::count([number] { sink = get_effect_stream(number); });
}

// Checks every kind of number under the current property value. The read is measured first,
// so that one-time work of the property store falls on it; the first call after the value
// changed is measured next, so that a call that keeps something per value cannot hide.
void expect_calls_free_all_and_allocate_no_more_than_the_read(const std::string& what) {
    const counts read = count_property_read();
    ASSERT_GT(read.allocations, 0u) << "the counter sees no allocation at all in the read";
    // Found records, numbers past the tables, and bits above bit 15.
    const uint32_t numbers[] = {0x8001, 0,      5,       6,       0x8000,
                                0x8008, 0x8009, 0x18003, 0x10002, 0xffffffff};
    counts first_call;
    for (uint32_t number : numbers) {
        const counts call = count_call(number);
        if (number == numbers[0]) first_call = call;
        SCOPED_TRACE(what + ", number " + std::to_string(number));
        EXPECT_EQ(call.still_live, 0u);
        EXPECT_EQ(call.foreign_frees, 0u);
        EXPECT_EQ(call.allocations, call.frees);
        EXPECT_LE(call.allocations, read.allocations);
    }
    printf("%-40s %u allocations and %u frees per call; property read alone: %u and %u (%s)\n",
           what.c_str(), first_call.allocations, first_call.frees, read.allocations, read.frees,
           heap_counter::counted_layer());
}

TEST(heap_counter, sees_allocations_frees_and_leaks) {
    // Through volatile pointers, which the compiler may not drop with the calls.
    static void* volatile block;
    const counts balanced = heap_counter::count([] {
        std::string text(100, 'x');
        block = text.data();  // or clang drops the string's new and delete as a pair
        block = malloc(10);
        free(block);
    });
    const uint32_t blocks = heap_counter::counts_malloc() ? 2 : 1;
    EXPECT_EQ(balanced.allocations, blocks);
    EXPECT_EQ(balanced.frees, blocks);
    EXPECT_EQ(balanced.still_live, 0u);

    const counts leaking = heap_counter::count([] { block = new int[4]; });
    EXPECT_EQ(leaking.still_live, 1u);
    const counts foreign = heap_counter::count([] { delete[] static_cast<int*>(block); });
    EXPECT_EQ(foreign.foreign_frees, 1u);
}

// Runs first in its process (CTest starts one per test), so the property is still unset.
TEST(heap_use, call_with_the_property_unset) {
    expect_calls_free_all_and_allocate_no_more_than_the_read("property unset");
}

TEST(heap_use, call_with_each_kind_of_value) {
    const std::string values[] = {
            "velkdef",
            "velkgentle",
            "crisp",
            "gentle",
            "",
            "CRISP",
            "crisp ",
            "velkcrisp and more than a short string holds",
            std::string(300, 'v'),
    };
    for (const std::string& value : values) {
        android::base::SetProperty(lookup_model::profile_key, value);
        expect_calls_free_all_and_allocate_no_more_than_the_read(
                "value \"" + value.substr(0, 24) + (value.size() > 24 ? "...\"" : "\""));
    }
}

}  // namespace
