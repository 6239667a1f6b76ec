// check: the real library passes and its notes agree with what it serves in this process; each
// fault fixture (fixtures/faulty_library.cpp) fails the rule it breaks, with its message, and
// no other; a library that cannot be loaded is status 3.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "inspector_faults.h"
#include "inspector_run.h"

namespace {

constexpr int passed = 0, failed = 1, usage = 2, library_error = 3;
const char* const rules[] = {"calls", "fields", "memory", "stable", "served"};
const char* const set_names[] = {"fallback", "velkdef", "velksoft", "crisp", "gentle"};
// A terminal wide enough that no fault line wraps.
const std::string wide = "1000";

// The real library under a set's own name ("fallback" is no profile name).
const effect_stream* in_set(const std::string& set, uint32_t number) {
    return record_under(set, number);
}

double ms_of(const effect_stream* rec) {
    return rec->sample_count * 1000.0 / rec->rate_hz;
}

TEST(check, the_built_library_passes) {
    const run_result text = run_inspector({"check", LIBRARY_PATH}, "80");
    EXPECT_EQ(text.status, passed) << text.err << text.out;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = lines_of(text.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "passed: the library keeps what a vibrator HAL relies on");
    for (const char* rule : rules) {
        EXPECT_NE(text.out.find(std::string("  ok    ") + rule), std::string::npos) << rule;
    }
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;

    // Without the operand, the library built beside the inspector.
    const run_result json_run = run_inspector({"check", "--format", "json"});
    EXPECT_EQ(json_run.status, passed) << json_run.err;
    const std::map<std::string, std::string> json = read_json(json_run.out);
    EXPECT_EQ(json.at("library"), "\"" + std::string(LIBRARY_PATH) + "\"");
    EXPECT_EQ(json.at("passed"), "true");
    EXPECT_EQ(json.at("faults#"), "0");
    EXPECT_EQ(json.at("asked.not_made"), "0");
    EXPECT_EQ(json.at("asked.loader_runs"), "1");
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(json.at("rules." + std::to_string(r) + ".id"),
                  "\"" + std::string(rules[r]) + "\"");
        EXPECT_EQ(json.at("rules." + std::to_string(r) + ".passed"), "true");
    }
}

// The notes, against the records the library returns here: each primitive's duration per set
// and the longest; the records whose length differs between sets; the arrays that do not end
// at zero, each once.
TEST(check, the_notes_agree_with_the_library) {
    const run_result run = run_inspector({"check", LIBRARY_PATH, "--format", "json"});
    ASSERT_EQ(run.status, passed) << run.err;
    const std::map<std::string, std::string> json = read_json(run.out);
    ASSERT_EQ(json.at("notes.durations#"), "9");
    for (uint32_t id = 0; id < 9; ++id) {
        const std::string at = "notes.durations." + std::to_string(id);
        EXPECT_EQ(json.at(at + ".number"), std::to_string(0x8000 | id));
        double longest = 0;
        for (const char* set : set_names) {
            const double ms = ms_of(in_set(set, 0x8000 | id));
            EXPECT_NEAR(std::stod(json.at(at + ".ms." + set)), ms, 1e-9) << at << set;
            longest = std::max(longest, ms);
        }
        EXPECT_NEAR(std::stod(json.at(at + ".longest_ms")), longest, 1e-9) << at;
    }

    std::vector<uint32_t> changing;
    std::set<const int8_t*> open_ends;
    for (uint32_t number : listed_numbers()) {
        std::set<uint32_t> counts;
        for (const char* set : set_names) {
            const effect_stream* rec = in_set(set, number);
            counts.insert(rec->sample_count);
            if (rec->samples[rec->sample_count - 1] != 0) open_ends.insert(rec->samples);
        }
        if (counts.size() > 1) changing.push_back(number);
    }
    ASSERT_EQ(json.at("notes.length_changes#"), std::to_string(changing.size()));
    for (size_t i = 0; i < changing.size(); ++i) {
        EXPECT_EQ(json.at("notes.length_changes." + std::to_string(i) + ".number"),
                  std::to_string(changing[i]));
    }
    ASSERT_EQ(json.at("notes.not_ending_at_zero#"), std::to_string(open_ends.size()));
    for (size_t i = 0; i < open_ends.size(); ++i) {
        const std::string at = "notes.not_ending_at_zero." + std::to_string(i);
        const std::string profile = json.at(at + ".profile");
        const effect_stream* rec =
                in_set(profile.substr(1, profile.size() - 2), std::stoul(json.at(at + ".number")));
        EXPECT_EQ(json.at(at + ".last"), std::to_string(rec->samples[rec->sample_count - 1]));
        long sum = 0, full = 0;
        for (uint32_t s = 0; s < rec->sample_count; ++s) {
            sum += rec->samples[s];
            full += abs(rec->samples[s]) >= 127;
        }
        EXPECT_NEAR(std::stod(json.at(at + ".mean")), double(sum) / rec->sample_count, 1e-9);
        EXPECT_EQ(json.at(at + ".full_scale"), std::to_string(full));
    }
}

