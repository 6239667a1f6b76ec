// Snapshots, the folders export --format json --all writes, as either side of diff: a round
// trip against the library exported, the same report as the library itself gives against
// builds that differ from it, a sample planted in a snapshot found where it was put, and each
// kind of bad snapshot refused with its message.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

// Runs diff through run_inspector and judges its exit status and printed text: 0 for equal sides,
// 1 for a difference, 2 for a refused request. Each test first exports a library into its own
// scratch folder with take_snapshot, then names that folder as a side of diff. Where a change is
// wanted, plant writes an altered copy beside the export, so one export serves a whole table of
// changes. Expected reports are either written out in full or taken from the same diff run on the
// library itself. The tests share only constant paths, so their order does not matter.
constexpr int same = 0, differ = 1, usage = 2;

// Strings rather than bare macros, so that expected messages can be built with +. The counts of 75
// and 15 records below belong to library; tests on base take their expected text from a run
// instead.
const std::string library = LIBRARY_PATH, base = DIFF_BASE_LIBRARY;

// Stays a void function because ASSERT_EQ returns from the function it stands in. That return ends
// this helper, not the test that called it, so after a failed export the test goes on and later
// checks may fail as well. An empty choice exports with neither --all nor --profile.
void take_snapshot(const std::string& of, const std::string& folder,
                   std::vector<std::string> choice = {"--all"}) {
    std::vector<std::string> args = {"export", "--library", of,    "--format",
                                     "json",   "--out",     folder};
    args.insert(args.end(), choice.begin(), choice.end());
    const run_result run = run_inspector(args);
    ASSERT_EQ(run.status, 0) << run.err;
}

// Copies snapshot to copy with one change planted by plant_in_snapshot.py; what it printed.
std::string plant(const std::string& snapshot, const std::string& copy, const std::string& change) {
    // The two paths are quoted for the shell, while change goes in bare, so it has to be a plain
    // word such as zero_rate.
    const std::string command = std::string(PYTHON3) + " " + PLANT_SCRIPT + " '" + snapshot +
                                "' '" + copy + "' " + change;
    // Mode "r" connects the script's standard output to the pipe; its standard error still goes to
    // the test's own.
    FILE* pipe = popen(command.c_str(), "r");
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // by hand and an empty string returned. Callers that take the first line with at(0) then stop
    // on an exception.
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return "";
    }
    std::string out;
    char buffer[256];
    // Reads to the end of the output before closing, in blocks of up to 256 bytes, appending just
    // the n bytes that arrived because the buffer is not null-terminated.
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the script and gives its exit status, so a change that could not be planted
    // fails here and not just as a puzzling diff later.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// The text diff prints after "A: " or "B: " for a side that is a snapshot: the folder, then the
// library path it was exported from. A library's side shows its path alone.
std::string heading(const std::string& snapshot, const std::string& of) {
    return snapshot + " (a snapshot of " + of + ")";
}

TEST(snapshot, round_trip_reports_no_difference) {
    scratch_folder dir;
    const std::string snap = dir.path() + "/reviewed";
    take_snapshot(library, snap);
    struct row {
        std::vector<std::string> args;
        std::string out;
    };
    const std::string lib = "B: " + library + "\n";
    // The snapshot stands first, then second, then on both sides. With --all the 75 records are
    // the five sets of 15; with --profile the report gains a "set:" line and counts 15.
    const row cases[] = {
            {{snap, library, "--all"},
             "A: " + heading(snap, library) + "\n" + lib + "\n0 of 75 records differ\n"},
            {{library, snap, "--profile", "crisp"},
             "A: " + library + "\nB: " + heading(snap, library) +
                     "\nset: crisp (profile \"crisp\")\n\n0 of 15 records differ\n"},
            {{snap, snap, "--profile", "fallback"},
             "A: " + heading(snap, library) + "\nB: " + heading(snap, library) +
                     "\nset: fallback (profile \"fallback\")\n\n0 of 15 records differ\n"},
    };
    for (const row& c : cases) {
        // The row's arguments follow the subcommand. Output is compared whole, so an extra line
        // such as a warning fails the row even when the count is right.
        std::vector<std::string> args = {"diff"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result run = run_inspector(args);
        EXPECT_EQ(run.status, same) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.out);
    }
}

