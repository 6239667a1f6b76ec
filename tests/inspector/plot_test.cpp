// The plot command: a valid PNG of the documented size, for one set and for all five (the
// SVG is checked by check_svg_gallery.py).
#include <cairo.h>
#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

// Decodes the whole PNG (through cairo's libpng reader) and returns its size.
std::pair<int, int> png_size(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    std::pair<int, int> size{-1, -1};
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        size = {cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)};
    }
    cairo_surface_destroy(image);
    return size;
}

TEST(plot, png_of_one_set_and_of_all_sets) {
    scratch_folder dir;
    struct row {
        std::vector<std::string> choice;
        int height;
    };
    const row cases[] = {{{}, 500}, {{"--profile", "velksoft"}, 500}, {{"--all"}, 2500}};
    for (const row& c : cases) {
        const std::string out = dir.path() + "/gallery.png";
        std::vector<std::string> args = {"plot", "--out", out};
        args.insert(args.end(), c.choice.begin(), c.choice.end());
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(png_size(out), std::make_pair(1240, c.height)) << run.out;
    }
}

TEST(plot, draws_records_that_are_missing) {
    scratch_folder dir;
    const std::string out = dir.path() + "/known.png";
    const run_result run =
            run_inspector({"plot", "--out", out, "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(png_size(out), std::make_pair(1240, 500));
}

}  // namespace
