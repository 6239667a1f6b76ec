// Ten million calls spread over all cores give the answers one thread gives. Only answers are
// checked; speed is the benchmarks' business.
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <android-base/properties.h>
#include <gtest/gtest.h>

#include "effect_stream.h"
#include "lookup_model.h"
#include "probe_numbers.h"

namespace {

// HAPTIC_LOAD_CALLS overrides the number of calls, for slow emulators and instrumented builds.
uint64_t call_count() {
    const char* text = getenv("HAPTIC_LOAD_CALLS");
    const long long calls = text != nullptr ? strtoll(text, nullptr, 10) : 0;
    return calls > 0 ? static_cast<uint64_t>(calls) : 10'000'000;
}

// The pool index of call i: a multiplicative hash, so neighbouring calls ask for unrelated
// numbers and every thread covers the whole pool.
size_t pool_index(uint64_t i, size_t pool_size) {
    return static_cast<size_t>((i * 0x9e3779b97f4a7c15ull) >> 32) % pool_size;
}

void expect_parallel_calls_match_one_thread(const char* profile) {
    android::base::SetProperty(lookup_model::profile_key, profile);
    const std::vector<uint32_t> pool = lookup_model::probe_numbers();
    std::vector<const effect_stream*> single(pool.size());
    for (size_t i = 0; i < pool.size(); ++i) single[i] = get_effect_stream(pool[i]);
    ASSERT_NE(std::count(single.begin(), single.end(), nullptr), 0);
    ASSERT_NE(std::count(single.begin(), single.end(), nullptr),
              static_cast<std::ptrdiff_t>(single.size()));

    const uint64_t calls = call_count();
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    std::atomic<uint64_t> wrong{0};
    std::atomic<uint64_t> made{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            uint64_t my_wrong = 0;
            uint64_t my_calls = 0;
            for (uint64_t i = t; i < calls; i += threads) {
                const size_t k = pool_index(i, pool.size());
                if (get_effect_stream(pool[k]) != single[k]) ++my_wrong;
                ++my_calls;
            }
            wrong += my_wrong;
            made += my_calls;
        });
    }
    for (std::thread& worker : workers) worker.join();

    EXPECT_EQ(made.load(), calls);
    EXPECT_EQ(wrong.load(), 0u) << "of " << calls << " calls on " << threads << " threads";
    printf("%llu calls on %u threads\n", static_cast<unsigned long long>(calls), threads);
}

TEST(load, parallel_calls_match_one_thread_with_a_profile_name) {
    expect_parallel_calls_match_one_thread("velkgentle");
}

TEST(load, parallel_calls_match_one_thread_with_an_unrecognised_value) {
    expect_parallel_calls_match_one_thread("velkgentle\n");
}

}  // namespace
