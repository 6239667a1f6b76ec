#include "analysis/intensity_scaling.h"

#include <math.h>

namespace inspector {

namespace {

constexpr int lowest_level = -2;
constexpr int highest_level = 2;
constexpr float older_factors[] = {0.6f, 0.8f, 1.0f, 1.2f, 1.4f};  // levels -2..2

float clamped(float value, float low, float high) {
    return value < low ? low : value > high ? high : value;
}

float device_factor(const intensity_scaling& scaling, intensity user) {
    return scaling.device_factors[static_cast<int>(user) - static_cast<int>(intensity::low)];
}

}  // namespace

setting_level level_of(const vibration_setting& setting) {
    if (setting.user == intensity::off) {
        return {setting.bypasses_setting ? setting_outcome::unscaled : setting_outcome::muted, 0};
    }
    const int level = static_cast<int>(setting.user) - static_cast<int>(setting.usage_default);
    if (level < lowest_level || level > highest_level) return {setting_outcome::unscaled, level};
    return {setting_outcome::scaled, level};
}

float level_factor(const intensity_scaling& scaling, int level) {
    if (scaling.kind == scaling_kind::older) return older_factors[level - lowest_level];
    const float gain = scaling.gain > 1 ? scaling.gain : default_scaling_gain;
    return powf(gain, static_cast<float>(level));
}

float newer_curve(float factor, float x) {
    if (factor <= 1 || x == 0) return factor * x;
    // Above a factor of 2 (a configured gain over sqrt(2) at two levels up) the curve rises
    // past 1 before x reaches 1; a primitive's scale above 1 is one the HAL refuses, so it is
    // held at full scale, as the other curves are.
    return clamped(factor * x / (1 + (factor - 1) * x * x), 0, 1);
}

// tanh(X/2) / tanh(M/2), written with exponentials as the platform writes it: it maps the
// boosted range 0..M onto 0..1, so that x = 1 stays at 1.
float older_curve(float factor, float x) {
    const float s = powf(factor, 1 / 0.65f);
    if (factor <= 1) return x * s;
    const float e = powf(factor, 4 - factor);
    const float big_x = x * s * e;
    const float big_m = s * e;
    const float result =
            ((expf(big_m) + 1) / (expf(big_m) - 1)) * ((expf(big_x) - 1) / (expf(big_x) + 1));
    return clamped(result, 0, 1);
}

std::optional<float> scaled_value(const intensity_scaling& scaling,
                                  const vibration_setting& setting, float x) {
    const setting_level level = level_of(setting);
    if (level.outcome == setting_outcome::muted) return std::nullopt;
    if (level.outcome == setting_outcome::unscaled) return x;
    float curved = 0;
    switch (scaling.kind) {
        case scaling_kind::older:
            curved = older_curve(level_factor(scaling, level.level), x);
            break;
        case scaling_kind::newer:
            curved = newer_curve(level_factor(scaling, level.level), x);
            break;
        case scaling_kind::device_factors:
            curved = clamped(device_factor(scaling, setting.user) * x, 0, 1);
            break;
    }
    return curved * scaling.adaptive_factor;
}

std::optional<haptic_hal::effect_strength> effect_strength_for(const vibration_setting& setting,
                                                               haptic_hal::effect_strength own) {
    switch (setting.user) {
        case intensity::off:
            if (setting.bypasses_setting) return own;
            return std::nullopt;
        case intensity::low:
            return haptic_hal::effect_strength::light;
        case intensity::medium:
            return haptic_hal::effect_strength::medium;
        case intensity::high:
            return haptic_hal::effect_strength::strong;
    }
    return std::nullopt;
}

}  // namespace inspector
