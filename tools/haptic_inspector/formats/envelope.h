// A record's envelope and frequency, lobe by lobe, as the control points that the vibration
// formats ramp between: what carries over to a phone whose actuator and driver are not ours.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "analysis/samples.h"
#include "effect_stream.h"

namespace inspector {

// A run of zeros at least this long is silence between pulses; a shorter one is a crossing.
constexpr double min_silence_ms = 1;

// A lobe is half a period: its frequency is rate / (2 x its length).
double lobe_frequency_hz(const lobe& l, uint32_t rate_hz);

// A stretch of samples between silences, with its lobes of one sign (the crossings left out).
struct pulse {
    size_t first = 0;
    size_t end = 0;  // one past its last sample
    std::vector<lobe> lobes;
    size_t strongest = 0;  // into lobes: the first of the largest magnitude
};
std::vector<pulse> pulses_of(const effect_stream& stream);

struct envelope_point {
    uint32_t time_ms = 0;  // from the record's start; whole ms, as the formats count
    double amplitude = 0;  // |peak| / 127, 0..1
    double frequency_hz = 0;
};

// From amplitude 0 at time 0, ramps to each point in turn. Points are one per lobe, at its peak
// (the middle of its flat top), and amplitude 0 where silence starts and ends and at the end;
// they lie on whole ms, each at least 1 ms after the one before, within 1 ms of what they stand
// for: of two in one ms the stronger stays. A point of silence takes its neighbour's frequency.
struct record_envelope {
    double initial_frequency_hz = 0;  // the first lobe's; a silent record is one lobe
    std::vector<envelope_point> points;
};
record_envelope envelope_of(const effect_stream& stream);

// The envelope's amplitude at time_ms, between its points; 0 after the last.
double envelope_at(const record_envelope& envelope, double time_ms);

}  // namespace inspector
