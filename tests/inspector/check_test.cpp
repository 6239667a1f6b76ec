// check: the real library passes and its notes agree with what it serves in this process; each
// fault fixture (fixtures/faulty_library.cpp) fails the rule it breaks, with its message, and
// no other, and leaves the rules of calls not made "not checked"; the help and the docs list
// the rules the report gives; the loader's environment is not the inspector's; a library that
// cannot be loaded is status 3.
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "inspector_faults.h"
#include "inspector_run.h"

namespace {

constexpr int passed = 0, failed = 1, usage = 2, library_error = 3;
const char* const rules[] = {"calls", "fields", "memory", "stable", "served"};
// A terminal wide enough that no fault line wraps.
const std::string wide = "1000";

// The real library under a set's own name ("fallback" is no profile name).
const effect_stream* in_set(const std::string& set, uint32_t number) {
    return record_under(set, number);
}

double ms_of(const effect_stream* rec) {
    return rec->sample_count * 1000.0 / rec->rate_hz;
}

std::string padded(std::string text, size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// The lines of a section of check's text, from its heading to the blank line after it.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& head) {
    const auto begin = std::find(lines.begin(), lines.end(), head);
    if (begin == lines.end()) return {};
    return {begin + 1, std::find(begin, lines.end(), "")};
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
    for (const std::string& line : lines) EXPECT_TRUE(fits_columns(line, 80)) << line;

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
        const std::string at = "rules." + std::to_string(r);
        EXPECT_EQ(json.at(at + ".id"), "\"" + std::string(rules[r]) + "\"");
        EXPECT_EQ(json.at(at + ".passed"), "true");
        EXPECT_EQ(json.at(at + ".verdict"), "\"ok\"");
        EXPECT_EQ(json.at(at + ".calls_checked"), json.at(at + ".calls_asked"));
    }

    // --library, as every command takes it.
    const std::string good = fault_libraries.at("none");
    const run_result named = run_inspector({"check", "--library", good, "--format", "json"});
    EXPECT_EQ(named.status, passed) << named.err;
    EXPECT_EQ(read_json(named.out).at("library"), "\"" + good + "\"");
    // Its records have one length in every set: no length changes with the profile.
    EXPECT_EQ(read_json(named.out).at("notes.length_changes#"), "0");
}

// A library that hangs, with a short limit: after two time-outs nothing more is asked, so the
// rules that judge what the calls return are not checked, in text and in JSON, and each says
// on how many of its calls it was.
TEST(check, a_library_that_hangs_leaves_the_rules_of_the_calls_not_made_not_checked) {
    const std::string& library = fault_libraries.at("hang_call");
    const run_result text = run_inspector({"check", library, "--timeout", "0.5"}, wide);
    EXPECT_EQ(text.status, failed) << text.err;
    const std::vector<std::string> lines = lines_of(text.out);
    // Unset and "velkdef" answer 0x8000-0x8002 and hang at 0x8003; nothing else is asked.
    EXPECT_EQ(section(lines, "rules:"),
              (std::vector<std::string>{
                      "  FAIL         calls   every call returns, without a crash, a hang, an "
                      "exit or output (checked on 8 of 1458 calls)",
                      "  not checked  fields  every record has the 24000 Hz rate, its id, and "
                      "samples, none of them -128 (checked on 6 of 1458 calls)",
                      "  not checked  memory  every record and its samples lie in read-only "
                      "library memory, the record on an 8-byte boundary (checked on 6 of 1458 "
                      "calls)",
                      "  not checked  stable  the same call gives the same pointer and samples "
                      "every time (checked on 6 of 1458 calls)",
                      "  not checked  served  primitives 0x8001, 0x8004-0x8007 and effects 0-5 "
                      "are served in every set (checked on 2 of 594 calls)"}))
            << text.out;
    EXPECT_EQ(lines.back(), "failed: 1 fault against 1 rule; 4 rules not checked");

    const run_result json_run =
            run_inspector({"check", library, "--timeout", "0.5", "--format", "json"});
    const std::map<std::string, std::string> json = read_json(json_run.out);
    EXPECT_EQ(json.at("passed"), "false");
    EXPECT_EQ(json.at("asked.not_made"), "1450");
    const char* const made[] = {"8", "6", "6", "6", "2"};
    for (size_t r = 0; r < 5; ++r) {
        const std::string at = "rules." + std::to_string(r);
        EXPECT_EQ(json.at(at + ".verdict"), r == 0 ? "\"FAIL\"" : "\"not checked\"") << at;
        EXPECT_EQ(json.at(at + ".passed"), r == 0 ? "false" : "null") << at;
        EXPECT_EQ(json.at(at + ".calls_checked"), made[r]) << at;
        EXPECT_EQ(json.at(at + ".calls_asked"), r == 4 ? "594" : "1458") << at;
    }
}

