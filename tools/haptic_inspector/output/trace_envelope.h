// A long run of values cut down to what a screen can show of it: per column of samples its
// lowest and highest value, so that every peak still shows where it is. The review page draws
// its traces from it; the exact samples stay in the WAV files and the exports.
#pragma once

#include <stddef.h>

#include <vector>

#include "output/trace_scale.h"

namespace inspector {

// A page's trace holds at most this many values: 4096 columns of two, more than the pixels
// across a card on any screen.
constexpr size_t page_trace_values = 8192;

// Values on a time line: one per sample (stride 1), or for each stride samples their lowest
// and highest value, in that order.
struct trace_envelope {
    std::vector<double> values;
    size_t stride = 1;
};

// values, whose own stride is stride, kept whole when they are at most max_values, else as
// the lowest and highest of each column of whole multiples of stride samples, the last column
// holding what is left: at most max_values values.
trace_envelope envelope_of(const plot_values& values, size_t stride, size_t max_values);

}  // namespace inspector
