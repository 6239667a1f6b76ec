// The cheapest get_effect_stream a library with this contract can have: the same property read
// as the real one, built from the same key and default, and a constant record whatever the
// value and the number. The real library's own cost is its call time above this one's.
#include <string>

#include <android-base/properties.h>

#include "effect_stream.h"
#include "profile_table.h"

namespace {

constexpr int8_t floor_samples[] = {0};
constexpr effect_stream floor_record = {0, 1, 24000, floor_samples};

}  // namespace

extern "C" const effect_stream* get_effect_stream(uint32_t /*number*/) {
    const std::string value =
            android::base::GetProperty(haptic::profile_key, haptic::profile_default);
    return &floor_record;
}
