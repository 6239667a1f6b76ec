// The actuator model's predicted acceleration drawn with cairo, in a panel under a drive's.
#pragma once

#include <stddef.h>

#include <optional>
#include <vector>

#include <cairo.h>

namespace inspector {

struct trace_box {
    double x, y, width, height;
};

// Draws the panel: its frame, the zero line, dashed lines at +-10% of the peak (where the
// ring-down ends) and the acceleration as a line. The panel's width stands for span samples
// from sample 0, as the drive's panel above it does; the vertical scale is the peak, written
// in the corner (the model's absolute level depends on the device's drive, its shape does not).
// ring_end: the sample where the ring-down ends, marked with a vertical line.
void draw_acceleration(cairo_t* cr, const trace_box& panel, const std::vector<double>& acceleration,
                       double peak, double span, std::optional<double> ring_end);

}  // namespace inspector
