// The diff's image: each changed record with A and B overlaid and its changed ranges marked.
#pragma once

#include <string>
#include <vector>

#include "record_diff.h"

namespace inspector {

constexpr int diff_plot_width = 1240;

// The image's height for this many changed records.
int diff_plot_height(size_t changes);

// Writes the image to path (PNG or SVG by extension); false with a reason on failure.
bool write_diff_plot(const std::string& path, const diff_side& a, const diff_side& b,
                     const std::vector<record_diff>& changes, std::string* error);

}  // namespace inspector
