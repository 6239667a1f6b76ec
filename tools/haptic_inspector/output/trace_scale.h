// Where a run of samples lands in a box: one rule for every image the inspector draws (cairo
// PNG and SVG, the review page's inline SVG), so that sample i of a run lands at the same
// relative x in each of them, and the text plots' columns follow it too. Plain arithmetic and
// plain data, no drawing library.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>

namespace inspector {

// How far across a box's width, from 0 at its left edge to 1 at its right, sample index lands
// when the width stands for span samples from the start of sample 0: the middle of the
// sample's period. A sample is held for its whole period, as the driver holds it, and the
// actuator model's acceleration is computed at the middle of each period, so both runs meet
// there. The rate of a run cancels out: a box spanning span_ms holds span_ms * rate / 1000
// samples of a run at rate.
inline double sample_x_fraction(double index, double span) {
    return span > 0 ? (index + 0.5) / span : 0;
}

// How far across the width the period of sample index starts: the edge of a range of samples
// (sample_x_fraction is the middle of that period).
inline double sample_edge_fraction(double index, double span) {
    return span > 0 ? index / span : 0;
}

// The first sample whose middle lies at or right of fraction of the width, for drawing a box
// with fewer pixels than samples: the samples of pixel column c are those from
// first_sample_at(c / width) up to first_sample_at((c + 1) / width).
inline size_t first_sample_at(double fraction, double span) {
    const double index = fraction * span - 0.5;
    if (index <= 0) return 0;
    const size_t whole = static_cast<size_t>(index);
    return whole == index ? whole : whole + 1;
}

// How far up from the box's middle value v lands, as a share of half the box's usable height,
// on a scale whose ends (+scale, -scale) lie at the top and the bottom of that height.
inline double value_y_fraction(double value, double scale) {
    return scale > 0 ? value / scale : 0;
}

// A run of values borrowed from the caller for a plot: samples or computed values.
struct plot_values {
    const int8_t* samples = nullptr;
    const double* values = nullptr;
    size_t count = 0;
    double at(size_t i) const { return samples != nullptr ? samples[i] : values[i]; }
};

// The actuator's predicted acceleration under one drive, as the caller computed it, for a plot
// (an image or text).
struct acceleration_trace {
    plot_values values;  // at the middle of each sample period, from the drive's first sample
    double peak = 0;
    // Where the ring-down that the figures measure ends (actuator_prediction::ring_down_end).
    std::optional<size_t> ring_end = std::nullopt;
    size_t plotted = 0;  // the samples worth showing: the drive and its ring-down
    // How many values stand for one sample: 1, or for a long drive's envelope 2 / stride (each
    // stride samples kept as their lowest and highest value). Value k lies at sample k /
    // per_sample.
    double per_sample = 1;
};

}  // namespace inspector
