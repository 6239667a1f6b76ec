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

// "f0=HZ,q=Q" with either part left out (it keeps its default), or "default". Refuses a
// malformed part, a repeated or unknown one, and values that are not finite and positive,
// quoting the part.
bool parse_actuator(const std::string& text, actuator* model, std::string* error);

// Whether the model can be run on samples at rate_hz: f0 must lie below half the rate.
bool check_actuator_rate(const actuator& model, double rate_hz, std::string* error);

// The free ring after the drive is followed until no later sample can exceed this share of the
// peak, so that the ring-down and the residual energy are complete, but never longer than
// tail_cap_seconds after the drive.
constexpr double tail_floor = 1e-3;
constexpr double tail_cap_seconds = 10;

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

struct actuator_prediction {
    // a in the middle of each sample period, at (n + 1/2) / rate: over the drive, then over
    // the free ring that follows it. Times between samples are counted in whole samples.
    std::vector<double> acceleration;
    size_t drive_count = 0;
    bool tail_complete = true;  // false when the ring was cut at the tail cap
    // The first sample from which |a| stays below 10% of the peak, when that is known.
    std::optional<size_t> ring_end;
    actuator_figures figures;
};

// The samples a plot of the prediction covers: the drive and the ring-down after it, with a
// twentieth more so that the end shows (all that was followed when the ring-down is unknown).
size_t plotted_span(const actuator_prediction& prediction);

// The drive is held at each sample's value for one sample period (as a DAC or PWM stage holds
// it); the model starts at rest. rate_hz must pass check_actuator_rate.
actuator_prediction predict_actuator(const actuator& model, const std::vector<double>& drive,
                                     double rate_hz);
actuator_prediction predict_actuator(const actuator& model, const effect_stream& drive);

// The band energy share alone; none for a drive with no energy.
std::optional<double> band_energy_fraction(const actuator& model, const std::vector<double>& drive,
                                           double rate_hz);

}  // namespace inspector
