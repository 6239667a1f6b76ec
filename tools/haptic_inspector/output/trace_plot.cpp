#include "output/trace_plot.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <string>

namespace inspector {

namespace {

constexpr double inset = 4;  // between the frame and the scale's extremes
constexpr trace_colour acceleration_colour = {0.75, 0.3, 0.1};

void set_grey(cairo_t* cr, double level) {
    cairo_set_source_rgb(cr, level, level, level);
}

void level_line(cairo_t* cr, const trace_box& panel, double y) {
    cairo_move_to(cr, panel.x, y);
    cairo_line_to(cr, panel.x + panel.width, y);
    cairo_stroke(cr);
}

// A round step (1, 2 or 5 times a power of ten) that gives four to ten ticks over ms.
double tick_step(double ms) {
    const double rough = ms / 8;
    const double power = pow(10, floor(log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10 * power;
}

}  // namespace

void draw_panel(cairo_t* cr, const trace_box& panel) {
    set_grey(cr, 0.97);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_fill_preserve(cr);
    set_grey(cr, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    set_grey(cr, 0.55);
    level_line(cr, panel, panel.y + panel.height / 2);
}

void draw_trace(cairo_t* cr, const trace_box& panel, const std::vector<double>& values, double span,
                double y_scale, const trace_colour& colour) {
    if (span <= 0 || values.empty()) return;
    const double mid = panel.y + panel.height / 2;
    const double per_sample = panel.width / span;
    const size_t shown = std::min(values.size(), static_cast<size_t>(ceil(span)));
    auto y_of = [&](double value) { return mid - value * y_scale; };
    cairo_save(cr);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_clip(cr);
    cairo_new_path(cr);
    const size_t pixels = std::max<size_t>(static_cast<size_t>(panel.width), 1);
    if (shown <= 2 * pixels) {
        for (size_t i = 0; i < shown; ++i) {
            cairo_line_to(cr, panel.x + (i + 0.5) * per_sample, y_of(values[i]));
        }
    } else {
        for (size_t c = 0; c < pixels; ++c) {
            const size_t begin = static_cast<size_t>(c / per_sample);
            const size_t end = std::min(shown, static_cast<size_t>((c + 1) / per_sample));
            if (begin >= end) continue;
            const auto [low, high] =
                    std::minmax_element(values.begin() + begin, values.begin() + end);
            const double x = panel.x + c + 0.5;
            // Alternate the order so the line zigzags through each column's whole range.
            cairo_line_to(cr, x, y_of(c % 2 ? *low : *high));
            cairo_line_to(cr, x, y_of(c % 2 ? *high : *low));
        }
    }
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void draw_time_axis(cairo_t* cr, const trace_box& panel, double span_ms) {
    if (span_ms <= 0) return;
    const double step = tick_step(span_ms);
    cairo_set_font_size(cr, 10);
    set_grey(cr, 0.35);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i * step <= span_ms * (1 + 1e-9); ++i) {
        const double x = panel.x + i * step / span_ms * panel.width;
        cairo_move_to(cr, x, panel.y + panel.height);
        cairo_line_to(cr, x, panel.y + panel.height + 4);
        cairo_stroke(cr);
        char text[32];
        snprintf(text, sizeof(text), "%g", i * step);
        const std::string label = std::string(text) + (i == 0 ? " ms" : "");
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.c_str(), &extents);
        const double left = i == 0 ? x
                                   : std::min(x - extents.x_advance / 2,
                                              panel.x + panel.width - extents.x_advance);
        cairo_move_to(cr, left, panel.y + panel.height + 15);
        cairo_show_text(cr, label.c_str());
    }
}

void draw_acceleration(cairo_t* cr, const trace_box& panel, const std::vector<double>& acceleration,
                       double peak, double span, std::optional<size_t> ring_end) {
    draw_panel(cr, panel);
    const double scale = peak > 0 ? peak : 1;
    const double mid = panel.y + panel.height / 2;
    const double y_scale = acceleration_y_scale(panel, peak);
    if (peak > 0) {
        const double dashes[] = {3, 3};
        cairo_set_dash(cr, dashes, 2, 0);
        set_grey(cr, 0.7);
        level_line(cr, panel, mid - 0.1 * scale * y_scale);
        level_line(cr, panel, mid + 0.1 * scale * y_scale);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    char label[64];
    snprintf(label, sizeof(label), "predicted acceleration, peak %.3f", peak);
    set_grey(cr, 0.4);
    cairo_set_font_size(cr, 9);
    cairo_move_to(cr, panel.x + 3, panel.y + 10);
    cairo_show_text(cr, label);
    draw_trace(cr, panel, acceleration, span, y_scale, acceleration_colour);
    if (ring_end && span > 0 && *ring_end <= span) {
        const double x = panel.x + *ring_end * panel.width / span;
        const double dashes[] = {2, 2};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_source_rgb(cr, acceleration_colour.r, acceleration_colour.g,
                             acceleration_colour.b);
        cairo_move_to(cr, x, panel.y);
        cairo_line_to(cr, x, panel.y + panel.height);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

double acceleration_y_scale(const trace_box& panel, double peak) {
    return (panel.height / 2 - inset) / (peak > 0 ? peak : 1);
}

}  // namespace inspector
