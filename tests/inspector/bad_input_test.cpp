// Bad input: one line on stderr, nothing on stdout, the documented exit status, no crash.
// And --help, which is not an error.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "inspector_faults.h"
#include "inspector_run.h"

namespace {

constexpr int no_record = 1, usage = 2, library_error = 3, output_error = 4;

const std::string see_help = " (see haptic_inspector --help)";

TEST(bad_input, numbers_and_names) {
    const std::string names =
            "no-op, click, thud, spin, quick_rise, slow_rise, quick_fall, light_tick, low_tick";
    const bad_case cases[] = {
            {{"show", "12abc"},
             usage,
             "not a number: '12abc' (give it in decimal digits, or in hex after 0x)" + see_help},
            {{"show", "0x"}, usage, "not a number: '0x' ..."},
            // Exponent form is no effect number; the message does not call it "not decimal".
            {{"show", "1e3"}, usage, "not a number: '1e3' (give it in decimal digits, ..."},
            // A primitive's name as compose takes it; a near miss gets the name it is near.
            {{"show", "clik"}, usage, "unknown record 'clik' (did you mean click?)" + see_help},
            // no_op, the other spelling of no-op, is near too.
            {{"show", "no_oq"}, usage, "unknown record 'no_oq' (did you mean no_op?)" + see_help},
            {{"show", "Light_tick"},
             usage,
             "unknown record 'Light_tick' (did you mean light_tick?) ..."},
            {{"show", "wobble"},
             usage,
             "unknown record 'wobble' (a primitive's name: " + names +
                     "; or a number, decimal or hex after 0x)" + see_help},
            // An effect is given by number: "click" and "thud" name primitives too.
            {{"show", "double_click"},
             usage,
             "'double_click' is an effect's name: give an effect by its number (double click is "
             "1), as click and thud name primitives" +
                     see_help},
            {{"show", "-1"}, usage, "not a number: '-1' ..."},
            {{"show", " 1"}, usage, "not a number: ' 1' ..."},
            {{"show", "4294967296"},
             usage,
             "number out of range: 4294967296 (effect numbers have 32 bits)" + see_help},
            {{"show", "0x100000000"}, usage, "number out of range: 0x100000000 ..."},
            {{"show", "99999999999999999999999"}, usage, "number out of range: ..."},
            {{"show"}, usage, "show needs a RECORD, e.g. click or 0x8001" + see_help},
            // export takes what show takes; with --all, only the records every set lists.
            {{"export", "--format", "csv", "--out", "x", "clik"},
             usage,
             "unknown record 'clik' (did you mean click?)" + see_help},
            {{"export", "--format", "csv", "--out", "x", "--all", "click", "0x18001"},
             usage,
             "export --all writes the records every set lists, 0x8000 to 0x8008 and 0 to 5; "
             "0x18001 is not one of them: leave out --all, or ask with --profile" +
                     see_help},
            // A snapshot without some records would read as records the library does not serve.
            {{"export", "--format", "json", "--all", "--out", "x", "click"},
             usage,
             "export --format json --all writes a snapshot, which holds every record: leave out "
             "the records, or --all" +
                     see_help},
            // In range, but the set has no such record: the library answers null.
            {{"show", "6"}, no_record, "no record for 6 in the set velkdef (profile unset)"},
            {{"show", "0x8009", "--profile", "gentle"},
             no_record,
             "no record for 0x8009 in the set gentle (profile \"gentle\")"},
            {{"show", "0xffffffff"}, no_record, "no record for 0xffffffff in the set ..."},
            // Echoed as written, with the form the inspector lists numbers in when it differs.
            {{"show", "0x10002"}, no_record, "no record for 0x10002 (65538) in the set ..."},
            {{"show", "65538"}, no_record, "no record for 65538 in the set ..."},
            {{"show", "32777"}, no_record, "no record for 32777 (0x8009) in the set ..."},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

TEST(bad_input, libraries) {
    scratch_folder dir;
    const std::string text_file = dir.path() + "/notes.so";
    std::ofstream(text_file) << "not a library\n";
    const bad_case cases[] = {
            {{"list", "--library", dir.path() + "/missing.so"},
             library_error,
             "cannot load library " + dir.path() +
                     "/missing.so: cannot open shared object file: No such file or directory"},
            // A bare name is a file here, not a search of the system's folders.
            {{"list", "--library", "libc.so.6"},
             library_error,
             "cannot load library libc.so.6: cannot open shared object file: ..."},
            {{"list", "--library", text_file},
             library_error,
             "cannot load library " + text_file + ": ..."},
            {{"list", "--library", dir.path()}, library_error, "cannot load library ..."},
            {{"list", "--library", ""},
             usage,
             "option --library needs a value, not an empty one" + see_help},
            {{"list", "--library="}, usage, "option --library needs a value, not an empty one ..."},
            {{"show", "0", "--library", NO_ENTRY_LIBRARY},
             library_error,
             std::string("library ") + NO_ENTRY_LIBRARY + " has no symbol get_effect_stream"},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

TEST(bad_input, outputs) {
    scratch_folder dir;
    const std::string file = dir.path() + "/a_file";
    std::ofstream(file) << "x\n";
    std::filesystem::create_directories(dir.path() + "/blocked/crisp_primitive_0_no_op.wav");
    const bad_case cases[] = {
            {{"export", "--format", "wav", "--out", file},
             output_error,
             "output folder " + file + " is not a folder"},
            {{"export", "--format", "csv", "--out", file + "/sub"},
             output_error,
             "cannot make output folder " + file + "/sub: Not a directory"},
            {{"export", "--format", "wav", "--out", file + "/sub/folder"},
             output_error,
             "cannot make output folder " + file + "/sub/folder: Not a directory"},
            {{"plot", "--out", dir.path() + "/missing/gallery.png"},
             output_error,
             "cannot write " + dir.path() + "/missing/gallery.png: No such file or directory"},
            {{"plot", "--out", file + "/gallery.svg"},
             output_error,
             "cannot write " + file + "/gallery.svg: Not a directory"},
    };
    for (const bad_case& c : cases) expect_refused(c);

    // A file that cannot be made, after the set line: named, with the system's reason rather
    // than libsndfile's "System error".
    const run_result run = run_inspector(
            {"export", "--format", "wav", "--out", dir.path() + "/blocked", "--profile", "crisp"});
    EXPECT_EQ(run.status, output_error);
    EXPECT_EQ(run.out, "set: crisp (profile \"crisp\")\n");
    EXPECT_EQ(run.err, "haptic_inspector: cannot write " + dir.path() +
                               "/blocked/crisp_primitive_0_no_op.wav: Is a directory\n");

    // Every record skipped: nothing written is status 1, as show and compose give.
    const std::string nothing = fault_libraries.at("serves_nothing");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "--format", "csv", "--out", dir.path() + "/none",
                                   "--library", nothing},
          {"export", "click", "--format", "csv", "--out", dir.path() + "/none", "--all",
           "--library", nothing}}) {
        const run_result none = run_inspector(args);
        EXPECT_EQ(none.status, no_record);
        EXPECT_EQ(none.out.find("wrote"), std::string::npos) << none.out;
        EXPECT_EQ(none.err.rfind("haptic_inspector: wrote nothing: no record ", 0), 0u) << none.err;
    }
}

TEST(bad_input, commands_options_and_formats) {
    const bad_case cases[] = {
            {{}, usage, "no command given" + see_help},
            // feel: each bad value refused by its option's name, before the library is loaded.
            {{"feel", "--actuator", "g=0"},
             usage,
             "bad --actuator part 'g=0' (g is a number above 0: the peak acceleration in g of a "
             "settled full-scale sine at f0)" +
                     see_help},
            {{"feel", "--actuator", "g=1,g=2"},
             usage,
             "--actuator part 'g=2' is given twice" + see_help},
            {{"show", "1", "--actuator", "g=2"},
             usage,
             "--actuator g=G is read by feel and check; show takes f0=HZ,q=Q" + see_help},
            {{"feel", "--scaling", "newest"},
             usage,
             "bad --scaling 'newest' (older, newer, newer:GAIN or factors:LOW,MEDIUM,HIGH, each "
             "number above 0)" +
                     see_help},
            {{"feel", "--scaling", "factors:0.5,1"}, usage, "bad --scaling 'factors:0.5,1' (...)"},
            {{"feel", "--scaling", "newer:-1"}, usage, "bad --scaling 'newer:-1' (...)"},
            {{"feel", "--usage-default", "loud"},
             usage,
             "bad --usage-default 'loud' (off, low, medium or high)" + see_help},
            {{"feel", "--adaptive", "1.5"},
             usage,
             "bad --adaptive '1.5' (the usage's factor, 0 to 1)" + see_help},
            {{"feel", "click", "@thud"},
             usage,
             "'@' goes before a delay, as in @50ms, not in '@thud'" + see_help},
            {{"feel", "6"}, usage, "no effect 6 for the HAL: its effects are 0 to 5" + see_help},
            {{"feel", "clik"},
             usage,
             "unknown primitive in 'clik' (did you mean click?)" + see_help},
            {{"feel", "click", "--all"}, usage, "feel --all plays every record of every set: ...)"},
            // A near miss of a command or an option gets the one it is near.
            {{"lsit"}, usage, "unknown command 'lsit' (did you mean list?)" + see_help},
            {{"lst"}, usage, "unknown command 'lst' (did you mean list?)" + see_help},
            {{"frobnicate"}, usage, "unknown command 'frobnicate'" + see_help},
            {{"list", "--profle", "crisp"},
             usage,
             "unknown option --profle for list (did you mean --profile?)" + see_help},
            {{"--libary", "x.so", "list"},
             usage,
             "unknown option --libary (did you mean --library?)" + see_help},
            {{"show", "1", "--no-plots"},
             usage,
             "unknown option --no-plots for show (did you mean --no-plot?)" + see_help},
            // Only the command's own options are suggested: --out is not diff's.
            {{"diff", "a.so", "b.so", "--out", "x"},
             usage,
             "unknown option --out for diff" + see_help},
            {{"list", "--verbose"}, usage, "unknown option --verbose for list" + see_help},
            {{"list", "--all", "--format", "json"},
             usage,
             "list --all --format json: one document holds one set; use export --format json "
             "--all --out DIR for every set" +
                     see_help},
            {{"list", "--all", "--profile", "crisp"}, usage, "..."},
            // Before the command only the options of every command may stand; the others are
            // explained, with the command they were meant for where it follows.
            {{"--profile", "crisp", "list"},
             usage,
             "options go after the command (haptic_inspector list --profile ...)" + see_help},
            {{"--profile=crisp", "--library", "x.so", "show", "1"},
             usage,
             "options go after the command (haptic_inspector show --profile ...)" + see_help},
            {{"--no-plot"},
             usage,
             "options go after the command (haptic_inspector COMMAND --no-plot ...)" + see_help},
            {{"--all", "list"},
             usage,
             "options go after the command (haptic_inspector list --all ...)" + see_help},
            {{"--verbose", "list"}, usage, "unknown option --verbose" + see_help},
            {{"list", "extra"}, usage, "unexpected argument 'extra' for list" + see_help},
            {{"show", "1", "2"}, usage, "unexpected argument '2' for show" + see_help},
            {{"list", "--profile"}, usage, "option --profile needs a value" + see_help},
            {{"export", "--all=yes"}, usage, "option --all takes no value" + see_help},
            {{"export", "--format", "mp3", "--out", "x"},
             usage,
             "unknown format 'mp3' (wav, csv, json, android-xml or ahap)" + see_help},
            {{"list", "--format", "csv"},
             usage,
             "unknown format 'csv' (text, json or html)" + see_help},
            {{"show", "1", "--format", "wav"},
             usage,
             "unknown format 'wav' (text, json or html) ..."},
            {{"plot", "--out", "x.png", "--scale", "log"},
             usage,
             "unknown scale 'log' (full or peak)" + see_help},
            // show's scale is its text plot's: refused where there is no plot.
            {{"show", "1", "--format", "json", "--scale", "peak"},
             usage,
             "--scale is the text plot's scale, and --format json has no text plot" + see_help},
            {{"show", "1", "--format", "html", "--scale", "full"},
             usage,
             "--scale is the text plot's scale, and --format html has no text plot" + see_help},
            {{"show", "1", "--no-plot", "--scale", "full"},
             usage,
             "--scale is the plot's scale, and --no-plot leaves the plot out" + see_help},
            {{"list", "--timeout", "0"},
             usage,
             "not a time limit: '0' (seconds, from 0.1 to 86400, e.g. 10 or 0.5)" + see_help},
            // Below the least the loader can honour: refused, not changed.
            {{"list", "--timeout", "1e-9"},
             usage,
             "time limit '1e-9' is below 0.1 s, the least in which the loader starts and loads "
             "a library" +
                     see_help},
            {{"list", "--timeout", "0.099"}, usage, "time limit '0.099' is below 0.1 s, ..."},
            {{"list", "--timeout", "1e6"}, usage, "not a time limit: '1e6' ..."},
            {{"list", "--timeout", "ten"}, usage, "not a time limit: 'ten' ..."},
            {{"show", "1", "--no-plot=yes"}, usage, "option --no-plot takes no value ..."},
            {{"list", "--no-plot"}, usage, "unknown option --no-plot for list ..."},
            // An option given twice is an error, whichever form each takes.
            {{"list", "--profile", "crisp", "--profile", "gentle"},
             usage,
             "option --profile is given twice" + see_help},
            {{"export", "--all", "--format", "csv", "--out", "x", "--all"},
             usage,
             "option --all is given twice ..."},
            {{"--library", "a.so", "list", "--library=b.so"},
             usage,
             "option --library is given twice ..."},
            // A forgotten value is not taken from the next option.
            {{"export", "--out", "--format", "wav"},
             usage,
             "option --out needs a value, not --format" + see_help},
            {{"list", "--profile", "--help"},
             usage,
             "option --profile needs a value, not --help ..."},
            {{"export", "--format", "csv", "--out", ""},
             usage,
             "option --out needs a value, not an empty one" + see_help},
            {{"plot", "--out="}, usage, "option --out needs a value, not an empty one ..."},
            // After "--" everything is an operand.
            {{"show", "--", "1", "--no-plot"},
             usage,
             "unexpected argument '--no-plot' for show ..."},
            {{"export", "--format", "WAV", "--out", "x"}, usage, "unknown format 'WAV' ..."},
            {{"export", "--out", "x"}, usage, "export needs --format wav, csv, json, android-xml or ahap" + see_help},
            {{"export", "--format", "csv"}, usage, "export needs --out" + see_help},
            {{"plot"}, usage, "plot needs --image" + see_help},
            // The older name of an option is that option.
            {{"plot", "--out", "a.png", "--image", "b.png"},
             usage,
             "option --image is given twice, as --out and as --image" + see_help},
            {{"plot", "--out", "gallery.gif"}, usage, "unknown image format for 'gallery.gif' ..."},
            {{"plot", "--image", "gallery.jpg"},
             usage,
             "unknown image format for 'gallery.jpg' (name a .png or .svg file)" + see_help},
            {{"plot", "--out", "x.png", "--all", "--profile", "crisp"},
             usage,
             "--profile and --all exclude each other" + see_help},
            {{"help", "lsit"}, usage, "unknown command 'lsit' (did you mean list?)" + see_help},
            // Usage is checked before the library is loaded.
            {{"export", "--format", "ogg", "--out", "x", "--library", "/missing.so"},
             usage,
             "unknown format 'ogg' ..."},
    };
    for (const bad_case& c : cases) expect_refused(c);
}

// The forms that the option rules allow.
TEST(options, forms_that_are_accepted) {
    struct row {
        std::vector<std::string> args;
        std::string first_line;
    };
    const row cases[] = {
            {{"show", "--", "1"}, "number:       1"},
            {{"show", "--no-lobes", "--", "0x8001"}, "number:       0x8001"},
            // A value that starts with "--" is given after "=".
            {{"list", "--profile=--x"}, "set:          fallback (profile \"--x\")"},
            {{"list", "--profile="}, "set:          velkdef (profile \"\" reads back as unset)"},
            {{"list", "--format", "text"}, "set:          velkdef (profile unset)"},
            // A primitive by the name compose takes.
            {{"show", "light_tick", "--profile", "crisp", "--no-plot"}, "number:       0x8007"},
            {{"show", "no_op", "--no-plot"}, "number:       0x8000"},
            // Numbers in exponent form are numbers.
            {{"list", "--timeout", "1e1"}, "set:          velkdef (profile unset)"},
            {{"show", "1", "--actuator", "q=1e9,f0=1.5e2", "--no-plot"}, "number:       1"},
            {{"compose", "thud:1e-9", "--max-delay-ms", "1e3", "1e3ms", "click"},
             "set:          velkdef (profile unset)"},
    };
    for (const row& c : cases) {
        const run_result run = run_inspector(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "") << c.args[0];
        // list's first line; show's comes after the set and library lines, which wrap with a
        // long path: the first line of its facts' own.
        const std::vector<std::string> lines = lines_of(run.out);
        const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return c.args[0] != "show" || line.rfind("number:", 0) == 0;
        });
        ASSERT_NE(first, lines.end()) << run.out;
        EXPECT_EQ(*first, c.first_line) << c.args[0];
    }
}

