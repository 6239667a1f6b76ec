// Text from outside (a path, a profile value) made safe to print on one line of a terminal.
#pragma once

#include <string>

namespace inspector {

// text with each control character (C0, DEL and C1) and each byte that is not part of valid
// UTF-8 written as \xNN; everything else, valid UTF-8 included, as it is.
std::string printable(const std::string& text);

// Quotes a value for a one-line message: \" and \\ escaped, the rest made printable().
std::string quoted(const std::string& value);

}  // namespace inspector
