// Reading the files a review page names; rendering only shows what was read here.
#pragma once

#include <string>
#include <vector>

#include "model/file_identity.h"

namespace inspector {

// False, with a reason, when the file cannot be read whole.
bool identify_file(const std::string& path, file_identity* identity, std::string* error);

// The build-id note (NT_GNU_BUILD_ID) of the 64-bit little-endian ELF file open as fd, found
// through its program headers so that a stripped file has one too; empty when there is none.
std::string elf_build_id(int fd);

// Each library's identity, and the running inspector's (through /proc/self/exe).
page_files read_page_files(const std::vector<std::string>& libraries);

}  // namespace inspector
