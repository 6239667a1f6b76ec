// Where an exported file's effect came from, so that a designer holding the file on a phone
// knows which build of the library it shows.
#pragma once

#include <string>

namespace inspector {

struct provenance {
    std::string library;   // the library's path
    std::string build_id;  // its GNU build-id, in hex
    std::string set;       // the waveform set
    std::string what;      // the record ("primitive 1 click") or the sequence as written
};

// "library PATH, build-id ID, set SET, record WHAT": one line for a comment or a description.
std::string provenance_text(const provenance& from, const char* what_name = "record");

}  // namespace inspector
