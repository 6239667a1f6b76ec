#include "command_line.h"

#include <errno.h>
#include <stdlib.h>

#include <algorithm>

namespace inspector {

namespace {

struct command_syntax {
    const char* name;
    std::vector<std::string> options;  // beyond --library and --help, which all take
    size_t max_operands;
};

const std::vector<command_syntax> commands = {
        {"list", {"--profile"}, 0},
        {"show", {"--profile"}, 1},
        {"export", {"--format", "--out", "--profile", "--all"}, 0},
        {"plot", {"--out", "--profile", "--all"}, 0},
        {"diff", {"--profile", "--all", "--plot"}, 2},
        {"help", {}, 1},
};

bool takes_value(const std::string& option) {
    return option != "--all";
}

}  // namespace

bool parse_command_line(int argc, char** argv, const std::string& default_library, options* opts,
                        std::string* error) {
    opts->library = default_library;
    const command_syntax* syntax = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            opts->help = true;
            continue;
        }
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const bool known = name == "--library" ||
                               (syntax != nullptr && std::count(syntax->options.begin(),
                                                                syntax->options.end(), name) != 0);
            if (!known) {
                *error = syntax != nullptr ? "unknown option " + name + " for " + syntax->name
                                           : "unknown option " + name;
                return false;
            }
            std::string value;
            if (!takes_value(name)) {
                if (equals != std::string::npos) {
                    *error = "option " + name + " takes no value";
                    return false;
                }
            } else if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                *error = "option " + name + " needs a value";
                return false;
            }
            if (name == "--library") {
                opts->library = value;
                opts->library_given = true;
            }
            if (name == "--plot") opts->plot = value;
            if (name == "--profile") opts->profile = value;
            if (name == "--format") opts->format = value;
            if (name == "--out") opts->out = value;
            if (name == "--all") opts->all = true;
            continue;
        }
        if (syntax == nullptr) {
            for (const command_syntax& candidate : commands) {
                if (arg == candidate.name) syntax = &candidate;
            }
            if (syntax == nullptr) {
                *error = "unknown command '" + arg + "'";
                return false;
            }
            opts->command = arg;
            continue;
        }
        if (opts->operands.size() == syntax->max_operands) {
            *error = "unexpected argument '" + arg + "' for " + syntax->name;
            return false;
        }
        opts->operands.push_back(arg);
    }
    return true;
}

bool parse_number(const std::string& text, uint32_t* number, std::string* error) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // strtoul alone would take signs, blanks and a trailing remainder.
    if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) {
        *error = "not a number: '" + text + "' (give it in decimal, or in hex after 0x)";
        return false;
    }
    errno = 0;
    const unsigned long long value = strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno == ERANGE || value > UINT32_MAX) {
        *error = "number out of range: " + text + " (effect numbers have 32 bits)";
        return false;
    }
    *number = static_cast<uint32_t>(value);
    return true;
}

}  // namespace inspector
