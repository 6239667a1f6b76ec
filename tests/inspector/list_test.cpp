// The list command on the built library: its rows for the default profile and for one that
// falls back, which set it says answered, which records it finds sharing an array or holding
// equal samples, and how it lays the table out in the terminal's width.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

struct expected_row {
    const char* number;
    const char* family;
    const char* name;
    uint32_t samples;
};

// Record numbers, names and lengths as the two sets define them.
const expected_row velkdef_rows[] = {
        {"0x8000", "primitive", "no-op", 10},
        {"0x8001", "primitive", "click", 393},
        {"0x8002", "primitive", "thud", 144},
        {"0x8003", "primitive", "spin", 1237},
        {"0x8004", "primitive", "quick rise", 440},
        {"0x8005", "primitive", "slow rise", 440},
        {"0x8006", "primitive", "quick fall", 190},
        {"0x8007", "primitive", "light tick", 190},
        {"0x8008", "primitive", "low tick", 281},
        {"0", "effect", "click", 393},
        {"1", "effect", "double click", 2527},
        {"2", "effect", "tick", 393},
        {"3", "effect", "thud", 144},
        {"4", "effect", "pop", 190},
        {"5", "effect", "heavy click", 440},
};
const expected_row fallback_rows[] = {
        {"0x8000", "primitive", "no-op", 9},
        {"0x8001", "primitive", "click", 208},
        {"0x8002", "primitive", "thud", 392},
        {"0x8003", "primitive", "spin", 136},
        {"0x8004", "primitive", "quick rise", 112},
        {"0x8005", "primitive", "slow rise", 400},
        {"0x8006", "primitive", "quick fall", 176},
        {"0x8007", "primitive", "light tick", 208},
        {"0x8008", "primitive", "low tick", 112},
        {"0", "effect", "click", 208},
        {"1", "effect", "double click", 2648},
        {"2", "effect", "tick", 208},
        {"3", "effect", "thud", 392},
        {"4", "effect", "pop", 392},
        {"5", "effect", "heavy click", 439},
};

// The table rows of a list run: the lines after "set:", "library:" and the header. A line
// that starts with a blank goes on with the list that the row above broke after a comma.
std::vector<std::vector<std::string>> table_of(const run_result& run) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(run.out);
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("number", 0) != 0) ++first;
    for (size_t i = first + 1; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i][0] == ' ' && !rows.empty()) {
            rows.back().back() += cells_of(lines[i]).at(0);
            continue;
        }
        rows.push_back(cells_of(lines[i]));
    }
    return rows;
}

// Checks every row against the set's definition and, for the figures, against the record
// that this process gets from the library under an equivalent profile. The dominant
// frequency is checked on known tones (show_test.cpp); here only that one is given.
void expect_rows(const run_result& run, const expected_row (&rows)[15],
                 const std::string& equivalent_profile, const std::vector<std::string>& shares,
                 const std::vector<std::string>& equals) {
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = table_of(run);
    ASSERT_EQ(table.size(), 15u) << run.out;
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(rows[i].number);
        const effect_stream* stream = record_under(equivalent_profile, listed_numbers()[i]);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->sample_count, rows[i].samples);
        ASSERT_EQ(table[i].size(), 9u);
        const std::string hz = table[i][6];
        if (peak_of(*stream) == 0) {
            EXPECT_EQ(hz, "-");
        } else {
            EXPECT_GT(atoi(hz.c_str()), 0) << hz;
        }
        const std::vector<std::string> want = {rows[i].number,
                                               rows[i].name,
                                               std::to_string(rows[i].samples),
                                               duration_text(*stream),
                                               std::to_string(peak_of(*stream)),
                                               rms_text(*stream),
                                               hz,
                                               shares[i],
                                               equals[i]};
        EXPECT_EQ(table[i], want);
    }
}

