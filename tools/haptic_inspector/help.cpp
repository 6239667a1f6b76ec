/*
 * Holds the help texts as constants and picks one by command name. The command texts are returned
 * as they stand, while the program's own text first gets the default library's path written in. It
 * also serves as the answer for an empty or unknown name, so a lookup doesn't fail for want of a
 * match.
 */
#include "help.h"

namespace inspector {

namespace {

// A raw string prints exactly as typed, line breaks and column alignment included, and ends at the
// first closing bracket followed by a double quote, so that pair can't appear in the text. The
// %LIBRARY% mark has to stay, because help_text looks for it. The exit statuses are written out by
// hand and must be kept in step with the constants that the commands return.
constexpr char program_help[] =
        R"(usage: haptic_inspector [--library PATH] COMMAND [OPTIONS] [--] [OPERANDS]

Shows the waveforms a haptic effect library serves, through the one function
the vibrator service calls: the library is loaded with dlopen and entered
through "get_effect_stream".

commands:
  list      the fifteen records a profile selects, one row each
  show      one record: its facts, a plot, its spectrum and its lobes
  export    one WAV, CSV or JSON file per record
  plot      a gallery image (PNG or SVG) of one set or of all five
  diff      what two libraries serve, compared record by record
  help      this text, or a command's (haptic_inspector help COMMAND)

options of every command:
  --library PATH  the library to load; by default the one built beside this
                  program:
                  %LIBRARY%
  --help          the command's help

An option is given once. Its value is the next argument, or follows "=";
a value that starts with "--" must be given as --option=--value. "--" ends
the options. Only --profile takes an empty value.

The profile (--profile P) is set in this process's property store before the
library is asked; without it the property is unset, and the library's default
applies. The set is named by comparing what the library serves with what it
serves for each set's name as the profile; "unnamed" when that cannot tell.

exit status: 0 done, 1 no record for the number, 2 usage error, 3 library
cannot be loaded or lacks get_effect_stream, 4 output cannot be written.
)";

// The ranges add up to the fifteen records named elsewhere: 0x8000 to 0x8008 are nine primitives
// and 0 to 5 are six effects. Continued usage lines are indented to line up under the first
// option, so a change to the first line's length means shifting them.
constexpr char list_help[] =
        R"(usage: haptic_inspector list [--profile P] [--format text|json]
                            [--library PATH]

Lists the records that the profile selects: primitives 0x8000-0x8008, then
effects 0-5. It names the set that answered and gives, per record: number,
the platform's name, samples, duration in ms at the record's rate, peak
(largest magnitude), RMS, the dominant frequency in Hz, and the other records
that return the same sample array ("shares") or another array with equal
samples ("equals"): "2" in this set, "crisp:5" in another, "-" for none.
The table fits $COLUMNS (else the terminal, else 80 columns); long lists wrap.

  --profile P      set the profile property to P first (default: unset)
  --format json    one JSON document: the set and one object per record
)";

// Decimal and hex name the same record: 32769 is 0x8001, bit 15 plus 1, and so primitive 1. The
// three --no options only take parts away, so without them the plot, spectrum and lobes are all
// shown. The status 1 described at the end is the one run_show returns once the analysis reports
// no served record.
constexpr char show_help[] =
        R"(usage: haptic_inspector show NUMBER [--profile P] [--format text|json]
                            [--no-plot] [--no-spectrum] [--no-lobes]
                            [--library PATH]

Shows one record: its facts, a plot of its samples as wide as the terminal
($COLUMNS, else the terminal's width, else 80 columns), its spectrum, and its
lobes, the runs of samples of one sign, each with its peak, where the peak is
first reached and how many samples hold it.

  NUMBER         the effect number, decimal or hex after 0x; bit 15 (0x8000)
                 names a primitive
  --profile P    set the profile property to P first (default: unset)
  --format json  one JSON document: the facts, samples, lobes and spectrum
  --no-plot      leave out the plot
  --no-spectrum  leave out the spectrum
  --no-lobes     leave out the lobes

The dominant frequency and the spectrum come from the samples less their
mean. Exits with 1 when the library has no record for NUMBER.
)";

