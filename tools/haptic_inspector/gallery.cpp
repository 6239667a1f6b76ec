/*
 * Draws sets of records as titled grids of small waveform panels on a cairo context. draw_gallery
 * places the sets and cells, draw_cell adds caption, frame and zero line, and draw_samples puts
 * the curve on top. Positions are absolute image coordinates throughout. Colour, font and line
 * width live in the shared context and carry over from call to call, so a step that needs its own
 * value sets it before drawing.
 */
#include "gallery.h"

#include <algorithm>

#include "samples.h"

namespace inspector {

namespace {

constexpr int columns = 5;
constexpr double margin = 20;
constexpr double title_band = 44;
// (1240 - 2 * 20) / 5 gives cells 240 wide. Three rows of 140 below the title band end at 464,
// inside the 500 that a set is given.
constexpr double cell_width = (gallery_width - 2 * margin) / columns;
constexpr double cell_height = 140;
constexpr double cell_title = 20;  // the record's caption above its panel
constexpr double cell_pad = 6;
constexpr double full_scale = 127;

// x and y are the top left corner, and y grows downwards as in cairo.
struct box {
    double x, y, width, height;
};

void set_grey(cairo_t* cr, double level) {
    cairo_set_source_rgb(cr, level, level, level);
}

// Samples as a line; where the panel has fewer pixels than samples, each pixel column
// covers its samples from their lowest to their highest value.
void draw_samples(cairo_t* cr, const effect_stream& stream, const box& panel) {
    const size_t count = stream.sample_count;
    if (count == 0) return;
    const double mid = panel.y + panel.height / 2;
    // A panel is 114 high, so one unit is 57 / 127, about 0.45 pixels, and 127 lands exactly on
    // the frame's upper edge.
    const double scale = panel.height / 2 / full_scale;
    auto y_of = [&](int value) { return mid - value * scale; };
    cairo_new_path(cr);
    const size_t pixels = static_cast<size_t>(panel.width);
    // A panel is 228 wide, so up to 456 samples are drawn one by one; beyond that each column gets
    // two points.
    if (count <= 2 * pixels) {
        // Dividing by count - 1 puts the last sample on the right edge, whatever the count. A
        // single sample would divide by zero, so its step is 0.
        const double step = count > 1 ? panel.width / (count - 1) : 0;
        for (size_t i = 0; i < count; ++i) {
            cairo_line_to(cr, panel.x + i * step, y_of(stream.samples[i]));
        }
    } else {
        for (size_t c = 0; c < pixels; ++c) {
            // Neighbouring ranges meet without gap or overlap: 1000 samples in 228 columns give 0
            // to 4, then 4 to 8. With more than two samples per column no range is empty, which
            // the dereferences below depend on.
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

void draw_cell(cairo_t* cr, const record& rec, const box& cell) {
    std::string caption = format_number(rec.number) + " " + platform_name(rec.number);
    if (rec.stream != nullptr)
        caption += ", " + std::to_string(rec.stream->sample_count) + " samples";
    set_grey(cr, 0.1);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, cell.x + cell_pad, cell.y + 14);
    cairo_show_text(cr, caption.c_str());

    const box panel{cell.x + cell_pad, cell.y + cell_title, cell.width - 2 * cell_pad,
                    cell.height - cell_title - cell_pad};
    set_grey(cr, 0.97);
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    // The path is kept for the stroke that draws the frame; a plain fill would clear it.
    cairo_fill_preserve(cr);
    set_grey(cr, 0.75);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The zero line.
    set_grey(cr, 0.55);
    cairo_move_to(cr, panel.x, panel.y + panel.height / 2);
    cairo_line_to(cr, panel.x + panel.width, panel.y + panel.height / 2);
    cairo_stroke(cr);

    // Tested after the frame is drawn, so a missing record still holds its place in the grid.
    if (rec.stream == nullptr) {
        set_grey(cr, 0.4);
        cairo_move_to(cr, panel.x + 8, panel.y + 18);
        cairo_show_text(cr, "no record");
        return;
    }
    draw_samples(cr, *rec.stream, panel);
}

}  // namespace

void draw_gallery(cairo_t* cr, const std::vector<gallery_set>& sets) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Chosen once for the whole image; only the font size changes between titles and captions.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t s = 0; s < sets.size(); ++s) {
        const double top = s * gallery_set_height;
        set_grey(cr, 0);
        cairo_set_font_size(cr, 18);
        cairo_move_to(cr, margin, top + 30);
        cairo_show_text(cr, sets[s].title.c_str());
        for (size_t i = 0; i < sets[s].records.size(); ++i) {
            // Cells fill row by row: record 7 goes to column 2, row 1, at x 500 and 184 below the
            // set's top. A sixteenth record would start a fourth row and run into the next set.
            const box cell{margin + (i % columns) * cell_width,
                           top + title_band + (i / columns) * cell_height, cell_width, cell_height};
            draw_cell(cr, sets[s].records[i], cell);
        }
    }
}

}  // namespace inspector
