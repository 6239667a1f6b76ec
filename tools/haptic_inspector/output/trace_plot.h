// The one drawer of traces for every image the inspector writes (the gallery, diff's and
// compose's images): a panel's box, its amplitude axis, its time axis, the colours and the
// marks, and the legend that explains them. It draws plain values the caller computed; x
// follows sample_x_fraction (trace_scale.h) in every panel.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "output/trace_scale.h"

namespace inspector {

struct trace_box {
    double x, y, width, height;
};

struct trace_colour {
    double r, g, b;
};

// One colour per source in every panel: a record's samples, and its acceleration where A and
// B are compared, are A's or B's; a single record's acceleration has its own.
constexpr trace_colour colour_a = {0.1, 0.25, 0.6};
constexpr trace_colour colour_b = {0.85, 0.4, 0.0};
constexpr trace_colour colour_acceleration = {0.0, 0.5, 0.3};
constexpr trace_colour colour_changed = {1.0, 0.84, 0.84};  // samples that differ

// The samples' full scale, where the drive clips.
constexpr double full_scale = 127;

// Room left of a box for its amplitude axis: the labels alone, or the labels and the axis's
// name turned on its side.
constexpr double amplitude_labels_band = 30;
constexpr double amplitude_named_band = 50;

// A line: values[i] at sample_x_fraction(i, span) of the box, span being how many of this
// run's samples the box's width stands for. A run at another rate has its own span.
struct trace_line {
    plot_values values;
    double span = 0;
    trace_colour colour = colour_a;
    double alpha = 1;
    // For an acceleration: where the ring-down the figures measure ends (of span), drawn as a
    // dotted vertical line in the line's colour before that sample.
    std::optional<double> ring_end = std::nullopt;
};

// The line of an acceleration under a drive whose panel spans span of the drive's samples.
trace_line acceleration_line(const acceleration_trace& acceleration, double span,
                             const trace_colour& colour, double alpha = 1);

// Samples [first, end) of a run whose span is span, shaded across the box.
struct trace_range {
    double first = 0, end = 0, span = 0;
    trace_colour colour = colour_changed;
};

enum class panel_kind {
    samples,       // dashed lines at the clip level +-127 where it is in view
    acceleration,  // dashed lines at +-10% of the scale, the peak
};

struct trace_panel {
    trace_panel(panel_kind kind, const trace_box& box, double scale,
                double axis_band = amplitude_labels_band)
        : kind(kind), box(box), scale(scale), axis_band(axis_band) {}

    panel_kind kind;
    trace_box box;
    // The value at the top of the box's usable height (its negative at the bottom): the full
    // scale, a record's own peak, or the acceleration's peak (none: no scale, as for silence).
    double scale;
    // Room left of the box for the amplitude axis: amplitude_named_band or more also names it.
    double axis_band;
    std::vector<trace_range> shaded = {};
    std::vector<trace_line> lines = {};
};

// The panel: background, shading, frame, zero line, the kind's level lines, the lines, and the
// amplitude axis in the band left of the box. Nothing is written inside the box.
void draw_trace_panel(cairo_t* cr, const trace_panel& panel);

// Ticks and labels in ms under box, at round steps over span_ms, within time_axis_height.
constexpr double time_axis_height = 18;
void draw_time_axis(cairo_t* cr, const trace_box& box, double span_ms);

// What a legend entry's swatch shows.
enum class legend_mark {
    line,         // a line in the entry's colour
    shading,      // a patch of the entry's colour
    clip_level,   // the samples panel's dashed lines at +-127
    tenth_level,  // the acceleration panel's dashed lines at +-10% of the peak
    ring_end,     // the dotted line where the ring-down ends, in the entry's colour
};

struct legend_entry {
    legend_mark mark;
    trace_colour colour;
    std::string text;
    // For shading that alternates two tints, the second, drawn beside the first.
    std::optional<trace_colour> alternate = std::nullopt;
};

// The entries for the marks the drawer draws, with the words that explain them.
legend_entry clip_level_entry();
legend_entry tenth_level_entry();
// side names whose ring-down it is ("A"), where an image holds more than one.
legend_entry ring_end_entry(const trace_colour& colour, const std::string& side = "");

// Entries side by side on a line from x, width wide (each in an equal share of it, its text
// cut to fit, where they do not all fit); y is the text's baseline.
void draw_legend(cairo_t* cr, double x, double y, double width,
                 const std::vector<legend_entry>& entries);

// The text of an amplitude axis's end for scale: "127", or "0.2" for an acceleration's peak.
std::string axis_end_text(panel_kind kind, double scale);

}  // namespace inspector
