/*
 * Turns a composition's steps into one run of 8-bit samples with integer arithmetic: the caller
 * converts delays with delay_samples, sizes the buffer by rendered_length, then render_steps fills
 * it through scaled_sample.
 */
#include "composition_rendering.h"

#include <string.h>

namespace haptic_hal {

namespace {

constexpr uint64_t full_scale = 127;

}  // namespace

int8_t scaled_sample(int8_t sample, decimal_scale scale) {
    const uint32_t digits = scale.digits < max_scale_digits ? scale.digits : max_scale_digits;
    const uint64_t one = power_of_ten(digits);
    const uint64_t units = scale.units < one ? scale.units : one;
    // Exact: |s| * units / one, half away from zero; 2 * 128 * one stays below 2^64.
    const int magnitude = sample < 0 ? -static_cast<int>(sample) : sample;
    // For 45 at 7/10: (2 * 45 * 7 + 10) / 20 = 32, from 31.5.
    const uint64_t rounded = (2 * static_cast<uint64_t>(magnitude) * units + one) / (2 * one);
    // Only a sample of -128 can pass 127 here, as units is at most one.
    const int value = static_cast<int>(rounded < full_scale ? rounded : full_scale);
    return static_cast<int8_t>(sample < 0 ? -value : value);
}

uint64_t delay_samples(uint32_t delay_ms, uint32_t rate_hz) {
    return (static_cast<uint64_t>(delay_ms) * rate_hz + 500) / 1000;
}

uint64_t rendered_length(const rendered_step* steps, size_t count) {
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += steps[i].delay_samples + steps[i].sample_count;
    return total;
}

// Nothing here checks out's size, so rendered_length must count exactly what this loop writes.
void render_steps(const rendered_step* steps, size_t count, int8_t* out) {
    for (size_t i = 0; i < count; ++i) {
        const rendered_step& step = steps[i];
        memset(out, 0, step.delay_samples);
        out += step.delay_samples;
        for (size_t n = 0; n < step.sample_count; ++n) {
            *out++ = scaled_sample(step.samples[n], step.scale);
        }
    }
}

}  // namespace haptic_hal
