// What the user feels of one vibration at each intensity setting: what the platform sends, what
// the HAL adapter plays, and the actuator's acceleration against the skin's threshold. The
// command that shows it and check's notes both read it from here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/actuator_model.h"
#include "analysis/felt_chain.h"
#include "analysis/output_map.h"
#include "analysis/report.h"

namespace inspector {

// Below this step between two settings, about 2.2 dB, a change of strength is hard to notice
// at 20-35 dB above the threshold.
constexpr double noticeable_step_db = 2.2;
// A single pulse longer than this is felt as a buzz rather than a crisp tap.
constexpr double crisp_pulse_ms = 20;

struct felt_request {
    intensity_scaling scaling;
    intensity usage_default = intensity::medium;
    actuator model;
    std::optional<double> full_scale_g;  // as given; none: default_full_scale_g
    // The vibration may bypass the setting (an alarm, say): OFF then plays it unscaled.
    bool bypass = false;
    // Keep each setting's played samples and their prediction, for a page to draw.
    bool keep_played = false;
    double g() const { return full_scale_g.value_or(default_full_scale_g); }
};

// What a drive makes the actuator do, as felt.
struct felt_figures {
    int peak_samples = 0;  // the largest |sample| the HAL plays
    double peak_g = 0;     // the predicted peak acceleration
    // The frequency at the strongest acceleration, from the zero crossings either side of it:
    // the oscillation the skin meets there. None without a crossing on both sides.
    std::optional<double> at_hz;
    std::optional<double> sensation_level_db;  // peak_g above the threshold at at_hz
    double drive_ms = 0;
    // From the first non-zero sample until |a| stays below 10% of its peak, and of that the
    // part after the drive ends; none when the ring outlasts what the model follows.
    std::optional<double> pulse_ms;
    std::optional<double> ring_after_ms;
};

// False, with the reason, when the model cannot run at the drive's rate. kept, when given,
// gets the prediction the figures were read from, its acceleration and peak in g (none for
// silence).
bool felt_figures_of(const actuator& model, double full_scale_g, const effect_stream& drive,
                     felt_figures* figures, std::string* error,
                     std::optional<actuator_prediction>* kept = nullptr);

// One vibration: a predefined effect, or primitives as a composition sends them (a record of
// the set is one primitive at scale 1).
struct felt_vibration {
    std::string label;  // "0x8001 click", "1 double click", or the sequence as written
    std::optional<haptic_hal::effect> effect;
    std::vector<timed_primitive> primitives;
    std::vector<std::string> primitive_texts;  // each primitive as written
};

constexpr std::array<intensity, 4> every_intensity = {intensity::off, intensity::low,
                                                      intensity::medium, intensity::high};

struct felt_setting {
    intensity user = intensity::off;
    bool plays = false;                                          // false: the setting mutes it
    haptic_hal::hal_status status = haptic_hal::hal_status::ok;  // the HAL's answer
    std::vector<float> scales;                                   // each primitive kept, as sent
    std::optional<haptic_hal::effect_strength> strength;
    float gain = 0;  // the strength's, as the adapter plays it
    felt_figures figures;
    std::optional<double> change_db;  // against the usage default's setting, when both play
    // The notes: the setting below plays the very same samples (no headroom above it); the
    // step from it is under noticeable_step_db; the acceleration is not usable.
    std::optional<intensity> plays_as;
    bool small_step = false;
    bool below_usable = false;
    bool bypassed = false;  // OFF, played unscaled because the vibration bypasses the setting
    // With keep_played: what the HAL plays, one drive, and the actuator's answer to it in g.
    std::vector<int8_t> samples;
    uint32_t rate_hz = 0;
    std::optional<actuator_prediction> prediction;
};

// A composition's timing, the same at every setting that plays it.
struct felt_call {
    size_t first_entry = 0, entries = 0;
    haptic_hal::hal_status status = haptic_hal::hal_status::ok;
    int32_t complete_after_ms = 0;  // the adapter's
    int64_t starts_ms = 0;
};
struct felt_timing {
    std::vector<haptic_hal::composite_entry> entries;  // delays resolved, scales at the default
    std::vector<size_t> kept, dropped;                 // into the vibration's primitives
    size_t call_size = 0;
    std::vector<felt_call> calls;
};

// A pulse felt from its first non-zero sample until |a| stays below 10% of its peak.
struct felt_pulse {
    std::optional<size_t> primitive;  // into the vibration's primitives; none for an effect
    double pulse_ms = 0;
};

struct felt_record {
    felt_vibration vibration;
    std::array<felt_setting, 4> settings;  // every_intensity order
    std::optional<felt_timing> timing;     // a composition's
    // The setting the pulse and ring are read at: the usage default's, else the loudest that
    // plays; none when nothing plays.
    std::optional<size_t> reference;
    // Each pulse over crisp_pulse_ms at the reference: an effect's whole record, or each
    // primitive played, read alone.
    std::vector<felt_pulse> long_pulses;
};

// False, with the reason, when the HAL has no duration for a primitive or the model cannot
// run at the records' rate.
bool analyse_felt(const felt_request& request, const haptic_hal::vibrator_adapter& adapter,
                  const felt_vibration& vibration, felt_record* result, std::string* error);

// The set's fifteen records, each as felt_vibration: a primitive at scale 1, an effect by its
// strength.
std::vector<felt_vibration> set_vibrations();

struct felt_set {
    report_header header;
    std::vector<felt_record> records;
};

// The actuator's output map, as an envelope-capable HAL reports one, at each whole Hz from
// felt_map_low_hz to felt_map_high_hz, and where it is felt at full scale.
constexpr double felt_map_low_hz = 1, felt_map_high_hz = 1000;
struct felt_map {
    std::vector<frequency_range> usable;  // at usable_sensation_level_db or more
    std::optional<strongest_point> strongest;
};
felt_map output_map_of(const felt_request& request);

struct felt_report {
    felt_request request;
    felt_map map;
    bool whole_set = false;  // every record of each set, not one vibration asked for
    std::vector<felt_set> sets;
};

const char* intensity_name(intensity i);
const char* strength_name(haptic_hal::effect_strength s);

}  // namespace inspector