// The rules check judges by are the ones its help and docs/inspector.md list, word for word.
TEST(check, the_help_and_the_docs_list_the_rules_check_reports) {
    const run_result run = run_inspector({"check", LIBRARY_PATH, "--format", "json"});
    const std::map<std::string, std::string> json = read_json(run.out);
    const run_result help = run_inspector({"help", "check"});
    ASSERT_EQ(help.status, 0) << help.err;
    // The help's rule lines, each rule's text joined from its wrapped lines.
    std::map<std::string, std::string> listed;
    std::string current;
    for (const std::string& line : lines_of(help.out)) {
        if (line.size() > 10 && line.compare(0, 2, "  ") == 0 && line[2] != ' ' &&
            line.compare(10, 1, " ") != 0 && line.substr(2, 8).find("  ") != std::string::npos) {
            current = line.substr(2, line.find(' ', 2) - 2);
            listed[current] = line.substr(10);
        } else if (!current.empty() && line.compare(0, 10, std::string(10, ' ')) == 0) {
            listed[current] += " " + line.substr(10);
        } else {
            current.clear();
        }
    }
    const std::string docs = file_text(INSPECTOR_DOCS);
    ASSERT_EQ(json.at("rules#"), "5");
    for (size_t r = 0; r < 5; ++r) {
        const std::string at = "rules." + std::to_string(r);
        const std::string id = json.at(at + ".id").substr(1, json.at(at + ".id").size() - 2);
        const std::string text = json.at(at + ".text").substr(1, json.at(at + ".text").size() - 2);
        EXPECT_EQ(listed[id], text) << id << "\n" << help.out;
        EXPECT_NE(docs.find("| `" + id + "` | " + text + " |"), std::string::npos) << id;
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
            EXPECT_NEAR(std::stod(json.at(at + ".duration_ms." + set)), ms, 1e-9) << at << set;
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
        const std::string at = "notes.length_changes." + std::to_string(i);
        EXPECT_EQ(json.at(at + ".number"), std::to_string(changing[i]));
        for (const char* set : set_names) {
            EXPECT_EQ(json.at(at + ".sample_count." + set),
                      std::to_string(in_set(set, changing[i])->sample_count));
        }
    }
    ASSERT_EQ(json.at("notes.not_ending_at_zero#"), std::to_string(open_ends.size()));
    for (size_t i = 0; i < open_ends.size(); ++i) {
        const std::string at = "notes.not_ending_at_zero." + std::to_string(i);
        const std::string profile = json.at(at + ".profile");
        const effect_stream* rec =
                in_set(profile.substr(1, profile.size() - 2), std::stoul(json.at(at + ".number")));
        EXPECT_EQ(json.at(at + ".last"), std::to_string(rec->samples[rec->sample_count - 1]));
        long sum = 0, full = 0, minus_128 = 0;
        for (uint32_t s = 0; s < rec->sample_count; ++s) {
            sum += rec->samples[s];
            full += abs(rec->samples[s]) == 127;
            minus_128 += rec->samples[s] == -128;
        }
        EXPECT_NEAR(std::stod(json.at(at + ".mean")), double(sum) / rec->sample_count, 1e-9);
        EXPECT_EQ(json.at(at + ".full_scale"), std::to_string(full));
        EXPECT_EQ(json.at(at + ".at_minus_128"), std::to_string(minus_128));
    }
}

