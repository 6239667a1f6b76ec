// Which loader program loads a library: the host's own, or for an aarch64 library on another
// machine the aarch64 loader run under qemu-aarch64, as the arm64 builds run their tests.
#pragma once

#include <string>
#include <vector>

namespace inspector {

// The words to start the loader with: the emulator's command, if any, then the loader.
struct loader_command {
    std::vector<std::string> words;
    std::string loader;     // the loader program, for messages
    bool emulated = false;  // run under qemu-user, which notes a fatal signal on stderr
};

// Reads the library's ELF header to choose. A file that cannot be opened as a regular file goes
// to the host loader, whose dlopen says why. False, with one line, for a file that is no 64-bit
// little-endian ELF of the host's machine or aarch64, and for an aarch64 library when its
// loader or the emulator is missing, naming the command that provides it.
bool choose_loader(const std::string& library, loader_command* command, std::string* error);

}  // namespace inspector
