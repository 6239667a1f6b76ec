// The diff command on fixture builds that differ in one known way each (one sample, a length,
// a missing record, a sharing change), all with one soname: every line it prints, its exit
// status, its refusals, and the image of the changed records.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cairo.h>
#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

constexpr int same = 0, differ = 1, usage = 2, library_error = 3;

const std::string base = DIFF_BASE_LIBRARY, one_sample = DIFF_ONE_SAMPLE_LIBRARY,
                  longer = DIFF_LONGER_LIBRARY, missing = DIFF_MISSING_LIBRARY,
                  unshared = DIFF_UNSHARED_LIBRARY;

// The soname recorded in a library, as readelf shows it ("" when it cannot tell).
std::string soname_of(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const char* argv[] = {"readelf", "-d", path.c_str(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "readelf", &actions, nullptr,
                                     const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;) out.append(buffer, n);
    close(fds[0]);
    if (spawned != 0) return "";
    waitpid(pid, nullptr, 0);
    const std::string mark = "Library soname: [";
    const size_t at = out.find(mark);
    if (at == std::string::npos) return "";
    const size_t begin = at + mark.size();
    return out.substr(begin, out.find(']', begin) - begin);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The set line names the set as the profile code does; only that it is there is checked. It
// wraps under its value, as a set line of list does.
std::string without_set_line(const std::string& out) {
    std::vector<std::string> kept;
    bool in_set_line = false;
    for (const std::string& line : lines_of(out)) {
        in_set_line = line.rfind("set: ", 0) == 0 || (in_set_line && line.rfind("     ", 0) == 0);
        if (!in_set_line) kept.push_back(line);
    }
    return joined(kept);
}

const std::vector<std::string> double_click_sample_2 = {
        "  samples:  7 -> 7",
        "  differ:   1 sample, at 2",
        "  largest:  |delta| 15 at 2 (30 -> 45)",
        "  peak:     40 -> 45",
        "  rms:      25.1 -> 28.1",
        "  lobes:    moved   +40 at 3 (0-6, flat 1) -> +45 at 2 (0-6, flat 1)",
};

// Every line, for each kind of difference and in both directions. The figures are worked out
// by hand from the fixture's samples.
TEST(diff, names_each_known_difference_line_by_line) {
    struct row {
        std::string a, b;
        std::vector<std::string> choice;
        int status;
        std::vector<std::string> lines;  // after A:, B: and the set line
        std::optional<std::string> columns;
    };
    std::vector<std::string> one_sample_lines = {"", "unnamed 1 double click"};
    one_sample_lines.insert(one_sample_lines.end(), double_click_sample_2.begin(),
                            double_click_sample_2.end());
    one_sample_lines.insert(one_sample_lines.end(), {"", "1 of 4 records differs"});
    const row cases[] = {
            {base, one_sample, {}, differ, one_sample_lines, std::nullopt},
            {base,
             longer,
             {},
             differ,
             {"", "unnamed 1 double click", "  samples:  7 -> 8 (+1)", "  differ:   1 sample, at 7",
              "  peak:     40 -> 40", "  rms:      25.1 -> 23.5",
              "  lobes:    added   -6 at 7 (7, flat 1)", "", "1 of 4 records differs"},
             std::nullopt},
            {longer,
             base,
             {},
             differ,
             {"", "unnamed 1 double click", "  samples:  8 -> 7 (-1)", "  differ:   1 sample, at 7",
              "  peak:     40 -> 40", "  rms:      23.5 -> 25.1",
              "  lobes:    removed -6 at 7 (7, flat 1)", "", "1 of 4 records differs"},
             std::nullopt},
            {base,
             missing,
             {},
             differ,
             {"", "unnamed 0x8003 spin: only in A (4 samples)", "", "1 of 4 records differs"},
             std::nullopt},
            {missing,
             base,
             {"--profile", "crisp"},
             differ,
             {"", "unnamed 0x8003 spin: only in B (4 samples)", "", "1 of 4 records differs"},
             std::nullopt},
            {base,
             unshared,
             {},
             differ,
             {"", "unnamed 0 click", "  samples:  10 -> 10", "  differ:   none",
              "  peak:     5 -> 5", "  rms:      3.0 -> 3.0", "  shared:   A: 2",
              "            B: -", "", "unnamed 2 tick", "  samples:  10 -> 10", "  differ:   none",
              "  peak:     5 -> 5", "  rms:      3.0 -> 3.0", "  shared:   A: 0",
              "            B: -", "", "0 of 4 records differ in their samples; 2 only in sharing"},
             std::nullopt},
            {base, base, {}, same, {"", "0 of 4 records differ"}, std::nullopt},
            {one_sample, one_sample, {"--all"}, same, {"", "0 of 20 records differ"}, std::nullopt},
            // Too narrow for a moved lobe on one line: B's lobe goes under A's.
            {base,
             one_sample,
             {"--profile", "gentle"},
             differ,
             {"", "unnamed 1 double click", "  samples:  7 -> 7", "  differ:   1 sample, at 2",
              "  largest:  |delta| 15 at 2 (30 -> 45)", "  peak:     40 -> 45",
              "  rms:      25.1 -> 28.1", "  lobes:    moved   +40 at 3 (0-6, flat 1)",
              "                 -> +45 at 2 (0-6, flat 1)", "", "1 of 4 records differs"},
             "60"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.a + " -> " + c.b);
        std::vector<std::string> args = {"diff", c.a, c.b};
        args.insert(args.end(), c.choice.begin(), c.choice.end());
        const run_result run = run_inspector(args, c.columns);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.err, "");
        std::vector<std::string> want = {"A: " + c.a, "B: " + c.b};
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(without_set_line(run.out), joined(want));
        // One set, one set line; --all names the set on each record instead.
        const bool all = !c.choice.empty() && c.choice[0] == "--all";
        const std::vector<std::string> lines = lines_of(run.out);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("set", 0) == 0; }),
                  all ? 0 : 1);
    }
}

