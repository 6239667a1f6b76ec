// What the user will feel: a linear resonant actuator modelled as a mass on a spring with a
// damper, m x'' + c x' + k x = F(t), driven by a record's samples and read out as the mass's
// acceleration. It predicts from the samples alone: no coil, no back-EMF, no mounting.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "effect_stream.h"

namespace inspector {

// The resonance f0 (w0 = 2 pi f0 = sqrt(k/m)) and the quality factor Q = m w0 / c. The defaults
// are what the platform's example vibrator reports.
struct actuator {
    double f0_hz = 150;
    double q = 11;
};

// The actuator's unit in g: the peak acceleration of a settled full-scale sine at f0, as a
// data sheet or a measurement gives it. What is felt is read in g; without a figure given,
// in a round one, which is no measurement.
constexpr double default_full_scale_g = 1;

// "f0=HZ,q=Q,g=G" with any part left out (it keeps its default), or "default"; g goes to
// *full_scale_g, and is refused when that is null. Refuses a malformed part, a repeated or unknown
// one, and values that are not finite and positive, quoting the part.
bool parse_actuator(const std::string& text, actuator* model, std::string* error,
                    std::optional<double>* full_scale_g = nullptr);

// Whether the model can be run on samples at rate_hz: f0 must lie below half the rate.
bool check_actuator_rate(const actuator& model, double rate_hz, std::string* error);

// The band the band energy is counted in, f0 (1 +- 1/(2Q)), kept within 0 and half the
// lowest rate of the drives it is counted for.
struct actuator_band {
    double low_hz = 0;
    double high_hz = 0;
};
actuator_band band_of(const actuator& model, double rate_hz);

// The steady acceleration the model gives for a sine force at hz, in dB relative to the same
// force at f0: |a / F| rises as (f/f0)^2 below f0, peaks at f0 Q times above its high-frequency
// level, and levels off above. -inf at 0 Hz.
double response_db(const actuator& model, double hz);

// value in the fewest digits that read back as the same double: 11999.99999 as given, not
// rounded to "12000".
std::string exact_text(double value);

// The free ring after the drive is followed until no later sample can exceed this share of the
// peak, so that the ring-down and the residual energy are complete, but never longer than
// tail_cap_seconds after the drive, or tail_cap_cycles of f0 when that is longer: a ring
// decays by cycles (to the floor in Q ln(1/floor) / pi of them), so a slow actuator's ring
// takes seconds to fall.
constexpr double tail_floor = 1e-3;
constexpr double tail_cap_seconds = 10;
constexpr double tail_cap_cycles = 100;
size_t tail_cap_samples(const actuator& model, double rate_hz);

struct actuator_figures {
    double peak = 0;  // largest |a|; 1.0 is a continuous full-scale sine at f0, settled
    // From the first non-zero drive sample until |a| first reaches 90% of the peak.
    std::optional<double> rise_ms;
    // From the last non-zero drive sample until |a| stays below 10% of the peak; none when the
    // ring outlasts the tail cap.
    std::optional<double> ring_down_ms;
    // The share of the sum of a^2 that comes after the last non-zero drive sample.
    std::optional<double> residual_fraction;
    // The share of the drive's energy within f0 (1 +- 1/(2Q)), from its spectrum.
    std::optional<double> band_energy_fraction;
};

// No cap on the values a prediction keeps.
constexpr size_t every_value = static_cast<size_t>(-1);

struct actuator_prediction {
    // a in the middle of each sample period, at (n + 1/2) / rate: over the drive, then over
    // the free ring that follows it. Times between samples are counted in whole samples.
    // With stride above 1, each stride samples are kept as their lowest and highest value,
    // in that order: an envelope for plots, in memory that does not grow with the drive.
    std::vector<double> acceleration;
    size_t stride = 1;
    size_t followed = 0;  // the samples the model was run for: the drive and the ring
    size_t drive_count = 0;
    // The samples a plot covers (plotted_span).
    size_t span = 0;
    bool tail_complete = true;  // false when the ring was cut at the tail cap
    // The first sample from which |a| stays below 10% of the peak, when that is known.
    std::optional<size_t> ring_end;
    // Where the ring-down that ring_down_ms measures ends: ring_end, or the drive's last
    // non-zero sample when |a| was below 10% before it (a quiet echo drives on after).
    std::optional<size_t> ring_down_end;
    actuator_figures figures;

    // A span of the drive's samples counted in acceleration values, for a plot of them.
    double values_for(double samples) const { return stride == 1 ? samples : samples * 2 / stride; }
    // The ring's end counted in acceleration values.
    std::optional<size_t> ring_end_value() const {
        if (!ring_end || stride == 1) return ring_end;
        return *ring_end / stride * 2;
    }
};

// The samples a plot of the prediction covers: the drive and the ring-down after it, with a
// twentieth more so that the end shows (all that was followed when the ring-down is unknown).
size_t plotted_span(const actuator_prediction& prediction);

// The drive is held at each sample's value for one sample period (as a DAC or PWM stage holds
// it); the model starts at rest. rate_hz must pass check_actuator_rate. The acceleration keeps
// at most about max_values values.
actuator_prediction predict_actuator(const actuator& model, const std::vector<double>& drive,
                                     double rate_hz, size_t max_values = every_value);
actuator_prediction predict_actuator(const actuator& model, const effect_stream& drive,
                                     size_t max_values = every_value);

// The band energy share alone; none for a drive with no energy.
std::optional<double> band_energy_fraction(const actuator& model, const std::vector<double>& drive,
                                           double rate_hz);
std::optional<double> band_energy_fraction(const actuator& model, const effect_stream& drive);

}  // namespace inspector
