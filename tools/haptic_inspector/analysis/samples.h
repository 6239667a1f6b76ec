// Figures of one record's samples: duration, peak, RMS, and its lobes.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "effect_stream.h"

namespace inspector {

double duration_ms(const effect_stream& stream);
// The largest magnitude of any sample.
int peak_magnitude(const effect_stream& stream);
double rms(const effect_stream& stream);

// A maximal run of samples of one sign (sign 0: a run of zeros).
struct lobe {
    int sign;
    size_t first;
    size_t last;
    int peak;        // the value of largest magnitude
    size_t peak_at;  // where it is first reached
    size_t flat;     // how many samples of the run hold it
};

std::vector<lobe> lobes_of(const effect_stream& stream);

// "+74 at 35 (3-62, flat 4)", "zero 63", "zeros 0-2".
std::string describe(const lobe& l);

}  // namespace inspector
