/*
 * Paints one panel from back to front: frame, guide lines and label, then the curve and the
 * ring-down mark, both clipped to the panel. The guide lines and the curve share one midline and
 * one vertical scale, so they stay comparable. Without a span or values, drawing stops after the
 * label. Colour, line width and font size set before the clip stay changed in the caller's
 * context.
 */
#include "acceleration_trace.h"

#include <stdio.h>

#include <algorithm>

namespace inspector {

namespace {

constexpr double inset = 4;  // between the frame and the scale's extremes

void set_grey(cairo_t* cr, double level) {
    cairo_set_source_rgb(cr, level, level, level);
}

void level_line(cairo_t* cr, const trace_box& panel, double y) {
    cairo_move_to(cr, panel.x, y);
    cairo_line_to(cr, panel.x + panel.width, y);
    cairo_stroke(cr);
}

}  // namespace

void draw_acceleration(cairo_t* cr, const trace_box& panel, const std::vector<double>& acceleration,
                       double peak, double span, std::optional<double> ring_end) {
    set_grey(cr, 0.97);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_fill_preserve(cr);
    set_grey(cr, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double scale = peak > 0 ? peak : 1;
    const double mid = panel.y + panel.height / 2;
    // At height 108 and peak 2 this is (54 - 4) / 2 = 25 pixels per unit, so the peak stops 4
    // pixels inside the frame.
    const double y_scale = (panel.height / 2 - inset) / scale;
    set_grey(cr, 0.55);
    level_line(cr, panel, mid);
    if (peak > 0) {
        const double dashes[] = {3, 3};
        cairo_set_dash(cr, dashes, 2, 0);
        set_grey(cr, 0.7);
        level_line(cr, panel, mid - 0.1 * scale * y_scale);
        level_line(cr, panel, mid + 0.1 * scale * y_scale);
        // Dashes persist in the context, so without this the curve would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    char label[32];
    snprintf(label, sizeof(label), "predicted acceleration, peak %.3f", peak);
    set_grey(cr, 0.4);
    cairo_set_font_size(cr, 9);
    cairo_move_to(cr, panel.x + 3, panel.y + 10);
    cairo_show_text(cr, label);
    if (span <= 0 || acceleration.empty()) return;

    const double per_sample = panel.width / span;
    const size_t shown = std::min(acceleration.size(), static_cast<size_t>(span));
    auto y_of = [&](double value) { return mid - value * y_scale; };
    cairo_save(cr);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_clip(cr);
    // With no current point, the first cairo_line_to below starts the curve instead of joining it
    // to something earlier.
    cairo_new_path(cr);
    const size_t pixels = std::max<size_t>(static_cast<size_t>(panel.width), 1);
    if (shown <= 2 * pixels) {
        // Each value belongs to the middle of its sample period.
        for (size_t i = 0; i < shown; ++i) {
            cairo_line_to(cr, panel.x + (i + 0.5) * per_sample, y_of(acceleration[i]));
        }
    } else {
        // Each pixel column covers its samples from their lowest to their highest value.
        for (size_t c = 0; c < pixels; ++c) {
            // A column's end is the next one's begin, so no sample is skipped: at width 300 and
            // span 1200, column 2 takes samples 8 to 11.
            const size_t begin = static_cast<size_t>(c / per_sample);
            const size_t end = std::min(shown, static_cast<size_t>((c + 1) / per_sample));
            // When the values stop short of the span, the columns to the right stay blank.
            if (begin >= end) break;
            const auto [low, high] =
                    std::minmax_element(acceleration.begin() + begin, acceleration.begin() + end);
            const double x = panel.x + c + 0.5;
            // Alternating the order joins neighbouring columns low to low or high to high, not by
            // a full-height diagonal.
            cairo_line_to(cr, x, y_of(c % 2 ? *low : *high));
            cairo_line_to(cr, x, y_of(c % 2 ? *high : *low));
        }
    }
    cairo_set_source_rgb(cr, 0.75, 0.3, 0.1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (ring_end && *ring_end <= span) {
        // No half sample is added here: the mark stands at the start of its sample's period.
        const double x = panel.x + *ring_end * per_sample;
        const double dashes[] = {2, 2};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_source_rgb(cr, 0.75, 0.3, 0.1);
        cairo_move_to(cr, x, panel.y);
        cairo_line_to(cr, x, panel.y + panel.height);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_restore(cr);
}

}  // namespace inspector
