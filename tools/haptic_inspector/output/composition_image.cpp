#include "output/composition_image.h"

#include <algorithm>

#include <cairo.h>

#include "analysis/records.h"
#include "output/composition_report.h"
#include "output/image_file.h"
#include "output/trace_plot.h"

namespace inspector {

namespace {

constexpr double margin = 20;
constexpr double title_band = 44;
constexpr double drive_height = 200;
constexpr double axis_band = 26;
constexpr double gap = 10;
constexpr double acceleration_height = 140;
constexpr double full_scale = 127;
constexpr trace_colour drive_colour = {0.1, 0.25, 0.6};

void draw_segments(cairo_t* cr, const trace_box& panel, const composition& rendered,
                   const std::vector<composition_part>& parts, double span) {
    cairo_set_font_size(cr, 10);
    size_t shown = 0;
    for (const composition_segment& segment : rendered.segments) {
        if (segment.delay) continue;
        const double x0 = panel.x + segment.first * panel.width / span;
        const double x1 = panel.x + (segment.first + segment.count) * panel.width / span;
        // Primitives alternate two tints, so that neighbours stay apart.
        if (shown++ % 2 == 0) {
            cairo_set_source_rgb(cr, 0.88, 0.92, 0.98);
        } else {
            cairo_set_source_rgb(cr, 0.93, 0.9, 0.98);
        }
        cairo_rectangle(cr, x0, panel.y + 1, std::max(1.0, x1 - x0), panel.height - 2);
        cairo_fill(cr);
        // The whole label where it fits, else the name alone, else nothing.
        for (const std::string& label :
             {segment_text(segment, parts), platform_name(parts[segment.part].number)}) {
            cairo_text_extents_t extents;
            cairo_text_extents(cr, label.c_str(), &extents);
            if (extents.x_advance + 6 > x1 - x0) continue;
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            cairo_move_to(cr, x0 + 3, panel.y + 13);
            cairo_show_text(cr, label.c_str());
            break;
        }
    }
}

void draw(cairo_t* cr, const std::string& title, const composition& rendered,
          const std::vector<composition_part>& parts, const actuator_prediction* prediction) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, margin, 30);
    cairo_show_text(cr, title.c_str());

    double span = rendered.samples.size();
    if (prediction != nullptr) span = std::max<double>(span, prediction->span);
    span = std::max(span, 1.0);
    const double span_ms = span * 1000 / rendered.rate_hz;
    const double width = composition_image_width - 2 * margin;

    const trace_box drive{margin, title_band, width, drive_height};
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
    cairo_rectangle(cr, drive.x, drive.y, drive.width, drive.height);
    cairo_fill(cr);
    draw_segments(cr, drive, rendered, parts, span);
    cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, drive.x, drive.y, drive.width, drive.height);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_move_to(cr, drive.x, drive.y + drive.height / 2);
    cairo_line_to(cr, drive.x + drive.width, drive.y + drive.height / 2);
    cairo_stroke(cr);
    const std::vector<double> values(rendered.samples.begin(), rendered.samples.end());
    draw_trace(cr, drive, values, span, (drive.height / 2 - 4) / full_scale, drive_colour);
    draw_time_axis(cr, drive, span_ms);

    if (prediction == nullptr) return;
    const trace_box below{margin, drive.y + drive.height + axis_band + gap, width,
                          acceleration_height};
    // A long drive's prediction is an envelope of two values for each stride samples.
    draw_acceleration(cr, below, prediction->acceleration, prediction->figures.peak,
                      prediction->values_for(span), prediction->ring_end_value());
    draw_time_axis(cr, below, span_ms);
}

}  // namespace

int composition_image_height(bool with_prediction) {
    const double height = title_band + drive_height + axis_band +
                          (with_prediction ? gap + acceleration_height + axis_band : 0) +
                          margin / 2;
    return static_cast<int>(height);
}

bool write_composition_image(const std::string& path, const std::string& title,
                             const composition& rendered,
                             const std::vector<composition_part>& parts,
                             const actuator_prediction* prediction, std::string* error) {
    return write_image(
            path, composition_image_width, composition_image_height(prediction != nullptr),
            [&](cairo_t* cr) { draw(cr, title, rendered, parts, prediction); }, error);
}

}  // namespace inspector
