// A file a person names for the inspector to read (a vibration XML, an AHAP pattern), read
// whole but never past a bound, so that a huge file or a device costs nothing.
#pragma once

#include <stddef.h>

#include <string>

namespace inspector {

enum class input_read {
    ok,
    unreadable,  // missing, a directory, not a regular file, or no permission
    too_large,   // a regular file over the bound: left unread
};

// The file's bytes into text; otherwise error says why, naming the path.
input_read read_input_file(const std::string& path, size_t max_bytes, std::string* text,
                           std::string* error);

}  // namespace inspector
