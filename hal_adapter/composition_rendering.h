// The one rendering of a composition: the vibrator HAL adapter plays it, and haptic_inspector
// compose shows it, so that what the inspector shows for a sequence is what a HAL built on the
// adapter plays, sample for sample. It knows nothing of the library or of the HAL: the callers
// find the records, check the limits and convert their scales and delays with the functions
// here.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace haptic_hal {

// A composition's limits: the longest delay before a primitive and the most primitives, as a
// HAL built on the adapter reports and enforces them.
constexpr int32_t composition_delay_max_ms = 1000;
constexpr size_t composition_size_max = 256;

// 10^digits, for digits up to 19.
constexpr uint64_t power_of_ten(uint32_t digits) {
    uint64_t value = 1;
    while (digits-- > 0) value *= 10;
    return value;
}

// A scale from 0 to 1, held exactly as a decimal: units / 10^digits. Exact, so that a scale
// written as 0.7 scales 45 to 31.5 and so to 32, where the binary 0.7 would give 31.
struct decimal_scale {
    uint64_t units = 1;
    uint32_t digits = 0;
};

// The most decimals a scale keeps: 2 * 128 * 10^16 still fits in 64 bits.
constexpr uint32_t max_scale_digits = 16;

// sample * scale, rounded half away from zero and kept within -127..127 (a -128, which no
// record should hold, plays as -127). A scale above 1 counts as 1; digits above
// max_scale_digits count as max_scale_digits.
int8_t scaled_sample(int8_t sample, decimal_scale scale);

// The silence of delay_ms at rate_hz, in whole samples to the nearest (half up).
uint64_t delay_samples(uint32_t delay_ms, uint32_t rate_hz);

// One primitive of a composition as it is rendered: the silent samples before it, then its
// samples at its scale.
struct rendered_step {
    uint64_t delay_samples = 0;
    const int8_t* samples = nullptr;
    size_t sample_count = 0;
    decimal_scale scale;
};

// The number of samples render_steps writes for these steps.
uint64_t rendered_length(const rendered_step* steps, size_t count);

// Writes rendered_length(steps, count) samples to out, one step after another: each delay as
// zeros, then each of the step's samples through scaled_sample.
void render_steps(const rendered_step* steps, size_t count, int8_t* out);

}  // namespace haptic_hal
