// The diff's image: each changed record with A and B overlaid and its changed ranges marked.
#pragma once

#include <string>
#include <vector>

#include "analysis/record_diff.h"
#include "output/trace_plot.h"

namespace inspector {

constexpr int diff_plot_width = 1240;

// The image's height for this many changed records, with or without their predictions.
int diff_plot_height(size_t changes, bool predicted = false);

// Writes the image to path (PNG or SVG by extension); false with a reason on failure. When
// predicted, each record's predicted acceleration in A and in B (the changes' predictions) goes
// under its samples, on one time axis that covers the ring-downs.
bool write_diff_plot(const std::string& path, const diff_side& a, const diff_side& b,
                     const std::vector<record_diff>& changes, std::string* error,
                     bool predicted = false);

}  // namespace inspector
