// The plot command: a valid PNG of the documented size, for one set and for all five (the
// SVG is checked by check_svg_gallery.py).
#include <algorithm>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

TEST(plot, png_of_one_set_and_of_all_sets) {
    scratch_folder dir;
    struct row {
        std::vector<std::string> choice;
        int height;
    };
    const row cases[] = {{{}, 500}, {{"--profile", "velksoft"}, 500}, {{"--all"}, 2500}};
    for (const row& c : cases) {
        const std::string out = dir.path() + "/gallery.png";
        // --out is the older name of --image.
        std::vector<std::string> args = {"plot", c.height == 500 ? "--image" : "--out", out};
        args.insert(args.end(), c.choice.begin(), c.choice.end());
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(png_size(out), std::make_pair(1240, c.height)) << run.out;
    }
}

// How many pixels of the decoded PNG in the given columns and rows are not white.
int inked_pixels(const std::string& path, int x0, int x1, int y0, int y1) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    int inked = -1;
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        inked = 0;
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t pixel =
                        *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
                inked += (pixel & 0xffffff) != 0xffffff;
            }
        }
    }
    cairo_surface_destroy(image);
    return inked;
}

TEST(plot, scales_and_titles_that_fit) {
    scratch_folder dir;
    // A title far wider than the image ends in an ellipsis inside the right margin, and a
    // profile that is not UTF-8 is still drawn.
    struct row {
        std::vector<std::string> args;
    };
    const row cases[] = {
            {{"--profile", std::string(10000, 'W')}},
            {{"--profile", "bad\xff\xfe"}},
            {{"--scale", "peak", "--profile", "velksoft"}},
            {{"--scale", "full", "--all"}},
    };
    for (const row& c : cases) {
        const std::string out = dir.path() + "/gallery.png";
        std::vector<std::string> args = {"plot", "--out", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(png_size(out).first, 1240);
        // The title band's right margin (the last 20 pixels) holds no ink.
        EXPECT_EQ(inked_pixels(out, 1225, 1240, 0, 40), 0) << c.args[1].substr(0, 20);
        EXPECT_GT(inked_pixels(out, 20, 600, 0, 40), 0);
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

// With --all every set's panels share one time axis, so that lengths compare across sets as
// well: the axis under a panel (ticks and labels, 18 pixels under its 100-pixel panel) looks
// the same in every set.
TEST(plot, all_sets_share_one_time_axis) {
    scratch_folder dir;
    const std::string out = dir.path() + "/all.png";
    const run_result run = run_inspector({"plot", "--image", out, "--all"});
    ASSERT_EQ(run.status, 0) << run.err;
    cairo_surface_t* image = cairo_image_surface_create_from_png(out.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The axis band of the first panel of set s: x 56..250, y 170..188 below the set's top.
    auto band = [&](int s) {
        std::vector<uint32_t> pixels;
        for (int y = s * 500 + 170; y < s * 500 + 188; ++y) {
            for (int x = 56; x < 250; ++x) {
                pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x));
            }
        }
        return pixels;
    };
    const std::vector<uint32_t> first = band(0);
    EXPECT_GT(std::count_if(first.begin(), first.end(),
                            [](uint32_t p) { return (p & 0xffffff) != 0xffffff; }),
              0);
    for (int s = 1; s < 5; ++s) EXPECT_EQ(band(s), first) << "set " << s;
    cairo_surface_destroy(image);
}

}  // namespace
