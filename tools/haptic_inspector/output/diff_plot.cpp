#include "output/diff_plot.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include <cairo.h>

#include "model/records.h"
#include "output/image_file.h"
#include "output/image_text.h"
#include "output/prediction_trace.h"

namespace inspector {

namespace {

constexpr double margin = 20;
constexpr double header = 76;  // title and the legend's two lines
constexpr double row = 200;    // one record: caption, panel and time axis
constexpr double caption = 22;
constexpr double panel_height = 150;
constexpr double acceleration_row = 110;  // added to a row for the predictions
constexpr double acceleration_gap = 6;
constexpr double acceleration_height = 100;
constexpr double sides_width = 580;  // the legend's A and B, left of the marks' entries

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

plot_values values_of(const record& r) {
    return {r.samples.data(), nullptr, r.samples.size()};
}

void draw_record(cairo_t* cr, const diff_side& a, const diff_side& b, const record_diff& d,
                 double top, bool predicted) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    select_image_font(cr, 13);
    show_fitted(cr, margin, top + 15, caption_of(d), diff_plot_width - 2 * margin);

    const record& ra = a.sets[d.set_index].records[d.record_index];
    const record& rb = b.sets[d.set_index].records[d.record_index];
    // One time scale for A and B, as long as the longer; each drawn at its own rate. With
    // predictions, long enough for each ring-down too (the caller checked the rates non-zero).
    double span_ms = 0;
    auto cover = [&](size_t samples, uint32_t rate_hz) {
        if (rate_hz != 0) span_ms = std::max(span_ms, samples * 1000.0 / rate_hz);
    };
    if (d.in_a) cover(ra.samples.size(), ra.rate_hz);
    if (d.in_b) cover(rb.samples.size(), rb.rate_hz);
    // The predictions, as the analysis left them in the change.
    std::optional<acceleration_trace> acceleration_a, acceleration_b;
    if (predicted && d.prediction_a) acceleration_a = trace_of(*d.prediction_a);
    if (predicted && d.prediction_b) acceleration_b = trace_of(*d.prediction_b);
    if (acceleration_a) cover(acceleration_a->plotted, ra.rate_hz);
    if (acceleration_b) cover(acceleration_b->plotted, rb.rate_hz);
    auto span_of = [&](const record& r) { return span_ms * r.rate_hz / 1000.0; };

    trace_panel samples{panel_kind::samples,
                        {margin + amplitude_named_band, top + caption,
                         diff_plot_width - 2 * margin - amplitude_named_band, panel_height},
                        full_scale,
                        amplitude_named_band};
    // The changed ranges, by index at A's rate (B's when A lacks the record).
    const record& indexed = d.in_a ? ra : rb;
    for (const auto& [first, last] : d.ranges) {
        samples.shaded.push_back({static_cast<double>(first), last + 1.0, span_of(indexed)});
    }
    if (d.in_a) samples.lines.push_back({values_of(ra), span_of(ra), colour_a});
    // B on top, a little transparent, so where they agree A still shows through.
    if (d.in_b) samples.lines.push_back({values_of(rb), span_of(rb), colour_b, 0.8});
    draw_trace_panel(cr, samples);
    if (!predicted) {
        draw_time_axis(cr, samples.box, span_ms);
        return;
    }

    // A's and B's acceleration in their colours on one scale, the larger peak.
    const trace_box& above = samples.box;
    trace_panel below{
            panel_kind::acceleration,
            {above.x, above.y + above.height + acceleration_gap, above.width, acceleration_height},
            0,
            amplitude_named_band};
    for (const auto& [side, r, colour, alpha] : {std::tuple{&acceleration_a, &ra, colour_a, 1.0},
                                                 std::tuple{&acceleration_b, &rb, colour_b, 0.8}}) {
        if (!*side) continue;
        const acceleration_trace& acc = **side;
        below.scale = std::max(below.scale, acc.peak);
        below.lines.push_back(acceleration_line(acc, span_of(*r), colour, alpha));
    }
    draw_trace_panel(cr, below);
    draw_time_axis(cr, below.box, span_ms);
}

// A and B, each in its colour, by path; then the marks, right of them.
void draw_header(cairo_t* cr, const diff_side& a, const diff_side& b, bool changed,
                 bool predicted) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    select_image_font(cr, 18);
    show_fitted(cr, margin, 28,
                changed ? "changed records, ranges that differ shaded"
                        : "A and B serve the same records",
                diff_plot_width - 2 * margin);
    draw_legend(cr, margin, 50, sides_width, {{legend_mark::line, colour_a, "A: " + a.path}});
    draw_legend(cr, margin, 68, sides_width, {{legend_mark::line, colour_b, "B: " + b.path}});
    if (!changed) return;
    const double marks_x = margin + sides_width + 20;
    const double marks_width = diff_plot_width - margin - marks_x;
    draw_legend(
            cr, marks_x, 50, marks_width,
            {{legend_mark::shading, colour_changed, "samples that differ"}, clip_level_entry()});
    if (predicted) {
        draw_legend(cr, marks_x, 68, marks_width,
                    {tenth_level_entry(), ring_end_entry(colour_a, "A"),
                     ring_end_entry(colour_b, "B")});
    }
}

}  // namespace

int diff_plot_height(size_t changes, bool predicted) {
    return static_cast<int>(header + std::max<size_t>(changes, 1) *
                                             (row + (predicted ? acceleration_row : 0)));
}

bool write_diff_plot(const std::string& path, const diff_side& a, const diff_side& b,
                     const std::vector<record_diff>& changes, std::string* error, bool predicted) {
    auto draw = [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        draw_header(cr, a, b, !changes.empty(), predicted);
        for (size_t i = 0; i < changes.size(); ++i) {
            draw_record(cr, a, b, changes[i],
                        header + i * (row + (predicted ? acceleration_row : 0)), predicted);
        }
    };
    return write_image(path, diff_plot_width, diff_plot_height(changes.size(), predicted), draw,
                       error);
}

}  // namespace inspector
