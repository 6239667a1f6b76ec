// The show command: a record's facts on two profiles, its lobes checked against the samples,
// the terminal plot's width, and the exact output for hand-made records.
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <regex>

#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

// "key: value" lines up to the first blank line.
std::map<std::string, std::string> facts_of(const run_result& run) {
    std::map<std::string, std::string> facts;
    for (const std::string& line : lines_of(run.out)) {
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        facts[line.substr(0, colon)] = line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return facts;
}

// The lines after the "lobes:" heading.
std::vector<std::string> lobe_lines(const run_result& run) {
    std::vector<std::string> lobes;
    bool in_lobes = false;
    for (const std::string& line : lines_of(run.out)) {
        if (in_lobes) lobes.push_back(line.substr(line.find_first_not_of(' ')));
        if (line.rfind("lobes:", 0) == 0) in_lobes = true;
    }
    return lobes;
}

// The plot's lines: those with the scale's bar, and the index line under them.
std::vector<std::string> plot_lines(const run_result& run) {
    std::vector<std::string> plot;
    for (const std::string& line : lines_of(run.out)) {
        if (line.size() > 5 && line[5] == '|') plot.push_back(line);
    }
    return plot;
}

size_t widest(const std::vector<std::string>& lines) {
    size_t width = 0;
    for (const std::string& line : lines) width = std::max(width, line.size());
    return width;
}

// The figures and the sharing come from what the library serves in this process, so that a
// change of a shape changes what is expected with it.
TEST(show, gives_the_facts_of_a_record_on_two_profiles) {
    struct row {
        std::optional<std::string> profile;
        const char* number;
        const char* family;
        const char* name;
        const char* set;
        const char* set_line;
    };
    const row cases[] = {
            {std::nullopt, "0x8001", "primitive", "click", "velkdef", "velkdef (profile unset)"},
            {"gentle", "0", "effect", "click", "gentle", "gentle (profile \"gentle\")"},
            {"gentle", "5", "effect", "heavy click", "gentle", "gentle (profile \"gentle\")"},
            {"bogus", "2", "effect", "tick", "fallback", "fallback (profile \"bogus\")"},
    };
    const std::regex hz(R"(\d+ Hz)");
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.profile.value_or("(unset)"));
        std::vector<std::string> args = {"show", c.number};
        if (c.profile) args.insert(args.end(), {"--profile", *c.profile});
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const uint32_t number = strtoul(c.number, nullptr, 0);
        const size_t index = std::find(listed_numbers().begin(), listed_numbers().end(), number) -
                             listed_numbers().begin();
        const effect_stream* stream = set_under(c.set).at(index);
        ASSERT_NE(stream, nullptr);
        const references refs = references_of(c.set, index);
        auto facts = facts_of(run);
        // Checked on known tones below; here it must be a frequency.
        EXPECT_TRUE(std::regex_match(facts["dominant"], hz)) << facts["dominant"];
        const std::map<std::string, std::string> want = {
                {"number", c.number},
                {"family", c.family},
                {"name", c.name},
                {"record id", std::to_string(stream->id)},
                {"set", c.set_line},
                {"library", LIBRARY_PATH},
                {"samples", std::to_string(stream->sample_count)},
                {"rate", "24000 Hz"},
                {"duration", duration_text(*stream) + " ms"},
                {"peak", std::to_string(peak_of(*stream))},
                {"rms", rms_text(*stream)},
                {"dominant", facts["dominant"]},
                {"same array", references_text(refs.same_array, c.set)},
                {"same samples", references_text(refs.same_samples, c.set)},
        };
        EXPECT_EQ(facts, want);
    }
}

