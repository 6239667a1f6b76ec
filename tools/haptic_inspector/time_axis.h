// The time axis under a plotted panel: ticks at round steps in ms and their labels.
#pragma once

#include <cairo.h>

namespace inspector {

// Draws ticks and labels under the line from (x, bottom) to (x + width, bottom), which
// stands for panel_ms; the labels take 12 units under it.
void draw_time_axis(cairo_t* cr, double x, double bottom, double width, double panel_ms);

}  // namespace inspector
