// The library's own steps alone, from its objects: the profile matching, the table search, and
// the two together (with the longest walk, a miss after the last primitive); a call that does
// nothing, for the share of the loop and the call in those figures; and the property read called
// straight from here, for comparison with the floor library.
#include <stdint.h>

#include <string>
#include <string_view>

#include <android-base/properties.h>
#include <benchmark/benchmark.h>

#include "bench_cases.h"
#include "profile_table.h"

namespace bench {
namespace {

void profile_matching(benchmark::State& state, const char* value) {
    // What the property read returns for the default is the default itself.
    const std::string returned = value[0] == '\0' ? haptic::profile_default : value;
    for (auto _ : state) {
        std::string_view v = returned;
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(&haptic::waveform_set_for_profile(v));
    }
}

void table_search(benchmark::State& state, uint32_t number) {
    const haptic::waveform_set* set = &haptic::velkdef_set;
    for (auto _ : state) {
        uint32_t n = number;
        benchmark::DoNotOptimize(set);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(haptic::find_effect_stream(*set, n));
    }
}

void matching_and_search(benchmark::State& state, const char* value, uint32_t number) {
    const std::string returned = value[0] == '\0' ? haptic::profile_default : value;
    for (auto _ : state) {
        std::string_view v = returned;
        uint32_t n = number;
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(
                haptic::find_effect_stream(haptic::waveform_set_for_profile(v), n));
    }
}

// A call that does nothing, through the same loop: what each step's figure holds besides the
// step's own work. Neither inlined nor analysed across the call: noipa is GCC's; clang has only
// noinline, and drops a call whose result it can tell, unless the body hides it.
#if defined(__clang__)
#define NOT_INLINED_NOR_ANALYSED __attribute__((noinline))
#else
#define NOT_INLINED_NOR_ANALYSED __attribute__((noipa))
#endif
NOT_INLINED_NOR_ANALYSED const char* empty_step(std::string_view value) {
    const char* data = value.data();
    benchmark::DoNotOptimize(data);
    return data;
}

void empty_call(benchmark::State& state) {
    const std::string returned = haptic::profile_default;
    for (auto _ : state) {
        std::string_view v = returned;
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(empty_step(v));
    }
}

// The same expression as the library's, compiled into this program instead.
void get_property(benchmark::State& state, const char* value) {
    set_profile(value);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
                android::base::GetProperty(haptic::profile_key, haptic::profile_default));
    }
}

// With the key and default built once: what the read costs without building its arguments.
void get_property_prebuilt_arguments(benchmark::State& state, const char* value) {
    set_profile(value);
    const std::string key = haptic::profile_key;
    const std::string fallback = haptic::profile_default;
    for (auto _ : state) {
        benchmark::DoNotOptimize(android::base::GetProperty(key, fallback));
    }
}

int register_benchmarks() {
    benchmark::RegisterBenchmark("empty_call", empty_call);
    for (const profile_case& p : profile_cases) {
        benchmark::RegisterBenchmark((std::string("profile_matching/") + p.label).c_str(),
                                     profile_matching, p.value);
    }
    for (const number_case& c : number_cases) {
        benchmark::RegisterBenchmark((std::string("table_search/") + c.label).c_str(), table_search,
                                     c.number);
    }
    for (const profile_case& p : profile_cases) {
        benchmark::RegisterBenchmark(
                (std::string("matching_and_search/") + p.label + "/miss").c_str(),
                matching_and_search, p.value, number_cases[2].number);
    }
    for (const profile_case& p : profile_cases) {
        benchmark::RegisterBenchmark((std::string("get_property/") + p.label).c_str(), get_property,
                                     p.value);
    }
    benchmark::RegisterBenchmark("get_property_prebuilt_arguments/default",
                                 get_property_prebuilt_arguments, "");
    return 0;
}

const int registered = register_benchmarks();

}  // namespace
}  // namespace bench
