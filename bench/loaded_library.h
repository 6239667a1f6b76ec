// A vibrator effect library opened with dlopen, as the vibrator service opens it.
#pragma once

#include <stdint.h>

#include "effect_stream.h"

namespace bench {

using get_effect_stream_fn = const effect_stream* (*)(uint32_t);

struct loaded_library {
    void* handle;
    get_effect_stream_fn get_effect_stream;
};

// Opens path with RTLD_NOW and finds get_effect_stream; exits with a message when either fails.
loaded_library open_library(const char* path);

}  // namespace bench
