// AHAP written from a record, to play on an iPhone: each pulse of the record (a stretch
// between silences) as one event.
#pragma once

#include <string>

#include "effect_stream.h"
#include "formats/provenance.h"

namespace inspector {

// Pulses up to this long play as transients; longer ones as continuous events.
constexpr double longest_transient_ms = 20;

// Sharpness from frequency, on a log scale from 80 Hz (0) to 320 Hz (1), clamped: equal
// frequency ratios feel like equal steps, and these two octaves hold the band phone actuators
// are driven in, with their resonances mid-scale.
constexpr double sharpness_low_hz = 80;
constexpr double sharpness_high_hz = 320;
double sharpness_of(double frequency_hz);

// Transients at the pulse's start; a continuous event lasts the pulse, with an intensity curve
// through its lobes' peaks when they differ. Intensity is the pulse's peak / 127; sharpness
// follows its strongest lobe's frequency.
std::string record_ahap(const effect_stream& record, const provenance& from);

}  // namespace inspector
