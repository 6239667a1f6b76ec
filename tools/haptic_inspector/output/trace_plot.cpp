/*
 * Draws trace panels, time axes and legends onto a caller's cairo context. draw_trace_panel paints
 * from back to front, with panel_scale turning values and sample indices into page positions for
 * the lines, levels and amplitude axis. draw_time_axis and draw_legend are separate calls. Colour,
 * line width and font stay set on the context between helpers, so a helper sets what it needs,
 * while whoever turns dashes on clears them again.
 */
#include "output/trace_plot.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "output/image_text.h"
#include "output/trace_scale.h"

namespace inspector {

namespace {

// Leaves room for the stroke of a line at full scale, which the clip to the box would otherwise
// shave.
constexpr double inset = 4;  // between the frame and the scale's ends
constexpr trace_colour clip_colour = {0.8, 0.3, 0.25};
constexpr double tenth_grey = 0.6;
constexpr double clip_dashes[] = {4, 3};
constexpr double tenth_dashes[] = {3, 3};
constexpr double ring_end_dashes[] = {1.5, 2};
constexpr double label_size = 8;

void set_grey(cairo_t* cr, double level) {
    cairo_set_source_rgb(cr, level, level, level);
}

void set_colour(cairo_t* cr, const trace_colour& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void horizontal(cairo_t* cr, double x0, double x1, double y) {
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_stroke(cr);
}

void vertical(cairo_t* cr, double x, double y0, double y1) {
    cairo_move_to(cr, x, y0);
    cairo_line_to(cr, x, y1);
    cairo_stroke(cr);
}

// Taking the array by reference to exactly two lengths keeps it in step with the count passed to
// cairo. The pattern stays in force until cleared with a null one.
void dashed(cairo_t* cr, const double (&dashes)[2]) {
    cairo_set_dash(cr, dashes, 2, 0);
}

// How a panel maps values and samples to the page.
struct panel_scale {
    // Borrowed, so a panel_scale must not outlive the box it was made from.
    const trace_box& box;
    double scale;
    double mid() const { return box.y + box.height / 2; }
    // Page y grows downwards, hence the minus. In a box 100 high at y 0 with scale 127, the value
    // 127 lands at 50 - 46 = 4 and -127 at 96. Without a positive scale every value lands on the
    // middle line.
    double y_of(double value) const {
        return mid() - value_y_fraction(value, scale) * (box.height / 2 - inset);
    }
    double x_of(double index, double span) const {
        return box.x + sample_x_fraction(index, span) * box.width;
    }
};

void draw_ranges(cairo_t* cr, const trace_box& box, const std::vector<trace_range>& ranges) {
    for (const trace_range& range : ranges) {
        const double left = box.x + sample_edge_fraction(range.first, range.span) * box.width;
        // Shading is painted before the panel sets its clip, so a range that runs past the box has
        // to be cut here.
        const double right = std::min(
                box.x + box.width, box.x + sample_edge_fraction(range.end, range.span) * box.width);
        // Without this, the minimum width below would paint a sliver to the right of the box.
        if (left >= box.x + box.width) continue;
        // At least a pixel wide, so that a one-sample range shows.
        cairo_rectangle(cr, left, box.y, std::max(1.0, right - left), box.height);
        set_colour(cr, range.colour);
        cairo_fill(cr);
    }
}

// Where a pixel column holds more than two samples, the line covers their range, lowest to
// highest, so that no extreme is lost.
void draw_line(cairo_t* cr, const panel_scale& at, const trace_line& line) {
    const trace_box& box = at.box;
    if (line.span <= 0 || line.values.count == 0) return;
    // The small allowance absorbs rounding in a computed span: 200.0000000001 counts as 200
    // samples, not 201. Taking the smaller of the two also keeps the reads below within the
    // values.
    const size_t shown = std::min(line.values.count, static_cast<size_t>(ceil(line.span - 1e-9)));
    const size_t pixels = std::max<size_t>(static_cast<size_t>(ceil(box.width)), 1);
    // With no current point, the first cairo_line_to acts as a move, so the line starts at its own
    // first point instead of joining on to an older path.
    cairo_new_path(cr);
    if (shown <= 2 * pixels) {
        for (size_t i = 0; i < shown; ++i) {
            cairo_line_to(cr, at.x_of(i, line.span), at.y_of(line.values.at(i)));
        }
    } else {
        for (size_t c = 0; c < pixels; ++c) {
            // In a box 100 wide with a span of 1000, column 3 covers samples 30 to 39, whose
            // middles lie from 30.5 to 39.5. One column's end is the next one's begin, so no
            // sample is skipped or used twice.
            const size_t begin = first_sample_at(c / box.width, line.span);
            const size_t end = std::min(shown, first_sample_at((c + 1) / box.width, line.span));
            // Columns past the end of a run shorter than the span hold nothing; going on would
            // read beyond the values.
            if (begin >= end) continue;
            double low = line.values.at(begin), high = low;
            for (size_t i = begin + 1; i < end; ++i) {
                low = std::min(low, line.values.at(i));
                high = std::max(high, line.values.at(i));
            }
            const double x = box.x + c + 0.5;
            // Alternate the order so the line zigzags through each column's whole range.
            cairo_line_to(cr, x, at.y_of(c % 2 ? low : high));
            cairo_line_to(cr, x, at.y_of(c % 2 ? high : low));
        }
    }
    set_colour(cr, line.colour, line.alpha);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (line.ring_end && *line.ring_end < line.span) {
        dashed(cr, ring_end_dashes);
        // Set again without alpha, so the marker is opaque even where the line itself is faint.
        set_colour(cr, line.colour);
        cairo_set_line_width(cr, 1);
        // Before the first sample of the quiet, as the review page draws it.
        vertical(cr, box.x + sample_edge_fraction(*line.ring_end, line.span) * box.width, box.y,
                 box.y + box.height);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void draw_levels(cairo_t* cr, const trace_panel& panel, const panel_scale& at) {
    const trace_box& box = panel.box;
    cairo_set_line_width(cr, 1);
    if (panel.kind == panel_kind::samples) {
        // The clip level wherever it is in view: on a record's own peak it is above the box.
        if (panel.scale < full_scale - 1e-9) return;
        dashed(cr, clip_dashes);
        set_colour(cr, clip_colour);
        for (double level : {full_scale, -full_scale}) {
            horizontal(cr, box.x, box.x + box.width, at.y_of(level));
        }
    } else {
        // With no peak both levels would fall on the zero line and cover it with dashes.
        if (panel.scale <= 0) return;
        dashed(cr, tenth_dashes);
        set_grey(cr, tenth_grey);
        for (double level : {0.1 * panel.scale, -0.1 * panel.scale}) {
            horizontal(cr, box.x, box.x + box.width, at.y_of(level));
        }
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The scale's ends and zero, right-aligned left of the box; with room, the axis's name on its
// side further left.
void draw_amplitude_axis(cairo_t* cr, const trace_panel& panel, const panel_scale& at) {
    const trace_box& box = panel.box;
    select_image_font(cr, label_size);
    set_grey(cr, 0.35);
    const bool scaled = panel.scale > 0;
    const std::string end = axis_end_text(panel.kind, panel.scale);
    struct tick {
        std::string text;
        double y;
    };
    std::vector<tick> ticks = {{"0", at.mid()}};
    // Without a scale the two ends would be written on top of the zero label, so only "0" is
    // shown.
    if (scaled) {
        ticks.push_back({"+" + end, at.y_of(panel.scale)});
        ticks.push_back({"-" + end, at.y_of(-panel.scale)});
    }
    for (const tick& t : ticks) {
        const double width = text_advance(cr, t.text);
        // The text ends 3 units left of the box, clear of the 2 unit tick. Dropping the baseline
        // by about a third of the font size centres the digits on the tick.
        cairo_move_to(cr, box.x - 3 - width, t.y + label_size * 0.35);
        cairo_show_text(cr, t.text.c_str());
        cairo_set_line_width(cr, 1);
        horizontal(cr, box.x - 2, box.x, t.y);
    }
    if (panel.axis_band < amplitude_named_band) return;
    select_image_font(cr, 10);
    // The name will run vertically, so the box's height is the room it has.
    const std::string name = fitted_text(
            cr, panel.kind == panel_kind::samples ? "amplitude" : "acceleration", box.height);
    cairo_save(cr);
    // The start point is set before the rotation, while coordinates are still the page's. Turned a
    // quarter counterclockwise, the text runs upwards, so it starts half its length below the
    // middle to end up centred.
    cairo_move_to(cr, box.x - panel.axis_band + 12, at.mid() + text_advance(cr, name) / 2);
    cairo_rotate(cr, -M_PI / 2);
    cairo_show_text(cr, name.c_str());
    cairo_restore(cr);
}

// A round step (1, 2 or 5 times a power of ten) that gives four to ten ticks over ms.
double tick_step(double ms) {
    const double rough = ms / 8;
    const double power = pow(10, floor(log10(rough)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) return factor * power;
    }
    // Reached when rough is over five times the power: 480 ms gives rough 60, so the step is 100.
    return 10 * power;
}

void draw_swatch(cairo_t* cr, const legend_entry& entry, double x, double y) {
    // y is the text's baseline; the swatch is centred a little above it, level with the letters.
    const double mid = y - 3.5;
    cairo_set_line_width(cr, 1);
    switch (entry.mark) {
        case legend_mark::line:
            set_colour(cr, entry.colour);
            cairo_set_line_width(cr, 2.5);
            horizontal(cr, x, x + 20, mid);
            break;
        case legend_mark::shading:
            set_colour(cr, entry.colour);
            // Two tints share the same 14 units, 7 each, so both kinds of patch are equally wide.
            cairo_rectangle(cr, x + 3, mid - 5, entry.alternate ? 7 : 14, 10);
            cairo_fill(cr);
            if (entry.alternate) {
                set_colour(cr, *entry.alternate);
                cairo_rectangle(cr, x + 10, mid - 5, 7, 10);
                cairo_fill(cr);
            }
            break;
        case legend_mark::clip_level:
            dashed(cr, clip_dashes);
            set_colour(cr, clip_colour);
            horizontal(cr, x, x + 20, mid);
            break;
        case legend_mark::tenth_level:
            dashed(cr, tenth_dashes);
            set_grey(cr, tenth_grey);
            horizontal(cr, x, x + 20, mid);
            break;
        case legend_mark::ring_end:
            dashed(cr, ring_end_dashes);
            set_colour(cr, entry.colour);
            vertical(cr, x + 10, mid - 6, mid + 6);
            break;
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}

}  // namespace

std::string axis_end_text(panel_kind kind, double scale) {
    char text[32];
    // An acceleration keeps two significant digits, so 0.2345 becomes "0.23"; samples are rounded
    // to a whole number.
    snprintf(text, sizeof(text), kind == panel_kind::samples ? "%.0f" : "%.2g", scale);
    return text;
}

// draw_line counts in values, not samples, so the span and the ring-down end are both converted.
// For an envelope of stride 4, per_sample is 0.5: a span of 1000 samples becomes 500 values and an
// end at sample 600 becomes 300, still 60 % across.
trace_line acceleration_line(const acceleration_trace& acceleration, double span,
                             const trace_colour& colour, double alpha) {
    const double per = acceleration.per_sample;
    std::optional<double> ring_end;
    if (acceleration.ring_end) ring_end = *acceleration.ring_end * per;
    return {acceleration.values, span * per, colour, alpha, ring_end};
}

void draw_trace_panel(cairo_t* cr, const trace_panel& panel) {
    const trace_box& box = panel.box;
    const panel_scale at{box, panel.scale};
    set_grey(cr, 0.97);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_fill(cr);
    draw_ranges(cr, box, panel.shaded);
    set_grey(cr, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_stroke(cr);
    set_grey(cr, 0.55);
    horizontal(cr, box.x, box.x + box.width, at.mid());
    draw_levels(cr, panel, at);
    // A value beyond the scale is cut at the frame. The restore must come before the amplitude
    // axis, which draws outside the box and would otherwise be clipped away.
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    for (const trace_line& line : panel.lines) draw_line(cr, at, line);
    cairo_restore(cr);
    draw_amplitude_axis(cr, panel, at);
}

void draw_time_axis(cairo_t* cr, const trace_box& box, double span_ms) {
    if (span_ms <= 0) return;
    const double step = tick_step(span_ms);
    select_image_font(cr, 9);
    set_grey(cr, 0.35);
    cairo_set_line_width(cr, 1);
    const double bottom = box.y + box.height;
    // Each tick is computed from i, so rounding does not add up, and the tolerance keeps a last
    // tick that falls exactly on the span.
    for (int i = 0; i * step <= span_ms * (1 + 1e-9); ++i) {
        // Time 0 is the box's left edge, where sample 0 starts; that sample's point is drawn half
        // a period further right.
        const double x = box.x + i * step / span_ms * box.width;
        vertical(cr, x, bottom, bottom + 4);
        char text[32];
        snprintf(text, sizeof(text), "%g", i * step);
        const std::string label = std::string(text) + (i == 0 ? " ms" : "");
        const double advance = text_advance(cr, label);
        // The first label starts at its tick rather than being centred, and a label near the right
        // edge is moved left to end with the box.
        const double left = i == 0 ? x : std::min(x - advance / 2, box.x + box.width - advance);
        cairo_move_to(cr, left, bottom + 13);
        cairo_show_text(cr, label.c_str());
    }
}

legend_entry clip_level_entry() {
    // The escape takes exactly four hex digits, so 127 is ordinary text after the sign.
    // draw_swatch picks this mark's colour from the mark, not from the entry.
    return {legend_mark::clip_level, clip_colour, "clip level \u00b1127"};
}

legend_entry tenth_level_entry() {
    return {legend_mark::tenth_level,
            {tenth_grey, tenth_grey, tenth_grey},
            "\u00b110 % of the acceleration's peak"};
}

legend_entry ring_end_entry(const trace_colour& colour, const std::string& side) {
    return {legend_mark::ring_end, colour,
            side.empty() ? "where the ring-down ends" : side + "'s ring-down end"};
}

void draw_legend(cairo_t* cr, double x, double y, double width,
                 const std::vector<legend_entry>& entries) {
    // Also keeps the division into shares below from dividing by zero.
    if (entries.empty()) return;
    constexpr double swatch = 26, gap = 24;
    select_image_font(cr, 10);
    // Each entry as wide as its text where they all fit, else an equal share each.
    std::vector<std::string> texts;
    double natural = 0;
    for (const legend_entry& entry : entries) {
        texts.push_back(drawable_text(cr, entry.text));
        natural += swatch + text_advance(cr, texts.back()) + gap;
    }
    // The last entry needs no gap after it. Texts 60, 80 and 100 wide come to 390, less 24 is 366:
    // they flow in a width of 400, but in 300 each entry gets 100, of which 64 is for text.
    const bool flows = natural - gap <= width;
    const double share = width / entries.size();
    double left = x;
    for (size_t i = 0; i < entries.size(); ++i) {
        draw_swatch(cr, entries[i], left, y);
        // Set for every entry, since draw_swatch leaves its own colour on the context.
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        const double room = flows ? width : share - swatch - 10;
        show_fitted(cr, left + swatch, y, entries[i].text, room);
        left += flows ? swatch + text_advance(cr, texts[i]) + gap : share;
    }
}

}  // namespace inspector
