// Text in the inspector's images: one font for all of them, and text from outside made safe to
// draw and fitted to its room.
#pragma once

#include <string>

#include <cairo.h>

namespace inspector {

// Selects the images' font at size, with antialiasing and hinting fixed rather than taken
// from the machine's settings, so that an image drawn again on another machine with the same
// packages has the same pixels.
void select_image_font(cairo_t* cr, double size);

// text as the selected font can draw it: made printable (a control character or a byte that is
// not UTF-8 as \xNN), and each character the font has no glyph for as \uXXXX (\UXXXXXXXX
// above U+FFFF) rather than a box.
std::string drawable_text(cairo_t* cr, const std::string& text);

// drawable_text cut at its end with an ellipsis until it is at most width wide.
std::string fitted_text(cairo_t* cr, const std::string& text, double width);

// How far drawn text advances the current point, in the selected font.
double text_advance(cairo_t* cr, const std::string& drawable);

// Draws fitted_text(text, width) with its baseline's left end at (x, y).
void show_fitted(cairo_t* cr, double x, double y, const std::string& text, double width);

}  // namespace inspector