// A snapshot of the fixture base, whose five sets are one (so export leaves the others out of
// each record's sharing), stands in for base against each build that differs from it: the
// report is the library's, line for line, but for the header that names the snapshot.
TEST(snapshot, reports_what_its_library_would) {
    scratch_folder dir;
    const std::string snap = dir.path() + "/base";
    take_snapshot(base, snap);
    // base is compared with itself too, which covers the report of equal sides along with those of
    // the four differing builds.
    const std::vector<std::string> others = {base, DIFF_ONE_SAMPLE_LIBRARY, DIFF_LONGER_LIBRARY,
                                             DIFF_MISSING_LIBRARY, DIFF_UNSHARED_LIBRARY};
    for (const std::string& other : others) {
        // The first choice spells out its vector type because the loop deduces the list's element
        // type from it; a bare nested brace list gives nothing to deduce from.
        for (const std::vector<std::string>& choice :
             {std::vector<std::string>{"--all"}, {"--profile", "gentle"}}) {
            for (bool snapshot_first : {true, false}) {
                SCOPED_TRACE(other + " " + choice[0] + (snapshot_first ? " snapshot first" : ""));
                // Puts side where the snapshot belongs in this round and other opposite it, so the
                // two runs below differ in that one argument.
                auto run_diff = [&](const std::string& side) {
                    std::vector<std::string> args = {"diff", snapshot_first ? side : other,
                                                     snapshot_first ? other : side};
                    args.insert(args.end(), choice.begin(), choice.end());
                    return run_inspector(args);
                };
                // The library's own run supplies the expected status and report, so no figures of
                // the fixtures are written here and the fixtures can change without editing this
                // test.
                const run_result want = run_diff(base), got = run_diff(snap);
                EXPECT_EQ(got.status, want.status) << got.err;
                std::vector<std::string> lines = lines_of(want.out);
                ASSERT_GE(lines.size(), 2u);
                lines[snapshot_first ? 0 : 1] =
                        (snapshot_first ? "A: " : "B: ") + heading(snap, base);
                EXPECT_EQ(lines_of(got.out), lines);
            }
        }
    }
    // The plot is drawn from a snapshot as from a library.
    const std::string png = dir.path() + "/changes.png";
    const run_result run =
            run_inspector({"diff", snap, DIFF_UNSHARED_LIBRARY, "--all", "--plot", png});
    EXPECT_EQ(run.status, differ) << run.err;
    // The match stops after the image's width, leaving its height open.
    EXPECT_NE(run.out.find("wrote " + png + " (1240 x "), std::string::npos) << run.out;
}