TEST(list, unset_profile_lists_the_velkdef_set) {
    // Wide enough for any checkout's library path to stay on one line.
    const run_result run = run_inspector({"list"}, std::string("400"));
    EXPECT_EQ(lines_of(run.out).at(0), "set:          velkdef (profile unset)");
    EXPECT_EQ(lines_of(run.out).at(1), std::string("library:      ") + LIBRARY_PATH);
    // No velkdef record returns another's array, but the click, effect 0 and effect 2 hold the
    // same samples, as do several records here and in other sets.
    expect_rows(run, velkdef_rows, "velkcrisp", std::vector<std::string>(15, "-"),
                {"velksoft:0x8000", "0,2,crisp:2", "3,crisp:0", "crisp:3", "0x8005,5", "0x8004,5",
                 "0x8007,4", "0x8006,4", "velksoft:0x8008", "0x8001,2,crisp:2", "-",
                 "0x8001,0,crisp:2", "0x8002,crisp:0", "0x8006,0x8007", "0x8004,0x8005"});
    EXPECT_EQ(run.err, "");
}

TEST(list, unrecognised_profile_lists_the_fallback_set_and_its_shared_arrays) {
    const run_result run = run_inspector({"list", "--profile", "Crisp"});
    EXPECT_EQ(lines_of(run.out).at(0), "set:          fallback (profile \"Crisp\")");
    // Effects 0 and 2 name one array, as do effects 3 and 4; primitives 1 and 7 and effect 0
    // only hold equal samples.
    expect_rows(
            run, fallback_rows, "Crisp",
            {"-", "-", "-", "-", "-", "-", "-", "-", "-", "2", "-", "0", "4", "3", "-"},
            {"crisp:0x8000,gentle:0x8000", "0x8007,0,2", "3,4", "-", "-", "-", "-", "0x8001,0,2",
             "-", "0x8001,0x8007", "-", "0x8001,0x8007", "0x8002", "0x8002", "-"});
}

TEST(list, names_the_set_each_profile_value_selects) {
    // Effect 0 has a different length in every set, which shows the library's answer.
    struct row {
        const char* value;
        const char* set_line;
        const char* effect_0_samples;
    };
    const row cases[] = {
            {"velkdef", "velkdef (profile \"velkdef\")", "393"},
            {"velkcrisp", "velkdef (profile \"velkcrisp\")", "393"},
            {"velksoft", "velksoft (profile \"velksoft\")", "723"},
            {"velkgentle", "velksoft (profile \"velkgentle\")", "723"},
            {"crisp", "crisp (profile \"crisp\")", "144"},
            {"gentle", "gentle (profile \"gentle\")", "35"},
            {"crisp ", "fallback (profile \"crisp \")", "208"},
            {"velk", "fallback (profile \"velk\")", "208"},
            {"fallback", "fallback (profile \"fallback\")", "208"},
            // The host store reads an empty stored value back as unset: the library's default.
            {"", "velkdef (profile \"\" reads back as unset)", "393"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(std::string("profile \"") + c.value + "\"");
        const run_result run = run_inspector({"list", "--profile", c.value});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines_of(run.out).at(0), std::string("set:          ") + c.set_line);
        EXPECT_EQ(table_of(run).at(9).at(2), c.effect_0_samples);
    }
}

TEST(list, finds_the_array_that_two_sets_share) {
    // The crisp and gentle sets' heavy clicks are one array.
    for (const auto& [profile, other] : {std::pair{"crisp", "gentle:5"}, {"gentle", "crisp:5"}}) {
        const run_result run = run_inspector({"list", "--profile", profile});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(table_of(run).at(14).at(7), other) << profile;
        EXPECT_EQ(table_of(run).at(14).at(8), "-") << profile;
    }
}

