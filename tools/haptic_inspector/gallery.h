// The gallery image: per set a titled grid of its fifteen records on one vertical scale.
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

// Draws sets one under another, each gallery_set_height high, onto cr.
void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets);

}  // namespace inspector
