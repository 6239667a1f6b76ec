/*
 * Loads a library and resolves its entry point, or ends the process, so callers use the result
 * unchecked.
 */
#include "loaded_library.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

namespace bench {

loaded_library open_library(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        fprintf(stderr, "dlopen %s: %s\n", path, dlerror());
        exit(1);
    }
    auto fn = reinterpret_cast<get_effect_stream_fn>(dlsym(handle, "get_effect_stream"));
    if (fn == nullptr) {
        fprintf(stderr, "dlsym get_effect_stream in %s: %s\n", path, dlerror());
        exit(1);
    }
    // The handle stays open because fn points into the mapped library.
    return {handle, fn};
}

}  // namespace bench
