// The command line: a command, its options and its operands.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace inspector {

struct options {
    std::string command;  // empty when none was given
    std::string library;
    std::optional<std::string> profile;
    bool all = false;
    std::optional<std::string> format;
    std::optional<std::string> out;
    std::optional<std::string> plot;
    bool library_given = false;
    std::optional<std::string> scale;
    bool no_plot = false;
    bool no_lobes = false;
    bool no_spectrum = false;
    std::vector<std::string> operands;
    bool help = false;
    double timeout = 10;  // seconds each library's loader may take
};

// Parses argv; on a usage error returns false with a one-line reason in error. The same rules
// hold for every command: an option may be given once; "--" ends the options; a value given as
// the next argument may not start with "--" (--opt=--x passes one that does); only --profile
// takes an empty value.
bool parse_command_line(int argc, char** argv, const std::string& default_library, options* opts,
                        std::string* error);

// An effect number: decimal, or hexadecimal after 0x; at most 32 bits.
bool parse_number(const std::string& text, uint32_t* number, std::string* error);

}  // namespace inspector
