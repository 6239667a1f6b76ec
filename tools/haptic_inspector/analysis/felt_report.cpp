/*
 * Follows a vibration from the intensity setting to the skin. analyse_felt plays it at each
 * setting through the felt_chain functions, joins what the HAL plays into one drive, and has
 * felt_figures_of predict the acceleration and read the figures from it. Once the rows are filled,
 * it picks a reference setting, measures the others against it and looks there for pulses too long
 * to be crisp. Rows are filled from OFF upwards, because each is compared with the one before it.
 */
#include "analysis/felt_report.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>

#include "analysis/skin_threshold.h"
#include "model/records.h"

namespace inspector {

namespace {

using haptic_hal::hal_status;

// Where a sign changes between a[i - 1] and a[i], in samples, placed linearly between them.
double crossing_at(const std::vector<double>& a, size_t i) {
    // With a[i - 1] = 3 and a[i] = -1 the crossing lies 3 / 4 of the way, at i - 0.25. The two
    // values must differ, which a change of sign, or a zero on one side, ensures.
    return (i - 1) + a[i - 1] / (a[i - 1] - a[i]);
}

// Walks outwards from the peak to the ends of its lobe and takes the distance between the two
// crossings as half a period. Crossings 20 samples apart at 8000 Hz give 8000 / 40 = 200 Hz.
std::optional<double> frequency_at_peak(const std::vector<double>& a, size_t peak, double rate) {
    const bool positive = a[peak] > 0;
    // The lobe is [before, after). An exact zero ends it on either side; without that test a
    // negative lobe would run on through zeros, since they are not above 0 either.
    size_t before = peak, after = peak + 1;
    while (before > 0 && (a[before - 1] > 0) == positive && a[before - 1] != 0) --before;
    while (after < a.size() && (a[after] > 0) == positive && a[after] != 0) ++after;
    // A lobe that touches either end of the trace has no crossing there, so its length is unknown.
    if (before == 0 || after >= a.size()) return std::nullopt;
    const double half_period = crossing_at(a, after) - crossing_at(a, before);
    return rate / (2 * half_period);
}

// The samples the HAL plays for the calls, each from its start: one drive for the model.
std::vector<int8_t> played_samples(const std::vector<compose_call>& calls, uint32_t* rate_hz) {
    std::vector<int8_t> samples;
    for (const compose_call& call : calls) {
        // A call the HAL did not accept adds no samples. If none is accepted, the result is empty
        // and *rate_hz keeps the caller's value.
        if (call.status != hal_status::ok) continue;
        *rate_hz = call.playback.rate_hz;
        const size_t at = static_cast<size_t>(call.starts_ms * call.playback.rate_hz / 1000);
        // Fills the gap up to the call's start with zeros: a start of 50 ms at 8000 Hz is sample
        // 400. When the samples already reach past that point nothing is padded, and the call
        // follows directly on the last one.
        if (samples.size() < at) samples.resize(at, 0);
        samples.insert(samples.end(), call.playback.samples.begin(), call.playback.samples.end());
    }
    return samples;
}

// Amplitude ratio in decibels: twice the acceleration is about 6 dB, and 2.2 dB is a factor of
// about 1.29. Callers check that both values are above 0 first.
double step_db(double from, double to) {
    return 20 * log10(to / from);
}

// Each primitive the reference setting plays, played alone at its scale through the adapter
// and read as a record is: a crisp tap among others stays crisp, and a buzz is named.
bool primitive_pulses(const felt_request& request, const haptic_hal::vibrator_adapter& adapter,
                      felt_record& record, std::string* error) {
    const felt_setting& reference = record.settings[*record.reference];
    const felt_timing& timing = *record.timing;
    // Entry k and scale k belong to the same kept primitive. The timing may come from another
    // setting than the reference, so the scales are taken from the reference and not from the
    // entries.
    for (size_t k = 0; k < timing.entries.size() && k < reference.scales.size(); ++k) {
        haptic_hal::composite_entry alone = timing.entries[k];
        alone.delay_ms = 0;
        alone.scale = reference.scales[k];
        const std::vector<compose_call> calls = compose_calls(
                adapter, {alone}, static_cast<int32_t>(haptic_hal::composition_size_max));
        uint32_t rate_hz = 0;
        const std::vector<int8_t> samples = played_samples(calls, &rate_hz);
        const effect_stream drive{0, static_cast<uint32_t>(samples.size()), rate_hz,
                                  samples.data()};
        felt_figures figures;
        // If the HAL refuses the primitive, the drive is empty and its rate 0; felt_figures_of
        // accepts that and gives no pulse, so the primitive is passed over.
        if (!felt_figures_of(request.model, request.g(), drive, &figures, error)) return false;
        if (figures.pulse_ms && *figures.pulse_ms > crisp_pulse_ms) {
            // Dropped primitives have no entry, so k can lag behind the index in the vibration;
            // kept maps it back.
            record.long_pulses.push_back({timing.kept[k], *figures.pulse_ms});
        }
    }
    return true;
}

}  // namespace

const char* intensity_name(intensity i) {
    switch (i) {
        case intensity::off:
            return "OFF";
        case intensity::low:
            return "LOW";
        case intensity::medium:
            return "MEDIUM";
        case intensity::high:
            return "HIGH";
    }
    return "?";
}

const char* strength_name(haptic_hal::effect_strength s) {
    switch (s) {
        case haptic_hal::effect_strength::light:
            return "light";
        case haptic_hal::effect_strength::medium:
            return "medium";
        case haptic_hal::effect_strength::strong:
            return "strong";
    }
    return "?";
}

bool felt_figures_of(const actuator& model, double full_scale_g, const effect_stream& drive,
                     felt_figures* figures, std::string* error,
                     std::optional<actuator_prediction>* kept) {
    *figures = felt_figures{};
    if (kept) kept->reset();
    // An empty drive must return before the rate check, since its rate may still be 0. The figures
    // then stay at their defaults.
    if (drive.sample_count == 0) return true;
    if (!check_actuator_rate(model, drive.rate_hz, error)) return false;
    // sample_count stands for "no non-zero sample yet". Only the first one replaces it, and the
    // pulse is measured from there, so leading silence does not count.
    size_t first = drive.sample_count;
    for (size_t i = 0; i < drive.sample_count; ++i) {
        figures->peak_samples = std::max(figures->peak_samples, abs(drive.samples[i]));
        if (drive.samples[i] != 0 && first == drive.sample_count) first = i;
    }
    const double ms_per_sample = 1000.0 / drive.rate_hz;
    figures->drive_ms = drive.sample_count * ms_per_sample;
    // Silence has a drive length but no pulse, frequency or prediction.
    if (figures->peak_samples == 0) return true;
    actuator_prediction p = predict_actuator(model, drive);
    figures->peak_g = p.figures.peak * full_scale_g;
    const std::vector<double>& a = p.acceleration;
    const size_t peak = static_cast<size_t>(
            std::max_element(a.begin(), a.end(),
                             [](double x, double y) { return fabs(x) < fabs(y); }) -
            a.begin());
    figures->at_hz = frequency_at_peak(a, peak, drive.rate_hz);
    if (figures->at_hz) {
        // The threshold is looked up at a frequency, so without at_hz there is no level;
        // analyse_felt treats such a row as below usable.
        figures->sensation_level_db = sensation_level_db(figures->peak_g, *figures->at_hz);
    }
    if (p.ring_end) {
        // At 8000 Hz a sample lasts 0.125 ms. With first = 8, a drive of 160 samples and ring_end
        // = 240, the pulse is 232 samples or 29 ms, and the ring after the drive 80 samples or 10
        // ms. The comparison keeps the unsigned difference from wrapping when the ring ends within
        // the drive.
        figures->pulse_ms = (*p.ring_end - first) * ms_per_sample;
        figures->ring_after_ms =
                (*p.ring_end > drive.sample_count ? *p.ring_end - drive.sample_count : 0) *
                ms_per_sample;
    }
    // Scaling to g comes last because a refers to this same acceleration, and peak_g has already
    // been multiplied by full_scale_g.
    if (kept) {
        // In g, as the figures are.
        for (double& v : p.acceleration) v *= full_scale_g;
        p.figures.peak *= full_scale_g;
        *kept = std::move(p);
    }
    return true;
}

bool analyse_felt(const felt_request& request, const haptic_hal::vibrator_adapter& adapter,
                  const felt_vibration& vibration, felt_record* result, std::string* error) {
    *result = felt_record{};
    result->vibration = vibration;
    for (size_t s = 0; s < every_intensity.size(); ++s) {
        felt_setting& row = result->settings[s];
        row.user = every_intensity[s];
        const vibration_setting setting{row.user, request.usage_default, request.bypass};
        row.bypassed = row.user == intensity::off && request.bypass;
        std::vector<int8_t> samples;
        uint32_t rate_hz = 0;
        if (vibration.effect) {
            const std::optional<played_effect> played =
                    play_effect(adapter, setting, *vibration.effect);
            // A muted setting leaves its row at the defaults, with plays false. plays says only
            // that the setting lets the vibration through; whether the HAL took it is in status,
            // so a row can play and still have no figures.
            if (!played) continue;
            row.plays = true;
            row.strength = effect_strength_for(setting);
            row.status = played->status;
            if (played->status != hal_status::ok) continue;
            row.gain = played->playback.gain;
            samples = played->samples;
            rate_hz = played->playback.record->rate_hz;
        } else {
            sent_composition sent;
            size_t failed = 0;
            if (!send_composition(request.scaling, setting, vibration.primitives,
                                  durations_of(adapter), &sent, &failed)) {
                *error = "the HAL has no duration for " + vibration.primitive_texts[failed];
                return false;
            }
            if (!sent.plays) continue;
            row.plays = true;
            for (const haptic_hal::composite_entry& e : sent.timing.entries) {
                row.scales.push_back(e.scale);
            }
            const std::vector<compose_call> calls = play_composition(
                    adapter, sent, static_cast<int32_t>(haptic_hal::composition_size_max));
            for (const compose_call& call : calls) {
                // With several calls, one refusal marks the whole row, and the last refusal's
                // status is the one kept.
                if (call.status != hal_status::ok) row.status = call.status;
            }
            // The first setting that plays supplies the timing, and the usage default's replaces
            // it if that plays too. It is stored before the status check so that refused calls can
            // still be shown.
            if (!result->timing || row.user == request.usage_default) {
                felt_timing timing{sent.timing.entries,
                                   sent.timing.kept,
                                   sent.timing.dropped,
                                   composition_call_size(
                                           static_cast<int32_t>(haptic_hal::composition_size_max)),
                                   {}};
                for (const compose_call& call : calls) {
                    timing.calls.push_back({call.first_entry, call.entries.size(), call.status,
                                            call.playback.complete_after_ms, call.starts_ms});
                }
                result->timing = std::move(timing);
            }
            if (row.status != hal_status::ok) continue;
            samples = played_samples(calls, &rate_hz);
        }
        const effect_stream drive{0, static_cast<uint32_t>(samples.size()), rate_hz,
                                  samples.data()};
        if (!felt_figures_of(request.model, request.g(), drive, &row.figures, error,
                             request.keep_played ? &row.prediction : nullptr)) {
            return false;
        }
        if (request.keep_played) {
            // drive points into samples, so they are moved out only after the figures have been
            // read.
            row.samples = std::move(samples);
            row.rate_hz = rate_hz;
        }
        // Silence (a no-op) is not a vibration too weak to feel.
        row.below_usable = row.figures.peak_g > 0 &&
                           (!row.figures.sensation_level_db ||
                            *row.figures.sensation_level_db < usable_sensation_level_db);
        // OFF, when it plays, plays unscaled: no step of the setting's ladder leads from it.
        if (s > 0 && row.figures.peak_samples > 0 && result->settings[s - 1].plays &&
            result->settings[s - 1].user != intensity::off &&
            result->settings[s - 1].status == hal_status::ok) {
            const felt_setting& below = result->settings[s - 1];
            // The same samples: the setting adds nothing to the one below.
            if (row.scales == below.scales && row.gain == below.gain) {
                row.plays_as = below.user;
            } else if (below.figures.peak_g > 0 && row.figures.peak_g > 0 &&
                       fabs(step_db(below.figures.peak_g, row.figures.peak_g)) <
                               noticeable_step_db) {
                row.small_step = true;
            }
        }
    }
    // The reference: the usage default's setting, else the loudest that plays.
    for (size_t s = every_intensity.size(); s-- > 0;) {
        const felt_setting& row = result->settings[s];
        if (!row.plays || row.status != hal_status::ok) continue;
        if (!result->reference || row.user == request.usage_default) result->reference = s;
    }
    if (result->reference) {
        const felt_setting& reference = result->settings[*result->reference];
        for (felt_setting& row : result->settings) {
            if (row.plays && row.status == hal_status::ok &&
                reference.user == request.usage_default && reference.figures.peak_g > 0 &&
                row.figures.peak_g > 0) {
                row.change_db = step_db(reference.figures.peak_g, row.figures.peak_g);
            }
        }
        if (vibration.effect) {
            if (reference.figures.pulse_ms && *reference.figures.pulse_ms > crisp_pulse_ms) {
                result->long_pulses.push_back({std::nullopt, *reference.figures.pulse_ms});
            }
        } else if (!primitive_pulses(request, adapter, *result, error)) {
            return false;
        }
    }
    return true;
}

felt_map output_map_of(const felt_request& request) {
    std::vector<double> frequencies;
    // Both ends are included, which makes 1000 points. Whole numbers of this size are exact in a
    // double, so the steps do not drift past the upper bound.
    for (double hz = felt_map_low_hz; hz <= felt_map_high_hz; ++hz) frequencies.push_back(hz);
    const std::vector<output_point> map = output_map(request.model, request.g(), frequencies);
    return {usable_ranges(map), largest_sensation_level(map)};
}

std::vector<felt_vibration> set_vibrations() {
    std::vector<felt_vibration> vibrations;
    for (uint32_t number : record_numbers()) {
        felt_vibration v;
        std::string name = platform_name(number);
        // The label is built before the blanks are replaced, so it shows the platform's name,
        // while the primitive's text takes the form a sequence is written in.
        v.label = format_number(number) + " " + name;
        if (is_primitive(number)) {
            std::replace(name.begin(), name.end(), ' ', '_');
            v.primitives.push_back({static_cast<haptic_hal::composite_primitive>(family_id(number)),
                                    1, 0, delay_type::pause});
            v.primitive_texts.push_back(name);
        } else {
            v.effect = static_cast<haptic_hal::effect>(number);
        }
        vibrations.push_back(std::move(v));
    }
    return vibrations;
}

}  // namespace inspector
