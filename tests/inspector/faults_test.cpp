// Libraries that misbehave (tests/inspector/fixtures/faulty_library.cpp), met by every command:
// one line on stderr that names the library, what it did, the number and the profile being
// asked; status 3; nothing on stdout. None may crash the inspector, hang it or pass for success.
// Output alone is no failure: the records are shown, with a note on stderr.
// The faults only check can see (writable records, unstable pointers, a missing primitive, a
// wrong id, an empty record) are check's tests.
#include <algorithm>

#include <gtest/gtest.h>

#include "inspector_faults.h"
#include "inspector_run.h"

namespace {

constexpr int library_error = 3;

const std::string& fixture(const std::string& fault) {
    return fault_libraries.at(fault);
}

// Each command that reads a library, on library (for diff, on either side of a good one); show
// asks for shown.
std::vector<std::vector<std::string>> commands_on(const std::string& library,
                                                  const std::string& dir,
                                                  const std::vector<std::string>& extra,
                                                  const std::string& shown = "1") {
    const std::string good = fixture("none");
    std::vector<std::vector<std::string>> commands = {
            {"list", "--format", "json", "--library", library},
            {"show", shown, "--library", library},
            {"export", "--format", "csv", "--out", dir + "/csv", "--library", library},
            {"plot", "--out", dir + "/gallery.png", "--library", library},
            {"diff", library, good},
            {"diff", good, library},
            {"compose", "click", "--library", library},
    };
    for (std::vector<std::string>& args : commands)
        args.insert(args.end(), extra.begin(), extra.end());
    return commands;
}

const std::string unset = " with the profile unset";

struct fault_row {
    const char* fault;
    std::string what;  // the message after "library PATH "
    std::vector<std::string> extra = {};
    const char* shown = "0x8003";  // what show asks for: the record that misbehaves
};

// Names the case by its fault in test lists, not by its bytes.
void PrintTo(const fault_row& row, std::ostream* out) {
    *out << row.fault;
}

class every_command : public testing::TestWithParam<fault_row> {};

TEST_P(every_command, refuses_the_library) {
    const fault_row& r = GetParam();
    scratch_folder dir;
    const std::string& library = fixture(r.fault);
    // show asks for the record that misbehaves: another record's fault is no failure of show.
    for (const std::vector<std::string>& args :
         commands_on(library, dir.path(), r.extra, r.shown)) {
        expect_refused({args, library_error, "library " + library + " " + r.what});
    }
}

// show of a record beside one that misbehaves: the record asked for is shown; the sharing says
// which records could not be compared, and why; the set is unknown, as its names were not asked.
class show_beside : public testing::TestWithParam<fault_row> {};

TEST_P(show_beside, another_records_fault) {
    const fault_row& r = GetParam();
    const std::string& library = fixture(r.fault);
    std::vector<std::string> args = {"show", "1", "--format", "json", "--library", library};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    const run_result run = run_inspector(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::map<std::string, std::string> json = read_json(run.out);
    EXPECT_EQ(json.at("number"), "1");
    EXPECT_EQ(json.at("sample_count"), "8");
    EXPECT_EQ(json.at("sharing_not_compared"), "\"" + r.what + "\"");
}

const std::string not_compared = "0x8003 (spin) and 10 others could not be asked: the library ";

INSTANTIATE_TEST_SUITE_P(
        faults, show_beside,
        testing::Values(
                fault_row{"crash_call",
                          not_compared +
                                  "crashed with SIGSEGV (Segmentation fault) when asked for "
                                  "0x8003 (spin)" +
                                  unset},
                fault_row{
                        "exit_call",
                        not_compared + "exited with status 0 when asked for 0x8003 (spin)" + unset},
                fault_row{"hang_call",
                          not_compared +
                                  "did not answer within 0.2 s when asked for 0x8003 (spin)" +
                                  unset + " (--timeout SECONDS sets the limit)",
                          {"--timeout", "0.2"}},
                // A record refused unread ends nothing: only it is missing.
                fault_row{"null_samples",
                          "0x8003 (spin) could not be asked: the library returned a record of 8 "
                          "samples with a null samples pointer when asked for 0x8003 (spin)" +
                                  unset}),
        [](const testing::TestParamInfo<fault_row>& info) { return info.param.fault; });

INSTANTIATE_TEST_SUITE_P(
        faults, every_command,
        testing::Values(
                fault_row{"crash_call",
                          "crashed with SIGSEGV (Segmentation fault) when asked for 0x8003 (spin)" +
                                  unset},
                fault_row{"crash_constructor",
                          "crashed with SIGSEGV (Segmentation fault) while loading"},
                fault_row{"abort_call",
                          "crashed with SIGABRT (Aborted) when asked for 0x8003 (spin)" + unset},
                fault_row{"exit_call", "exited with status 0 when asked for 0x8003 (spin)" + unset},
                fault_row{"hang_call",
                          "did not answer within 0.5 s when asked for 0x8003 (spin)" + unset +
                                  " (--timeout SECONDS sets the limit)",
                          {"--timeout", "0.5"}},
                fault_row{"flood_call",
                          "wrote more than 1 MiB of output when asked for 0x8003 (spin)" + unset},
                fault_row{"null_samples",
                          "returned a record of 8 samples with a null samples pointer when asked "
                          "for 0x8003 "
                          "(spin)" +
                                  unset},
                fault_row{"unmapped_samples",
                          "returned a record whose 8 samples at 0x1000 run outside its own memory "
                          "when asked "
                          "for 0x8003 (spin)" +
                                  unset},
                fault_row{"huge_count",
                          "returned a record whose 4294967295 samples at ... run outside its own "
                          "memory when "
                          "asked for 0x8003 (spin)" +
                                  unset},
                fault_row{"count_past_array",
                          "returned a record whose 100000 samples at ... run outside its own "
                          "memory when "
                          "asked for 0x8003 (spin)" +
                                  unset},
                fault_row{"too_many_samples",
                          "returned a record of 16777217 samples (the inspector reads at most "
                          "16777216) when "
                          "asked for 0x8003 (spin)" +
                                  unset},
                fault_row{"heap_record",
                          "returned a record at ... outside its own memory when asked for 0x8003 "
                          "(spin)" +
                                  unset},
                fault_row{"refilled_record",
                          "changed what it had served: 0x8000 (no-op) with the profile unset and "
                          "0x8001 "
                          "(click) with the profile unset came back at one address with different "
                          "contents "
                          "(records must not change)",
                          {},
                          "0x8000"},
                fault_row{"data_symbol",
                          "exports get_effect_stream, but not as a function: a data object"},
                fault_row{"zero_rate",
                          "serves a record at a rate of 0 Hz for 0x8003 (spin)" + unset}),
        [](const testing::TestParamInfo<fault_row>& info) { return info.param.fault; });

// A library that prints while it is asked (a debugging line): every command but check copies its
// records as it would from one that does not, prints what it would, and says on stderr what the
// library wrote, once.
TEST(faults, a_library_that_prints_is_shown_with_a_note) {
    scratch_folder dir;
    const std::string printing = fixture("print_call");
    const std::string good = fixture("none");
    // The outputs compared with the two paths taken out, on lines wide enough for them whole.
    auto without = [&](std::string text) {
        for (const std::string& path : {printing, good}) {
            for (size_t at; (at = text.find(path)) != std::string::npos;) {
                text.replace(at, path.size(), "LIB");
            }
        }
        return text;
    };
    const std::vector<std::vector<std::string>> printing_runs =
            commands_on(printing, dir.path(), {});
    const std::vector<std::vector<std::string>> good_runs = commands_on(good, dir.path(), {});
    for (size_t i = 0; i < printing_runs.size(); ++i) {
        SCOPED_TRACE(printing_runs[i][0] + " " + printing_runs[i][1]);
        const run_result shown = run_inspector(printing_runs[i], std::string("400"));
        const run_result clean = run_inspector(good_runs[i], std::string("400"));
        EXPECT_EQ(clean.err, "");
        EXPECT_EQ(shown.status, clean.status) << shown.err;
        EXPECT_EQ(without(shown.out), without(clean.out));
        const std::string head = "haptic_inspector: note: library " + printing +
                                 " wrote 11 bytes to standard output (\"spin asked\\x0a\") when "
                                 "asked for 0x8003 (spin) with the profile unset; ";
        // Spin is asked six times, with the profile unset and under each set's name: the
        // note names the first call and counts the five others.
        EXPECT_EQ(shown.err, head + "5 more calls wrote output; its records are shown as it "
                                    "returned them\n");
    }
}

// With --all, and with a profile, the message names the profile that was being asked.
TEST(faults, the_message_names_the_profile_asked) {
    scratch_folder dir;
    const std::string crash = fixture("crash_call");
    const std::string under_fallback =
            "library " + crash +
            " crashed with SIGSEGV (Segmentation fault) when asked for 0x8003 (spin) under "
            "profile \"fallback\"";
    const std::string good = fixture("none");
    const bad_case cases[] = {
            {{"export", "--all", "--format", "wav", "--out", dir.path(), "--library", crash},
             library_error,
             under_fallback},
            {{"plot", "--all", "--out", dir.path() + "/all.svg", "--library", crash},
             library_error,
             under_fallback},
            {{"diff", "--all", good, crash}, library_error, under_fallback},
            {{"show", "spin", "--profile", "crisp", "--library", crash},
             library_error,
             "library " + crash +
                     " crashed with SIGSEGV (Segmentation fault) when asked for 0x8003 (spin) "
                     "under profile \"crisp\""},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

// A library that crashes only under another profile than the one asked: the commands that
// need that profile fail; the others show what they asked for, with the set "unknown" and why.
TEST(faults, a_crash_under_another_profile_leaves_the_set_unknown) {
    const std::string library = fixture("crash_under_gentle");
    const std::string crashed =
            "the library crashed with SIGSEGV (Segmentation fault) when asked "
            "for 0x8000 (no-op) under profile \"gentle\"";
    const run_result show = run_inspector({"show", "1", "--profile", "crisp", "--no-plot",
                                           "--no-spectrum", "--no-lobes", "--library", library},
                                          "200");
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.err, "");
    const std::vector<std::string> lines = lines_of(show.out);
    ASSERT_GE(lines.size(), 7u) << show.out;
    EXPECT_EQ(lines[0],
              "set:          unknown (profile \"crisp\"; the set names could not be "
              "asked: " +
                      crashed + ")");
    EXPECT_EQ(lines[6], "samples:      8");

    const run_result list = run_inspector({"list", "--format", "json", "--library", library});
    EXPECT_EQ(list.status, 0) << list.err;
    const std::map<std::string, std::string> json = read_json(list.out);
    EXPECT_EQ(json.at("set.name"), "null");
    EXPECT_EQ(
            json.at("set.description"),
            "\"unknown (profile unset; the set names could not be asked: " +
                    std::string(crashed).replace(crashed.find("\"gentle\""), 8, "\\\"gentle\\\"") +
                    ")\"");
    EXPECT_EQ(json.at("records#"), "15");

    expect_refused({{"list", "--profile", "gentle", "--library", library},
                    library_error,
                    "library " + library +
                            " crashed with SIGSEGV (Segmentation fault) when asked for 0x8000 "
                            "(no-op) under profile \"gentle\""});
}

// A record of 2^24 samples, the most the loader copies, long enough that the memory for its
// transform cannot be had: show says so where the dominant frequency would be, rather than
// failing on FFTW's null buffer.
TEST(faults, a_transform_without_memory_is_left_out) {
    if (inspector_instrumented()) GTEST_SKIP() << "instrumented runs reserve address space";
    // 2^24 samples need a transform of 2^26 points, 512 MiB for the input alone.
    const run_result run = run_inspector(
            {"show", "0x8003", "--no-plot", "--no-lobes", "--library", fixture("long_record")},
            std::nullopt, size_t{400} << 20);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 3u) << run.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "samples:      16777216"), lines.end());
    // The facts end with the dominant frequency's and the two sharing lines: no spectrum after.
    EXPECT_EQ(lines[lines.size() - 3],
              "dominant:     - (no memory for a transform of 67108864 points)")
            << run.out;
}

}  // namespace
