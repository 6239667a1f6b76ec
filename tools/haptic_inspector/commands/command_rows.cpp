// The rows of the command table: each command's syntax, help and handler, and the options.
// They live beside the commands they name, so that command_line/ (the parser, the usage checks
// and the help, which read the rows through command_line/command_table.h) needs nothing from
// here.
#include "command_line/command_table.h"

#include <strings.h>

#include <algorithm>
#include <memory>

#include "analysis/composition.h"
#include "analysis/decimal_number.h"
#include "analysis/felt_report.h"
#include "analysis/felt_sequence.h"
#include "analysis/record_words.h"
#include "command_line/exit_codes.h"
#include "command_line/help.h"
#include "commands/commands.h"
#include "formats/android_export.h"
#include "formats/input_file.h"
#include "formats/vibration_sequence.h"
#include "model/records.h"
#include "model/served_set.h"
#include "output/check_text.h"
#include "set_names.h"

namespace inspector {

namespace {

// Parses into a local first, so opts->number is set only by a word that passes. parse_record_word
// is handed error for the reason, which is passed on unchanged.
bool accept_record(const std::string& value, options* opts, std::string* error) {
    uint32_t number = 0;
    if (!parse_record_word(value, &number, error)) return false;
    opts->number = number;
    return true;
}

// Nothing is stored here, so the options go unnamed: the path is kept as given through the row's
// &options::image. The same check serves plot, diff and compose, as it hangs on the option's row
// and not on a command's.
bool accept_image(const std::string& value, options*, std::string* error) {
    if (is_plot_file(value)) return true;
    *error = "unknown image format for '" + value + "' (name a .png or .svg file)";
    return false;
}

// Seconds, from the least the loader can honour to a day. Starting the loader and loading a
// library takes about 10 ms on an idle host and twice that on a busy one (more under
// qemu-aarch64): a shorter limit would only blame a library that behaves.
bool accept_timeout(const std::string& value, options* opts, std::string* error) {
    constexpr double least = 0.1;
    decimal_number seconds;
    // seconds is read only after a parse that succeeded, as || stops at the first true part. A
    // negative, a zero or a value above a day, 24 * 3600 = 86400 s, is no time limit at all; 86400
    // itself passes.
    if (!parse_decimal_number(value, &seconds) || seconds.negative || seconds.is_zero() ||
        seconds.value() > 86400) {
        *error = "not a time limit: '" + value + "' (seconds, from 0.1 to 86400, e.g. 10 or 0.5)";
        return false;
    }
    // A separate test with a separate reason: 0.05 is a positive number and passes the test above,
    // but is refused here, while 0 or -3 has already been told it is not a time limit.
    if (seconds.value() < least) {
        *error = "time limit '" + value +
                 "' is below 0.1 s, the least in which the loader starts and loads a library";
        return false;
    }
    // Written only on success; without --timeout the field keeps its default of 10.
    opts->timeout_seconds = seconds.value();
    return true;
}

// "f0=HZ,q=Q,g=G", any part left out, or "default". Only feel and check read what is felt,
// so elsewhere a g would be ignored: refused instead.
bool accept_actuator(const std::string& value, options* opts, std::string* error) {
    actuator model;
    // Stays empty unless parse_actuator sets it, so the test below can tell a g that was given
    // from none.
    std::optional<double> g;
    if (!parse_actuator(value, &model, error, &g)) return false;
    // opts->command must be set before this runs. With list, a value such as f0=170,g=2 is
    // refused; with feel or check it is kept. The command is tested by name, so a further command
    // that reads g has to be added here and in the message.
    if (g && opts->command != "feel" && opts->command != "check") {
        *error = "--actuator g=G is read by feel and check; " + opts->command + " takes f0=HZ,q=Q";
        return false;
    }
    opts->actuator_model = model;
    opts->full_scale_g = g;
    return true;
}

// A number above 0, finite, as a factor or gain.
bool positive_number(const std::string& text, float* value) {
    decimal_number number;
    // The flags are tested before value() is taken, so "-1" and "0" are refused by what was
    // written, not by a rounded double.
    if (!parse_decimal_number(text, &number) || number.negative || number.is_zero()) return false;
    const double parsed = number.value();
    // This second look is at the double: digits that are not all zero may still round to 0. Put as
    // !(parsed > 0), it would also refuse a NaN, which parsed <= 0 would let through. The upper
    // bound of 1e6 is far inside what a float holds, so the cast below cannot overflow.
    if (!(parsed > 0) || parsed > 1e6) return false;
    *value = static_cast<float>(parsed);
    return true;
}

// "older", "newer", "newer:GAIN" or "factors:LOW,MEDIUM,HIGH".
bool accept_scaling(const std::string& value, options* opts, std::string* error) {
    // Built apart from opts, so a refused value changes nothing there. What the text leaves out,
    // such as the gain after plain newer, keeps the default that intensity_scaling gives it.
    intensity_scaling scaling;
    // "newer" and "newer:" both leave rest empty, so the branches below ask colon itself whether
    // anything was meant to follow. Without a colon, substr(0, npos) makes the whole value the
    // kind.
    const size_t colon = value.find(':');
    const std::string kind = value.substr(0, colon);
    const std::string rest = colon == std::string::npos ? "" : value.substr(colon + 1);
    bool ok = false;
    if (kind == "older" && colon == std::string::npos) {
        scaling.kind = scaling_kind::older;
        ok = true;
    } else if (kind == "newer") {
        scaling.kind = scaling_kind::newer;
        // Plain newer is complete as it is. newer:1.2 stores 1.2 as the gain, and a gain that is
        // not above 0 fails the whole value.
        ok = colon == std::string::npos || positive_number(rest, &scaling.gain);
    } else if (kind == "factors" && colon != std::string::npos) {
        scaling.kind = scaling_kind::device_factors;
        size_t from = 0, count = 0;
        ok = true;
        // For 0.5,1,1.5 the commas stand at 3 and 5, so from takes the values 0, 4 and 6 and the
        // pieces are 0.5, 1 and 1.5. The bound on count keeps the writes within the three factors
        // however many numbers are given.
        while (ok && count < 3) {
            const size_t comma = rest.find(',', from);
            // After the last comma find gives npos; npos - from is then far larger than the text,
            // and substr stops at its end.
            ok = positive_number(rest.substr(from, comma - from), &scaling.device_factors[count]);
            ++count;
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        // "1,2" leaves the loop with count 2 and fails. "1,2,3,4" fills all three factors and ends
        // with count 3, so only the number of commas, three instead of two, gives away the fourth
        // number.
        ok = ok && count == 3 && std::count(rest.begin(), rest.end(), ',') == 2;
    }
    if (!ok) {
        *error = "bad --scaling '" + value +
                 "' (older, newer, newer:GAIN or factors:LOW,MEDIUM,HIGH, each number above 0)";
        return false;
    }
    // --adaptive writes into the same struct, and replacing it whole would put that factor back to
    // its default. Carrying it over makes the two options work in either order: --adaptive 0.5
    // with --scaling older keeps 0.5.
    scaling.adaptive_factor = opts->felt_scaling.adaptive_factor;
    opts->felt_scaling = scaling;
    return true;
}

// The names come from intensity_name, the comparison ignores case, and the whole word must match:
// HIGH is taken as high, hi is not. felt_usage_default keeps medium when the option is not given.
bool accept_usage_default(const std::string& value, options* opts, std::string* error) {
    for (intensity i : every_intensity) {
        if (strcasecmp(value.c_str(), intensity_name(i)) == 0) {
            opts->felt_usage_default = i;
            return true;
        }
    }
    *error = "bad --usage-default '" + value + "' (off, low, medium or high)";
    return false;
}

// Unlike the gain and the factors, 0 is allowed here, so positive_number would not do. 1 is the
// upper end and passes; 1.01 is refused.
bool accept_adaptive(const std::string& value, options* opts, std::string* error) {
    decimal_number number;
    if (!parse_decimal_number(value, &number) || number.negative || number.value() > 1) {
        *error = "bad --adaptive '" + value + "' (the usage's factor, 0 to 1)";
        return false;
    }
    // Set in place rather than through a new struct, so a curve that accept_scaling has already
    // stored is left alone.
    opts->felt_scaling.adaptive_factor = static_cast<float>(number.value());
    return true;
}

// A whole number from 0 (or 1) to max, for a limit.
bool accept_limit(const std::string& value, const char* name, uint32_t least, uint32_t max,
                  uint32_t* limit, std::string* error) {
    decimal_number number;
    // Stays empty for a text that is not a number as well as for one whole_at_most gives nothing
    // for, so one refusal covers both.
    std::optional<uint64_t> parsed;
    if (parse_decimal_number(value, &number)) parsed = number.whole_at_most(max);
    // The order matters: *parsed may only be read once parsed is known to hold a value. least is
    // what makes --max-primitives 0 an error while --max-delay-ms 0 passes. The narrowing cast
    // below relies on whole_at_most keeping to its bound, max, which is itself a uint32_t.
    if (!parsed || *parsed < least) {
        *error = "not a limit for " + std::string(name) + ": '" + value +
                 "' (a whole number from " + std::to_string(least) + " to " + std::to_string(max) +
                 ")";
        return false;
    }
    *limit = static_cast<uint32_t>(*parsed);
    return true;
}

// A HAL's limits are smaller than these by far; they only keep a rendering within memory.
bool accept_max_delay(const std::string& value, options* opts, std::string* error) {
    // The upper end is 3600 * 1000 = 3,600,000 ms, one hour. The value goes straight into limits,
    // which finish_sequence and finish_vibration hand to their parsers.
    return accept_limit(value, "--max-delay-ms", 0, 3600 * 1000, &opts->limits.max_delay_ms, error);
}

// The least is 1 here: 0 is refused, 1 and 100000 pass, 100001 does not. Without the option, the
// field keeps what composition_limits starts with.
bool accept_max_primitives(const std::string& value, options* opts, std::string* error) {
    return accept_limit(value, "--max-primitives", 1, 100000, &opts->limits.max_primitives, error);
}

// check's library comes once: as its operand or by --library, not both.
bool accept_check_library(const std::string&, options* opts, std::string* error) {
    // The operand's value does not matter, only that one is there. given must already hold the
    // options of the whole line, whichever side of the operand they stood on: "check a.so
    // --library b.so" and "check --library b.so a.so" are both refused.
    if (opts->given.count("--library") == 0) return true;
    *error = "check takes one library: LIBRARY or --library PATH, not both";
    return false;
}

// compose's sequence, checked against the limits once every option is read.
bool is_xml_file(const std::string& word) {
    // The length is tested first, as the pointer to the last four characters would otherwise start
    // before a short word. The test also leaves out a bare ".xml", which has no name before the
    // ending. effect.XML counts, as case is ignored.
    return word.size() > 4 && strcasecmp(word.c_str() + word.size() - 4, ".xml") == 0;
}

// A vibration XML file in place of the sequence: read, and refused if compose cannot play it,
// before anything loads. analyse_compose picks and times its effect from what is served.
bool finish_vibration_file(options* opts, std::string* error) {
    // finish_sequence sends the operands here when any one of them ends in .xml, so both "click
    // effect.xml" and "a.xml b.xml" arrive with two words and are refused.
    if (opts->operands.size() != 1) {
        *error = "compose takes a SEQUENCE or one vibration XML file, not both";
        return false;
    }
    const std::string& path = opts->operands[0];
    if (read_input_file(path, max_vibration_xml_bytes, &opts->vibration_text, error) !=
        input_read::ok) {
        // A reason that starts with "cannot" is passed on as it stands; any other gets the path in
        // front, so that it tells which file it is about.
        if (error->compare(0, 6, "cannot") != 0) *error = path + ": " + *error;
        return false;
    }
    // What read_vibration_xml returns is used for this check alone and then dropped. The text is
    // what lasts in opts, for the analysis to read again.
    if (!composable(read_vibration_xml(opts->vibration_text), path, error)) return false;
    // Set last, so a path here means that the file was read and accepted. opts->parts is left
    // unfilled on this way.
    opts->vibration_file = path;
    return true;
}

// With --format android-xml, a part the XML cannot name is refused before anything loads.
bool finish_sequence(options* opts, std::string* error) {
    // This comes before parse_sequence so that a file's path is not read as the name of a
    // primitive. One such word among several is enough, and their number is judged in
    // finish_vibration_file.
    if (std::any_of(opts->operands.begin(), opts->operands.end(), is_xml_file)) {
        return finish_vibration_file(opts, error);
    }
    // opts->limits must be final by now, which is why this is the row's finish and not a check on
    // each operand: in "compose click 2000ms thud --max-delay-ms 3000" the limit stands after the
    // delay it allows.
    if (!parse_sequence(opts->operands, opts->limits, &opts->parts, error)) return false;
    return opts->output != output_format::android_xml ||
           composition_has_xml_names(opts->parts, error);
}

// feel's vibration, checked against the limits once every option is read: a vibration, or
// with --all every record of every set.
bool finish_vibration(options* opts, std::string* error) {
    // No operand is a valid request: opts->vibration stays empty, which stands for every record of
    // the set, or of every set with --all.
    if (opts->operands.empty()) return true;
    if (opts->all) {
        *error = "feel --all plays every record of every set: leave out the VIBRATION, or --all";
        return false;
    }
    // The optional must hold a value before parse_vibration writes through the pointer to it.
    // After a refusal it still holds one, so the returned false, not an empty optional, tells that
    // the vibration was bad.
    opts->vibration.emplace();
    return parse_vibration(opts->operands, opts->limits, &*opts->vibration, error);
}

// check's help lists its rules from the one table check judges by.
const char* check_description() {
    // command_spec keeps a bare const char*, so the text has to outlive this call: the static
    // string is built on the first call and stays in place until the program ends. A local string
    // would leave the row pointing at freed memory. The descriptions written as literals need no
    // such care.
    static const std::string text =
            "Asks the library for the fifteen numbers the platform plays and a sample of\n"
            "others, under every profile name, the property unset and a sample of other\n"
            "values, three times each, and checks what a vibrator HAL relies on:\n" +
            check_rules_text(80) +
            "A call that misbehaves is a fault; the library is loaded again and asked on.\n";
    return text.c_str();
}

// Used wherever a command lists --profile without help of its own, as show and compose do; diff
// gives its own line instead.
const char* const profile_help = "set the profile property to P first (default: unset)";

// A record by name or number, as show takes it, for export.
bool accept_export_record(const std::string& value, options* opts, std::string* error) {
    // Runs once for each RECORD, as the operand repeats, and reads all and output, so the options
    // must be parsed before the operands are checked. With --format json --all even the first
    // valid RECORD is refused, whereas json without --all, or --all with another format, gets past
    // that test.
    uint32_t number = 0;
    if (!parse_record_word(value, &number, error)) return false;
    // --all writes each set's files under the set's name, for the records every set lists; a
    // number beyond them answers only as the lookup reads it under one profile.
    const std::vector<uint32_t>& listed = record_numbers();
    // 0x8009 is refused with --all, as it lies just past the listed primitives, but without --all
    // this test lets it through.
    if (opts->all && std::find(listed.begin(), listed.end(), number) == listed.end()) {
        *error = "export --all writes the records every set lists, 0x8000 to 0x8008 and 0 to "
                 "5; " +
                 value + " is not one of them: leave out --all, or ask with --profile";
        return false;
    }
    // A record named twice is written once.
    if (std::find(opts->records.begin(), opts->records.end(), number) == opts->records.end()) {
        // Records are compared by number, so a name and the number it stands for count as one. The
        // order of first mention is kept.
        opts->records.push_back(number);
    }
    // A snapshot holds every record: one without some would read as records not served.
    if (opts->all && opts->output == output_format::json) {
        *error = "export --format json --all writes a snapshot, which holds every record: leave "
                 "out the records, or --all";
        return false;
    }
    return true;
}

// show's scale is its text plot's: refused where there is none, rather than ignored.
bool accept_plot_scale(const std::string&, options* opts, std::string* error) {
    // The value is not looked at, as the row's choices already name full and peak. output must
    // have been parsed from --format before this runs. It starts as text, so another value means
    // that --format was given, and *opts->format in the message is there to read.
    if (opts->output != output_format::text) {
        *error = "--scale is the text plot's scale, and --format " + *opts->format +
                 " has no text plot";
        return false;
    }
    // no_plot, too, must be final here, or "--scale peak --no-plot" would slip through while the
    // reverse order is refused.
    if (opts->no_plot) {
        *error = "--scale is the plot's scale, and --no-plot leaves the plot out";
        return false;
    }
    return true;
}

// What --format html writes, for every command that has it.
constexpr const char* review_page =
        "a review page: one HTML file with plots, figures and sound, on stdout";

// "all the sets: fallback, ..." and the like, named from the generated list of the sets.
const char* with_set_names(const char* before, const char* after = "") {
    // The table rows keep the bare pointers returned here, so each string has to live as long as
    // the program. The vector holds them through unique_ptr because it moves its elements when it
    // grows: a short std::string may keep its characters inside itself, and moving it would leave
    // earlier pointers dangling. Behind a unique_ptr the string stays where it is.
    static std::vector<std::unique_ptr<std::string>> texts;
    const std::vector<std::string> names(std::begin(haptic::set_names),
                                         std::end(haptic::set_names));
    // Each call adds a string that is kept until the end, which suits building the static tables,
    // done once, but not repeated use.
    texts.push_back(std::make_unique<std::string>(before + joined(names) + after));
    return texts.back()->c_str();
}

}  // namespace

// The rows are filled by position: name, placeholder, help, traits, where the text is kept, where
// a switch is kept, and the check. Earlier places that do not apply hold nullptr: --all has no
// placeholder, and no text field before its flag, and --timeout has a nullptr for the flag before
// its check. The help tells a switch from an option with a value by the null placeholder alone.
const std::vector<option_spec>& option_table() {
    // The every_command rows come out in the help in this order, --library before --timeout. The
    // values of --format and --scale differ by command, so they stand in the commands' rows. A
    // check that holds wherever the option is taken belongs here; one for a single command goes
    // into that command's row, as accept_plot_scale does for show.
    static const std::vector<option_spec> rows = {
            {"--library", "PATH",
             "the library to load (default: the one built beside this program)",
             every_command | before_command, &options::library},
            {"--timeout", "SECONDS",
             "how long the library may take to answer, loaded and asked in a process of its "
             "own (default: 10)",
             every_command, &options::timeout, nullptr, accept_timeout},
            {"--profile", "P", profile_help, empty_allowed, &options::profile},
            {"--all", nullptr, with_set_names("all the sets: "), plain, nullptr, &options::all},
            {"--format", "FORMAT", "the output's format", plain, &options::format},
            {"--out", "FOLDER", "the output folder (made if missing)", plain, &options::out},
            {"--image", "IMAGE", "the image to write: PNG or SVG, by the file's extension", plain,
             &options::image, nullptr, accept_image},
            {"--scale", "SCALE", "the plot's scale", plain, &options::scale},
            {"--no-plot", nullptr, "leave out the plot", plain, nullptr, &options::no_plot},
            {"--no-lobes", nullptr, "leave out the lobes", plain, nullptr, &options::no_lobes},
            {"--no-spectrum", nullptr, "leave out the spectrum", plain, nullptr,
             &options::no_spectrum},
            {"--actuator", "f0=HZ,q=Q",
             "also predict what the user feels: a resonant actuator's acceleration and its "
             "figures, for resonance f0 in Hz and quality factor Q (defaults f0=150,q=11; give "
             "either alone, or \"default\")",
             plain, &options::actuator, nullptr, accept_actuator},
            {"--label-a", "TEXT",
             "what side A is, named beside its path (e.g. a revision and its hash)", plain,
             &options::label_a},
            {"--label-b", "TEXT", "what side B is, named beside its path", plain,
             &options::label_b},
            {"--max-delay-ms", "MS", "the longest delay taken, in ms (default: 1000)", plain,
             &options::max_delay_ms, nullptr, accept_max_delay},
            {"--max-primitives", "N", "the most primitives taken (default: 256)", plain,
             &options::max_primitives, nullptr, accept_max_primitives},
            {"--scaling", "CURVE",
             "how the setting scales a composition: older, newer (the default; gain 1.4), "
             "newer:GAIN, or factors:LOW,MEDIUM,HIGH, a device's three linear factors",
             plain, &options::scaling, nullptr, accept_scaling},
            {"--usage-default", "INTENSITY",
             "the usage's default intensity, off, low, medium (the default) or high", plain,
             &options::usage_default, nullptr, accept_usage_default},
            {"--adaptive", "F", "the usage's adaptive factor, 0 to 1, applied last (default: 1)",
             plain, &options::adaptive, nullptr, accept_adaptive},
            {"--bypass", nullptr,
             "the vibration may bypass the setting (as an alarm may): OFF plays it unscaled", plain,
             nullptr, &options::felt_bypass},
    };
    return rows;
}

// The rows are filled by position, in the order of command_spec's fields, with {} or nullptr where
// a field does not apply; a field put among them needs a place in each row that reaches it. A row
// whose --format takes html also sets page to true. A usage rule's flag says which case is
// refused: for compose, html with --out given (true), but wav with --out left out (false).
const std::vector<command_spec>& command_table() {
    // The order of the rows is that of the program's help, and the order of taken is that of the
    // command's. For the help, each name in taken needs a row in option_table, except an older
    // name such as diff's --plot. In an exclusive group the first name must also come first in
    // taken, as --profile does before --all: synopsis prints the group when it meets that name,
    // and a member met earlier would be printed twice.
    static const std::vector<command_spec> rows = {
            {"list",
             "the fifteen records a profile selects, one row each",
             {},
             nullptr,
             {{"--profile"},
              {"--format",
               nullptr,
               false,
               {{"text"},
                {"json", "one JSON document: the set and one object per record"},
                {"html", review_page}}},
              {"--all", "every set, each by its name as the profile (text or html)"},
              {"--actuator",
               "a resonant actuator's predicted figures per record, resonance f0 in Hz and "
               "quality factor Q (defaults f0=150,q=11; either alone, or \"default\"), in "
               "place of the sample figures; in JSON beside them"}},
             {{"--profile", "--all"}},
             {},
             analyse_list,
             R"(Lists the records that the profile selects: primitives 0x8000-0x8008, then
effects 0-5. It names the set that answered and gives, per record: number,
the platform's name, samples, duration in ms at the record's rate, peak
(largest magnitude), RMS, the dominant frequency in Hz, and the other records
that return the same sample array ("shares") or another array with equal
samples ("equals"): "2" in this set, "crisp:5" in another, "-" for none.
The table fits $COLUMNS (else the terminal, else 80 columns); long lists wrap.
)",
             nullptr,
             load_need::one_set,
             true,
             {{{output_format::json},
               "--all",
               true,
               "list --all --format json: one document holds one set; use export --format json "
               "--all --out DIR for every set"}}},
            {"show",
             "one record: its facts, a plot, its spectrum and its lobes",
             {{"RECORD",
               "a primitive's name as compose takes it (click, light_tick), or a number, decimal "
               "or hex after 0x; bit 15 (0x8000) names a primitive, an effect is given by number",
               false, accept_record}},
             "show needs a RECORD, e.g. click or 0x8001",
             {{"--profile"},
              {"--format",
               nullptr,
               false,
               {{"text"},
                {"json", "one JSON document: the facts, samples, lobes and spectrum"},
                {"html", review_page}}},
              {"--scale",
               nullptr,
               false,
               {{"full", "the plot on the -127..127 scale (the default)"},
                {"peak", "the plot on the scale of the record's peak"}},
               nullptr,
               accept_plot_scale},
              {"--actuator"},
              {"--no-plot"},
              {"--no-spectrum"},
              {"--no-lobes"}},
             {},
             {},
             analyse_show,
             R"(Shows one record: its facts, a plot of its samples as wide as the terminal
($COLUMNS, else the terminal's width, else 80 columns), its spectrum, and its
lobes, the runs of samples of one sign, each with its peak, where the peak is
first reached and how many samples hold it.
)",
             R"(The dominant frequency and the spectrum come from the samples less their
mean. Exits with 1 when the library has no record for RECORD.
)",
             load_need::one_record,
             true},
            {"export",
             "one WAV, CSV, JSON, vibration XML or AHAP file per record",
             {{"RECORD",
               "only these records: a primitive's name as compose takes it (click, light_tick), "
               "or a number as show takes it (default: every record)",
               true, accept_export_record, true}},
             nullptr,
             {{"--format",
               nullptr,
               true,
               {{"wav",
                 "mono WAV at the record's rate, 8-bit PCM: each signed sample s is stored as "
                 "the unsigned byte s + 128 (WAV's 8-bit form), so the file holds the samples "
                 "exactly"},
                {"csv", "a header line \"index,sample\", then one line per sample"},
                {"json", "the record as show --format json gives it"},
                {"android-xml",
                 "vibration XML for an Android phone: a <vibration-select> of the record's "
                 "envelope and frequency (<waveform-envelope-effect>), then its envelope in "
                 "whole ms (<waveform-effect>) for phones without envelopes"},
                {"ahap",
                 "an AHAP pattern for an iPhone: a transient per pulse up to 20 ms, a "
                 "continuous event with an intensity curve for a longer one, sharpness from "
                 "the frequency"}}},
              {"--out", "the folder to write into (made if missing)", true},
              {"--profile"},
              {"--all",
               with_set_names("all the sets, ", ", one after another, each named as asked for")}},
             {{"--profile", "--all"}},
             {},
             analyse_export,
             R"(Writes one file per record into the output folder, named
SET_FAMILY_ID_NAME.EXT, e.g. velkdef_primitive_1_click.wav; with RECORDs, only
theirs. A vibration XML (.xml) or AHAP (.ahap) file names in a comment or its
metadata the library, its build-id, the set and the record.
)",
             nullptr,
             load_need::one_set},
            {"plot",
             "a gallery image (PNG or SVG) of one set or of every set",
             {},
             nullptr,
             {{"--image", nullptr, true},
              {"--out", nullptr, false, {}, nullptr, nullptr, "--image"},
              {"--scale",
               nullptr,
               false,
               {{"full",
                 "every panel on the -127..127 scale, with the clip level at +-127 drawn as "
                 "dashed lines inside the frame (the default)"},
                {"peak", "each panel scaled to its own peak, written in its corner"}}},
              {"--profile"},
              {"--all"},
              {"--actuator",
               "draw each record's predicted acceleration on a resonant actuator under its "
               "samples (f0 in Hz and Q; defaults f0=150,q=11)"}},
             {{"--profile", "--all"}},
             {},
             analyse_plot,
             R"(Draws a gallery: per set a titled grid of its fifteen records (primitives,
then effects). All panels share one time axis in ms, those of every set with
--all too, so lengths compare. The image's extension chooses PNG or SVG. One
set is 1240 x 500 pixels (points in SVG); --all stacks the sets, 500 each.
)",
             nullptr,
             load_need::one_set},
            {"diff",
             "what two libraries serve, compared record by record",
             {{"LIBRARY_A"}, {"LIBRARY_B"}},
             "diff needs two libraries, A and B",
             {{"--profile", "compare the set that P selects (default: the profile unset)"},
              {"--all", with_set_names("compare all the sets: ")},
              {"--format",
               nullptr,
               false,
               {{"text"},
                {"json",
                 "one JSON document: per changed record A's and B's figures, the change in "
                 "percent and the ranges of samples that differ"},
                {"html",
                 "a review page: changed records first, A and B overlaid, with "
                 "figures and sound, on stdout"}}},
              {"--image",
               "also draw each changed record, A and B overlaid and the samples that differ "
               "shaded; PNG or SVG, by the file's extension"},
              {"--actuator",
               "a resonant actuator's predicted figures of each changed record, A -> B, and "
               "with --image its acceleration (f0 in Hz and Q; defaults f0=150,q=11)"},
              {"--plot", nullptr, false, {}, nullptr, nullptr, "--image"},
              {"--label-a"},
              {"--label-b"}},
             {{"--profile", "--all"}},
             {{"--library", "diff takes its two libraries as operands, not --library"}},
             analyse_diff,
             R"(Compares what two libraries serve, record by record. Each library is loaded in
a process of its own, so two files with one soname are both really read, and
each must define get_effect_stream itself. For each record that differs: the
set, number and name; the sample counts, A -> B; how many samples differ, the
first and last, and the largest |delta| and where; peak and RMS, A -> B; the
lobes added, removed, moved or changed (as show gives them); and changes of
sharing, the other records among the sets compared that return the same
array. Records that one library lacks get one line. The last line counts the
records that differ.

Either side may be a snapshot instead: the folder that export --format json
--all writes, kept to compare later builds with. It holds each set under its
own name, so it is compared with --all or with --profile and a set's name.
)",
             R"(Exits with 0 when the two serve the same records, 1 when they differ, 2 on a
