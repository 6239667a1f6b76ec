#include "vibrator_adapter.h"

#include <limits.h>
#include <math.h>

namespace haptic_hal {

namespace {

// A record the HAL can play: samples at a rate. A library that serves an empty record or one
// with no rate has nothing a HAL could play for that number.
bool playable(const effect_stream* record) {
    // The rate test also guards the division in duration_ms_of.
    return record != nullptr && record->rate_hz != 0 && record->sample_count != 0 &&
           record->samples != nullptr;
}

// The length of sample_count samples at rate_hz in whole ms, rounded up, so that neither the
// platform nor the callback cuts them short.
int32_t whole_ms_of(uint64_t sample_count, uint32_t rate_hz) {
    const uint64_t ms = (sample_count * 1000 + rate_hz - 1) / rate_hz;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

bool gain_of(effect_strength strength, float* gain) {
    switch (strength) {
        case effect_strength::light:
            *gain = light_gain;
            return true;
        case effect_strength::medium:
            *gain = medium_gain;
            return true;
        case effect_strength::strong:
            *gain = strong_gain;
            return true;
    }
    // Reached by a strength that has no enumerator; gain is left untouched.
    return false;
}

}  // namespace

decimal_scale decimal_of(float scale) {
    constexpr uint64_t one = power_of_ten(hal_scale_digits);
    if (!(scale > 0)) return {0, hal_scale_digits};
    if (!(scale < 1)) return {one, hal_scale_digits};
    return {static_cast<uint64_t>(llround(static_cast<double>(scale) * one)), hal_scale_digits};
}

const mapping_row* vibrator_adapter::find_row(hal_family family, int32_t hal_value) const {
    for (const mapping_row& row : hal_mapping) {
        if (row.family == family && row.hal_value == hal_value) {
            return defines(row) ? &row : nullptr;
        }
    }
    return nullptr;
}

std::vector<effect> vibrator_adapter::supported_effects() const {
    std::vector<effect> effects;
    for (const mapping_row& row : hal_mapping) {
        if (row.family == hal_family::effect && defines(row)) {
            effects.push_back(static_cast<effect>(row.hal_value));
        }
    }
    return effects;
}

std::vector<composite_primitive> vibrator_adapter::supported_primitives() const {
    std::vector<composite_primitive> primitives;
    for (const mapping_row& row : hal_mapping) {
        if (row.family == hal_family::primitive && defines(row)) {
            primitives.push_back(static_cast<composite_primitive>(row.hal_value));
        }
    }
    return primitives;
}

hal_status vibrator_adapter::perform(effect e, effect_strength strength,
                                     effect_playback* out) const {
    *out = effect_playback{};
    const mapping_row* row = find_row(hal_family::effect, static_cast<int32_t>(e));
    float gain = 0;
    if (row == nullptr || !gain_of(strength, &gain)) return hal_status::unsupported_operation;
    const effect_stream* record = lookup_(row->library_number);
    if (!playable(record)) return hal_status::unsupported_operation;
    *out = {record, gain, whole_ms_of(record->sample_count, record->rate_hz)};
    return hal_status::ok;
}

hal_status vibrator_adapter::get_primitive_duration(composite_primitive p,
                                                    int32_t* duration_ms) const {
    *duration_ms = 0;
    const mapping_row* row = find_row(hal_family::primitive, static_cast<int32_t>(p));
    if (row == nullptr) return hal_status::unsupported_operation;
    *duration_ms = row->longest_ms;
    return hal_status::ok;
}

hal_status vibrator_adapter::compose(const std::vector<composite_entry>& entries,
                                     composition_playback* out) const {
    *out = composition_playback{};
    if (entries.empty() || entries.size() > composition_size_max) {
        return hal_status::illegal_argument;
    }
    // The arguments first, then what the device supports: a scale or delay outside the limits
    // is the caller's error whatever the primitives are.
    for (const composite_entry& entry : entries) {
        if (!(entry.scale >= 0 && entry.scale <= 1) || entry.delay_ms < 0 ||
            entry.delay_ms > composition_delay_max_ms) {
            return hal_status::illegal_argument;
        }
    }
    std::vector<const mapping_row*> rows;
    for (const composite_entry& entry : entries) {
        const mapping_row* row =
                find_row(hal_family::primitive, static_cast<int32_t>(entry.primitive));
        if (row == nullptr) return hal_status::unsupported_operation;
        rows.push_back(row);
    }
    // One rate for the whole composition: the records' own, which must agree.
    std::vector<rendered_step> steps;
    uint32_t rate_hz = 0;
    int64_t expected_ms = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const effect_stream* record = lookup_(rows[i]->library_number);
        if (!playable(record) || (rate_hz != 0 && record->rate_hz != rate_hz)) {
            return hal_status::unsupported_operation;
        }
        rate_hz = record->rate_hz;
        steps.push_back({delay_samples(static_cast<uint32_t>(entries[i].delay_ms), rate_hz),
                         record->samples, record->sample_count, decimal_of(entries[i].scale)});
        expected_ms += entries[i].delay_ms + rows[i]->longest_ms;
    }
    const uint64_t length = rendered_length(steps.data(), steps.size());
    out->samples.resize(length);
    render_steps(steps.data(), steps.size(), out->samples.data());
    out->rate_hz = rate_hz;
    // Never before the duration VTS computes from getPrimitiveDuration, nor before the samples
    // end (256 entries of 1000 ms and a row's longest: the sum stays far below INT32_MAX).
    const int64_t samples_ms = whole_ms_of(length, rate_hz);
    const int64_t complete_ms = expected_ms > samples_ms ? expected_ms : samples_ms;
    out->complete_after_ms =
            complete_ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(complete_ms);
    return hal_status::ok;
}

}  // namespace haptic_hal
