/*
 * Opens the file, lets a callback draw on a cairo surface and streams the result out as SVG or
 * PNG. Errors from drawing, streaming and closing all end in one failure path, which removes the
 * file.
 */
#include "output/image_file.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

namespace inspector {

namespace {

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    FILE* file = static_cast<FILE*>(closure);
    return fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

// Ignores case, so ".SVG" counts too. The size test keeps the pointer from starting before a short
// path.
bool is_svg(const std::string& path) {
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

bool render(FILE* file, bool svg, int width, int height,
            const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* surface =
            svg ? cairo_svg_surface_create_for_stream(write_to_file, file, width, height)
                : cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (svg) {
        // An SVG may still be writing until it is finished, so this must come before the surface's
        // status is read and the file closed.
        cairo_surface_finish(surface);
    } else if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(surface, write_to_file, file);
    }
    // A failed write_to_file leaves its error on the SVG surface, not in the status read from cr.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    // The reset below needs every cairo object to be gone.
    cairo_surface_destroy(surface);
    // Release the font caches that cairo and fontconfig keep for the process's lifetime, so
    // that leak checkers see only what this program leaks.
    cairo_debug_reset_static_data();
    FcFini();
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool write_image(const std::string& path, int width, int height,
                 const std::function<void(cairo_t*)>& draw, std::string* error) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    const bool drawn = render(file, is_svg(path), width, height, draw);
    // Read before fclose, which can change errno.
    const int write_errno = ferror(file) ? errno : 0;
    // fclose stands first so that it runs even when drawing failed; it can also report an error
    // from the last buffered bytes.
    if (fclose(file) != 0 || !drawn || write_errno != 0) {
        remove(path.c_str());
        *error = "cannot write " + path + ": " +
                 (write_errno != 0 ? strerror(write_errno) : "drawing or writing failed");
        return false;
    }
    return true;
}

}  // namespace inspector
