// Loading a library in a child process of its own and copying out what it serves. Two files
// with one soname can then be compared: each child's loader has seen only its own file, and
// each child has its own property store for the profile.
#pragma once

#include <optional>
#include <string>

#include "served_records.h"

namespace inspector {

// Loads path in a child and asks it for one set (profile as the other commands take it) or,
// with all, for the five sets in turn. On failure, error says why: the load failed, the child
// was killed by a signal, or it answered nothing usable.
bool load_apart(const std::string& path, const std::optional<std::string>& profile, bool all,
                copied_library* served, std::string* error);

}  // namespace inspector