struct fault_row {
    const char* fault;
    // The fault lines check prints, "RULE: ..." ("..." stands for any text), in order.
    std::vector<std::string> lines;
    std::vector<std::string> extra = {};
};

void PrintTo(const fault_row& row, std::ostream* out) {
    *out << row.fault;
}

bool matches(const std::string& line, const std::string& pattern) {
    const size_t dots = pattern.find("...");
    if (dots == std::string::npos) return line == pattern;
    const std::string head = pattern.substr(0, dots), tail = pattern.substr(dots + 3);
    return line.size() >= head.size() + tail.size() && line.compare(0, head.size(), head) == 0 &&
           line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

class fixture_check : public testing::TestWithParam<fault_row> {};

TEST_P(fixture_check, fails_the_rule_it_breaks) {
    const fault_row& r = GetParam();
    const std::string& library = fault_libraries.at(r.fault);
    std::vector<std::string> args = {"check", library};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    const run_result text = run_inspector(args, wide);
    ASSERT_EQ(text.signal, 0);
    EXPECT_EQ(text.status, failed) << text.err;
    EXPECT_EQ(text.err, "");
    const std::vector<std::string> lines = lines_of(text.out);
    const auto begin = std::find(lines.begin(), lines.end(), "faults:");
    ASSERT_NE(begin, lines.end()) << text.out;
    const auto end = std::find(begin, lines.end(), "");
    const std::vector<std::string> found(begin + 1, end);
    ASSERT_EQ(found.size(), r.lines.size()) << text.out;
    std::set<std::string> broken;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(matches(found[i], "  " + r.lines[i])) << found[i] << "\nis not\n" << r.lines[i];
        broken.insert(r.lines[i].substr(0, r.lines[i].find(':')));
    }
    // The same verdict in JSON, rule by rule.
    args.insert(args.end(), {"--format", "json"});
    const run_result json_run = run_inspector(args);
    EXPECT_EQ(json_run.status, failed);
    const std::map<std::string, std::string> json = read_json(json_run.out);
    EXPECT_EQ(json.at("passed"), "false");
    EXPECT_EQ(json.at("faults#"), std::to_string(r.lines.size()));
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(json.at("rules." + std::to_string(i) + ".passed"),
                  broken.count(rules[i]) ? "false" : "true")
                << rules[i];
    }
}

const std::string all = ", under every profile asked";
const std::string every_record =
        "16 numbers (0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0, "
        "1, 2, 3, 4, 5, 0x18003): ";