// Two files with one soname, one sample apart: both must really be read. --all compares the
// five sets, so the one record differs in each.
// diff --format json: per changed record A's and B's figures, the change in percent, the
// ranges that differ and the lobe changes, as the text gives them; the exit status as in text.
TEST(diff, json_gives_both_sides_figures_and_the_change) {
    const run_result run = run_inspector({"diff", base, one_sample, "--format", "json",
                                          "--actuator", "f0=170", "--label-b", "the change"});
    EXPECT_EQ(run.status, differ) << run.err;
    const auto json = read_json(run.out);
    EXPECT_EQ(json.at("a.library"), "\"" + base + "\"");
    EXPECT_EQ(json.at("b.snapshot_of"), "null");
    EXPECT_EQ(json.at("a.label"), "null");
    EXPECT_EQ(json.at("b.label"), "\"the change\"");
    EXPECT_EQ(json.at("differ_only_in_sharing"), "0");
    EXPECT_EQ(json.at("records.0.only_sharing"), "false");
    EXPECT_EQ(json.at("a.set.name"), "null");  // the same records for every profile
    EXPECT_EQ(json.at("profile"), "null");
    EXPECT_EQ(json.at("compared"), "4");
    EXPECT_EQ(json.at("differ"), "1");
    ASSERT_EQ(json.at("records#"), "1");
    const std::map<std::string, std::string> want = {
            {"number", "1"},
            {"in_a", "true"},
            {"in_b", "true"},
            {"a.sample_count", "7"},
            {"b.sample_count", "7"},
            {"a.peak", "40"},
            {"b.peak", "45"},
            {"change_percent.peak", "12.5"},
            {"change_percent.sample_count", "0.0"},
            {"differing", "1"},
            {"ranges#", "1"},
            {"ranges.0.0", "2"},
            {"ranges.0.1", "2"},
            {"largest.delta", "15"},
            {"largest.at", "2"},
            {"largest.a", "30"},
            {"largest.b", "45"},
            {"lobes#", "1"},
            {"lobes.0.change", "\"moved\""},
            {"lobes.0.a", "\"+40 at 3 (0-6, flat 1)\""},
            {"lobes.0.b", "\"+45 at 2 (0-6, flat 1)\""},
    };
    for (const auto& [key, value] : want) EXPECT_EQ(json.at("records.0." + key), value) << key;
    // Each change is B's figure against A's, every actuator figure's among them.
    for (const char* key :
         {"rms", "duration_ms", "actuator.peak", "actuator.rise_ms", "actuator.ring_down_ms",
          "actuator.residual_fraction", "actuator.band_energy_fraction"}) {
        const std::string at = std::string("records.0.");
        const double a = std::stod(json.at(at + "a." + key)),
                     b = std::stod(json.at(at + "b." + key));
        EXPECT_NEAR(std::stod(json.at(at + "change_percent." + key)), (b - a) / a * 100, 1e-9)
                << key;
    }
    // Records on other arrays with the same samples are told apart from changed samples.
    const auto sharing = read_json(run_inspector({"diff", base, unshared, "--format", "json"}).out);
    EXPECT_EQ(sharing.at("differ"), "0");
    EXPECT_EQ(sharing.at("differ_only_in_sharing"), "2");
    EXPECT_EQ(sharing.at("records#"), "2");
    EXPECT_EQ(sharing.at("records.0.only_sharing"), "true");
    // The text's figures are the JSON's, as the text rounds them; a label stands beside its
    // side's path.
    const run_result text =
            run_inspector({"diff", base, one_sample, "--label-a", "HEAD (0123abc)"});
    EXPECT_EQ(lines_of(text.out).at(0), "A: " + base + " (HEAD (0123abc))");
    char rms[64];
    snprintf(rms, sizeof(rms), "  rms:      %.1f -> %.1f", std::stod(json.at("records.0.a.rms")),
             std::stod(json.at("records.0.b.rms")));
    EXPECT_NE(text.out.find(std::string(rms) + "\n"), std::string::npos) << text.out;
}

