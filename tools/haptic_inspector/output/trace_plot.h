// Drawing a run of values in a cairo panel on a given time span, and the panel's time axis;
// used for compositions and for the actuator model's predicted acceleration under a drive.
#pragma once

#include <stddef.h>

#include <optional>
#include <vector>

#include <cairo.h>

namespace inspector {

struct trace_box {
    double x, y, width, height;
};

struct trace_colour {
    double r, g, b;
};

// The panel's background and frame, and its zero line.
void draw_panel(cairo_t* cr, const trace_box& panel);

// values[i] drawn at the middle of sample i, the panel's width standing for span samples from
// sample 0, and value v at v * y_scale above the middle. Where a pixel column holds more than
// two samples, the line covers their range, lowest to highest.
void draw_trace(cairo_t* cr, const trace_box& panel, const std::vector<double>& values, double span,
                double y_scale, const trace_colour& colour);

// Ticks and labels in ms under the panel, at round steps over span_ms.
void draw_time_axis(cairo_t* cr, const trace_box& panel, double span_ms);

// The predicted acceleration in its panel: dashed lines at +-10% of the peak, where the
// ring-down ends, a vertical line at ring_end (a sample), and the peak written in the corner.
// The vertical scale is the peak: the model's absolute level depends on the device's drive,
// its shape does not.
void draw_acceleration(cairo_t* cr, const trace_box& panel, const std::vector<double>& acceleration,
                       double peak, double span, std::optional<size_t> ring_end);

// The vertical scale draw_acceleration uses for peak, for drawing another trace over it.
double acceleration_y_scale(const trace_box& panel, double peak);

}  // namespace inspector
