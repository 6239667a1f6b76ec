// From the user's setting to what the HAL plays: the scales or strength the platform sends,
// and the samples the adapter then plays, through its own perform and compose and the one
// composition rendering.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <vector>

#include "analysis/intensity_scaling.h"
#include "analysis/platform_timing.h"
#include "vibrator_adapter.h"

namespace inspector {

// A composition as the platform sends it at a setting: each primitive's scale after scaling,
// the delays resolved. plays is false when the setting mutes it.
struct sent_composition {
    bool plays = false;
    resolved_timing timing;
};

// False, with the input's index in *failed, when the HAL has no duration for a primitive.
bool send_composition(const intensity_scaling& scaling, const vibration_setting& setting,
                      const std::vector<timed_primitive>& primitives,
                      const primitive_durations& durations, sent_composition* result,
                      size_t* failed);

// The compose calls the HAL gets for it, none when muted.
std::vector<compose_call> play_composition(const haptic_hal::vibrator_adapter& adapter,
                                           const sent_composition& sent, int32_t reported_size_max);

// A predefined effect as the HAL plays it: perform's record, gain and length, and the record's
// samples at that gain, as a composition scales them.
struct played_effect {
    haptic_hal::hal_status status = haptic_hal::hal_status::ok;
    haptic_hal::effect_playback playback;
    std::vector<int8_t> samples;
};

// What the HAL plays for the effect at the setting; none when muted.
std::optional<played_effect> play_effect(
        const haptic_hal::vibrator_adapter& adapter, const vibration_setting& setting,
        haptic_hal::effect e,
        haptic_hal::effect_strength own = haptic_hal::effect_strength::medium);

}  // namespace inspector
