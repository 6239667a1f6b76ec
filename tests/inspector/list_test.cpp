// The list command: its rows for every set of the built library, held against what the library
// serves in this process, which set it says answered, which records it finds sharing an array
// or holding equal samples, and how it lays the table out in the terminal's width.
#include <stdlib.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

// The fifteen numbers, in the listed order, with their platform names.
const std::pair<const char*, const char*> listed_names[] = {
        {"0x8000", "no-op"},
        {"0x8001", "click"},
        {"0x8002", "thud"},
        {"0x8003", "spin"},
        {"0x8004", "quick rise"},
        {"0x8005", "slow rise"},
        {"0x8006", "quick fall"},
        {"0x8007", "light tick"},
        {"0x8008", "low tick"},
        {"0", "click"},
        {"1", "double click"},
        {"2", "tick"},
        {"3", "thud"},
        {"4", "pop"},
        {"5", "heavy click"},
};

// The table rows of a list run: the lines after "set:", "library:" and the header. A line
// that starts with a blank goes on with the list that the row above broke after a comma: the
// list whose column starts where the line's text does.
std::vector<std::vector<std::string>> table_of(const run_result& run) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(run.out);
    size_t first = 0;
    while (first < lines.size() && lines[first].rfind("number", 0) != 0) ++first;
    if (first == lines.size()) return rows;
    std::vector<size_t> starts;  // where each header cell starts
    const std::string& header = lines[first];
    for (size_t at = header.find_first_not_of(' '); at != std::string::npos;
         at = header.find_first_not_of(' ', header.find(' ', at))) {
        starts.push_back(at);
    }
    for (size_t i = first + 1; i < lines.size(); ++i) {
        const size_t indent = lines[i].find_first_not_of(' ');
        if (indent != 0 && indent != std::string::npos && !rows.empty()) {
            const size_t column = std::find(starts.begin(), starts.end(), indent) - starts.begin();
            if (column >= rows.back().size()) {
                ADD_FAILURE() << "a continuation under no list: " << lines[i];
                continue;
            }
            rows.back()[column] += cells_of(lines[i]).at(0);
            continue;
        }
        rows.push_back(cells_of(lines[i]));
    }
    return rows;
}

// Checks every row against what the library serves in this process for the set: its
// numbers and names, its figures, and the records it shares an array or equal samples with.
// The dominant frequency is checked on known tones (show_test.cpp); here only that one is given.
void expect_rows(const run_result& run, const std::string& set) {
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = table_of(run);
    ASSERT_EQ(table.size(), 15u) << run.out;
    const std::vector<const effect_stream*> records = set_under(set);
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(listed_names[i].first);
        const effect_stream* stream = records[i];
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(table[i].size(), 9u);
        const std::string hz = table[i][6];
        if (peak_of(*stream) == 0) {
            EXPECT_EQ(hz, "-");
        } else {
            EXPECT_GT(atoi(hz.c_str()), 0) << hz;
        }
        const references refs = references_of(set, i);
        const std::vector<std::string> want = {listed_names[i].first,
                                               listed_names[i].second,
                                               std::to_string(stream->sample_count),
                                               duration_text(*stream),
                                               std::to_string(peak_of(*stream)),
                                               rms_text(*stream),
                                               hz,
                                               references_text(refs.same_array, set),
                                               references_text(refs.same_samples, set)};
        EXPECT_EQ(table[i], want);
    }
}

TEST(list, unset_profile_lists_the_velkdef_set) {
    // Wide enough for any checkout's library path to stay on one line.
    const run_result run = run_inspector({"list"}, std::string("400"));
    EXPECT_EQ(lines_of(run.out).at(0), "set:          velkdef (profile unset)");
    EXPECT_EQ(lines_of(run.out).at(1), std::string("library:      ") + LIBRARY_PATH);
    expect_rows(run, "velkdef");
    EXPECT_EQ(run.err, "");
}

TEST(list, every_set_is_listed_as_the_library_serves_it) {
    for (const auto& [profile, set] : {std::pair{"Crisp", "fallback"},
                                       {"velksoft", "velksoft"},
                                       {"crisp", "crisp"},
                                       {"gentle", "gentle"}}) {
        SCOPED_TRACE(profile);
        const run_result run = run_inspector({"list", "--profile", profile}, std::string("400"));
        EXPECT_EQ(lines_of(run.out).at(0),
                  std::string("set:          ") + set + " (profile \"" + profile + "\")");
        expect_rows(run, set);
    }
}

