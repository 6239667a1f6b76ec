// The gallery image: per set a titled grid of its fifteen records.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

#include "analysis/actuator_model.h"
#include "analysis/records.h"

namespace inspector {

struct gallery_set {
    std::string title;
    std::vector<record> records;
    // Empty, or the actuator's prediction for each record (empty for a record not served),
    // drawn under its samples.
    std::vector<actuator_prediction> predictions = {};
};

constexpr int gallery_width = 1240;
constexpr int gallery_set_height = 500;
// A set's height with the predicted acceleration under each record.
constexpr int gallery_set_height_with_predictions = 680;

// Draws sets one under another, each gallery_set_height high, onto cr. Every panel of every
// set has the same time scale, in ms, so that lengths compare; the vertical scale is the full
// -127..127 range, or each record's own peak when own_peak is set. Sets with predictions are
// gallery_set_height_with_predictions high, the time scale covering each ring-down too.
void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets, bool own_peak);

}  // namespace inspector
