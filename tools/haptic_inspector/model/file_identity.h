// What names a file for a reader who holds a copy of it: its size, its SHA-256 and, for an ELF
// file, the build-id its linker wrote. A review page records these so that a reviewer can tell
// whether the library in hand is the one the page was made from.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

namespace inspector {

struct file_identity {
    uint64_t size = 0;
    std::string sha256;    // lower-case hex
    std::string build_id;  // lower-case hex; empty when the file has none
};

// A file as loading read it for a page: its identity, or why it could not be read.
struct identified_file {
    std::string path;
    std::optional<file_identity> identity;
    std::string error;  // when there is no identity
};

// The files a page names: the libraries (A then B for a diff) and the inspector that made it.
struct page_files {
    std::vector<identified_file> libraries;
    identified_file inspector;
};

}  // namespace inspector