TEST(list, names_the_set_each_profile_value_selects) {
    // The rows are those the library serves for the same value in this process.
    struct row {
        const char* value;
        const char* set_line;
    };
    const row cases[] = {
            {"velkdef", "velkdef (profile \"velkdef\")"},
            {"velkcrisp", "velkdef (profile \"velkcrisp\")"},
            {"velksoft", "velksoft (profile \"velksoft\")"},
            {"velkgentle", "velksoft (profile \"velkgentle\")"},
            {"crisp", "crisp (profile \"crisp\")"},
            {"gentle", "gentle (profile \"gentle\")"},
            {"crisp ", "fallback (profile \"crisp \")"},
            {"velk", "fallback (profile \"velk\")"},
            {"fallback", "fallback (profile \"fallback\")"},
            // The host store reads an empty stored value back as unset: the library's default.
            {"", "velkdef (profile \"\" reads back as unset)"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(std::string("profile \"") + c.value + "\"");
        const run_result run = run_inspector({"list", "--profile", c.value});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines_of(run.out).at(0), std::string("set:          ") + c.set_line);
        const auto table = table_of(run);
        ASSERT_EQ(table.size(), 15u);
        for (size_t i = 0; i < 15; ++i) {
            EXPECT_EQ(table[i].at(2),
                      std::to_string(record_under(c.value, listed_numbers()[i])->sample_count))
                    << listed_names[i].first;
        }
    }
}

// The profile-aware fixture serves effect 1 on one array and effect 2 on two arrays of equal
// samples, whatever the profile: the crisp set shares them with each other set asked for.
TEST(list, finds_the_arrays_that_sets_share) {
    const run_result run = run_inspector(
            {"list", "--library", PROFILE_AWARE_LIBRARY, "--profile", "crisp"}, std::string("200"));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = table_of(run);
    ASSERT_EQ(table.size(), 15u);
    const std::string others = "fallback:1,velkdef:1,velksoft:1,gentle:1";
    EXPECT_EQ(std::vector<std::string>(table[10].begin() + 7, table[10].end()),
              (std::vector<std::string>{others, "-"}));
    EXPECT_EQ(std::vector<std::string>(table[11].begin() + 7, table[11].end()),
              (std::vector<std::string>{"-", "fallback:2,velkdef:2,velksoft:2,gentle:2"}));
    EXPECT_EQ(std::vector<std::string>(table[9].begin() + 7, table[9].end()),
              (std::vector<std::string>{"-", "-"}));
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
    // The profile-aware fixture's crisp set has two lists of 40 characters. The table's lines
    // (the header, fifteen rows and their continuations) fit the width, wrapping a list after
    // a comma; wide enough, every row is one line. Narrower than the fixed columns and a
    // list's longest item, rows run past the edge rather than cut an item. However it wraps,
    // the table reads back the same. The facts above wrap on their own (show_test.cpp).
    const std::vector<std::string> args = {"list", "--library", PROFILE_AWARE_LIBRARY, "--profile",
                                           "crisp"};
    const auto wide = table_of(run_inspector(args, std::string("400")));
    struct row {
        std::optional<std::string> columns;
        size_t width;  // that every line must fit
        bool wraps;
    };
    const row cases[] = {{std::nullopt, 80, true},
                         {"80", 80, true},
                         {"100", 100, true},
                         {"200", 200, false},
                         {"40", 80, true}};
    for (const row& c : cases) {
        SCOPED_TRACE(c.columns.value_or("(unset)"));
        const run_result run = run_inspector(args, c.columns);
        ASSERT_EQ(run.status, 0) << run.err;
        std::vector<std::string> lines = lines_of(run.out);
        while (!lines.empty() && lines.front().rfind("number", 0) != 0) lines.erase(lines.begin());
        for (const std::string& line : lines) EXPECT_LE(line.size(), c.width) << line;
        EXPECT_EQ(lines.size() > 16, c.wraps) << run.out;
        EXPECT_EQ(table_of(run), wide);
    }
}

// In an 80-column terminal every set's table fits: no line runs past the edge.
TEST(list, every_set_fits_80_columns) {
    for (const char* profile : {"velkdef", "velksoft", "crisp", "gentle", "none"}) {
        SCOPED_TRACE(profile);
        const run_result run = run_inspector({"list", "--profile", profile}, std::string("80"));
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : lines_of(run.out)) EXPECT_TRUE(fits_columns(line, 80)) << line;
        EXPECT_EQ(table_of(run).size(), 15u);
    }
}

}  // namespace