// A profile value is any value, and the library serves what it serves for it; one a slip
// from a known profile name is served as given, with a note that names the near name.
TEST(options, a_profile_near_a_known_name_is_served_with_a_note) {
    struct row {
        std::string profile;
        std::string set;
        std::string note;  // empty: none
    };
    const std::string tail = "; the library is asked with the value as given\n";
    const row cases[] = {
            {"crsip", "fallback", "\"crsip\" is one edit from the profile name \"crisp\""},
            {"Crisp", "fallback", "\"Crisp\" is one edit from the profile name \"crisp\""},
            {"velkgentel", "fallback",
             "\"velkgentel\" is one edit from the profile name \"velkgentle\""},
            {"crisp", "crisp", ""},
            {"velkcrisp", "velkdef", ""},
            {"cr", "fallback", ""},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.profile);
        const run_result run = run_inspector({"list", "--profile", c.profile});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(lines_of(run.out).at(0),
                  "set:          " + c.set + " (profile \"" + c.profile + "\")");
        EXPECT_EQ(run.err,
                  c.note.empty() ? "" : "haptic_inspector: note: profile " + c.note + tail);
    }
}

TEST(help, program_and_each_command) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
            {{"--help"}, "usage: haptic_inspector [--library PATH] COMMAND"},
            {{"help"}, "usage: haptic_inspector [--library PATH] COMMAND"},
            {{"list", "--help"}, "usage: haptic_inspector list"},
            {{"help", "show"}, "usage: haptic_inspector show RECORD"},
            {{"export", "-h"}, "usage: haptic_inspector export [RECORD...]"},
            {{"plot", "--help", "--out", "x.jpg"}, "usage: haptic_inspector plot"},
    };
    for (const auto& [args, first_line] : cases) {
        const run_result run = run_inspector(args);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(run.err, "") << args[0];
        EXPECT_EQ(run.out.compare(0, first_line.size(), first_line), 0) << run.out;
    }
    // Every help text fits an 80-column terminal as written, without a word broken by it.
    for (const char* command : {"", "list", "show", "export", "plot"}) {
        const run_result run = run_inspector({"help", command});
        for (const std::string& line : lines_of(run.out)) {
            if (line.find(LIBRARY_PATH) != std::string::npos) continue;  // a path: not broken
            EXPECT_LE(line.size(), 79u) << command << ": " << line;
        }
    }
    // A synopsis that runs over lines goes on under its first option.
    for (const char* command : {"list", "show", "export", "plot", "diff"}) {
        const std::vector<std::string> lines = lines_of(run_inspector({"help", command}).out);
        const size_t column = ("usage: haptic_inspector " + std::string(command) + " ").size();
        for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
            EXPECT_EQ(lines[i].find_first_not_of(' '), column) << command << ": " << lines[i];
        }
    }
    // The program's help names the exit statuses.
    EXPECT_NE(run_inspector({"--help"}).out.find("exit status: 0 done, 1 no record"),
              std::string::npos);
    // Output is status 3 only past 1 MiB.
    EXPECT_NE(run_inspector({"--help"}).out.find("writes more than\n1 MiB of output"),
              std::string::npos);
}

