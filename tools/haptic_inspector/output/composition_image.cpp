/*
 * Draws a composition as an image: title and legend on white, then the samples over shaded
 * primitives, and with a prediction the acceleration in a second panel below.
 * write_composition_image sizes the image and hands draw to write_image as a callback. Horizontal
 * positions in both panels come from one span, counted in samples, which keeps drive, shading,
 * acceleration and time axis lined up. The height is worked out from the same constants that draw
 * places its panels by, so the two must change together.
 */
#include "output/composition_image.h"

#include <algorithm>

#include <cairo.h>

#include "model/records.h"
#include "output/composition_report.h"
#include "output/image_file.h"
#include "output/image_text.h"

namespace inspector {

namespace {

// Positions are counted down from the top: title at 28, legend at 48, names at 68, panel at 74.
// They are independent numbers, so moving one means moving those below it by hand.
constexpr double margin = 20;
constexpr double title_baseline = 28;
constexpr double legend_baseline = 48;
constexpr double label_baseline = 68;  // the segments' names, above the drive's panel
constexpr double drive_top = 74;
constexpr double drive_height = 200;
constexpr double gap = 6;
constexpr double acceleration_height = 140;
// Primitives alternate two tints, so that neighbours stay apart.
constexpr trace_colour tints[2] = {{0.88, 0.92, 0.98}, {0.93, 0.9, 0.98}};

// Each primitive's segment shaded, and named above the panel: the whole label where it fits,
// else the name alone, else nothing.
void mark_segments(cairo_t* cr, trace_panel* drive, const composition& rendered,
                   const std::vector<composition_part>& parts, double span) {
    // The font is chosen before the loop because the width measured for a label depends on it.
    select_image_font(cr, 10);
    size_t shown = 0;
    for (const composition_segment& segment : rendered.segments) {
        // A delay is skipped before shown is advanced, so the tints still alternate between two
        // primitives with a pause between them.
        if (segment.delay) continue;
        const double first = segment.first, end = segment.first + segment.count;
        drive->shaded.push_back({first, end, span, tints[shown++ % 2]});
        const trace_box& box = drive->box;
        const double x0 = box.x + sample_edge_fraction(first, span) * box.width;
        // The room ends at the segment's right edge, held within the span, less 6 units: 3 before
        // the text, which starts at x0 + 3, and 3 after it. A segment 60 units wide takes a label
        // of up to 54.
        const double room =
                sample_edge_fraction(std::min(end, span), span) * box.width + box.x - x0 - 6;
        for (const std::string& label :
             {segment_text(segment, parts), platform_name(parts[segment.part].number)}) {
            const std::string text = drawable_text(cr, label);
            if (text_advance(cr, text) > room) continue;
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            cairo_move_to(cr, x0 + 3, label_baseline);
            cairo_show_text(cr, text.c_str());
            break;
        }
    }
}

void draw(cairo_t* cr, const std::string& title, const composition& rendered,
          const std::vector<composition_part>& parts, const acceleration_trace* acceleration) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    select_image_font(cr, 16);
    show_fitted(cr, margin, title_baseline, title, composition_image_width - 2 * margin);

    // The span is the longer of the drive and the plotted prediction, which may run on after the
    // drive ends. The floor of 1 keeps an empty composition from dividing by zero. At 24000 Hz,
    // 12000 samples with 14400 plotted give a span of 14400, or 600 ms.
    double span = rendered.samples.size();
    if (acceleration != nullptr) span = std::max<double>(span, acceleration->plotted);
    span = std::max(span, 1.0);
    const double span_ms = span * 1000 / rendered.rate_hz;

    std::vector<legend_entry> legend = {
            {legend_mark::line, colour_a, "samples"},
            {legend_mark::shading, tints[0], "each primitive's samples", tints[1]},
            clip_level_entry()};
    if (acceleration != nullptr) {
        legend.push_back({legend_mark::line, colour_acceleration, "predicted acceleration"});
        legend.push_back(tenth_level_entry());
        legend.push_back(ring_end_entry(colour_acceleration));
    }
    draw_legend(cr, margin, legend_baseline, composition_image_width - 2 * margin, legend);

    const double left = margin + amplitude_named_band;
    const double width = composition_image_width - margin - left;
    trace_panel drive{panel_kind::samples,
                      {left, drive_top, width, drive_height},
                      full_scale,
                      amplitude_named_band};
    // This must come before the panel is drawn, as it adds the shading to drive that
    // draw_trace_panel then receives.
    mark_segments(cr, &drive, rendered, parts, span);
    drive.lines.push_back(
            {{rendered.samples.data(), nullptr, rendered.samples.size()}, span, colour_a});
    draw_trace_panel(cr, drive);
    // The time axis goes under the lowest panel, so without a prediction it belongs to the drive
    // and the drawing ends here.
    if (acceleration == nullptr) {
        draw_time_axis(cr, drive.box, span_ms);
        return;
    }
    // The same left edge and width as the drive's panel keep equal times above each other; the
    // vertical scale is the prediction's own peak.
    trace_panel below{panel_kind::acceleration,
                      {left, drive_top + drive_height + gap, width, acceleration_height},
                      acceleration->peak,
                      amplitude_named_band};
    below.lines.push_back(acceleration_line(*acceleration, span, colour_acceleration));
    draw_trace_panel(cr, below);
    draw_time_axis(cr, below.box, span_ms);
}

}  // namespace

int composition_image_height(bool with_prediction) {
    // Before the axis and the bottom margin this adds up to 274, or 420 with the acceleration's
    // panel and the gap above it. A fraction is cut off, not rounded.
    const double height = drive_top + drive_height +
                          (with_prediction ? gap + acceleration_height : 0) + time_axis_height +
                          margin / 2;
    return static_cast<int>(height);
}

bool write_composition_image(const std::string& path, const std::string& title,
                             const composition& rendered,
                             const std::vector<composition_part>& parts,
                             const acceleration_trace* acceleration, std::string* error) {
    // The callback holds references to the arguments, so it has to run before this call returns.
    // The height is chosen by the same null test that decides in draw whether there is a second
    // panel.
    return write_image(
            path, composition_image_width, composition_image_height(acceleration != nullptr),
            [&](cairo_t* cr) { draw(cr, title, rendered, parts, acceleration); }, error);
}

}  // namespace inspector
