// Times dlopen of vibrator effect libraries plus their first call, as a service pays it when it
// loads one: the platform libraries are already in the process (this program links them), so
// only the library's own mapping, relocation and first call are counted. Each round loads and
// unloads every library in turn, so that a changing machine load falls on all of them alike.
// Prints a line per library: PATH first_ns=... median_ns=... min_ns=... rounds=...
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "effect_stream.h"

namespace {

using get_effect_stream_fn = const effect_stream* (*)(uint32_t);

int64_t load_and_call(const char* path) {
    const auto start = std::chrono::steady_clock::now();
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        fprintf(stderr, "dlopen %s: %s\n", path, dlerror());
        exit(1);
    }
    auto fn = reinterpret_cast<get_effect_stream_fn>(dlsym(handle, "get_effect_stream"));
    if (fn == nullptr || fn(0x8001) == nullptr) {
        fprintf(stderr, "%s: no record for 0x8001\n", path);
        exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    dlclose(handle);
    // A library that stayed loaded would make every later round a mere reference count.
    if (dlopen(path, RTLD_NOW | RTLD_NOLOAD) != nullptr) {
        fprintf(stderr, "%s stays loaded after dlclose\n", path);
        exit(1);
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: %s ROUNDS LIBRARY...\n", argv[0]);
        return 2;
    }
    const int rounds = atoi(argv[1]);
    std::vector<std::vector<int64_t>> times(argc - 2);
    for (int i = 0; i < rounds; ++i) {
        for (int lib = 2; lib < argc; ++lib) times[lib - 2].push_back(load_and_call(argv[lib]));
    }
    for (int lib = 2; lib < argc; ++lib) {
        std::vector<int64_t>& t = times[lib - 2];
        const int64_t first = t.front();
        std::sort(t.begin(), t.end());
        printf("%s first_ns=%lld median_ns=%lld min_ns=%lld rounds=%d\n", argv[lib],
               static_cast<long long>(first), static_cast<long long>(t[t.size() / 2]),
               static_cast<long long>(t.front()), rounds);
    }
    return 0;
}