// What the manual says of the widths holds in a 60-column terminal: every line fits, but for
// what it excepts. list's rows may run past the edge only by an item that cannot be cut (past
// its fixed columns); check's duration table keeps its fixed columns; a path is not broken.
TEST(text_output, keeps_the_widths_the_manual_claims_at_60_columns) {
    struct row {
        std::vector<std::string> args;
        bool list_table = false;      // lines past 60 only by a list item, after the fixed columns
        bool duration_table = false;  // the rows between "primitive durations" and a blank line
    };
    const std::string base = DIFF_BASE_LIBRARY;
    const row cases[] = {
            {{"list", "--profile", "velksoft"}, true},
            {{"show", "0x8003", "--profile", "velksoft", "--actuator", "default"}},
            {{"diff", "--all", base, DIFF_UNSHARED_LIBRARY}},
            {{"diff", base, LIBRARY_PATH}},
            {{"check"}, false, true},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const run_result run = run_inspector(c.args, std::string("60"));
        ASSERT_LE(run.status, 1) << run.err;
        size_t fixed = 0, longest_item = 0;  // list: where the last column starts, its items
        bool in_durations = false;
        for (const std::string& line : lines_of(run.out)) {
            if (c.list_table && line.rfind("number", 0) == 0) fixed = line.rfind("  ") + 2;
            if (c.list_table && fixed != 0 && line.size() > fixed) {
                const std::string cells = line.substr(line.rfind("  ") + 2);
                for (size_t at = 0, comma; at <= cells.size(); at = comma + 1) {
                    comma = std::min(cells.find(',', at), cells.size());
                    longest_item = std::max(longest_item, comma - at + 1);
                }
            }
            if (line.empty()) in_durations = false;
            const bool table_line = in_durations && line.rfind("  ", 0) == 0;
            if (c.duration_table && line.rfind("primitive durations", 0) == 0) in_durations = true;
            const bool path = std::any_of(c.args.begin(), c.args.end(),
                                          [&](const std::string& a) {
                                              return a.find('/') != std::string::npos &&
                                                     line.find(a) != std::string::npos;
                                          }) ||
                              line.find(LIBRARY_PATH) != std::string::npos;
            if (line.size() <= 60 || table_line || path) continue;
            if (c.list_table) {
                EXPECT_LE(line.size(), fixed + longest_item) << line;
            } else {
                ADD_FAILURE() << line.size() << " columns: " << line;
            }
        }
    }
}