TEST(diff, compares_two_files_that_share_a_soname) {
    ASSERT_EQ(soname_of(base), "libinspector_diff_fixture.so");
    ASSERT_EQ(soname_of(one_sample), soname_of(base));
    const run_result run = run_inspector({"diff", base, one_sample, "--all"});
    EXPECT_EQ(run.status, differ) << run.err;
    std::vector<std::string> want = {"A: " + base, "B: " + one_sample};
    for (const char* set : {"fallback", "velkdef", "velksoft", "crisp", "gentle"}) {
        want.push_back("");
        want.push_back(std::string(set) + " 1 double click");
        want.insert(want.end(), double_click_sample_2.begin(), double_click_sample_2.end());
    }
    want.insert(want.end(), {"", "5 of 20 records differ"});
    EXPECT_EQ(run.out, joined(want));
}

// Across the five sets each record shares with its copies in the others: a long list, which
// wraps under its first item at 80 columns.
TEST(diff, sharing_across_sets_wraps_at_80_columns) {
    const run_result run = run_inspector({"diff", base, unshared, "--all"});
    EXPECT_EQ(run.status, differ) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    const std::vector<std::string> first_block = {
            "fallback 0 click",
            "  samples:  10 -> 10",
            "  differ:   none",
            "  peak:     5 -> 5",
            "  rms:      3.0 -> 3.0",
            // Written as list writes its lists, and wrapped after a comma as list wraps them.
            "  shared:   A: 2,velkdef:0,velkdef:2,velksoft:0,velksoft:2,crisp:0,crisp:2,",
            "               gentle:0,gentle:2",
            "            B: velkdef:0,velksoft:0,crisp:0,gentle:0",
            "",
    };
    ASSERT_GE(lines.size(), 3 + first_block.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + first_block.size()),
              first_block);
    EXPECT_EQ(lines.back(), "0 of 20 records differ in their samples; 10 only in sharing");
    // All but the two paths, which are as long as they are.
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_LE(lines[i].size(), 80u) << lines[i];
}

// A set line too long for the terminal goes on under its value, as list's does.
TEST(diff, set_lines_wrap_under_their_value) {
    const run_result run = run_inspector({"diff", base, one_sample}, std::string("80"));
    EXPECT_EQ(run.status, differ) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2],
              "set: unnamed (profile unset; the same records as fallback, velkdef, velksoft,");
    EXPECT_EQ(lines[3], "     crisp and gentle)");
    // The two sets of A and B, each under its own label.
    const run_result two = run_inspector({"diff", base, LIBRARY_PATH}, std::string("60"));
    EXPECT_EQ(two.status, differ) << two.err;
    const std::vector<std::string> two_lines = lines_of(two.out);
    ASSERT_GE(two_lines.size(), 6u);
    EXPECT_EQ(two_lines[2], "set A: unnamed (profile unset; the same records as fallback,");
    EXPECT_EQ(two_lines[3], "       velkdef, velksoft, crisp and gentle)");
    EXPECT_EQ(two_lines[4], "set B: velkdef (profile unset)");
    for (size_t i = 2; i < two_lines.size(); ++i)
        EXPECT_LE(two_lines[i].size(), 60u) << two_lines[i];
}

// The real library against itself: every record of all five sets compared, none differs.
TEST(diff, the_built_library_against_itself) {
    const run_result run = run_inspector({"diff", LIBRARY_PATH, LIBRARY_PATH, "--all"});
    EXPECT_EQ(run.status, same) << run.err;
    EXPECT_EQ(lines_of(run.out).back(), "0 of 75 records differ");
}