// One sample edited by hand in a copy of the export is reported at its record and index, in
// both directions; -128, the one int8_t value no real record holds, is a sample like another.
TEST(snapshot, planted_sample_is_found_where_it_was_put) {
    scratch_folder dir;
    const std::string snap = dir.path() + "/reviewed";
    take_snapshot(library, snap);
    for (const std::string change : {"sample", "sample_at_min"}) {
        SCOPED_TRACE(change);
        // Each change gets a copy of its own, named after it, so the second edit starts from the
        // untouched export and not from the first edit.
        const std::string edited = dir.path() + "/" + change;
        // "SET NUMBER NAME|INDEX|OLD|NEW"
        const std::vector<std::string> fields = [&] {
            // Cuts at each bar and keeps what follows the last one as the final field: "a|5|3|4"
            // gives a, 5, 3 and 4. Three bars make the four fields checked below.
            std::vector<std::string> parts;
            std::string line = lines_of(plant(snap, edited, change)).at(0);
            for (size_t bar; (bar = line.find('|')) != std::string::npos; line.erase(0, bar + 1)) {
                parts.push_back(line.substr(0, bar));
            }
            parts.push_back(line);
            return parts;
        }();
        ASSERT_EQ(fields.size(), 4u);
        const std::string& head = fields[0];
        // The record's heading begins with its set, so the text before the first space is the name
        // to pass to --profile.
        const std::string set = head.substr(0, head.find(' '));
        const std::string at = fields[1], old_value = fields[2], new_value = fields[3];
        for (bool snapshot_first : {true, false}) {
            // The two directions also take different routes: the edited copy as A is compared over
            // all sets, and as B over just the set that holds the edited record.
            const std::vector<std::string> args =
                    snapshot_first
                            ? std::vector<std::string>{"diff", edited, library, "--all"}
                            : std::vector<std::string>{"diff", library, edited, "--profile", set};
            const run_result run = run_inspector(args);
            EXPECT_EQ(run.status, differ) << run.err;
            const std::vector<std::string> lines = lines_of(run.out);
            const auto block = std::find(lines.begin(), lines.end(), head);
            ASSERT_NE(block, lines.end()) << run.out;
            ASSERT_GE(lines.end() - block, 4);
            EXPECT_EQ(block[2], "  differ:   1 sample, at " + at);
            // Worked out in int, since the distance can exceed what int8_t holds: from 100 to -128
            // it is 228. The size is the same in both directions; only the order of the two values
            // printed after it turns round.
            const int delta = abs(std::stoi(new_value) - std::stoi(old_value));
            EXPECT_EQ(block[3], "  largest:  |delta| " + std::to_string(delta) + " at " + at +
                                        " (" +
                                        (snapshot_first ? new_value + " -> " + old_value
                                                        : old_value + " -> " + new_value) +
                                        ")");
            // The count proves that nothing else was reported: 1 of 75 with --all, 1 of 15 with a
            // single set.
            EXPECT_EQ(lines.back(),
                      std::string("1 of ") + (snapshot_first ? "75" : "15") + " records differs");
        }
    }
}

// A record given the samples of another set's record is only that record changed: two equal
// records that the export did not list are not taken for a set the export left out.
TEST(snapshot, records_made_equal_by_an_edit_stay_apart) {
    scratch_folder dir;
    const std::string snap = dir.path() + "/reviewed", edited = dir.path() + "/edited";
    take_snapshot(library, snap);
    // The script's first line is the heading of the record that was overwritten, which must turn
    // up in the report as a line of its own.
    const std::string head = lines_of(plant(snap, edited, "copy_across")).at(0);
    const run_result run = run_inspector({"diff", edited, library, "--all"});
    EXPECT_EQ(run.status, differ) << run.err;
    const std::vector<std::string> lines = lines_of(run.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(), head), lines.end()) << run.out;
    // If the equal pair were taken for shared samples, the edit would be explained away or spread
    // to another record, and the count would no longer be 1 of 75.
    EXPECT_EQ(lines.back(), "1 of 75 records differs") << run.out;
}

