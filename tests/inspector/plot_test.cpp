// The plot command: a valid PNG of the documented size, for one set and for all five (the
// SVG is checked by check_svg_gallery.py, and what every image kind shares by
// check_svg_traces.py); the gallery README shows, drawn as today; text the font cannot draw;
// the text plots' shared time axis.
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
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

// docs/waveform_gallery.png, which README.md shows, is what plot --all draws now: after a change
// to the waveforms or to the drawing, scripts/make_gallery.sh draws it again. The images' font
// and its rendering are fixed (select_image_font), so a machine with Debian 12's packages draws
// the same pixels; the tolerance absorbs rounding on antialiased edges, not a moved mark or a
// changed glyph.
TEST(plot, the_gallery_in_the_docs_is_drawn_as_plot_draws_it_now) {
    scratch_folder dir;
    const std::string fresh = dir.path() + "/gallery.png";
    const run_result run = run_inspector({"plot", "--all", "--image", fresh});
    ASSERT_EQ(run.status, 0) << run.err;
    cairo_surface_t* images[2] = {cairo_image_surface_create_from_png(GALLERY_IMAGE),
                                  cairo_image_surface_create_from_png(fresh.c_str())};
    for (cairo_surface_t* image : images) {
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << GALLERY_IMAGE;
    }
    const int width = cairo_image_surface_get_width(images[1]);
    const int height = cairo_image_surface_get_height(images[1]);
    EXPECT_EQ(cairo_image_surface_get_width(images[0]), width);
    EXPECT_EQ(cairo_image_surface_get_height(images[0]), height);
    if (cairo_image_surface_get_width(images[0]) == width &&
        cairo_image_surface_get_height(images[0]) == height) {
        int differing = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t pixels[2];
                for (int i = 0; i < 2; ++i) {
                    pixels[i] = *reinterpret_cast<const uint32_t*>(
                            cairo_image_surface_get_data(images[i]) +
                            y * cairo_image_surface_get_stride(images[i]) + 4 * x);
                }
                int largest = 0;
                for (int shift : {0, 8, 16}) {
                    largest = std::max(largest, abs(static_cast<int>(pixels[0] >> shift & 0xff) -
                                                    static_cast<int>(pixels[1] >> shift & 0xff)));
                }
                if (largest > 24 && differing++ == 0) first_x = x, first_y = y;
            }
        }
        EXPECT_EQ(differing, 0) << "pixels differ, the first at x " << first_x << ", y " << first_y
                                << ": run scripts/make_gallery.sh and commit the image";
    }
    for (cairo_surface_t* image : images) cairo_surface_destroy(image);
}

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A character the images' font has no glyph for is written as \\uXXXX (\\UXXXXXXXX above
// U+FFFF), not drawn as a box; one it has is drawn as itself. Counted in the glyphs the SVG
// places on the title's baseline (y 26), against a title of as many ASCII characters.
TEST(plot, text_the_font_cannot_draw_is_escaped) {
    scratch_folder dir;
    auto title_glyphs = [&](const std::string& profile) {
        const std::string out = dir.path() + "/gallery.svg";
        const run_result run = run_inspector({"plot", "--image", out, "--profile", profile});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string svg = contents_of(out);
        int count = 0;
        for (size_t at = svg.find("<use "); at != std::string::npos;
             at = svg.find("<use ", at + 1)) {
            count += svg.compare(svg.find('>', at) - 8, 8, " y=\"26\"/") == 0;
        }
        return count;
    };
    const int plain = title_glyphs("abc");
    EXPECT_GT(plain, 20);
    // A CJK ideograph and an emoji escaped (6 and 10 characters for one), e acute drawn.
    EXPECT_EQ(title_glyphs("\xe4\xb8\xad\xf0\x9f\x99\x82\xc3\xa9"), plain + 5 + 9);
}

// A record's samples and its predicted acceleration, plotted in text one under the other, end
// in one time axis, in ms: the same line under both.
TEST(plot, text_plots_of_samples_and_acceleration_share_one_time_axis) {
    for (const char* number : {"0x8001", "1"}) {
        const run_result run = run_inspector(
                {"show", number, "--actuator", "default", "--no-spectrum", "--no-lobes"},
                std::string("80"));
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> axes;
        for (const std::string& line : lines_of(run.out)) {
            if (line.rfind("      0 ", 0) == 0) axes.push_back(line);
        }
        ASSERT_EQ(axes.size(), 2u) << run.out;
        EXPECT_EQ(axes[0], axes[1]);
        EXPECT_EQ(axes[0].substr(axes[0].size() - 3), " ms") << axes[0];
        EXPECT_EQ(axes[0].size(), 80u) << axes[0];
    }
}

}  // namespace
