#include "help.h"

namespace inspector {

namespace {

constexpr char program_help[] =
        R"(usage: haptic_inspector [--library PATH] COMMAND [OPTIONS]

Shows the waveforms a haptic effect library serves, through the one function the vibrator
service calls: the library is loaded with dlopen and entered through "get_effect_stream".

commands:
  list      the fifteen records a profile selects, one row each
  show      one record: its facts, a plot in the terminal and its lobes
  export    one WAV or CSV file per record
  plot      a gallery image (PNG or SVG) of the records of one set or of all five
  diff      what two libraries serve, compared record by record
  help      this text, or a command's (haptic_inspector help COMMAND)

options of every command:
  --library PATH  the library to load (default: the one built beside this program,
                  %LIBRARY%)
  --help          the command's help

The profile (--profile P) is set in this process's property store before the library is
asked; without it the property is unset, and the library's default applies.

exit status: 0 done, 1 no record for the number, 2 usage error, 3 library cannot be loaded
or lacks get_effect_stream, 4 output cannot be written.
)";

constexpr char list_help[] =
        R"(usage: haptic_inspector list [--profile P] [--library PATH]

Lists the records that the profile selects: primitives 0x8000-0x8008, then effects 0-5. It
names the set that answered (the fallback set for an unrecognised profile) and gives, per
record: number, family, the platform's name, samples, duration in ms at the record's rate,
peak (largest magnitude), RMS, and the other records that return the same sample array
("2" in this set, "crisp:5" in another; "-" for none). The other sets are asked for after
this set's records are taken, by setting profiles that select them.

  --profile P  set the profile property to P first (default: leave it unset)
)";

constexpr char show_help[] =
        R"(usage: haptic_inspector show NUMBER [--profile P] [--library PATH]

Shows one record: its facts, a plot of its samples as wide as the terminal ($COLUMNS, else
the terminal's width, else 80 columns), and its lobes, the runs of samples of one sign, each
with its peak, where the peak is first reached and how many samples hold it.

  NUMBER       the effect number, decimal or hex after 0x; bit 15 (0x8000) names a primitive
  --profile P  set the profile property to P first (default: leave it unset)

Exits with 1 when the library has no record for NUMBER.
)";

constexpr char export_help[] =
        R"(usage: haptic_inspector export --format wav|csv --out DIR [--profile P | --all]
                               [--library PATH]

Writes one file per record into DIR (made if missing), named SET_FAMILY_ID_NAME.EXT, e.g.
velkdef_primitive_1_click.wav.

  --format wav  mono WAV at the record's rate, 8-bit PCM: each signed sample s is stored as
                the unsigned byte s + 128 (WAV's 8-bit form), so the file holds the samples
                exactly
  --format csv  a header line "index,sample", then one line per sample
  --out DIR     the folder to write into
  --profile P   set the profile property to P first (default: leave it unset)
  --all         all five sets, one after another
)";

constexpr char plot_help[] =
        R"(usage: haptic_inspector plot --out FILE.png|FILE.svg [--profile P | --all]
                             [--library PATH]

Draws a gallery: per set a titled grid of its fifteen records (primitives, then effects),
every panel on the same -127..127 scale with its zero line. The file name's extension
chooses PNG or SVG. One set is 1240 x 500 pixels (points in SVG); --all stacks the five sets
into 1240 x 2500.

  --out FILE   the image to write
  --profile P  set the profile property to P first (default: leave it unset)
  --all        all five sets
)";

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

std::string help_text(const std::string& command) {
    if (command == "list") return list_help;
    if (command == "show") return show_help;
    if (command == "export") return export_help;
    if (command == "plot") return plot_help;
    if (command == "diff") return diff_help;
    std::string text = program_help;
    const std::string mark = "%LIBRARY%";
    text.replace(text.find(mark), mark.size(), HAPTIC_DEFAULT_LIBRARY);
    return text;
}

}  // namespace inspector
