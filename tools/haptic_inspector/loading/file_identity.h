// What names a file for a reader who holds a copy of it: its size, its SHA-256 and, for an ELF
// file, the build-id its linker wrote. A review page records these so that a reviewer can tell
// whether the library in hand is the one the page was made from.
#pragma once

#include <stdint.h>

#include <string>

namespace inspector {

struct file_identity {
    uint64_t size = 0;
    std::string sha256;    // lower-case hex
    std::string build_id;  // lower-case hex; empty when the file has none
};

// False, with a reason, when the file cannot be read whole.
bool identify_file(const std::string& path, file_identity* identity, std::string* error);

// The build-id note (NT_GNU_BUILD_ID) of a 64-bit little-endian ELF image, found through its
// program headers so that a stripped file has one too; empty when there is none.
std::string elf_build_id(const std::string& image);

}  // namespace inspector
