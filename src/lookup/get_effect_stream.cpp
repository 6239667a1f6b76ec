#include <string>

#include <android-base/properties.h>

#include "call_inputs.h"
#include "effect_stream.h"
#include "profile_table.h"

namespace haptic {

const waveform_set& select_waveform_set() {
    // Read afresh on every call: a change of the profile applies to the very next call.
    const std::string value = android::base::GetProperty(profile_key, profile_default);
    return waveform_set_for_profile(value);
}

}  // namespace haptic

extern "C" const effect_stream* get_effect_stream(uint32_t number) {
    return haptic::find_effect_stream(haptic::select_waveform_set(), number);
}
