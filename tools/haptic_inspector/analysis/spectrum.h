// A record's spectrum, computed with FFTW: the frequency that carries the most energy, which a
// haptic engineer compares with the actuator's resonance, and a coarse view of the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "effect_stream.h"

namespace inspector {

struct band {
    double from_hz;
    double to_hz;
    double level_db;  // the band's strongest bin, in dB below the strongest of all (0 to -120)
};

struct spectrum {
    std::optional<double> dominant_hz;  // none for a record with no varying samples
    std::vector<band> bands;            // equal bands from 0 Hz up to about 3x the dominant
    // The transform's points when there was no memory for them (a very long record); the
    // spectrum is then empty.
    size_t unaffordable_points = 0;
};

// The magnitude spectrum of the samples less their mean (a constant offset is no vibration),
// zero-padded for a fine frequency step; the dominant frequency is placed between bins by a
// parabola through the strongest three. No window: a record is a whole transient, and the
// actuator is driven by all of it.
spectrum spectrum_of(const effect_stream& stream, size_t band_count = 12);

}  // namespace inspector