// The offset maps the signed range onto a byte one to one: -128 is stored as 0, 0 as 128 and 127
// as 255, which is why nothing is lost. The file name pattern mirrors run_export, which joins the
// set's name, the record's file stem and the extension, so the two have to change together.
constexpr char export_help[] =
        R"(usage: haptic_inspector export --format wav|csv|json --out DIR
                              [--profile P | --all] [--library PATH]

Writes one file per record into DIR (made if missing), named
SET_FAMILY_ID_NAME.EXT, e.g. velkdef_primitive_1_click.wav.

  --format wav   mono WAV at the record's rate, 8-bit PCM: each signed sample
                 s is stored as the unsigned byte s + 128 (WAV's 8-bit form),
                 so the file holds the samples exactly
  --format csv   a header line "index,sample", then one line per sample
  --format json  the record as show --format json gives it
  --out DIR      the folder to write into
  --profile P    set the profile property to P first (default: unset)
  --all          all five sets, one after another, each named as asked for
)";

// The sizes are typed in here, not taken from the constants: 1240 is gallery_width, 500 is
// gallery_set_height, and 2500 is five sets of 500. A change to either constant, or to the number
// of sets, needs the same change in this text.
constexpr char plot_help[] =
        R"(usage: haptic_inspector plot --out FILE.png|FILE.svg [--scale full|peak]
                            [--profile P | --all] [--library PATH]

Draws a gallery: per set a titled grid of its fifteen records (primitives,
then effects). Within a set the panels share one time axis in ms, so lengths
compare. The file name's extension chooses PNG or SVG. One set is 1240 x 500
pixels (points in SVG); --all stacks the five sets into 1240 x 2500.

  --out FILE    the image to write
  --scale full  every panel on the -127..127 scale, with the clip level at
                +-127 drawn as dashed lines inside the frame (the default)
  --scale peak  each panel scaled to its own peak, written in its corner
  --profile P   set the profile property to P first (default: unset)
  --all         all five sets
)";

// Status 1 has its own meaning for this command, that the libraries differ, where program_help
// gives it as no record for the number. A script that checks the status has to know which command
// it ran. The process for each library is the child that load_apart forks, and it also gives each
// side a property store of its own for the profile.
constexpr char diff_help[] =
        R"(usage: haptic_inspector diff LIBRARY_A LIBRARY_B [--profile P | --all]
                             [--plot FILE.png|FILE.svg]

Compares what two libraries serve, record by record. Each library is loaded in
a process of its own, so two files with one soname are both really read, and
each must define get_effect_stream itself. For each record that differs: the
set, number and name; the sample counts, A -> B; how many samples differ, the
first and last, and the largest |delta| and where; peak and RMS, A -> B; the
lobes added, removed, moved or changed (as show gives them); and changes of
sharing, the other records among the sets compared that return the same
array. Records that one library lacks get one line. The last line counts the
records that differ.

  --profile P  compare the set that P selects (default: the profile unset)
  --all        compare all five sets
  --plot FILE  also draw each changed record, A and B overlaid and the samples
               that differ shaded (PNG or SVG, by the extension)

Exits with 0 when the two serve the same records, 1 when they differ, 2 on a
usage error, 3 when a library cannot be loaded, 4 when the image cannot be
written.
)";

}  // namespace

// Names are compared exactly, case included. No error is signalled for an unknown command, so a
// caller that wants to refuse one has to check the name itself.
std::string help_text(const std::string& command) {
    if (command == "list") return list_help;
    if (command == "show") return show_help;
    if (command == "export") return export_help;
    if (command == "plot") return plot_help;
    if (command == "diff") return diff_help;
    // Works on a fresh copy, since the constant can't be edited and the next call needs the mark
    // again.
    std::string text = program_help;
    const std::string mark = "%LIBRARY%";
    // Replaces the first mark only. If the text lost its mark, find would return npos and replace
    // would throw std::out_of_range. The macro has to be defined as a string when this is
    // compiled. The path may be longer than the mark, because it stands at the end of its own
    // line.
    text.replace(text.find(mark), mark.size(), HAPTIC_DEFAULT_LIBRARY);
    return text;
}

}  // namespace inspector
