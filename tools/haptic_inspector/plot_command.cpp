/*
 * Draws one served set, or all of them, as a gallery into a PNG or SVG file. run_plot gathers the
 * sets and opens the file, and render draws them through cairo, whose bytes reach the file through
 * write_to_file. A failure in drawing, writing or closing removes the file and returns through
 * fail, so the closing message is printed only once the file has been closed without error.
 */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "commands.h"
#include "exit_codes.h"
#include "gallery.h"
#include "records.h"
#include "served_sets.h"

namespace inspector {

namespace {

// Called by cairo for each piece of output; a short write comes back as an error in the status
// that render checks.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
    FILE* file = static_cast<FILE*>(closure);
    return fwrite(data, 1, length, file) == length ? CAIRO_STATUS_SUCCESS
                                                   : CAIRO_STATUS_WRITE_ERROR;
}

// Ignores case, so "A.PNG" counts as a PNG. The length check comes first because the pointer
// arithmetic needs it.
bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// Draws the gallery into file as SVG or PNG; false when cairo fails.
bool render(FILE* file, bool svg, const std::vector<gallery_set>& sets, bool own_peak) {
    const int height = gallery_set_height * static_cast<int>(sets.size());
    cairo_surface_t* surface =
            svg ? cairo_svg_surface_create_for_stream(write_to_file, file, gallery_width, height)
                : cairo_image_surface_create(CAIRO_FORMAT_RGB24, gallery_width, height);
    cairo_t* cr = cairo_create(surface);
    draw_gallery(cr, sets, own_peak);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (svg) {
        // Finishing writes out what remains of the SVG, so it must come before the surface's
        // status is read and before the caller closes the file.
        cairo_surface_finish(surface);
    } else if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_write_to_png_stream(surface, write_to_file, file);
    }
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    // The context and the surface must both be gone before cairo's static data is reset below.
    cairo_surface_destroy(surface);
    // Release the font caches that cairo and fontconfig keep for the process's lifetime, so
    // that leak checkers see only what this program leaks.
    cairo_debug_reset_static_data();
    FcFini();
    return status == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool is_plot_file(const std::string& path) {
    return ends_with(path, ".png") || ends_with(path, ".svg");
}

int run_plot(const effect_library& library, const options& opts) {
    std::vector<gallery_set> sets;
    std::vector<served_set> every_set;
    if (opts.all) {
        every_set = serve_every_set(library);
        for (const served_set& set : every_set)
            sets.push_back({"set " + set.description, set.records});
    } else {
        const served_set set = serve_profile(library, opts.profile, &every_set);
        sets.push_back({"set " + set.description, set.records});
    }
    // opts.out must hold a path by the time this runs.
    const std::string& path = *opts.out;
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) return fail(exit_output, "cannot write " + path + ": " + strerror(errno));
    // A path without the .svg ending is drawn as PNG.
    const bool drawn = render(file, ends_with(path, ".svg"), sets, opts.scale == "peak");
    // Read before fclose and remove, which can change errno.
    const int write_errno = ferror(file) ? errno : 0;
    // fclose stands first so that the file is closed even when drawing failed; buffered data may
    // also fail to be written only here.
    if (fclose(file) != 0 || !drawn || write_errno != 0) {
        remove(path.c_str());
        return fail(exit_output, "cannot write " + path + ": " +
                                         (write_errno != 0 ? strerror(write_errno)
                                                           : "drawing or writing failed"));
    }
    printf("wrote %s (%d x %d, %zu set%s)\n", path.c_str(), gallery_width,
           gallery_set_height * static_cast<int>(sets.size()), sets.size(),
           sets.size() == 1 ? "" : "s");
    return exit_ok;
}

}  // namespace inspector
