// Times dlopen of a vibrator effect library plus its first call, as a service pays it when it
// loads the library: the platform libraries are already in the process (this program links
// them), so only the library's own mapping, relocation and first call are counted. Each round
// unloads the library again. Prints: first_ns=... median_ns=... min_ns=... rounds=...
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
    if (argc != 3 || atoi(argv[2]) < 1) {
        fprintf(stderr, "usage: %s LIBRARY ROUNDS\n", argv[0]);
        return 2;
    }
    const int rounds = atoi(argv[2]);
    std::vector<int64_t> times;
    for (int i = 0; i < rounds; ++i) times.push_back(load_and_call(argv[1]));
    const int64_t first = times.front();
    std::sort(times.begin(), times.end());
    printf("first_ns=%lld median_ns=%lld min_ns=%lld rounds=%d\n", static_cast<long long>(first),
           static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.front()),
           rounds);
    return 0;
}
