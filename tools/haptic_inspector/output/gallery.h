// The gallery image: per set a titled grid of its fifteen records, with a legend of its marks.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "analysis/report.h"
#include "output/trace_plot.h"

namespace inspector {

// One record's cell, from figures the caller computed.
struct gallery_record {
    uint32_t number = 0;
    bool served = false;  // false: the caption says "no record", the panel stays empty
    plot_values samples;
    uint32_t rate_hz = 0;
    int peak = 0;  // the largest |sample|, the scale with own_peak
    // With a prediction, drawn under the samples.
    std::optional<acceleration_trace> acceleration = std::nullopt;
};

struct gallery_set {
    std::string title;
    std::vector<gallery_record> records;
    bool predicted = false;  // whether the cells have room for an acceleration
};

// A set's cells from its report: the records as served, their peaks and, when predicted, their
// predictions. Valid while the report is.
gallery_set gallery_set_of(const set_report& set, const std::string& title, bool predicted);

constexpr int gallery_width = 1240;
constexpr int gallery_set_height = 500;
// A set's height with the predicted acceleration under each record.
constexpr int gallery_set_height_with_predictions = 680;

// Draws sets one under another, each gallery_set_height high (with predictions,
// gallery_set_height_with_predictions), onto cr. Every panel of every set has the same time
// scale, in ms, as long as the longest record (or plotted acceleration), so that lengths
// compare; the vertical scale is the full -127..127 range, or each record's own peak when
// own_peak is set.
void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets, bool own_peak);

}  // namespace inspector
