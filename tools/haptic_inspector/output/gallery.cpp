#include "output/gallery.h"

#include <algorithm>
#include <vector>

#include "analysis/samples.h"
#include "command_line/printable.h"
#include "output/trace_plot.h"

namespace inspector {

namespace {

constexpr int columns = 5;
constexpr double margin = 20;
constexpr double title_band = 44;
constexpr double cell_width = (gallery_width - 2 * margin) / columns;
constexpr double cell_height = 140;
constexpr double cell_title = 20;  // the record's caption above its panel
constexpr double cell_pad = 6;
constexpr double axis_band = 14;  // the time axis's labels under the panel
constexpr double clip_inset = 6;  // between the frame and the ±127 lines
constexpr double full_scale = 127;
constexpr double acceleration_gap = 4;
// Added to a cell for the predicted acceleration's panel.
constexpr double acceleration_height =
        (gallery_set_height_with_predictions - gallery_set_height) / 3;

struct box {
    double x, y, width, height;
};

// How a set's panels map samples to the page.
struct scales {
    double ms;  // the duration the panel's width stands for
    bool own_peak;
};

void set_grey(cairo_t* cr, double level) {
    cairo_set_source_rgb(cr, level, level, level);
}

// Length of the UTF-8 sequence at text[at], which printable() made valid.
size_t sequence_length(const std::string& text, size_t at) {
    const unsigned char lead = text[at];
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xe  ? 3
                          : (lead >> 3) == 0x1e ? 4
                                                : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
    }
    return length;
}

// text made printable (cairo draws UTF-8 only, and fails the whole image on anything else)
// and cut at its end with an ellipsis until it fits width.
std::string fitted(cairo_t* cr, const std::string& raw, double width) {
    const std::string text = printable(raw);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    if (extents.x_advance <= width) return text;
    const std::string ellipsis = "\u2026";
    // Cut only between characters; the longest prefix that fits is found by halving, as a
    // title may be thousands of bytes.
    std::vector<size_t> cuts = {0};
    for (size_t at = 0; at < text.size();) {
        at += sequence_length(text, at);
        cuts.push_back(at);
    }
    size_t low = 0, high = cuts.size() - 1;
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        cairo_text_extents(cr, (text.substr(0, cuts[mid]) + ellipsis).c_str(), &extents);
        if (extents.x_advance <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return text.substr(0, cuts[low]) + ellipsis;
}

// Samples as a line over the record's own duration on the set's time scale; where the panel
// has fewer pixels than samples, each pixel column covers its samples from their lowest to
// their highest value.
void draw_samples(cairo_t* cr, const effect_stream& stream, const box& panel, double scale,
                  double panel_ms) {
    const size_t count = stream.sample_count;
    if (count == 0) return;
    const double mid = panel.y + panel.height / 2;
    auto y_of = [&](int value) { return mid - value * scale; };
    const double width = std::min(panel.width, duration_ms(stream) / panel_ms * panel.width);
    cairo_new_path(cr);
    const size_t pixels = std::max<size_t>(static_cast<size_t>(width), 1);
    if (count <= 2 * pixels) {
        const double step = count > 1 ? width / (count - 1) : 0;
        for (size_t i = 0; i < count; ++i) {
            cairo_line_to(cr, panel.x + i * step, y_of(stream.samples[i]));
        }
    } else {
        for (size_t c = 0; c < pixels; ++c) {
            const size_t begin = c * count / pixels, end = (c + 1) * count / pixels;
            const auto [low, high] =
                    std::minmax_element(stream.samples + begin, stream.samples + end);
            const double x = panel.x + c + 0.5;
            // Alternate the order so the line zigzags through each column's whole range.
            cairo_line_to(cr, x, y_of(c % 2 ? *low : *high));
            cairo_line_to(cr, x, y_of(c % 2 ? *high : *low));
        }
    }
    cairo_set_source_rgb(cr, 0.1, 0.25, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void draw_level_line(cairo_t* cr, const box& panel, double y) {
    cairo_move_to(cr, panel.x, y);
    cairo_line_to(cr, panel.x + panel.width, y);
    cairo_stroke(cr);
}

void draw_cell(cairo_t* cr, const record& rec, const actuator_prediction* prediction,
               const box& cell, const scales& scale) {
    std::string caption = format_number(rec.number) + " " + platform_name(rec.number);
    if (rec.served) caption += ", " + std::to_string(rec.sample_count()) + " samples";
    set_grey(cr, 0.1);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, cell.x + cell_pad, cell.y + 14);
    cairo_show_text(cr, fitted(cr, caption, cell.width - 2 * cell_pad).c_str());

    const double extra = prediction != nullptr ? acceleration_height : 0;
    const box panel{cell.x + cell_pad, cell.y + cell_title, cell.width - 2 * cell_pad,
                    cell.height - extra - cell_title - cell_pad - axis_band};
    // The acceleration under the samples, on the same time axis, which goes under both.
    const box below{panel.x, panel.y + panel.height + acceleration_gap, panel.width,
                    extra - acceleration_gap};
    draw_panel(cr, trace_box{panel.x, panel.y, panel.width, panel.height});
    const double mid = panel.y + panel.height / 2;
    const double half = panel.height / 2 - clip_inset;
    const int peak = rec.served ? peak_magnitude(rec.stream()) : 0;
    const double level = scale.own_peak && peak > 0 ? peak : full_scale;
    const double y_scale = half / level;
    // The clip level at +-127 wherever it is in view (draw_panel drew the zero line).
    if (full_scale * y_scale <= half + 1e-9) {
        const double dashes[] = {4, 3};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_source_rgb(cr, 0.8, 0.3, 0.25);
        draw_level_line(cr, panel, mid - full_scale * y_scale);
        draw_level_line(cr, panel, mid + full_scale * y_scale);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    if (scale.own_peak) {
        set_grey(cr, 0.4);
        cairo_set_font_size(cr, 9);
        cairo_move_to(cr, panel.x + 3, panel.y + 10);
        cairo_show_text(cr, ("\u00b1" + std::to_string(static_cast<int>(level))).c_str());
    }
    const box& axis_over = prediction != nullptr ? below : panel;
    draw_time_axis(cr, trace_box{axis_over.x, axis_over.y, axis_over.width, axis_over.height},
                   scale.ms);

    if (!rec.served) {
        set_grey(cr, 0.4);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, panel.x + 8, panel.y + 18);
        cairo_show_text(cr, "no record");
        return;
    }
    draw_samples(cr, rec.stream(), panel, y_scale, scale.ms);
    if (prediction != nullptr) {
        draw_acceleration(cr, {below.x, below.y, below.width, below.height},
                          prediction->acceleration, prediction->figures.peak,
                          prediction->values_for(scale.ms * rec.rate_hz / 1000),
                          prediction->ring_end_value());
    }
}

}  // namespace

void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets, bool own_peak) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // One time scale for every panel of every set, so that lengths compare across sets too;
    // with predictions, long enough for each ring-down.
    scales scale{0, own_peak};
    for (const gallery_set& set : sets) {
        for (size_t i = 0; i < set.records.size(); ++i) {
            const record& rec = set.records[i];
            if (!rec.served) continue;
            scale.ms = std::max(scale.ms, duration_ms(rec.stream()));
            if (i < set.predictions.size()) {
                scale.ms = std::max(scale.ms, set.predictions[i].span * 1000.0 / rec.rate_hz);
            }
        }
    }
    if (scale.ms <= 0) scale.ms = 1;
    double top = 0;
    for (size_t s = 0; s < sets.size(); ++s) {
        const bool predicted = !sets[s].predictions.empty();
        set_grey(cr, 0);
        cairo_set_font_size(cr, 18);
        cairo_move_to(cr, margin, top + 30);
        cairo_show_text(cr, fitted(cr, sets[s].title, gallery_width - 2 * margin).c_str());
        for (size_t i = 0; i < sets[s].records.size(); ++i) {
            const double height = cell_height + (predicted ? acceleration_height : 0);
            const box cell{margin + (i % columns) * cell_width,
                           top + title_band + (i / columns) * height, cell_width, height};
            const record& rec = sets[s].records[i];
            draw_cell(cr, rec, predicted && rec.served ? &sets[s].predictions[i] : nullptr, cell,
                      scale);
        }
        top += predicted ? gallery_set_height_with_predictions : gallery_set_height;
    }
}

}  // namespace inspector