// What is not a whole, consistent export is refused before any library is loaded, with the
// file and what is wrong with it, as a usage error.
TEST(snapshot, bad_snapshots_are_refused_by_name) {
    scratch_folder dir;
    const std::string snap = dir.path() + "/reviewed";
    take_snapshot(library, snap);
    const std::string target = "velksoft_effect_0_click.json";
    struct row {
        std::string change;  // planted in a copy; empty for the folder given as it is
        std::string message;
        std::string folder = "";
    };
    const std::string one_set = dir.path() + "/crisp_only", unset = dir.path() + "/unset";
    take_snapshot(library, one_set, {"--profile", "crisp"});
    take_snapshot(library, unset, {});
    const std::string empty = dir.path() + "/empty";
    ASSERT_EQ(system(("mkdir '" + empty + "'").c_str()), 0);
    const std::string in_target = ": " + target + ": ";
    const row cases[] = {
            {"truncated", in_target + "not valid JSON (parse error at line ...)"},
            {"repeated_key", in_target + "the key \"rate_hz\" appears twice in one object"},
            {"list_not_object", in_target + "it holds a list, not one record's object"},
            {"count_over", in_target + "\"sample_count\" is 724, but \"samples\" holds 723"},
            {"count_as_text", in_target + "\"sample_count\" is text, not an integer"},
            {"sample_over", in_target + "sample 0 is 128, not an integer in -128..127"},
            {"sample_under", in_target + "sample 0 is -129, not an integer in -128..127"},
            {"sample_fraction", in_target + "sample 0 is 1.5, not an integer in -128..127"},
            {"no_samples", in_target + "it has no \"samples\""},
            {"served_as_number", in_target + "\"served\" is a number, not true or false"},
            {"other_number", in_target + "it holds the number 1, but its file name says 0"},
            {"zero_rate", in_target + "\"rate_hz\" is 0, outside 1..4294967295"},
            {"bad_reference", in_target + "an item of \"same_samples_as\" names the set "
                                          "\"loud\", which is none of the five"},
            {"other_library", ": " + target +
                                      " was exported from /elsewhere/lib.so, but "
                                      "fallback_primitive_0_no_op.json from " +
                                      library},
            {"shared_sample",
             ": ...as the same array, but their samples differ (edit every "
             "record of one array alike)"},
            {"stray_file",
             ": notes.json is not a file of a whole export: export --all names "
             "each SET_FAMILY_ID_NAME.json, SET one of the five sets, e.g. "
             "velkdef_primitive_1_click.json"},
            {"no_gentle",
             ": it holds no record of the set gentle; a snapshot is the folder "
             "that export --format json --all --out DIR writes, for all five sets"},
            {"", ": it holds no record of the sets fallback, velkdef, velksoft and gentle; ...",
             one_set},
            {"",
             ": velkdef_effect_0_click.json: its set, \"velkdef (profile unset)\", was not "
             "asked by the name velkdef, as export --all asks it",
             unset},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.change + c.folder);
        const std::string folder = c.folder.empty() ? dir.path() + "/" + c.change : c.folder;
        if (!c.change.empty()) plant(snap, folder, c.change);
        for (bool snapshot_first : {true, false}) {
            // A missing library on the other side: the snapshot is refused before it is loaded.
            const std::string none = dir.path() + "/no_such_library.so";
            expect_refused({{"diff", snapshot_first ? folder : none, snapshot_first ? none : folder,
                             "--all"},
                            usage,
                            "snapshot " + folder + c.message + " (see haptic_inspector --help)"});
        }
    }
    const std::string help = " (see haptic_inspector --help)";
    const std::string instead =
            ": diff takes a library or a snapshot, and a snapshot is the folder that export "
            "--format json --all --out DIR writes" +
            help;
    const std::string list_json = dir.path() + "/list.json", cut = dir.path() + "/cut.json";
    ASSERT_EQ(system(("'" + std::string(INSPECTOR_PATH) + "' list --format json --library '" +
                      library + "' > '" + list_json + "'; head -c 100 '" + snap + "/" + target +
                      "' > '" + cut + "'")
                             .c_str()),
              0);
    const std::string record_file = snap + "/crisp_primitive_1_click.json";
    const bad_case operands[] = {
            {{"diff", record_file, library, "--all"},
             usage,
             record_file + " is one record's export, crisp 0x8001 click, not a snapshot" + instead},
            {{"diff", library, list_json, "--all"},
             usage,
             list_json +
                     " is list's JSON, one set's figures without their samples, not a "
                     "snapshot" +
                     instead},
            {{"diff", cut, library, "--all"},
             usage,
             cut + " is not valid JSON (parse error at line ...)" + instead},
            {{"diff", empty, library, "--all"},
             usage,
             empty +
                     " is a folder that holds no JSON files, not a library or a snapshot (a "
                     "snapshot is the folder that export --format json --all --out DIR writes)" +
                     help},
            // Without --all too: an empty folder is no snapshot.
            {{"diff", empty, library},
             usage,
             empty + " is a folder that holds no JSON files, not a library or a snapshot ..."},
            // The profile rules are the library's, not the snapshot's.
            {{"diff", snap, library},
             usage,
             snap +
                     " is a snapshot, which holds each set under its own name but not which set "
                     "the unset profile selects: compare with --all, or --profile and a set's "
                     "name (fallback, velkdef, velksoft, crisp or gentle)" +
                     help},
            {{"diff", library, snap, "--profile", "velkcrisp"},
             usage,
             snap + " is a snapshot, which holds each set under its own name but not which set "
                    "the profile \"velkcrisp\" selects: ..."},
    };
    for (const bad_case& c : operands) expect_refused(c);
}

}  // namespace
