#include "output/diff_plot.h"

#include <math.h>

#include <algorithm>
#include <utility>

#include <cairo.h>

#include "analysis/records.h"
#include "command_line/printable.h"
#include "output/image_file.h"
#include "output/trace_plot.h"

namespace inspector {

namespace {

constexpr double margin = 20;
constexpr double amplitude_band = 50;  // left of the panels: the amplitude's label and scale
constexpr double header = 76;          // title and the two legend lines
constexpr double row = 200;            // one record: caption, panel and time axis
constexpr double caption = 22;
constexpr double panel_height = 150;
constexpr double full_scale = 127;
constexpr double acceleration_row = 110;  // added to a row for the predictions
constexpr double acceleration_height = 100;
constexpr double time_axis_height = 28;  // under a panel: ticks and their labels

struct colour {
    double r, g, b;
};
constexpr colour colour_a = {0.1, 0.25, 0.6};
constexpr colour colour_b = {0.85, 0.4, 0.0};
constexpr colour colour_changed = {1.0, 0.84, 0.84};

struct box {
    double x, y, width, height;
};

void set_colour(cairo_t* cr, const colour& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void set_grey(cairo_t* cr, double level) {
    cairo_set_source_rgb(cr, level, level, level);
}

// Samples at rate_hz on the panel's time scale of panel_ms across its width. Where a pixel
// column holds more than two samples, the line covers their range, lowest to highest.
void draw_samples(cairo_t* cr, const std::vector<int8_t>& samples, uint32_t rate_hz,
                  double panel_ms, const box& panel, const colour& c, double alpha) {
    if (samples.empty() || rate_hz == 0 || panel_ms <= 0) return;
    const double mid = panel.y + panel.height / 2;
    const double scale = panel.height / 2 / full_scale;
    auto y_of = [&](int value) { return mid - value * scale; };
    const double step = 1000.0 / rate_hz / panel_ms * panel.width;  // one sample's width
    cairo_new_path(cr);
    if (step >= 0.5) {
        for (size_t i = 0; i < samples.size(); ++i) {
            cairo_line_to(cr, panel.x + i * step, y_of(samples[i]));
        }
    } else {
        const size_t pixels = static_cast<size_t>(samples.size() * step) + 1;
        for (size_t col = 0; col < pixels; ++col) {
            const size_t begin = static_cast<size_t>(col / step);
            const size_t end = std::min(samples.size(), static_cast<size_t>((col + 1) / step));
            if (begin >= end) break;
            const auto [low, high] =
                    std::minmax_element(samples.begin() + begin, samples.begin() + end);
            const double x = panel.x + col + 0.5;
            cairo_line_to(cr, x, y_of(col % 2 ? *low : *high));
            cairo_line_to(cr, x, y_of(col % 2 ? *high : *low));
        }
    }
    set_colour(cr, c, alpha);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// The amplitude's scale at the panel's left edge, and its label turned on its side.
void draw_amplitude_axis(cairo_t* cr, const box& panel) {
    cairo_set_font_size(cr, 9);
    set_grey(cr, 0.35);
    const double mid = panel.y + panel.height / 2;
    for (const auto& [value, y] : {std::pair{"+127", panel.y + 8}, std::pair{"0", mid + 3},
                                   std::pair{"-127", panel.y + panel.height - 2}}) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, value, &extents);
        cairo_move_to(cr, panel.x - 4 - extents.x_advance, y);
        cairo_show_text(cr, value);
    }
    cairo_set_font_size(cr, 11);
    const char label[] = "amplitude";
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label, &extents);
    cairo_save(cr);
    cairo_move_to(cr, 14, mid + extents.x_advance / 2);
    cairo_rotate(cr, -M_PI / 2);
    cairo_show_text(cr, label);
    cairo_restore(cr);
}

std::string caption_of(const record_diff& d) {
    std::string text = d.set + " " + format_number(d.number) + " " + platform_name(d.number);
    if (!d.in_b) return text + ": only in A";
    if (!d.in_a) return text + ": only in B";
    text += ": " + std::to_string(d.count_a) + " -> " + std::to_string(d.count_b) + " samples";
    if (d.differing != 0) {
        text += ", " + std::to_string(d.differing) + " differ";
    } else if (d.shared_a != d.shared_b) {
        text += ", same samples, sharing changed";
    }
    return text;
}

void draw_record(cairo_t* cr, const diff_side& a, const diff_side& b, const record_diff& d,
                 double top, const actuator* model) {
    set_grey(cr, 0.1);
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, margin, top + 15);
    cairo_show_text(cr, caption_of(d).c_str());

    const box panel{margin + amplitude_band, top + caption,
                    diff_plot_width - 2 * margin - amplitude_band, panel_height};
    set_grey(cr, 0.97);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_fill(cr);

