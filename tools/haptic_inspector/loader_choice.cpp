/*
 * Works out the command line that starts a loader for a library, from the machine number in the
 * library's ELF header. choose_loader gives the host loader a library of the host's machine and a
 * file whose machine cannot be read; it refuses other machines except aarch64. For aarch64 it
 * walks a list of candidate loaders and puts the emulator's words in front of the one it takes.
 * When it returns false, error holds the reason and command is not to be used.
 */
#include "loader_choice.h"

#include <elf.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

namespace inspector {

namespace {

// The machine an ELF file is built for (EM_*), or 0 when the file has no readable ELF header.
unsigned elf_machine(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[20] = {};
    // Twenty bytes reach just past e_machine, at offsets 18 and 19; a shorter file gives 0. A
    // little-endian aarch64 file has B7 00 there, joined below as 0x00 << 8 | 0xB7 = 183, which is
    // EM_AARCH64.
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header))) return 0;
    if (header[EI_MAG0] != ELFMAG0 || header[EI_MAG1] != ELFMAG1 || header[EI_MAG2] != ELFMAG2 ||
        header[EI_MAG3] != ELFMAG3) {
        return 0;
    }
    // e_machine, in the file's own byte order.
    return header[EI_DATA] == ELFDATA2MSB ? header[18] << 8 | header[19]
                                          : header[19] << 8 | header[18];
}

// EM_NONE is 0, so on a host that is neither x86-64 nor aarch64 the host loader gets just the
// files whose machine reads as 0.
constexpr unsigned host_machine =
#if defined(__x86_64__)
        EM_X86_64;
#elif defined(__aarch64__)
        EM_AARCH64;
#else
        EM_NONE;
#endif

std::string machine_name(unsigned machine) {
    switch (machine) {
        case EM_X86_64:
            return "x86-64";
        case EM_AARCH64:
            return "aarch64";
        case EM_386:
            return "i386";
        case EM_ARM:
            return "32-bit Arm";
        case EM_RISCV:
            return "RISC-V";
        default:
            return "machine " + std::to_string(machine);
    }
}

bool is_program(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

// "/a/b.so" gives "/a", "/b.so" gives "/" and a bare "b.so" gives ".", so that a path can be
// appended to the result in each case.
std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The emulator's words for a cross-built loader, from the file its build wrote beside it.
bool emulator_words(const std::string& loader, std::vector<std::string>* words) {
    std::ifstream in(loader + ".emulator");
    if (!in) return false;
    // Each non-empty line is one word, so a word may hold spaces. Words are appended, so the
    // caller passes an empty vector: otherwise the test at the end would count what was there
    // before.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) words->push_back(line);
    }
    return !words->empty();
}

const std::string arm64_script = std::string(HAPTIC_SOURCE_DIR) + "/scripts/arm64_loader.sh";

}  // namespace

bool choose_loader(const std::string& library, loader_command* command, std::string* error) {
    const unsigned machine = elf_machine(library);
    // 0 stands for a missing, short or non-ELF file as well; such a file is not refused here but
    // left to the host loader.
    if (machine == 0 || machine == host_machine) {
        command->loader = HAPTIC_HOST_LOADER;
        command->words = {command->loader};
        if (!is_program(command->loader)) {
            *error = "the loader " + command->loader +
                     " is missing: build it with cmake --build " HAPTIC_BUILD_DIR
                     " --target haptic_loader";
            return false;
        }
        return true;
    }
    if (machine != EM_AARCH64) {
        *error = "cannot load library " + library + ": it is built for " + machine_name(machine) +
                 "; the inspector loads " + machine_name(host_machine) +
                 " libraries, and aarch64 ones under qemu-aarch64";
        return false;
    }
    // An aarch64 library: the loader of its own build tree first, then the one named by the
    // environment, then those of this source tree's arm64 builds.
    std::vector<std::string> candidates = {folder_of(library) +
                                           "/tools/haptic_loader/haptic_loader"};
    // A variable that is set but empty counts as unset.
    if (const char* named = getenv("HAPTIC_AARCH64_LOADER"); named != nullptr && *named != '\0') {
        candidates.push_back(named);
    }
    for (const char* tree : {"/build/arm64", "/build/arm64-clang"}) {
        candidates.push_back(HAPTIC_SOURCE_DIR + std::string(tree) +
                             "/tools/haptic_loader/haptic_loader");
    }
    // The first candidate that is executable, built for aarch64 and accompanied by emulator words
    // decides. One that lacks any of these is passed over without a message, but a missing
    // emulator ends the search with an error instead of moving on to the next candidate.
    for (const std::string& candidate : candidates) {
        if (!is_program(candidate) || elf_machine(candidate) != EM_AARCH64) continue;
        std::vector<std::string> words;
        if (!emulator_words(candidate, &words)) continue;
        if (!is_program(words[0])) {
            *error = "cannot load the aarch64 library " + library + ": its loader needs " +
                     words[0] + ", which is missing: run bash " + arm64_script;
            return false;
        }
        // The loader goes last: the emulator takes its own options first, then the program to run,
        // and the loader's arguments are added after that.
        words.push_back(candidate);
        command->words = words;
        command->loader = candidate;
        return true;
    }
    *error = "cannot load the aarch64 library " + library +
             ": no aarch64 loader beside it, in $HAPTIC_AARCH64_LOADER or in " HAPTIC_SOURCE_DIR
             "/build/arm64: run bash " +
             arm64_script;
    return false;
}

}  // namespace inspector
