// --help texts of the program and its commands.
#pragma once

#include <string>

namespace inspector {

// The text for command, or the program's own when command is empty or unknown.
std::string help_text(const std::string& command);

}  // namespace inspector