    const record& ra = a.sets[d.set_index].records[d.record_index];
    const record& rb = b.sets[d.set_index].records[d.record_index];
    auto ms_of = [](const record& r) {
        return r.rate_hz != 0 ? r.samples.size() * 1000.0 / r.rate_hz : 0;
    };
    // One time scale for A and B, as long as the longer; each drawn at its own rate. With a
    // model, long enough for each prediction's ring-down too (the rates are checked non-zero).
    double panel_ms = std::max(d.in_a ? ms_of(ra) : 0, d.in_b ? ms_of(rb) : 0);
    const std::optional<actuator_prediction>& pa = d.prediction_a;
    const std::optional<actuator_prediction>& pb = d.prediction_b;
    if (pa) panel_ms = std::max(panel_ms, pa->span * 1000.0 / ra.rate_hz);
    if (pb) panel_ms = std::max(panel_ms, pb->span * 1000.0 / rb.rate_hz);
    // The changed ranges, by index at A's rate (B's when A lacks the record), at least a pixel
    // wide so that a one-sample change shows.
    const uint32_t index_rate = d.in_a ? ra.rate_hz : rb.rate_hz;
    if (panel_ms > 0 && index_rate != 0) {
        const double step = 1000.0 / index_rate / panel_ms * panel.width;
        set_colour(cr, colour_changed);
        for (const auto& [first, last] : d.ranges) {
            const double left = panel.x + first * step;
            const double right = std::min(panel.x + panel.width, panel.x + (last + 1) * step);
            if (left < panel.x + panel.width) {
                cairo_rectangle(cr, left, panel.y, std::max(1.0, right - left), panel.height);
            }
        }
        cairo_fill(cr);
    }
    set_grey(cr, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_stroke(cr);
    set_grey(cr, 0.55);
    cairo_move_to(cr, panel.x, panel.y + panel.height / 2);
    cairo_line_to(cr, panel.x + panel.width, panel.y + panel.height / 2);
    cairo_stroke(cr);
    draw_amplitude_axis(cr, panel);
    draw_time_axis(cr, trace_box{panel.x, panel.y, panel.width, panel.height}, panel_ms);

    if (d.in_a) draw_samples(cr, ra.samples, ra.rate_hz, panel_ms, panel, colour_a, 1);
    // B on top, a little transparent, so where they agree A still shows through.
    if (d.in_b) draw_samples(cr, rb.samples, rb.rate_hz, panel_ms, panel, colour_b, 0.8);
    if (model == nullptr) return;

    // A's and B's acceleration on one scale, the larger peak, under the drive's time axis and
    // on its time scale; each ring-down is in the text.
    const trace_box below{panel.x, panel.y + panel.height + time_axis_height, panel.width,
                          acceleration_height};
    const double peak = std::max(pa ? pa->figures.peak : 0, pb ? pb->figures.peak : 0);
    auto span_at = [&](const record& r) { return panel_ms * r.rate_hz / 1000.0; };
    draw_acceleration(cr, below, pa ? pa->acceleration : std::vector<double>{}, peak,
                      pa ? pa->values_for(span_at(ra)) : span_at(rb), std::nullopt);
    if (pb) {
        draw_trace(cr, below, pb->acceleration, pb->values_for(span_at(rb)),
                   acceleration_y_scale(below, peak), {colour_b.r, colour_b.g, colour_b.b});
    }
}

void draw_legend(cairo_t* cr, double y, const colour& c, const std::string& text) {
    set_colour(cr, c);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, margin, y - 4);
    cairo_line_to(cr, margin + 24, y - 4);
    cairo_stroke(cr);
    set_grey(cr, 0.1);
    cairo_move_to(cr, margin + 32, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int diff_plot_height(size_t changes, bool predicted) {
    return static_cast<int>(header + std::max<size_t>(changes, 1) *
                                             (row + (predicted ? acceleration_row : 0)));
}

bool write_diff_plot(const std::string& path, const diff_side& a, const diff_side& b,
                     const std::vector<record_diff>& changes, std::string* error,
                     const actuator* model) {
    auto draw = [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        set_grey(cr, 0);
        cairo_set_font_size(cr, 18);
        cairo_move_to(cr, margin, 28);
        const std::string title = changes.empty() ? "A and B serve the same records"
                                                  : "changed records, ranges that differ shaded";
        cairo_show_text(cr, title.c_str());
        cairo_set_font_size(cr, 12);
        draw_legend(cr, 50, colour_a, "A: " + printable(a.path));
        draw_legend(cr, 68, colour_b, "B: " + printable(b.path));
        for (size_t i = 0; i < changes.size(); ++i) {
            draw_record(cr, a, b, changes[i],
                        header + i * (row + (model != nullptr ? acceleration_row : 0)), model);
        }
    };
    return write_image(path, diff_plot_width, diff_plot_height(changes.size(), model != nullptr),
                       draw, error);
}

}  // namespace inspector