TEST(show, number_above_bit_15_names_the_primitive_below_it) {
    const run_result run = run_inspector({"show", "0x18003"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto facts = facts_of(run);
    // The library reads the primitive's id from the low 15 bits; show says which it read.
    EXPECT_EQ(facts.at("number"), "0x18003, read as 0x8003");
    EXPECT_EQ(facts.at("name"), "spin");
    EXPECT_EQ(facts.at("record id"), "3");
    EXPECT_EQ(facts.at("samples"), std::to_string(set_under("velkdef")[3]->sample_count));
    // Shared as 0x8003's record is, which is not counted as sharing with itself.
    const references refs = references_of("velkdef", 3);
    EXPECT_EQ(facts.at("same array"), references_text(refs.same_array, "velkdef"));
    EXPECT_EQ(facts.at("same samples"), references_text(refs.same_samples, "velkdef"));
}

// Every listed lobe must match the library's samples: the runs tile the array, neighbours
// differ in sign, and each peak, its first position and its flat count are right.
TEST(show, lobes_match_the_samples_of_every_record) {
    const std::regex lobe_re(R"(([+-]\d+) at (\d+) \((\d+)(?:-(\d+))?, flat (\d+)\))");
    const std::regex zero_re(R"(zeros? (\d+)(?:-(\d+))?)");
    for (const char* profile : {"velksoft", "crisp"}) {
        for (uint32_t number : listed_numbers()) {
            SCOPED_TRACE(std::string(profile) + " " + std::to_string(number));
            const run_result run =
                    run_inspector({"show", std::to_string(number), "--profile", profile});
            ASSERT_EQ(run.status, 0) << run.err;
            const effect_stream* stream = record_under(profile, number);
            size_t next = 0;
            int last_sign = 2;
            for (const std::string& line : lobe_lines(run)) {
                std::smatch m;
                int sign = 0, peak = 0;
                size_t first = 0, last = 0, peak_at = 0, flat = 0;
                if (std::regex_match(line, m, lobe_re)) {
                    peak = std::stoi(m[1]);
                    sign = peak > 0 ? 1 : -1;
                    peak_at = std::stoul(m[2]);
                    first = std::stoul(m[3]);
                    last = m[4].matched ? std::stoul(m[4]) : first;
                    flat = std::stoul(m[5]);
                } else if (std::regex_match(line, m, zero_re)) {
                    first = std::stoul(m[1]);
                    last = m[2].matched ? std::stoul(m[2]) : first;
                } else {
                    FAIL() << "not a lobe: " << line;
                }
                ASSERT_EQ(first, next) << line;
                ASSERT_LT(last, stream->sample_count) << line;
                EXPECT_NE(sign, last_sign) << line;
                size_t holding = 0, first_at = last + 1;
                for (size_t i = first; i <= last; ++i) {
                    const int value = stream->samples[i];
                    ASSERT_EQ((value > 0) - (value < 0), sign) << line << " at " << i;
                    ASSERT_LE(abs(value), abs(peak)) << line << " at " << i;
                    if (sign != 0 && value == peak) {
                        ++holding;
                        first_at = std::min(first_at, i);
                    }
                }
                if (sign != 0) {
                    EXPECT_EQ(first_at, peak_at) << line;
                    EXPECT_EQ(holding, flat) << line;
                }
                next = last + 1;
                last_sign = sign;
            }
            EXPECT_EQ(next, stream->sample_count);
        }
    }
}

TEST(show, hand_made_record_shows_exactly) {
    // Samples 0, 1, 3, 3, -2, -5, -5, 0, 0, 4: peak 5, RMS sqrt(89 / 10).
    const run_result run = run_inspector({"show", "0", "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto facts = facts_of(run);
    EXPECT_EQ(facts.at("samples"), "10");
    EXPECT_EQ(facts.at("duration"), "0.42 ms");
    EXPECT_EQ(facts.at("peak"), "5");
    EXPECT_EQ(facts.at("rms"), "3.0");
    EXPECT_EQ(facts.at("same array"), "2");
    EXPECT_EQ(facts.at("same samples"), "5");
    EXPECT_EQ(lobe_lines(run),
              (std::vector<std::string>{"zero 0", "+3 at 2 (1-3, flat 2)", "-5 at 5 (4-6, flat 2)",
                                        "zeros 7-8", "+4 at 9 (9, flat 1)"}));
}

TEST(show, plot_draws_each_sample_on_the_full_scale) {
    // Samples -127, 127, -1, 1, 0, 64, -64, 2: one column each, eight rows a side.
    const run_result run = run_inspector({"show", "1", "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> want = {
            "+127 | #",      "     | #",      "     | #",       "     | #   #",   "     | #   #",
            "     | #   #",  "     | #   #",  "     | # # # #", "   0 |####-###", "     |# #   #",
            "     |#     #", "     |#     #", "     |#     #",  "     |#     #",  "     |#",
            "     |#",       "-127 |#",
    };
    EXPECT_EQ(plot_lines(run), want);
}

TEST(show, plot_on_the_records_own_peak) {
    // Samples 0, 1, 3, 3, -2, -5, -5, 0, 0, 4 on the scale of their peak, 5.
    const run_result run =
            run_inspector({"show", "0", "--scale", "peak", "--library", KNOWN_RECORDS_LIBRARY},
                          std::string("80"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> want = {
            "  +5 |",           "     |         #", "     |         #", "     |  ##     #",
            "     |  ##     #", "     |  ##     #", "     | ###     #", "     | ###     #",
            "   0 |-######--#", "     |    ###",    "     |    ###",    "     |    ###",
            "     |    ###",    "     |     ##",    "     |     ##",    "     |     ##",
            "  -5 |     ##",
    };
    EXPECT_EQ(plot_lines(run), want);
}

// Under the plot, a line says what a column and its marks stand for, and on which scale.
TEST(show, plot_explains_its_marks) {
    struct row {
        std::vector<std::string> args;
        std::string legend;
    };
    const row cases[] = {
            {{"show", "0", "--library", KNOWN_RECORDS_LIBRARY},
             "one sample a column; # from the zero line to the column's extremes, - all zero;"
             " scale -127..127"},
            {{"show", "0", "--library", KNOWN_RECORDS_LIBRARY, "--scale", "peak"},
             "one sample a column; # from the zero line to the column's extremes, - all zero;"
             " scale -5..5, the record's peak"},
            // 960 samples in 194 columns.
            {{"show", "4", "--library", KNOWN_RECORDS_LIBRARY},
             "4.9 samples a column; # from the zero line to the column's extremes, - all zero;"
             " scale -127..127"},
    };
    for (const row& c : cases) {
        const run_result run = run_inspector(c.args, std::string("200"));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<std::string> lines = lines_of(run.out);
        const auto axis = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("      0", 0) == 0;
        });
        ASSERT_NE(axis, lines.end()) << run.out;
        ASSERT_NE(axis + 1, lines.end());
        EXPECT_EQ(axis[1], "      " + c.legend);
    }
    // Wrapped to the width, under the plot's first column.
    const run_result narrow =
            run_inspector({"show", "4", "--library", KNOWN_RECORDS_LIBRARY}, std::string("60"));
    for (const std::string& line : lines_of(narrow.out)) {
        if (line.find(KNOWN_RECORDS_LIBRARY) != std::string::npos) continue;  // a path: not cut
        EXPECT_LE(line.size(), 60u) << line;
    }
}

TEST(show, plot_fits_the_terminal_width) {
    struct row {
        std::optional<std::string> columns;
        size_t width;
    };
    const row cases[] = {
            {"50", 50},   {"132", 132}, {std::nullopt, 80},
            {"wide", 80}, {"0", 80},    {"3", 20},  // narrower than that is unreadable
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.columns.value_or("(unset)"));
        const run_result run =
                run_inspector({"show", "4", "--library", KNOWN_RECORDS_LIBRARY}, c.columns);  // 960

        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(widest(plot_lines(run)), c.width);
    }
    // A record shorter than the width takes one column per sample.
    const run_result run =
            run_inspector({"show", "0", "--library", KNOWN_RECORDS_LIBRARY}, std::string("80"));
    EXPECT_EQ(widest(plot_lines(run)), 6u + 10u);
}

TEST(show, dominant_frequency_and_spectrum_of_known_tones) {
    struct row {
        const char* number;
        const char* dominant;
        const char* strongest_band;  // the spectrum line at 0 dB
    };
    const row cases[] = {
            // 250 Hz at 8000 Hz: bands of 1000 / 12 Hz; 250 is the edge of two bands.
            {"3", "250 Hz", "167-  250 Hz"},
            // 150 Hz and a weaker 300 Hz on an offset larger than either: bands of 500 / 12 Hz.
            // The 40 ms record's own spectrum peaks at 148.9 Hz, pulled by the other tone.
            {"4", "149 Hz", "125-  167 Hz"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.number);
        const run_result run =
                run_inspector({"show", c.number, "--library", KNOWN_RECORDS_LIBRARY});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(facts_of(run).at("dominant"), c.dominant);
        const std::vector<std::string> lines = lines_of(run.out);
        size_t heading = 0;
        while (heading < lines.size() && lines[heading].rfind("spectrum:", 0) != 0) ++heading;
        ASSERT_LT(heading + 12, lines.size()) << run.out;
        size_t at_zero = 0;
        for (size_t i = heading + 1; i <= heading + 12; ++i) {
            EXPECT_LE(lines[i].size(), 80u) << lines[i];
            if (lines[i].size() > 5 && lines[i].compare(lines[i].size() - 5, 5, " 0 dB") == 0) {
                ++at_zero;
                if (at_zero == 1)
                    EXPECT_NE(lines[i].find(c.strongest_band), std::string::npos) << lines[i];
            }
        }
        EXPECT_GE(at_zero, 1u);
    }
    // Silence has no frequency and no spectrum.
    const run_result run = run_inspector({"show", "0x8000", "--library", KNOWN_RECORDS_LIBRARY});
    EXPECT_EQ(facts_of(run).at("dominant"), "- (no varying samples)");
    EXPECT_EQ(run.out.find("spectrum:"), std::string::npos);
}

TEST(show, parts_can_be_left_out) {
    struct row {
        std::vector<std::string> options;
        bool plot, spectrum, lobes;
    };
    const row cases[] = {
            {{}, true, true, true},
            {{"--no-plot"}, false, true, true},
            {{"--no-spectrum", "--no-lobes"}, true, false, false},
            {{"--no-plot", "--no-spectrum", "--no-lobes"}, false, false, false},
    };
    for (const row& c : cases) {
        std::vector<std::string> args = {"show", "3", "--library", KNOWN_RECORDS_LIBRARY};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const run_result run = run_inspector(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(!plot_lines(run).empty(), c.plot) << run.out;
        EXPECT_EQ(run.out.find("\nspectrum:") != std::string::npos, c.spectrum) << run.out;
        EXPECT_EQ(run.out.find("\nlobes:") != std::string::npos, c.lobes) << run.out;
        EXPECT_EQ(facts_of(run).at("samples"), "320");
    }
}

TEST(show, facts_wrap_to_the_terminal_width) {
    // The set line is 95 characters; at 60 columns it goes on under its value.
    const run_result run = run_inspector(
            {"show", "0", "--library", KNOWN_RECORDS_LIBRARY, "--no-plot"}, std::string("60"));
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    EXPECT_EQ(lines.at(0), "set:          unnamed (profile unset; the same records as");
    EXPECT_EQ(lines.at(1), "              fallback, velkdef, velksoft, crisp and gentle)");
    // A path is never cut, however long the build folder's: it stands whole on its line.
    EXPECT_EQ(lines.at(2), std::string("library:      ") + KNOWN_RECORDS_LIBRARY);
    for (const std::string& line : lines) {
        if (line != lines.at(2)) EXPECT_LE(line.size(), 60u) << line;
    }
}

}  // namespace
