// The command line: a command, its options and its operands.
#pragma once

#include <stdint.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/actuator_model.h"
#include "analysis/composition.h"
#include "analysis/felt_report.h"
#include "analysis/intensity_scaling.h"
#include "analysis/output_format.h"

namespace inspector {

struct options {
    std::string command;                 // empty when none was given
    std::optional<std::string> library;  // always set once parsed: the default when not given
    std::optional<std::string> profile;
    bool all = false;
    std::optional<std::string> format;  // as given; parsed into output below
    output_format output = output_format::text;
    std::optional<std::string> out;               // the output folder
    std::optional<std::string> image;             // an image file to write (PNG or SVG)
    std::optional<std::string> label_a, label_b;  // what diff's sides are, beside their paths
    std::optional<std::string> scale;
    bool no_plot = false;
    bool no_lobes = false;
    bool no_spectrum = false;
    std::vector<std::string> operands;
    std::optional<uint32_t> number;       // show's RECORD, once the usage is checked
    std::vector<uint32_t> records;        // export's RECORDs, in order; empty: every record
    std::vector<composition_part> parts;  // compose's SEQUENCE, once the usage is checked
    // compose FILE.xml: the file and its text, read once the usage is checked.
    std::optional<std::string> vibration_file;
    std::string vibration_text;
    std::optional<felt_vibration> vibration;  // feel's VIBRATION, once the usage is checked
    std::set<std::string> given;  // the options given, by name (an older name as the new)
    bool help = false;
    std::optional<std::string> timeout;   // as given; its value in seconds below
    double timeout_seconds = 10;          // how long each library's loader may take
    std::optional<std::string> actuator;  // as given; the model parsed from it below
    std::optional<inspector::actuator> actuator_model;
    std::optional<double> full_scale_g;                       // the actuator's g=G
    std::optional<std::string> max_delay_ms, max_primitives;  // as given; the limits below
    composition_limits limits;
    // feel's setting: the curve and the usage's adaptive factor, and the usage's default
    // intensity; as given, and parsed below.
    std::optional<std::string> scaling, usage_default, adaptive;
    intensity_scaling felt_scaling;
    intensity felt_usage_default = intensity::medium;
    bool felt_bypass = false;  // the vibration bypasses the setting: OFF plays it unscaled

    bool library_given() const { return given.count("--library") != 0; }
};

// Parses argv by the command table; on a usage error returns false with a one-line reason in
// error. The same rules hold for every command: an option may be given once; "--" ends the
// options; a value given as the next argument may not start with "--" (--opt=--x passes one
// that does); only options marked for it take an empty value.
bool parse_command_line(int argc, char** argv, const std::string& default_library, options* opts,
                        std::string* error);

// The rules that hold once the whole command line is read, checked before any library is
// loaded: operands, required and exclusive options, and the values each option takes.
bool check_usage(options* opts, std::string* error);

// "unknown command 'lst' (did you mean list?)".
std::string unknown_command(const std::string& name);

// The profile name the library knows that the profile value given is one edit from, if any.
// Any value is a profile value, and the library serves what it serves for it; but a value one
// slip from a known name ("crsip", "Crisp") is more often a typo than a wish for the fallback
// set, so the command notes it on standard error and runs as asked.
std::optional<std::string> near_profile_name(const options& opts);

}  // namespace inspector
