/*
 * Draws sets of haptic records as grids of small trace panels on one cairo page. gallery_set_of
 * first turns a report into cells that point at its samples. draw_gallery then goes over the cells
 * twice, once to find the longest duration and once to draw titles, legends and panels. The scales
 * value filled in the first pass is handed to both draw_cell and legend_of, so the panels and the
 * legend that explains them follow the same choice of time and level.
 */
#include "output/gallery.h"

#include <algorithm>
#include <vector>

#include "model/records.h"
#include "output/image_text.h"
#include "output/prediction_trace.h"

namespace inspector {

namespace {

constexpr int columns = 5;
constexpr double margin = 20;
constexpr double title_baseline = 26;
constexpr double legend_baseline = 44;
constexpr double title_band = 52;  // title and legend, above the cells
// (1240 - 2 * 20) / 5 = 240 for each column.
constexpr double cell_width = (gallery_width - 2 * margin) / columns;
// Three rows of five end at 52 + 3 * 140 = 472 of a set's 500, or at 52 + 3 * 200 = 652 of 680
// with predictions; a taller cell needs taller sets too.
constexpr double cell_height = 140;
constexpr double cell_title = 18;  // the record's caption above its panel
constexpr double cell_pad = 6;
constexpr double panel_height = 100;
constexpr double acceleration_gap = 4;
// Added to a cell for the predicted acceleration's panel.
constexpr double acceleration_room =
        (gallery_set_height_with_predictions - gallery_set_height) / 3.0;
// (680 - 500) / 3 = 60 is added per row, and the gap of 4 leaves 56 for the panel.
constexpr double acceleration_height = acceleration_room - acceleration_gap;

// How the panels map samples to the page.
struct scales {
    double ms;  // the duration every panel's width stands for
    bool own_peak;
    // A silent record, or one not served, has peak 0 and falls back on full_scale rather than
    // giving a scale of 0.
    double level(const gallery_record& rec) const {
        return own_peak && rec.peak > 0 ? rec.peak : full_scale;
    }
};

std::string caption_of(const gallery_record& rec) {
    const std::string name = format_number(rec.number) + " " + platform_name(rec.number);
    if (!rec.served) return name + ": no record";
    return name + ", " + std::to_string(rec.samples.count) + " samples";
}

void draw_cell(cairo_t* cr, const gallery_record& rec, bool predicted, const trace_box& cell,
               const scales& scale) {
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    select_image_font(cr, 11);
    show_fitted(cr, cell.x + cell_pad, cell.y + 13, caption_of(rec), cell.width - 2 * cell_pad);

    const double left = cell.x + cell_pad + amplitude_labels_band;
    const double width = cell.x + cell.width - cell_pad - left;
    // The common duration counted in this record's own samples: 50 ms at 8000 Hz is 400. Records
    // of different rates get different spans for the same width, so lengths compare in time.
    const double span = rec.served ? scale.ms * rec.rate_hz / 1000 : 0;
    trace_panel samples{panel_kind::samples,
                        {left, cell.y + cell_title, width, panel_height},
                        scale.level(rec)};
    if (rec.served) samples.lines.push_back({rec.samples, span, colour_a});
    draw_trace_panel(cr, samples);
    trace_box axis_over = samples.box;
    if (predicted) {
        trace_panel below{
                panel_kind::acceleration,
                {left, samples.box.y + panel_height + acceleration_gap, width, acceleration_height},
                0};
        // Without a prediction the lower panel is still drawn, but with no line, so the cells of a
        // set keep the same layout.
        if (rec.served && rec.acceleration) {
            const acceleration_trace& a = *rec.acceleration;
            below.scale = a.peak;
            below.lines.push_back(acceleration_line(a, span, colour_acceleration));
        }
        draw_trace_panel(cr, below);
        axis_over = below.box;
    }
    // Goes under the lower panel when there is one; both panels share left edge, width and span,
    // so one axis serves them.
    draw_time_axis(cr, axis_over, scale.ms);
}

// The marks the set's panels show, each explained.
std::vector<legend_entry> legend_of(const gallery_set& set, const scales& scale) {
    std::vector<legend_entry> entries = {
            {legend_mark::line, colour_a,
             scale.own_peak ? "samples, each on its record's peak" : "samples"}};
    // With own_peak, the entry is left out when every record peaks above 0 but below full_scale. A
    // record not served counts as full_scale through level().
    const bool clip_shown =
            std::any_of(set.records.begin(), set.records.end(),
                        [&](const gallery_record& rec) { return scale.level(rec) >= full_scale; });
    if (clip_shown) entries.push_back(clip_level_entry());
    if (set.predicted) {
        entries.push_back(
                {legend_mark::line, colour_acceleration, "predicted acceleration, on its peak"});
        entries.push_back(tenth_level_entry());
        entries.push_back(ring_end_entry(colour_acceleration));
    }
    return entries;
}

}  // namespace

gallery_set gallery_set_of(const set_report& set, const std::string& title, bool predicted) {
    gallery_set cells{title, {}, predicted};
    for (const record_report& r : set.records) {
        gallery_record cell;
        cell.number = r.rec.number;
        cell.served = r.rec.served;
        if (r.rec.served) {
            // Points into the record's own sample storage without copying, which is why the report
            // has to outlive the cells.
            cell.samples = {r.rec.samples.data(), nullptr, r.rec.samples.size()};
            cell.rate_hz = r.rec.rate_hz;
            cell.peak = r.figures.peak;
            if (predicted && r.actuator) cell.acceleration = trace_of(r.actuator->prediction);
        }
        cells.records.push_back(cell);
    }
    return cells;
}

void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets, bool own_peak) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // One time scale for every panel of every set, so that lengths compare across sets too;
    // with predictions, long enough for each ring-down.
    scales scale{0, own_peak};
    for (const gallery_set& set : sets) {
        for (const gallery_record& rec : set.records) {
            // A rate of 0 has no duration and would divide by zero below.
            if (!rec.served || rec.rate_hz == 0) continue;
            size_t span = rec.samples.count;
            if (rec.acceleration) span = std::max(span, rec.acceleration->plotted);
            // 1000.0 keeps the division in floating point: 300 samples at 8000 Hz give 37.5 ms,
            // not 37.
            scale.ms = std::max(scale.ms, span * 1000.0 / rec.rate_hz);
        }
    }
    // With nothing served the longest duration is still 0; 1 ms gives the empty panels and their
    // axes a usable scale.
    if (scale.ms <= 0) scale.ms = 1;
    double top = 0;
    for (const gallery_set& set : sets) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        select_image_font(cr, 16);
        show_fitted(cr, margin, top + title_baseline, set.title, gallery_width - 2 * margin);
        draw_legend(cr, margin, top + legend_baseline, gallery_width - 2 * margin,
                    legend_of(set, scale));
        const double height = cell_height + (set.predicted ? acceleration_room : 0);
        for (size_t i = 0; i < set.records.size(); ++i) {
            // Fills row by row: record index 7 is column 2, row 1, so x = 20 + 2 * 240 = 500 and,
            // without predictions, y = top + 52 + 140.
            const trace_box cell{margin + (i % columns) * cell_width,
                                 top + title_band + (i / columns) * height, cell_width, height};
            draw_cell(cr, set.records[i], set.predicted, cell, scale);
        }
        // The step does not depend on how many records the set holds, so the image's height
        // follows from the two constants alone.
        top += set.predicted ? gallery_set_height_with_predictions : gallery_set_height;
    }
}

}  // namespace inspector