struct fault_row {
    const char* fault;
    // The fault lines check prints, "RULE: ..." ("..." stands for any text), in order.
    std::vector<std::string> lines;
    std::vector<std::string> extra = {};
    // The rules not checked in full, with no fault against them.
    std::set<std::string> not_checked = {};
    // The notes on records that do not end at zero, line by line.
    std::vector<std::string> edges = {};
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
    const std::vector<std::string> found = section(lines, "faults:");
    ASSERT_EQ(found.size(), r.lines.size()) << text.out;
    std::set<std::string> broken;
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(matches(found[i], "  " + r.lines[i])) << found[i] << "\nis not\n" << r.lines[i];
        broken.insert(r.lines[i].substr(0, r.lines[i].find(':')));
    }
    EXPECT_EQ(section(lines,
                      "records that do not end at zero (last sample, mean, samples at full "
                      "scale):"),
              r.edges);
    // Each rule's verdict, and the summary: faults and rules counted apart.
    const std::vector<std::string> verdicts = section(lines, "rules:");
    ASSERT_EQ(verdicts.size(), 5u) << text.out;
    const size_t width = r.not_checked.empty() ? 4 : 11;
    for (size_t i = 0; i < 5; ++i) {
        const std::string verdict = broken.count(rules[i])          ? "FAIL"
                                    : r.not_checked.count(rules[i]) ? "not checked"
                                                                    : "ok";
        EXPECT_EQ(verdicts[i].substr(0, 2 + width + 2 + 8),
                  "  " + padded(verdict, width + 2) + padded(rules[i], 8))
                << verdicts[i];
    }
    std::string summary = "failed: " + std::to_string(r.lines.size()) +
                          (r.lines.size() == 1 ? " fault" : " faults") + " against " +
                          std::to_string(broken.size()) + (broken.size() == 1 ? " rule" : " rules");
    if (!r.not_checked.empty()) {
        summary += "; " + std::to_string(r.not_checked.size()) + " rules not checked";
    }
    EXPECT_EQ(lines.back(), summary);

    // The same verdict in JSON, rule by rule.
    args.insert(args.end(), {"--format", "json"});
    const run_result json_run = run_inspector(args);
    EXPECT_EQ(json_run.status, failed);
    const std::map<std::string, std::string> json = read_json(json_run.out);
    EXPECT_EQ(json.at("passed"), "false");
    EXPECT_EQ(json.at("faults#"), std::to_string(r.lines.size()));
    for (size_t i = 0; i < 5; ++i) {
        const std::string at = "rules." + std::to_string(i);
        EXPECT_EQ(json.at(at + ".passed"), broken.count(rules[i])          ? "false"
                                           : r.not_checked.count(rules[i]) ? "null"
                                                                           : "true")
                << rules[i];
        // With every call made, a rule checked in full judged every call it is asked to: a
        // record refused unread counts for memory.
        if (json.at("asked.not_made") == "0" && r.not_checked.count(rules[i]) == 0) {
            EXPECT_EQ(json.at(at + ".calls_checked"), json.at(at + ".calls_asked")) << rules[i];
        }
    }
}

const std::string all = ", under every profile asked";
const std::set<std::string> after_an_end = {"fields", "memory", "stable"};
const std::string every_record =
        "16 numbers (0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005, 0x8006, 0x8007, 0x8008, 0, "
        "1, 2, 3, 4, 5, 0x18003): ";