TEST(diff, refuses_bad_input) {
    scratch_folder dir;
    const std::string see_help = " (see haptic_inspector --help)";
    const bad_case cases[] = {
            {{"diff", base}, usage, "diff needs two libraries, A and B" + see_help},
            {{"diff"}, usage, "diff needs two libraries, A and B" + see_help},
            {{"diff", base, base, base},
             usage,
             "unexpected argument '" + base + "' for diff" + see_help},
            {{"diff", base, base, "--library", base},
             usage,
             "diff takes its two libraries as operands, not --library" + see_help},
            {{"--library", base, "diff", base, base},
             usage,
             "diff takes its two libraries as operands, not --library" + see_help},
            {{"diff", base, base, "--image", "changes.jpg"},
             usage,
             "unknown image format for 'changes.jpg' (name a .png or .svg file)" + see_help},
            // --plot is the older name of --image.
            {{"diff", base, base, "--plot", "changes.jpg"},
             usage,
             "unknown image format for 'changes.jpg' (name a .png or .svg file)" + see_help},
            {{"diff", base, base, "--all", "--profile", "crisp"},
             usage,
             "--profile and --all exclude each other" + see_help},
            {{"diff", base, base, "--out", "x"}, usage, "unknown option --out for diff" + see_help},
            {{"diff", base, dir.path() + "/missing.so"},
             library_error,
             "cannot load library " + dir.path() +
                     "/missing.so: cannot open shared object file: No such file or directory"},
            {{"diff", NO_ENTRY_LIBRARY, base},
             library_error,
             std::string("library ") + NO_ENTRY_LIBRARY + " has no symbol get_effect_stream"},
            // dlsym finds the symbol in the library it needs: not the file named.
            {{"diff", base, FORWARDING_LIBRARY},
             library_error,
             std::string("library ") + FORWARDING_LIBRARY +
                     " does not define get_effect_stream itself; the one found is in " +
                     KNOWN_RECORDS_LIBRARY},
            {{"list", "--library", FORWARDING_LIBRARY},
             library_error,
             std::string("library ") + FORWARDING_LIBRARY +
                     " does not define get_effect_stream itself; the one found is in " +
                     KNOWN_RECORDS_LIBRARY},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

struct rgb {
    int r, g, b;
    // Within one step: cairo rounds colours its own way.
    bool operator==(const rgb& o) const {
        return abs(r - o.r) <= 1 && abs(g - o.g) <= 1 && abs(b - o.b) <= 1;
    }
};

std::ostream& operator<<(std::ostream& out, const rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The changed sample of the ramp is shaded: the panel spans x 70..1220 for the ramp's 7
// samples, so sample 2 takes x 398.6..562.9. Far from it the panel's grey shows.
TEST(diff, plot_marks_the_changed_range) {
    scratch_folder dir;
    const std::string out = dir.path() + "/changes.png";
    const run_result run = run_inspector({"diff", base, one_sample, "--image", out});
    EXPECT_EQ(run.status, differ) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "wrote " + out + " (1240 x 276, 1 record)");
    EXPECT_EQ(lines.back(), "1 of 4 records differs");

    cairo_surface_t* image = cairo_image_surface_create_from_png(out.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), 1240);
    EXPECT_EQ(cairo_image_surface_get_height(image), 276);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    auto pixel = [&](int x, int y) {
        const uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        return rgb{static_cast<int>(value >> 16 & 0xff), static_cast<int>(value >> 8 & 0xff),
                   static_cast<int>(value & 0xff)};
    };
    // Near the panel's top edge, above every sample of either record and under the dashed
    // clip level.
    const int y = 76 + 22 + 10;
    for (int x : {410, 480, 550}) EXPECT_EQ(pixel(x, y), (rgb{255, 214, 214})) << "x " << x;
    for (int x : {100, 700, 1100}) EXPECT_EQ(pixel(x, y), (rgb{247, 247, 247})) << "x " << x;
    // Left of the panel, the amplitude's label, turned on its side; under it, the time axis.
    auto dark_pixels = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int py = y0; py < y1; ++py) {
            for (int px = x0; px < x1; ++px) {
                const rgb c = pixel(px, py);
                count += c.r + c.g + c.b < 3 * 128;
            }
        }
        return count;
    };
    EXPECT_GT(dark_pixels(0, 32, 98, 248), 20);
    EXPECT_GT(dark_pixels(70, 1220, 252, 266), 20);
    cairo_surface_destroy(image);
}

// The comparison is printed before the image is drawn; a failed image is still a failure.
TEST(diff, plot_that_cannot_be_written) {
    scratch_folder dir;
    const std::string out = dir.path() + "/missing/changes.svg";
    const run_result run = run_inspector({"diff", base, one_sample, "--plot", out});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "haptic_inspector: cannot write " + out + ": No such file or directory\n");
    EXPECT_EQ(lines_of(run.out).back(),
              "  lobes:    moved   +40 at 3 (0-6, flat 1) -> +45 at 2 (0-6, flat 1)");
}

}  // namespace