usage error (a snapshot that is not a whole export is one), 3 when a library
cannot be loaded, 4 when the image cannot be written.
)",
             load_need::two_sides,
             true,
             {{{output_format::html},
               "--image",
               true,
               "diff --format html draws its own plots: leave out --image"}}},
            {"compose",
             "primitives in sequence, rendered as a vibrator HAL plays them",
             {{"SEQUENCE",
               "the primitives in order, each NAME[:SCALE], with a delay NUMBERms before any; "
               "one argument or several; or one vibration XML file (FILE.xml), as apps send it",
               false, nullptr, true}},
             "compose needs a SEQUENCE, e.g. click:0.6 50ms thud:1.0",
             {{"--profile"},
              {"--format",
               nullptr,
               false,
               {{"text"},
                {"json", "one JSON document: the sequence, its segments and samples"},
                {"wav", "a WAV file, 8-bit PCM as export writes it (needs --out)"},
                {"csv", "a CSV file, \"index,sample\" (needs --out)"},
                {"android-xml", "the sequence as vibration XML, its <primitive-effect> list"},
                {"html", review_page}}},
              {"--out",
               "write the wav, csv, json or xml file into DIR (made if missing), as "
               "SET_composition.EXT"},
              {"--image", "also draw the composition, each segment named"},
              {"--actuator"},
              {"--no-plot"},
              {"--max-delay-ms"},
              {"--max-primitives"}},
             {},
             {},
             analyse_compose,
             R"(Renders a sequence of primitives from the records the library serves, as a
HAL plays a composition: each delay as silence (zero samples at the records'
rate), then the primitive's samples times its scale, rounded half away from
zero and kept within -127..127; one after another.

A primitive is named as list prints it, with a space written as _
(light_tick), or by its number (0x8001 or 32769). SCALE is 0 to 1 and 1 when
left out. Example: compose click:0.6 50ms thud:1.0 light_tick:0.3

A vibration XML file plays as the platform hands it to the HAL: a
<vibration-select>'s first effect the library serves; primitive delays as
pauses (delayType pause) or start offsets (relative_start_offset), resolved
with the adapter's durations, a primitive that would start inside the one
before dropped and named; a <predefined-effect> as its effect's record.
Example: compose effect.xml

Shows each segment's start and end in ms, its samples, peak and what it
plays, then the total duration and the peak, and a plot of the samples.
)",
             R"(Refuses an unknown name, a scale outside 0..1 or a malformed part, quoting
