// The haptic profile: setting it in this process's property store and saying what the store
// returns for it.
#pragma once

#include <optional>
#include <string>

namespace inspector {

// Sets the profile property to *value, or leaves it unset when there is none, and describes
// the value the library will read: "profile \"crisp\"", "profile unset", or
// "profile \"\" reads back as unset" when the store returns something other than was written.
std::string apply_profile(const std::optional<std::string>& value);

// Quotes a value for a one-line message: \" and \\ escaped, the rest made printable().
std::string quoted(const std::string& value);

}  // namespace inspector