INSTANTIATE_TEST_SUITE_P(
        faults, fixture_check,
        testing::Values(
                // The calls after a crash are not made, so what they would have returned is
                // not checked; served asks for no spin.
                fault_row{"crash_call",
                          {"calls: 0x8003 (spin): crashed with SIGSEGV (Segmentation fault)" + all},
                          {},
                          after_an_end},
                fault_row{"exit_call",
                          {"calls: 0x8003 (spin): exited with status 0" + all},
                          {},
                          after_an_end},
                fault_row{"print_call",
                          {"calls: 0x8003 (spin): wrote 11 bytes to standard output (\"spin "
                           "asked\\x0a\")" +
                           all}},
                // Two time-outs end the asking: the second profile is the last one asked.
                fault_row{"hang_call",
                          {"calls: 0x8003 (spin): did not answer within 0.5 s (--timeout SECONDS "
                           "sets the limit), under 2 profiles: unset, \"velkdef\""},
                          {"--timeout", "0.5"},
                          {"fields", "memory", "stable", "served"}},
                // Every call crashes under "gentle": three are tried, the rest left.
                fault_row{"crash_under_gentle",
                          {"calls: 3 numbers (0x8000, 0x8001, 0x8002): crashed with SIGSEGV "
                           "(Segmentation fault), under profile \"gentle\""},
                          {},
                          {"fields", "memory", "stable", "served"}},
                fault_row{"zero_rate",
                          {"fields: 2 numbers (0x8003, 0x18003): a rate of 0 Hz, not 24000" + all}},
                // One fault, seen under other profiles for another number: two lines.
                fault_row{"zero_rate_under_gentle",
                          {"fields: 2 numbers (0x8003, 0x18003): a rate of 0 Hz, not 24000" + all,
                           "fields: 0x8002 (thud): a rate of 0 Hz, not 24000, under profile "
                           "\"gentle\""}},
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
                // Refused unread: its fields and contents are not checked.
                fault_row{"heap_record",
                          {"memory: 0x8003 (spin): returned a record at 0x... outside its own "
                           "memory" +
                           all},
                          {},
                          {"fields", "stable"}},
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
                fault_row{"missing_primitive", {"served: 0x8007 (light tick): not served" + all}},
                // A required record refused unread was served: a fault of memory alone.
                fault_row{"null_click_samples",
                          {"memory: 0 (click): returned a record of 8 samples with a null samples "
                           "pointer" +
                           all},
                          {},
                          {"fields", "stable"}},
                // Every number every set must serve, and no other.
                fault_row{"serves_nothing",
                          {"served: 11 numbers (0x8001, 0x8004, 0x8005, 0x8006, 0x8007, 0, 1, 2, "
                           "3, 4, 5): not served" +
                           all}},
                // Records const, samples writable: the segments' own fault, not one made so.
                fault_row{"writable_samples",
                          {"memory: " + every_record +
                           "the samples in writable memory, not read-only" + all}},
                // The part made read-only after relocation ends mid-page: its last page stays
                // writable, as the segments say.
                fault_row{"relro_tail",
                          {"memory: " + every_record +
                           "the record in writable memory, not read-only" + all}},
                fault_row{"misaligned_record",
                          {"memory: 0x8003 (spin): the record 4 bytes past an 8-byte boundary, "
                           "not aligned" +
                           all}},
                // One sample changes in place, at the same address, on every call.
                fault_row{"changing_sample",
                          {"memory: " + every_record +
                                   "the samples in writable memory, not read-only" + all,
                           "stable: 2 numbers (0x8003, 0x18003): returned a record whose "
                           "contents changed between calls" +
                                   all,
                           "stable: 0x18003 (spin): a record at the address of what 0x8003 "
                           "(spin) returned, with other contents (records must not change), "
                           "under profile \"velkdef\""}},
                // Only bytes 12-15 of the record change.
                fault_row{"changing_padding",
                          {"memory: 0x8003 (spin): the record in writable memory, not read-only" +
                                   all,
                           "stable: 0x8003 (spin): returned a record whose contents changed "
                           "between calls" +
                                   all}},
                // Two faults against one rule; -128 counted apart from +-127.
                fault_row{"minus_128",
                          {"fields: 2 numbers (0x8003, 0x18003): 3 samples at -128, outside "
                           "-127..127" +
                                   all,
                           "fields: 1 (double click): 1 sample at -128, outside -127..127" + all},
                          {},
                          {},
                          {"  fallback 0x8003 (spin): ends at +5, mean -27.75, 1 at +-127, 3 at "
                           "-128"}}),
        [](const testing::TestParamInfo<fault_row>& info) { return info.param.fault; });

// A variable set for the scope's time, then restored.
class scoped_variable {
  public:
    scoped_variable(const char* name, const std::string& value) : name_(name) {
        if (const char* was = getenv(name)) was_ = was;
        setenv(name, value.c_str(), 1);
    }
    ~scoped_variable() {
        if (was_) {
            setenv(name_, was_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> was_;
};

// What is set for the inspector stays the inspector's: the loader, and the library in it, get
// an environment of their own. The probe writes to stderr in a loader it is preloaded into.
TEST(check, an_ld_preload_of_the_inspector_does_not_reach_the_library) {
    scoped_variable preload("LD_PRELOAD", PRELOAD_PROBE);
    // An instrumented inspector refuses a library preloaded before its runtime.
    const char* asan = getenv("ASAN_OPTIONS");
    scoped_variable link_order(
            "ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
    const run_result run = run_inspector({"check", fault_libraries.at("none")});
    EXPECT_EQ(run.status, passed) << run.out << run.err;
}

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
             "check takes one library: LIBRARY or --library PATH, not both" + see_help},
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
