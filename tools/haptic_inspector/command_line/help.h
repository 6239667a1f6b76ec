// The help texts of the program and its commands, written from the command table.
#pragma once

#include <string>

#include "command_line/command_line.h"

namespace inspector {

// The text for command, or the program's own when command is empty or "help".
std::string help_text(const std::string& command);

// The help command, and --help after any command.
int run_help(const options& opts);

}  // namespace inspector
