// The library under inspection, loaded by path and entered through the one symbol the
// vibrator service looks up by name.
#pragma once

#include <stdint.h>

#include <string>

#include "effect_stream.h"

namespace inspector {

using get_effect_stream_fn = const effect_stream* (*)(uint32_t number);

class effect_library {
  public:
    // Loads path (a bare file name is taken as relative to the working folder, never searched
    // for); on failure returns false and says why in error.
    bool open(const std::string& path, std::string* error);
    ~effect_library();

    const std::string& path() const { return path_; }
    const effect_stream* get(uint32_t number) const { return get_(number); }

  private:
    std::string path_;
    void* handle_ = nullptr;
    get_effect_stream_fn get_ = nullptr;
};

}  // namespace inspector