// A control character or a byte that is not UTF-8 is written as \xNN, alike in a path and in
// a profile, in messages and in the text written to standard output; valid UTF-8 stays.
TEST(text_output, escapes_paths_and_profiles_alike) {
    scratch_folder dir;
    const std::string odd = "odd\x01\xff\n\u00e9";
    const std::string shown = "odd\\x01\\xff\\x0a\u00e9";
    expect_refused({{"list", "--library", dir.path() + "/" + odd + ".so"},
                    library_error,
                    "cannot load library " + dir.path() + "/" + shown + ".so: ..."});
    std::filesystem::create_symlink(KNOWN_RECORDS_LIBRARY, dir.path() + "/" + odd + ".so");
    const run_result list = run_inspector(
            {"list", "--library", dir.path() + "/" + odd + ".so", "--profile", odd}, "400");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(lines_of(list.out).at(0),
              "set:          unnamed (profile \"" + shown +
                      "\"; the same records as fallback, velkdef, velksoft, crisp and gentle)");
    EXPECT_EQ(lines_of(list.out).at(1), "library:      " + dir.path() + "/" + shown + ".so");
    const run_result written =
            run_inspector({"export", "--format", "csv", "--out", dir.path() + "/" + odd,
                           "--library", KNOWN_RECORDS_LIBRARY},
                          "400");
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(lines_of(written.out).at(1),
              "wrote " + dir.path() + "/" + shown + "/unnamed_primitive_0_no_op.csv (3 samples)");
}

}  // namespace