TEST(list, hand_made_records_without_a_record_and_with_equal_samples) {
    const run_result run = run_inspector({"list", "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = table_of(run);
    ASSERT_EQ(table.size(), 15u);
    EXPECT_EQ(table[1], (std::vector<std::string>{"0x8001", "click", "no record"}));
    EXPECT_EQ(table[10].at(2), "8");
    EXPECT_EQ(table[10].at(3), "1.00");  // 8 samples at the record's 8000 Hz
    EXPECT_EQ(table[12].at(6), "250");   // the 250 Hz tone
    EXPECT_EQ(table[0].at(6), "-");      // silence has no frequency
    // Effects 0 and 2 are one array; effect 5 holds the same samples in another. The library
    // serves the same records for every profile, so no other set is listed.
    EXPECT_EQ(std::vector<std::string>(table[9].begin() + 7, table[9].end()),
              (std::vector<std::string>{"2", "5"}));
    EXPECT_EQ(std::vector<std::string>(table[14].begin() + 7, table[14].end()),
              (std::vector<std::string>{"-", "0,2"}));
}

// The set is named by what the library serves, not by the real library's rules: a library
// that serves the same records for every profile is not "crisp" for "crisp", and one with
// rules of its own gets names only where its records tell the sets apart.
TEST(list, names_a_set_only_when_the_records_tell_it_apart) {
    struct row {
        const char* library;
        const char* profile;
        const char* set_line;
    };
    const row cases[] = {
            {KNOWN_RECORDS_LIBRARY, "crisp",
             "unnamed (profile \"crisp\"; the same records as fallback, velkdef, velksoft, "
             "crisp and gentle)"},
            {PROFILE_AWARE_LIBRARY, "crisp", "crisp (profile \"crisp\")"},
            {PROFILE_AWARE_LIBRARY, "velkdef",
             "unnamed (profile \"velkdef\"; the same records as fallback, velkdef, velksoft "
             "and gentle)"},
            {PROFILE_AWARE_LIBRARY, "mystery",
             "unnamed (profile \"mystery\"; records unlike every set's)"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.profile);
        // Wide enough for the set line to stay on one line.
        const run_result run =
                run_inspector({"list", "--library", c.library, "--profile", c.profile}, "200");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines_of(run.out).at(0), std::string("set:          ") + c.set_line);
    }
}

TEST(list, fits_the_terminal_width) {
    // The table's lines (the header, fifteen rows and their continuations): at 80 columns the
    // one long list wraps after a comma; at 120 it stays on its row. Narrower than the fixed
    // columns, rows run past the edge rather than cut a list's item ("crisp:0x8000,"). The
    // facts above wrap on their own (show_test.cpp).
    struct row {
        std::optional<std::string> columns;
        size_t widest;
        size_t lines;
    };
    const row cases[] = {{std::nullopt, 74, 17}, {"80", 74, 17}, {"120", 87, 16}, {"40", 74, 17}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.columns.value_or("(unset)"));
        const run_result run = run_inspector({"list", "--profile", "Crisp"}, c.columns);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines = lines_of(run.out);
        while (!lines.empty() && lines.front().rfind("number", 0) != 0) lines.erase(lines.begin());
        size_t widest = 0;
        for (const std::string& line : lines) widest = std::max(widest, line.size());
        EXPECT_EQ(widest, c.widest) << run.out;
        EXPECT_EQ(lines.size(), c.lines) << run.out;
        // However it wraps, the table reads back the same.
        EXPECT_EQ(table_of(run).at(0).at(8), "crisp:0x8000,gentle:0x8000");
    }
}

// In an 80-column terminal every set's table fits: no line runs past the edge.
TEST(list, every_set_fits_80_columns) {
    for (const char* profile : {"velkdef", "velksoft", "crisp", "gentle", "none"}) {
        SCOPED_TRACE(profile);
        const run_result run = run_inspector({"list", "--profile", profile}, std::string("80"));
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : lines_of(run.out)) EXPECT_LE(line.size(), 80u) << line;
        EXPECT_EQ(table_of(run).size(), 15u);
    }
}

}  // namespace
