/*
 * Draws a panel's ticks and labels from left to right, at multiples of a round step chosen from
 * the panel's length.
 */
#include "time_axis.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <string>

namespace inspector {

namespace {

// A round step (1, 2 or 5 times a power of ten) that gives about four ticks over ms.
double tick_step(double ms) {
    // Needs ms above zero for the logarithm. For 50 ms, rough is 12.5 and power 10, so 20 is the
    // first step large enough: ticks at 0, 20 and 40.
    const double rough = ms / 4;
    const double power = pow(10, floor(log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) return factor * power;
    }
    // Reached when rough is over 5 powers: 30 ms gives 7.5, so the step is 10.
    return 10 * power;
}

std::string ms_label(double ms) {
    char text[32];
    snprintf(text, sizeof(text), "%g", ms);
    return text;
}

}  // namespace

void draw_time_axis(cairo_t* cr, double x, double bottom, double width, double panel_ms) {
    const double step = tick_step(panel_ms);
    cairo_set_font_size(cr, 9);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
    cairo_set_line_width(cr, 1);
    // The small tolerance keeps a last tick that rounding puts just past the end.
    for (int i = 0; i * step <= panel_ms * (1 + 1e-9); ++i) {
        const double at = x + i * step / panel_ms * width;
        cairo_move_to(cr, at, bottom);
        cairo_line_to(cr, at, bottom + 3);
        cairo_stroke(cr);
        const std::string label = ms_label(i * step) + (i == 0 ? " ms" : "");
        cairo_text_extents_t extents;
        cairo_text_extents(cr, label.c_str(), &extents);
        // The first label starts at its tick; later ones are centred, but shifted left where they
        // would pass the panel's right edge.
        const double left =
                i == 0 ? at : std::min(at - extents.x_advance / 2, x + width - extents.x_advance);
        cairo_move_to(cr, left, bottom + 12);
        cairo_show_text(cr, label.c_str());
    }
}

}  // namespace inspector
