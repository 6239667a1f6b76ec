/*
 * Turns argv into an options structure in one pass from left to right, and reads effect numbers.
 * The first word that is no option picks a row of the commands table, and that row then decides
 * which options and how many operands may follow. Options are checked by name, for repetition and
 * for their value before they are stored. The first error ends the pass, leaving in opts whatever
 * was stored before it.
 */
#include "command_line.h"

#include <errno.h>
#include <stdlib.h>

#include <algorithm>
#include <set>

namespace inspector {

namespace {

struct command_syntax {
    // The name is also what error messages print after "for", and what the command word must equal
    // exactly.
    const char* name;
    std::vector<std::string> options;  // beyond --library and --help, which all take
    size_t max_operands;
};

const std::vector<command_syntax> commands = {
        {"list", {"--profile", "--format"}, 0},
        {"show", {"--profile", "--format", "--no-plot", "--no-lobes", "--no-spectrum"}, 1},
        {"export", {"--format", "--out", "--profile", "--all"}, 0},
        {"plot", {"--out", "--profile", "--all", "--scale"}, 0},
        {"diff", {"--profile", "--all", "--plot"}, 2},
        {"help", {}, 1},
};

// Options that are switches; every other option takes a value.
const std::set<std::string> switches = {"--all", "--no-plot", "--no-lobes", "--no-spectrum"};

// The one option whose value may be empty: an empty profile is a value the store can hold.
bool allows_empty(const std::string& option) {
    return option == "--profile";
}

bool starts_with_dashes(const std::string& text) {
    // compare clamps its range to the text, so an empty string or a lone "-" is simply unequal and
    // nothing is thrown.
    return text.compare(0, 2, "--") == 0;
}

// Expects a name the parser has already accepted: an unknown one would be dropped without a word.
// The value is ignored for switches.
void store(const std::string& name, const std::string& value, options* opts) {
    if (name == "--library") {
        opts->library = value;
        opts->library_given = true;
    }
    if (name == "--plot") opts->plot = value;
    if (name == "--profile") opts->profile = value;
    if (name == "--format") opts->format = value;
    if (name == "--out") opts->out = value;
    if (name == "--scale") opts->scale = value;
    if (name == "--all") opts->all = true;
    if (name == "--no-plot") opts->no_plot = true;
    if (name == "--no-lobes") opts->no_lobes = true;
    if (name == "--no-spectrum") opts->no_spectrum = true;
}

}  // namespace

bool parse_command_line(int argc, char** argv, const std::string& default_library, options* opts,
                        std::string* error) {
    // The default goes in first, so that --library overwrites it; library_given tells the two
    // cases apart even when the paths are equal.
    opts->library = default_library;
    const command_syntax* syntax = nullptr;
    std::set<std::string> given;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first "--" is swallowed. After it options_ended is set, so a second "--", or a
        // word such as "--all", counts as the command or an operand.
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (!options_ended && (arg == "--help" || arg == "-h")) {
            opts->help = true;
            continue;
        }
        if (!options_ended && arg.size() > 2 && starts_with_dashes(arg)) {
            const size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            // Until a command is read syntax is null and --library is the one option known here,
            // so "--format wav list" fails at --format while "--library x list" passes.
            const bool known = name == "--library" ||
                               (syntax != nullptr && std::count(syntax->options.begin(),
                                                                syntax->options.end(), name) != 0);
            if (!known) {
                *error = syntax != nullptr ? "unknown option " + name + " for " + syntax->name
                                           : "unknown option " + name;
                return false;
            }
            // insert reports whether the name was new; the name is cut before "=", so "--out=a
            // --out b" is caught as a repetition.
            if (!given.insert(name).second) {
                *error = "option " + name + " is given twice";
                return false;
            }
            std::string value;
            if (switches.count(name) != 0) {
                // The test is for the "=" itself, so "--all=" is refused as well as "--all=1".
                if (equals != std::string::npos) {
                    *error = "option " + name + " takes no value";
                    return false;
                }
            } else if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc && !starts_with_dashes(argv[i + 1])) {
                // Advancing i consumes the value, which would otherwise be read next as the
                // command or an operand. A value with a single dash, such as "-5", is accepted
                // here.
                value = argv[++i];
            } else {
                // "--out --format wav" means a forgotten value, not a folder named --format.
                *error = i + 1 < argc ? "option " + name + " needs a value, not " + argv[i + 1]
                                      : "option " + name + " needs a value";
                return false;
            }
            // Reached by "--out=" and by an empty next argument alike; switches are exempt because
            // their value is always empty.
            if (switches.count(name) == 0 && value.empty() && !allows_empty(name)) {
                *error = "option " + name + " needs a value, not an empty one";
                return false;
            }
            store(name, value, opts);
            continue;
        }
        if (syntax == nullptr) {
            for (const command_syntax& candidate : commands) {
                // The address stays valid after the loop because commands is a constant that lives
                // as long as the program.
                if (arg == candidate.name) syntax = &candidate;
            }
            if (syntax == nullptr) {
                *error = "unknown command '" + arg + "'";
                return false;
            }
            opts->command = arg;
            continue;
        }
        // Tested before the push, so max_operands is the most that can be stored: with 2 for diff,
        // the third operand is refused.
        if (opts->operands.size() == syntax->max_operands) {
            *error = "unexpected argument '" + arg + "' for " + syntax->name;
            return false;
        }
        opts->operands.push_back(arg);
    }
    return true;
}

bool parse_number(const std::string& text, uint32_t* number, std::string* error) {
    // A bare "0x" is too short to count as hex, so it goes on as decimal and is refused for its
    // "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // strtoul alone would take signs, blanks and a trailing remainder.
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
        *error = "not a number: '" + text + "' (give it in decimal, or in hex after 0x)";
        return false;
    }
    errno = 0;
    // The base is given outright, so a leading zero does not mean octal: "010" is 10.
    const unsigned long long value = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    // errno, cleared beforehand, catches what overflows even the 64-bit type; the comparison
    // catches the rest. 4294967295 passes, 4294967296 does not.
    if (errno == ERANGE || value > UINT32_MAX) {
        *error = "number out of range: " + text + " (effect numbers have 32 bits)";
        return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
}

}  // namespace inspector
