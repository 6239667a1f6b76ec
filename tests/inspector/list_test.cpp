// The list command on the built library: its rows for the default profile and for one that
// falls back, which set it says answered, and which records it finds sharing an array.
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

// The table rows of a list run: the lines after "set:", "library:" and the header.
std::vector<std::vector<std::string>> table_of(const run_result& run) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(run.out);
    for (size_t i = 3; i < lines.size(); ++i) rows.push_back(cells_of(lines[i]));
    return rows;
}

// Checks every row against the set's definition and, for the figures, against the record
// that this process gets from the library under an equivalent profile.
void expect_rows(const run_result& run, const expected_row (&rows)[15],
                 const std::string& equivalent_profile,
                 const std::vector<std::string>& shared_with) {
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = table_of(run);
    ASSERT_EQ(table.size(), 15u) << run.out;
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(rows[i].number);
        const effect_stream* stream = record_under(equivalent_profile, listed_numbers()[i]);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->sample_count, rows[i].samples);
        const std::vector<std::string> want = {
                rows[i].number,         rows[i].family,
                rows[i].name,           std::to_string(rows[i].samples),
                duration_text(*stream), std::to_string(peak_of(*stream)),
                rms_text(*stream),      shared_with[i]};
        EXPECT_EQ(table[i], want);
    }
}

TEST(list, unset_profile_lists_the_velkdef_set) {
    const run_result run = run_inspector({"list"});
    EXPECT_EQ(lines_of(run.out).at(0), "set: velkdef (profile unset, default \"velkcrisp\")");
    EXPECT_EQ(lines_of(run.out).at(1), std::string("library: ") + LIBRARY_PATH);
    // Every velkdef record has an array of its own.
    expect_rows(run, velkdef_rows, "velkcrisp", std::vector<std::string>(15, "-"));
    EXPECT_EQ(run.err, "");
}

TEST(list, unrecognised_profile_lists_the_fallback_set_and_its_shared_arrays) {
    const run_result run = run_inspector({"list", "--profile", "Crisp"});
    EXPECT_EQ(lines_of(run.out).at(0), "set: fallback (unrecognised profile \"Crisp\")");
    // Effects 0 and 2 name one array, as do effects 3 and 4; primitives 1 and 7 and effect 0
    // only hold equal samples.
    expect_rows(run, fallback_rows, "Crisp",
                {"-", "-", "-", "-", "-", "-", "-", "-", "-", "2", "-", "0", "4", "3", "-"});
}

TEST(list, names_the_set_each_profile_value_selects) {
    // Effect 0 has a different length in every set, which shows the library's answer.
    struct row {
        const char* value;
        const char* set_line;
        const char* effect_0_samples;
    };
    const row cases[] = {
            {"velkdef", "set: velkdef (profile \"velkdef\")", "393"},
            {"velkcrisp", "set: velkdef (profile \"velkcrisp\")", "393"},
            {"velksoft", "set: velksoft (profile \"velksoft\")", "723"},
            {"velkgentle", "set: velksoft (profile \"velkgentle\")", "723"},
            {"crisp", "set: crisp (profile \"crisp\")", "144"},
            {"gentle", "set: gentle (profile \"gentle\")", "35"},
            {"crisp ", "set: fallback (unrecognised profile \"crisp \")", "208"},
            {"velk", "set: fallback (unrecognised profile \"velk\")", "208"},
            // The store returns the default for an empty value.
            {"", "set: velkdef (profile \"\" reads back as \"velkcrisp\")", "393"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(std::string("profile \"") + c.value + "\"");
        const run_result run = run_inspector({"list", "--profile", c.value});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines_of(run.out).at(0), c.set_line);
        EXPECT_EQ(table_of(run).at(9).at(3), c.effect_0_samples);
    }
}

TEST(list, finds_the_array_that_two_sets_share) {
    // The crisp and gentle sets' heavy clicks are one array.
    for (const auto& [profile, other] : {std::pair{"crisp", "gentle:5"}, {"gentle", "crisp:5"}}) {
        const run_result run = run_inspector({"list", "--profile", profile});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(table_of(run).at(14).at(7), other) << profile;
    }
}

TEST(list, shows_numbers_without_a_record) {
    const run_result run = run_inspector({"list", "--library", KNOWN_RECORDS_LIBRARY});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto table = table_of(run);
    ASSERT_EQ(table.size(), 15u);
    EXPECT_EQ(table[1], (std::vector<std::string>{"0x8001", "primitive", "click", "no record"}));
    EXPECT_EQ(table[10].at(3), "8");
    EXPECT_EQ(table[10].at(4), "1.00");  // 8 samples at the record's 8000 Hz
}

}  // namespace
