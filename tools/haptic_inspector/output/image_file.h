// Writing a cairo drawing to a PNG or SVG file, chosen by the file name's extension.
#pragma once

#include <functional>
#include <string>

#include <cairo.h>

namespace inspector {

// Draws with draw onto a width x height surface and writes it to path (.svg: SVG, else PNG).
// On failure removes the partial file and says why in error.
bool write_image(const std::string& path, int width, int height,
                 const std::function<void(cairo_t*)>& draw, std::string* error);

}  // namespace inspector
