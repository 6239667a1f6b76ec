/*
 * Applies the user's setting to a vibration, then hands the result to the HAL adapter. For a
 * composition, send_composition fills a sent_composition that play_composition turns into compose
 * calls, while play_effect does both halves in one call. Muting is kept apart from failure: plays
 * stays false, or the optional comes back empty.
 */
#include "analysis/felt_chain.h"

#include "composition_rendering.h"

namespace inspector {

bool send_composition(const intensity_scaling& scaling, const vibration_setting& setting,
                      const std::vector<timed_primitive>& primitives,
                      const primitive_durations& durations, sent_composition* result,
                      size_t* failed) {
    *result = sent_composition{};
    if (level_of(setting).outcome == setting_outcome::muted) return true;
    std::vector<timed_primitive> scaled = primitives;
    // The muted case has returned above, which is what lets scaled_value be dereferenced
    // unchecked. Scaling comes before resolve_timing so that the timing's entries carry the scaled
    // values.
    for (timed_primitive& p : scaled) p.scale = *scaled_value(scaling, setting, p.scale);
    if (!resolve_timing(scaled, durations, &result->timing, failed)) return false;
    result->plays = true;
    return true;
}

std::vector<compose_call> play_composition(const haptic_hal::vibrator_adapter& adapter,
                                           const sent_composition& sent,
                                           int32_t reported_size_max) {
    if (!sent.plays) return {};
    return compose_calls(adapter, sent.timing.entries, reported_size_max);
}

std::optional<played_effect> play_effect(const haptic_hal::vibrator_adapter& adapter,
                                         const vibration_setting& setting, haptic_hal::effect e,
                                         haptic_hal::effect_strength own) {
    const std::optional<haptic_hal::effect_strength> strength = effect_strength_for(setting, own);
    if (!strength) return std::nullopt;
    played_effect played;
    played.status = adapter.perform(e, *strength, &played.playback);
    // An answer other than ok keeps its status and leaves samples empty; playback.record is read
    // only past this point.
    if (played.status != haptic_hal::hal_status::ok) return played;
    const effect_stream& record = *played.playback.record;
    const haptic_hal::rendered_step step{0, record.samples, record.sample_count,
                                         haptic_hal::decimal_of(played.playback.gain)};
    played.samples.resize(haptic_hal::rendered_length(&step, 1));
    haptic_hal::render_steps(&step, 1, played.samples.data());
    return played;
}

}  // namespace inspector
