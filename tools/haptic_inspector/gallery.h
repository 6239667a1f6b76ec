// The gallery image: per set a titled grid of its fifteen records.
#pragma once

#include <string>
#include <vector>

#include <cairo.h>

#include "records.h"

namespace inspector {

struct gallery_set {
    std::string title;
    std::vector<record> records;
};

constexpr int gallery_width = 1240;
constexpr int gallery_set_height = 500;

// Draws sets one under another, each gallery_set_height high, onto cr. Every panel of every
// set has the same time scale, in ms, so that lengths compare; the vertical scale is the
// full -127..127 range, or each record's own peak when own_peak is set.
void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets, bool own_peak);

}  // namespace inspector