it, and a delay or a count of primitives above the limit, naming the limit.
Refuses a vibration XML file that breaks a rule (validate lists them) or holds
only waveforms or envelopes, which the adapter does not play, naming the
element and its line. Exits with 1 when the library has no record for a
primitive.
)",
             load_need::one_set,
             true,
             {{{output_format::text},
               "--out",
               true,
               "compose --out writes a file: give --format wav, csv or json"},
              {{output_format::html},
               "--out",
               true,
               "compose --format html writes the page to standard output: leave out --out"},
              {{output_format::wav}, "--out", false, "compose --format wav needs --out DIR"},
              {{output_format::csv}, "--out", false, "compose --format csv needs --out DIR"}},
             finish_sequence},
            {"feel",
             "what the user feels at each intensity setting, as played",
             {{"VIBRATION",
               "an effect's number, or primitives as compose takes them, with a delay NUMBERms "
               "(a pause after the previous primitive ends) or @NUMBERms (a start offset from "
               "the previous primitive's start) before any (default: every record of the set)",
               true, nullptr, true}},
             nullptr,
             {{"--profile"},
              {"--all", "every set's records, each set by its name as the profile"},
              {"--format",
               nullptr,
               false,
               {{"text"},
                {"json", "one JSON document: the settings, each record's rows and timing"},
                {"html", review_page}}},
              {"--actuator",
               "the actuator: f0 in Hz, Q, and g, the peak acceleration in g of a settled "
               "full-scale sine at f0 (defaults f0=150,q=11,g=1)",
               false,
               {},
               "f0=HZ,q=Q,g=G"},
              {"--scaling"},
              {"--usage-default"},
              {"--adaptive"},
              {"--bypass"},
              {"--max-delay-ms"},
              {"--max-primitives"}},
             {{"--profile", "--all"}},
             {},
             analyse_feel,
             R"(Plays a vibration at each intensity setting, OFF, LOW, MEDIUM and HIGH, as
the platform does: a composition's scales through the chosen curve (then the
adaptive factor), an effect at the setting's strength (LOW light, MEDIUM
medium, HIGH strong), through the vibrator HAL adapter. Per setting: what is
sent, the peak sample played, the actuator's predicted peak acceleration in g,
its change in dB from the usage's default setting, and its sensation level
(dB above the skin's threshold at the frequency of the strongest acceleration).
Notes: a setting that plays as the one below (no headroom), a step under
2.2 dB, below 10 dB SL, and a pulse over 20 ms (in a composition, each
primitive's, named). A composition's timing follows: each delay as written and
the pause the HAL gets, the primitives dropped and the compose calls. OFF plays
nothing, unless --bypass: then, as for an alarm, it plays unscaled.
Example: feel click:0.6 @20ms light_tick:0.5 50ms thud
)",
             R"(Refuses what compose refuses, and '@' before anything but a delay. Exits with
1 when the library has no record for a primitive or the HAL refuses it.
)",
             load_need::one_set,
             true,
             {},
             finish_vibration},
            {"check",
             "whether a library keeps what a vibrator HAL relies on",
             {{"LIBRARY",
               "the library to check (default: --library, else the one built beside this "
               "program)",
               true, accept_check_library}},
             nullptr,
             {{"--format",
               nullptr,
               false,
               {{"text"},
                {"json", "one JSON document: the rules, the faults and the notes"},
                {"html", review_page}}},
              {"--actuator",
               "also note what is felt of each set's records on this actuator: a ring that "
               "outlasts the record by more than its length, a pulse over 20 ms, below 10 dB SL "
               "at LOW (defaults f0=150,q=11,g=1)",
               false,
               {},
               "f0=HZ,q=Q,g=G"}},
             {},
             {},
             analyse_check,
             check_description(),
             R"(Notes, which fail nothing: each primitive's duration per set and the longest
(what a HAL reports), records whose length changes with the profile, and
records that do not end at zero, with their mean and samples at +-127 and -128.
A rule is "not checked" while no call broke it but not all its calls were
made, and says on how many it was checked.
Exits with 0 when every rule holds, 1 with the faults listed or a rule not
checked, 2 on a usage error, 3 when the library cannot be loaded.
)",
             load_need::check_calls,
             true},
            {"validate",
             "whether vibration XML or AHAP files keep the platforms' rules",
             {{"FILE",
               "an Android vibration XML file (<vibration-effect> or <vibration-select>), a "
               "haptic feedback customization file (<haptic-feedback-constants>) or an AHAP "
               "pattern (.ahap or .json); one or several",
               false, nullptr, true}},
             "validate needs a FILE, e.g. effect.xml or pattern.ahap",
             {{"--format",
               nullptr,
               false,
               {{"text"},
                {"json", "one JSON document: per file its format, verdict and findings"}}}},
             {},
             {{"--library", "validate reads only its files and loads no library"},
              {"--timeout", "validate reads only its files and loads no library"}},
             analyse_validate,
             R"(Checks each file by the rules the phone reads it by, the rules exported files
are held to, and names for each fault the element (or, in AHAP, the key path),
its line and the rule. The format follows the extension (.ahap or .json is
AHAP), else the first character ('{' is AHAP), else it is XML, told apart by
its root. A fault makes the platform refuse the effect; in a customization
file a repeated id or a repeating effect makes it discard the whole file.
Notes, which fail nothing: in AHAP a missing key's default, a value clamped.
Files over 1 MiB are refused unread; XML is read without the network, a DTD
or entities.
)",
             R"(Exits with 0 when every file is valid, 1 when one breaks a rule (one that is
not XML or JSON, empty or over the bound among them), 2 on a usage error or a
file that cannot be read (missing, a directory).
)",
             load_need::no_library},
            {"help",
             "this text, or a command's (haptic_inspector help COMMAND)",
             {{"COMMAND", nullptr, true}},
             nullptr,
             {},
             {},
             {},
             nullptr,
             nullptr,
             nullptr},
    };
    // help's row leaves the analysis and the description null, so code that walks the rows must
    // allow for both; its needs stay at the default, nothing.
    return rows;
}

}  // namespace inspector
