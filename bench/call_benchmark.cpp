// A full call of get_effect_stream through dlopen, against the floor library's call in the same
// run: batches of the two alternate, in turns, so that drift of the clock speed or of the
// machine's load falls on both alike.
#include <stdint.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_cases.h"
#include "loaded_library.h"

namespace bench {
namespace {

using clock_type = std::chrono::steady_clock;

// Long enough that the two clock reads around a batch are a small part of it.
constexpr int batch = 256;

// The libraries of this build tree, or others named in the environment (to compare a library
// built another way against the same floor, say).
const char* library_path(const char* variable, const char* built) {
    const char* path = getenv(variable);
    return path != nullptr && path[0] != '\0' ? path : built;
}

const loaded_library& effect_library() {
    static const loaded_library library =
            open_library(library_path("BENCH_EFFECT_LIBRARY", EFFECT_LIBRARY_PATH));
    return library;
}

const loaded_library& floor_library() {
    static const loaded_library library =
            open_library(library_path("BENCH_FLOOR_LIBRARY", FLOOR_LIBRARY_PATH));
    return library;
}

int64_t time_batch(get_effect_stream_fn fn, uint32_t number) {
    const auto start = clock_type::now();
    for (int i = 0; i < batch; ++i) {
        uint32_t n = number;
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(fn(n));
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(clock_type::now() - start).count();
}

void full_call_against_floor(benchmark::State& state, const char* profile, uint32_t number) {
    set_profile(profile);
    const get_effect_stream_fn library = effect_library().get_effect_stream;
    const get_effect_stream_fn floor = floor_library().get_effect_stream;
    int64_t library_ns = 0;
    int64_t floor_ns = 0;
    bool library_first = true;
    for (auto _ : state) {
        if (library_first) {
            library_ns += time_batch(library, number);
            floor_ns += time_batch(floor, number);
        } else {
            floor_ns += time_batch(floor, number);
            library_ns += time_batch(library, number);
        }
        library_first = !library_first;
    }
    const double calls = static_cast<double>(state.iterations()) * batch;
    state.counters["library_ns"] = library_ns / calls;
    state.counters["floor_ns"] = floor_ns / calls;
    state.counters["own_ns"] = (library_ns - floor_ns) / calls;
    state.counters["ratio"] = static_cast<double>(library_ns) / floor_ns;
}

// Every number under the default profile, then every profile for the primitive hit.
int register_benchmarks() {
    for (const number_case& c : number_cases) {
        benchmark::RegisterBenchmark((std::string("full_call/default/") + c.label).c_str(),
                                     full_call_against_floor, "", c.number);
    }
    for (const profile_case& p : profile_cases) {
        if (p.value[0] == '\0') continue;  // the default is above
        benchmark::RegisterBenchmark(
                (std::string("full_call/") + p.label + "/primitive_hit").c_str(),
                full_call_against_floor, p.value, number_cases[0].number);
    }
    return 0;
}

const int registered = register_benchmarks();

}  // namespace
}  // namespace bench