INSTANTIATE_TEST_SUITE_P(
        faults, fixture_check,
        testing::Values(
                fault_row{
                        "crash_call",
                        {"calls: 0x8003 (spin): crashed with SIGSEGV (Segmentation fault)" + all}},
                fault_row{"exit_call", {"calls: 0x8003 (spin): exited with status 0" + all}},
                fault_row{"print_call",
                          {"calls: 0x8003 (spin): wrote 11 bytes to standard output (\"spin "
                           "asked\\x0a\")" +
                           all}},
                // Two time-outs end the asking: the second profile is the last one asked.
                fault_row{"hang_call",
                          {"calls: 0x8003 (spin): did not answer within 0.5 s (--timeout SECONDS "
                           "sets the limit), under 2 profiles: unset, \"velkdef\""},
                          {"--timeout", "0.5"}},
                // Every call crashes under "gentle": three are tried, the rest left.
                fault_row{"crash_under_gentle",
                          {"calls: 3 numbers (0x8000, 0x8001, 0x8002): crashed with SIGSEGV "
                           "(Segmentation fault), under profile \"gentle\""}},
                fault_row{"zero_rate",
                          {"fields: 2 numbers (0x8003, 0x18003): a rate of 0 Hz, not 24000" + all}},
                fault_row{"wrong_id", {"fields: 2 numbers (0x8003, 0x18003): id 5, not 3" + all}},
                fault_row{"empty_record",
                          {"fields: 2 numbers (0x8003, 0x18003): no samples" + all}},
                fault_row{"writable_records",
                          {"memory: " + every_record +
                           "the record and its samples in writable memory, not read-only" + all}},
                // The segments say read-only; the mappings, made writable at load, do not.
                fault_row{"unprotected_records",
                          {"memory: " + every_record +
                           "the record in writable memory, not read-only (a read-only segment "
                           "made writable)" +
                           all}},
                fault_row{"heap_record",
                          {"memory: 0x8003 (spin): returned a record at 0x... outside its own "
                           "memory" +
                           all}},
                fault_row{"unstable_pointers",
                          {"stable: " + every_record + "returned another address on a later call" +
                           all}},
                // One record and one buffer, both writable, refilled by every call.
                fault_row{"refilled_record",
                          {"memory: " + every_record +
                                   "the record and its samples in writable memory, not "
                                   "read-only" +
                                   all,
                           "stable: 0x8001 (click): a record at the address of what 0x8000 "
                           "(no-op) returned, with other contents (records must not change), "
                           "with the profile unset"}},
                fault_row{"missing_primitive", {"served: 0x8007 (light tick): not served" + all}}),
        [](const testing::TestParamInfo<fault_row>& info) { return info.param.fault; });

TEST(check, a_library_that_cannot_be_loaded_is_status_3) {
    scratch_folder dir;
    const std::string see_help = " (see haptic_inspector --help)";
    const std::string crash = fault_libraries.at("crash_constructor");
    const std::string data = fault_libraries.at("data_symbol");
    const bad_case cases[] = {
            {{"check", crash},
             library_error,
             "library " + crash + " crashed with SIGSEGV (Segmentation fault) while loading"},
            {{"check", data},
             library_error,
             "library " + data +
                     " exports get_effect_stream, but not as a function: a data object"},
            {{"check", NO_ENTRY_LIBRARY},
             library_error,
             "library " + std::string(NO_ENTRY_LIBRARY) + " has no symbol get_effect_stream"},
            {{"check", dir.path() + "/missing.so"},
             library_error,
             "cannot load library " + dir.path() + "/missing.so: ..."},
            {{"check", LIBRARY_PATH, "--library", LIBRARY_PATH},
             usage,
             "check takes its library as an operand, not --library" + see_help},
            {{"check", LIBRARY_PATH, LIBRARY_PATH},
             usage,
             "unexpected argument '" + std::string(LIBRARY_PATH) + "' for check" + see_help},
            {{"check", "--format", "csv"}, usage, "unknown format 'csv' (text, json or html)" + see_help},
            {{"check", "--profile", "crisp"},
             usage,
             "unknown option --profile for check" + see_help},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

}  // namespace
