// The inspector's commands and options as data: one row per command and one per option. The
// parser, the usage checks, the help and the dispatch all read these rows, so a command's
// syntax, its help and its handler cannot drift apart.
//
// To add a command: write its analysis (commands/commands.h) and add a row to the commands in
// commands/command_rows.cpp, saying what it needs loaded; the driver (commands/driver.h) loads
// that, has the analysis make the report and renders it. To add an option: add its field to options
// (command_line.h), a row to the options in commands/command_rows.cpp, and its name to each
// command that takes it; an option with the every_command trait is taken by every command
// without being listed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "command_line/command_line.h"

namespace inspector {

// Checks a value given on the command line, and may keep a parsed form of it in opts; on
// refusal sets a one-line reason.
using accept_fn = bool (*)(const std::string& value, options* opts, std::string* error);

// What marks an option out, as flags.
enum option_trait : unsigned {
    plain = 0,
    every_command = 1,   // taken by every command without being listed
    before_command = 2,  // may also stand before the command
    empty_allowed = 4,   // an empty value is a value ("--profile=")
};

struct option_spec {
    const char* name;   // "--profile"
    const char* value;  // its value's placeholder, "P"; null for a switch
    const char* help;   // the help line, unless a command gives its own
    unsigned traits = plain;
    std::optional<std::string> options::*text = nullptr;  // where a value is kept
    bool options::*flag = nullptr;                        // where a switch is kept
    accept_fn accept = nullptr;                           // null: any value is taken

    bool has(option_trait trait) const { return (traits & trait) != 0; }
};

// A value an option takes in one command, with its help line (null: no line of its own).
struct choice_spec {
    const char* value;
    const char* help = nullptr;
};

// An option as one command takes it.
struct option_use {
    const char* name;
    const char* help = nullptr;  // this command's help line; null: the option's own
    bool required = false;
    std::vector<choice_spec> choices = {};  // the values taken; empty: any the option accepts
    const char* value = nullptr;            // this command's placeholder; null: the option's own
    accept_fn accept = nullptr;             // this command's check, after the option's own
    // Set for an older name of another option of the command (plot's --out for --image): it
    // still works, stands for that option, and is named in that option's help only.
    const char* older_name_of = nullptr;
};

struct operand_spec {
    const char* name;            // "NUMBER"
    const char* help = nullptr;  // its help line; null: the description tells of it
    bool optional = false;
    accept_fn accept = nullptr;
    bool repeats = false;  // the last operand only: it takes every argument that is left
};

// What a command needs loaded, which the driver loads once before its analysis runs.
enum class load_need {
    nothing,     // help
    no_library,  // a command that reads only its operands' files (validate)
    one_set,     // the set the profile selects (or with --all every set)
    one_record,  // the record asked for, and its set for the sharing as far as it answers
    check_calls,
    two_sides,  // two libraries or snapshots
};

// A usage rule between the format and another option: with one of formats, option given
// (or, with given false, left out) is refused with message. The help lists the messages.
struct usage_rule {
    std::vector<output_format> formats;
    const char* option;
    bool given;
    const char* message;
};

// Defined by the driver (commands/driver.h); the table only names the analysis.
struct loaded;
struct command_report;
struct command_result;
// A command's own part: the analysis it chooses and its options, from what was loaded.
using analyse_fn = void (*)(const options& opts, const loaded& in, command_report* report,
                            command_result* result);

struct command_spec {
    const char* name;
    const char* summary;  // its line in the program's help
    std::vector<operand_spec> operands = {};
    const char* operands_missing = nullptr;  // the usage error when a required operand is missing
    std::vector<option_use> taken = {};      // the options it takes, in its help's order
    std::vector<std::vector<const char*>> exclusive = {};  // options that exclude each other
    // every_command options this command refuses, each with the reason given.
    std::vector<std::pair<const char*, const char*>> refused = {};
    analyse_fn analyse;       // null for help
    const char* description;  // the help's paragraphs between the synopsis and the options
    const char* notes;        // the help's paragraphs after the options; may be null
    load_need needs = load_need::nothing;
    bool page = false;  // --format html: the page's context is loaded too
    std::vector<usage_rule> rules = {};
    // Checks that need every option read (compose's sequence, against its limits); may keep a
    // parsed form in opts.
    bool (*finish)(options* opts, std::string* error) = nullptr;
};

// The rows, defined beside the commands (commands/command_rows.cpp).
const std::vector<command_spec>& command_table();
const std::vector<option_spec>& option_table();

// The row named name, or null.
const command_spec* find_command(const std::string& name);
const option_spec* find_option(const std::string& name);
// How command takes the option named name: its row in the command, or null when the command
// does not list it (an every_command option is taken without a row).
const option_use* find_use(const command_spec& command, const std::string& name);
// Whether command takes the option named name, listed or as an every_command option.
bool takes_option(const command_spec& command, const std::string& name);
// The options command takes, in its help's order: its own, then the every_command ones; an
// older name is left out, as it stands for an option listed by its own name.
std::vector<std::string> options_of(const command_spec& command);

}  // namespace inspector
