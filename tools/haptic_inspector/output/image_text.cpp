#include "output/image_text.h"

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "model/printable.h"

namespace inspector {

namespace {

// DejaVu Sans is what setup.sh installs, and what "sans-serif" means on Debian; naming it keeps
// the images alike on a machine whose fontconfig prefers another sans-serif family.
constexpr char font_family[] = "DejaVu Sans";

// The code point of the UTF-8 sequence at text[at] and its length; printable() made it valid.
uint32_t decode(const std::string& text, size_t at, size_t* length) {
    const unsigned char lead = text[at];
    *length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    uint32_t point = *length == 1 ? lead : lead & (0x7f >> *length);
    for (size_t i = 1; i < *length && at + i < text.size(); ++i) {
        point = point << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3f);
    }
    return point;
}

// Glyph 0 is the font's "missing glyph" box. The toy font API does no shaping: one glyph per
// character, in order.
std::vector<bool> missing_glyphs(cairo_t* cr, const std::string& text, size_t characters) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    const cairo_status_t status = cairo_scaled_font_text_to_glyphs(
            cairo_get_scaled_font(cr), 0, 0, text.c_str(), static_cast<int>(text.size()), &glyphs,
            &count, nullptr, nullptr, nullptr);
    std::vector<bool> missing(characters, false);
    if (status == CAIRO_STATUS_SUCCESS && static_cast<size_t>(count) == characters) {
        for (int i = 0; i < count; ++i) missing[i] = glyphs[i].index == 0;
    }
    cairo_glyph_free(glyphs);
    return missing;
}

}  // namespace

void select_image_font(cairo_t* cr, double size) {
    cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

std::string drawable_text(cairo_t* cr, const std::string& text) {
    const std::string safe = printable(text);
    size_t characters = 0;
    for (size_t at = 0, length = 0; at < safe.size(); at += length) {
        decode(safe, at, &length);
        ++characters;
    }
    const std::vector<bool> missing = missing_glyphs(cr, safe, characters);
    std::string out;
    size_t index = 0;
    for (size_t at = 0, length = 0; at < safe.size(); at += length, ++index) {
        const uint32_t point = decode(safe, at, &length);
        if (!missing[index]) {
            out.append(safe, at, length);
            continue;
        }
        char escaped[16];
        snprintf(escaped, sizeof(escaped), point > 0xffff ? "\\U%08x" : "\\u%04x", point);
        out += escaped;
    }
    return out;
}

double text_advance(cairo_t* cr, const std::string& drawable) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, drawable.c_str(), &extents);
    return extents.x_advance;
}

std::string fitted_text(cairo_t* cr, const std::string& raw, double width) {
    const std::string text = drawable_text(cr, raw);
    if (text_advance(cr, text) <= width) return text;
    const std::string ellipsis = "\u2026";
    // Cut only between characters; the longest prefix that fits is found by halving, as a
    // title may be thousands of bytes.
    std::vector<size_t> cuts = {0};
    for (size_t at = 0, length = 0; at < text.size(); at += length) {
        decode(text, at, &length);
        cuts.push_back(at + length);
    }
    size_t low = 0, high = cuts.size() - 1;
    while (low < high) {
        const size_t mid = (low + high + 1) / 2;
        if (text_advance(cr, text.substr(0, cuts[mid]) + ellipsis) <= width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return text.substr(0, cuts[low]) + ellipsis;
}

void show_fitted(cairo_t* cr, double x, double y, const std::string& text, double width) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, fitted_text(cr, text, width).c_str());
}

}  // namespace inspector
