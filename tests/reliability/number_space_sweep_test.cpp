// Walks the 32-bit number space through the search and compares every answer with the model.
// The property read is left out (it does not depend on the number), so the whole space takes
// seconds: 2^32 searches spread over all cores.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "lookup_model.h"
#include "profile_table.h"
#include "waveform_sets.h"

namespace {

using lookup_model::expect;
using lookup_model::expected_record;

struct sweep_result {
    uint64_t searched = 0;
    uint64_t mismatches = 0;
    uint32_t first_mismatch = 0;
};

// HAPTIC_SWEEP_HIGH_STRIDE=k makes the whole-space walk take only the upper halves 0, k, 2k, ...
// and 0xffff, each with all 65536 lower halves: for slow emulators. Unset or 1: every number.
uint32_t whole_space_stride() {
    const char* text = getenv("HAPTIC_SWEEP_HIGH_STRIDE");
    const long stride = text != nullptr ? strtol(text, nullptr, 10) : 1;
    return stride >= 1 && stride <= 0x10000 ? static_cast<uint32_t>(stride) : 1;
}

const effect_stream* model_answer(const haptic::waveform_set& set, uint32_t number) {
    const expected_record r = expect(number);
    if (!r.found) return nullptr;
    return r.primitive ? &set.primitives[r.id] : &set.effects[r.id];
}

void sweep_high_halves(const haptic::waveform_set& set, const std::vector<uint32_t>& highs,
                       size_t first, size_t step, sweep_result* out) {
    sweep_result result;
    for (size_t h = first; h < highs.size(); h += step) {
        const uint32_t base = highs[h] << 16;
        for (uint32_t low = 0; low <= 0xffff; ++low) {
            const uint32_t number = base | low;
            if (haptic::find_effect_stream(set, number) != model_answer(set, number)) {
                if (result.mismatches++ == 0) result.first_mismatch = number;
            }
        }
        result.searched += 0x10000;
    }
    *out = result;
}

sweep_result sweep(const haptic::waveform_set& set, uint32_t stride) {
    std::vector<uint32_t> highs;
    for (uint32_t high = 0; high <= 0xffff; high += stride) highs.push_back(high);
    if (highs.back() != 0xffff) highs.push_back(0xffff);

    const size_t threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<sweep_result> results(threads);
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads; ++t) {
        workers.emplace_back(sweep_high_halves, std::cref(set), std::cref(highs), t, threads,
                             &results[t]);
    }
    sweep_result total;
    for (size_t t = 0; t < threads; ++t) {
        workers[t].join();
        total.searched += results[t].searched;
        if (results[t].mismatches != 0 && total.mismatches == 0) {
            total.first_mismatch = results[t].first_mismatch;
        }
        total.mismatches += results[t].mismatches;
    }
    return total;
}

void expect_sweep_matches_model(const char* name, const haptic::waveform_set& set,
                                uint32_t stride) {
    const auto start = std::chrono::steady_clock::now();
    const sweep_result result = sweep(set, stride);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(result.mismatches, 0u)
            << "first wrong answer for number 0x" << std::hex << result.first_mismatch;
    if (stride == 1) EXPECT_EQ(result.searched, uint64_t{1} << 32);
    printf("%s set: %llu numbers in %.2f s on %u threads\n", name,
           static_cast<unsigned long long>(result.searched), took.count(),
           std::max(1u, std::thread::hardware_concurrency()));
}

// Every number, through the set that a device with the property unset is served by.
TEST(number_space_sweep, whole_space_through_the_default_set) {
    expect_sweep_matches_model("velkdef", haptic::velkdef_set, whole_space_stride());
}

struct named_set {
    const char* name;
    const haptic::waveform_set* set;
};

void PrintTo(const named_set& set, std::ostream* out) {
    *out << set.name;
}

class number_space_sample : public testing::TestWithParam<named_set> {};

// Each set's tables, over all lower halves under every 251st upper half (and 0xffff).
TEST_P(number_space_sample, lower_halves_under_spread_upper_halves) {
    expect_sweep_matches_model(GetParam().name, *GetParam().set, 251);
}

INSTANTIATE_TEST_SUITE_P(all_sets, number_space_sample,
                         testing::Values(named_set{"fallback", &haptic::fallback_set},
                                         named_set{"velkdef", &haptic::velkdef_set},
                                         named_set{"velksoft", &haptic::velksoft_set},
                                         named_set{"crisp", &haptic::crisp_set},
                                         named_set{"gentle", &haptic::gentle_set}),
                         [](const testing::TestParamInfo<named_set>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
