// The user's vibration intensity setting as the platform applies it before a HAL sees anything:
// a composition's primitive scales go through a factor and a curve, a predefined effect gets a
// strength instead. The curves live here and nowhere else.
#pragma once

#include <array>
#include <optional>

#include "vibrator_adapter.h"

namespace inspector {

enum class intensity { off = 0, low = 1, medium = 2, high = 3 };

// The setting as it meets one vibration: the user's intensity, the usage's default (MEDIUM
// unless the device configures another), and whether the vibration may bypass the setting.
struct vibration_setting {
    intensity user = intensity::medium;
    intensity usage_default = intensity::medium;
    bool bypasses_setting = false;
};

// What the setting does to a vibration. level is user - usage default, meaningful when scaled.
enum class setting_outcome { muted, unscaled, scaled };
struct setting_level {
    setting_outcome outcome = setting_outcome::unscaled;
    int level = 0;
};

// OFF mutes, except a bypassing vibration, which plays unscaled; a level outside -2..2 plays
// unscaled.
setting_level level_of(const vibration_setting& setting);

// Which factors and curve turn a level into a scale.
enum class scaling_kind {
    older,           // 0.6, 0.8, 1, 1.2, 1.4 through the older curve
    newer,           // gain^L through the newer curve
    device_factors,  // one factor per intensity LOW, MEDIUM, HIGH, linear
};

constexpr float default_scaling_gain = 1.4f;

struct intensity_scaling {
    scaling_kind kind = scaling_kind::newer;
    float gain = default_scaling_gain;  // newer only; one at or below 1 counts as the default
    std::array<float, 3> device_factors{1, 1, 1};  // LOW, MEDIUM, HIGH; each above 0
    float adaptive_factor = 1;  // the usage's, 0 to 1, applied linearly after the curve
};

// The factor at a level of -2..2 on the older or newer scaling.
float level_factor(const intensity_scaling& scaling, int level);

// The platform's curves for a value x of 0..1 at factor S, computed in float as it computes
// them. Both give 1 at x = 1 for any S above 1: a full-scale value has no headroom.
float newer_curve(float factor, float x);
float older_curve(float factor, float x);

// x (a primitive's scale, 0..1) as the platform sends it at the setting; none when muted.
std::optional<float> scaled_value(const intensity_scaling& scaling,
                                  const vibration_setting& setting, float x);

// The strength a predefined effect is sent with: the user's intensity's (LOW light, MEDIUM
// medium, HIGH strong), never a factor; none when muted. A bypassing effect at OFF keeps its
// own strength, which is MEDIUM for an effect made without one.
std::optional<haptic_hal::effect_strength> effect_strength_for(
        const vibration_setting& setting,
        haptic_hal::effect_strength own = haptic_hal::effect_strength::medium);

}  // namespace inspector
