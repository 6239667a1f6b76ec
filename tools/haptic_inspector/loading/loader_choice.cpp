#include "loading/loader_choice.h"

#include <elf.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace inspector {

namespace {

constexpr unsigned host_machine =
#if defined(__x86_64__)
        EM_X86_64;
#elif defined(__aarch64__)
        EM_AARCH64;
#else
#error "the inspector is built for x86-64 and aarch64 hosts"
#endif

// What the first bytes of a file say about the machine it is built for.
struct elf_header {
    enum { unreadable, not_elf, cut_short, elf } kind = unreadable;
    size_t bytes = 0;  // how many of the header's bytes the file has
    unsigned elf_class = 0, data = 0, machine = 0;
};

// A file that cannot be opened or is not a regular file is unreadable; the loader's dlopen
// then says why, as it would for any library.
elf_header read_elf_header(const std::string& path) {
    elf_header header;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return header;
    struct stat st;
    unsigned char bytes[sizeof(Elf64_Ehdr)] = {};
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = pread(fd, bytes, sizeof(bytes), 0);
    close(fd);
    if (n < 0) return header;
    header.bytes = static_cast<size_t>(n);
    if (header.bytes < SELFMAG || bytes[EI_MAG0] != ELFMAG0 || bytes[EI_MAG1] != ELFMAG1 ||
        bytes[EI_MAG2] != ELFMAG2 || bytes[EI_MAG3] != ELFMAG3) {
        header.kind = elf_header::not_elf;
        return header;
    }
    // e_machine, at the same place in both classes, is the last field read here.
    if (header.bytes < offsetof(Elf64_Ehdr, e_machine) + 2) {
        header.kind = elf_header::cut_short;
        return header;
    }
    header.elf_class = bytes[EI_CLASS];
    header.data = bytes[EI_DATA];
    const unsigned char* machine = bytes + offsetof(Elf64_Ehdr, e_machine);
    header.machine = header.data == ELFDATA2MSB ? machine[0] << 8 | machine[1]
                                                : machine[1] << 8 | machine[0];
    const bool whole = header.elf_class != ELFCLASS64 || header.bytes == sizeof(Elf64_Ehdr);
    header.kind = whole ? elf_header::elf : elf_header::cut_short;
    return header;
}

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

// What this inspector can load, for the messages about what it cannot.
std::string loadable_text() {
    return host_machine == EM_AARCH64
                   ? "the inspector loads aarch64 libraries (64-bit, little-endian)"
                   : "the inspector loads " + machine_name(host_machine) +
                             " and aarch64 libraries (64-bit, little-endian)";
}

// Why the header names no library this inspector can load, or "" when it can.
std::string header_fault(const elf_header& header) {
    switch (header.kind) {
        case elf_header::unreadable:
            return "";
        case elf_header::not_elf:
            return header.bytes == 0 ? "it is empty, not an ELF shared object"
                                     : "not an ELF shared object (it does not start with the "
                                       "ELF magic bytes)";
        case elf_header::cut_short:
            return "its ELF header is cut short (" + std::to_string(header.bytes) + " of " +
                   std::to_string(sizeof(Elf64_Ehdr)) + " bytes)";
        case elf_header::elf:
            break;
    }
    const std::string machine = machine_name(header.machine);
    if (header.elf_class == ELFCLASS32) {
        return "it is a 32-bit ELF file, for " + machine + "; " + loadable_text();
    }
    if (header.elf_class != ELFCLASS64) {
        return "it is an ELF file of unknown class " + std::to_string(header.elf_class) + "; " +
               loadable_text();
    }
    if (header.data != ELFDATA2LSB) {
        return "it is a big-endian ELF file, for " + machine + "; " + loadable_text();
    }
    if (header.machine != host_machine && header.machine != EM_AARCH64) {
        return "it is built for " + machine + "; " + loadable_text();
    }
    return "";
}

bool is_program(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool is_build_tree(const std::string& folder) {
    return access((folder + "/CMakeCache.txt").c_str(), F_OK) == 0;
}

const std::string loader_in_tree = "/tools/haptic_loader/haptic_loader";

// The script that sets up one of this source tree's arm64 trees from nothing (toolchain,
// platform libraries, qemu, the guest's library folder) and builds its loader.
std::string setup_command(const std::string& tree) {
    const std::string script = "bash " HAPTIC_SOURCE_DIR "/scripts/build_arm64_loader.sh";
    struct stat given, clang_tree;
    const bool is_clang_tree = stat(tree.c_str(), &given) == 0 &&
                               stat(HAPTIC_SOURCE_DIR "/build/arm64-clang", &clang_tree) == 0 &&
                               given.st_dev == clang_tree.st_dev &&
                               given.st_ino == clang_tree.st_ino;
    return is_clang_tree ? script + " arm64-clang" : script;
}

// The command that builds the loader of a build tree.
std::string build_command(const std::string& tree) {
    if (is_build_tree(tree)) return "cmake --build " + tree + " --target haptic_loader";
    return setup_command(tree);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The first folder of the guest's library path (the words "-E LD_LIBRARY_PATH=...") that is
// missing, or "".
std::string missing_guest_folder(const std::vector<std::string>& words) {
    const std::string key = "LD_LIBRARY_PATH=";
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "-E" || words[i + 1].compare(0, key.size(), key) != 0) continue;
        std::string folders = words[i + 1].substr(key.size()) + ":";
        for (size_t at = 0, end; (end = folders.find(':', at)) != std::string::npos; at = end + 1) {
            const std::string folder = folders.substr(at, end - at);
            if (!folder.empty() && !is_folder(folder)) return folder;
        }
    }
    return "";
}

// The emulator's words for a cross-built loader, from the file its build writes beside it.
std::vector<std::string> emulator_words(const std::string& loader) {
    std::vector<std::string> words;
    std::ifstream in(loader + ".emulator");
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) words.push_back(line);
    }
    return words;
}

// Where an aarch64 loader is looked for, and the command that provides one there.
struct loader_place {
    std::string path;
    bool named = false;  // by HAPTIC_AARCH64_LOADER
    std::string remedy;
};

const char* const unset_named = "unset HAPTIC_AARCH64_LOADER to use the arm64 build's loader";

// The loader at place, run under its emulator, or why it cannot be.
bool aarch64_loader_at(const loader_place& place, loader_command* command, std::string* error) {
    const std::string loader = "the aarch64 loader " + place.path +
                               (place.named ? " (named by HAPTIC_AARCH64_LOADER)" : "");
    if (!is_program(place.path)) {
        *error = loader + " is missing: " + place.remedy;
        return false;
    }
    const elf_header header = read_elf_header(place.path);
    if (header.kind != elf_header::elf || header.machine != EM_AARCH64) {
        *error = loader + " is not an aarch64 program" +
                 (place.named ? std::string(": ") + unset_named : "");
        return false;
    }
    std::vector<std::string> words = emulator_words(place.path);
    if (words.empty()) {
        *error = loader + " has no " + place.path +
                 ".emulator, which its build writes beside it: " + place.remedy;
        return false;
    }
    if (!is_program(words[0])) {
        *error = "the aarch64 loader runs under " + words[0] +
                 ", which is missing: install it with apt-get install qemu-user";
        return false;
    }
    if (const std::string folder = missing_guest_folder(words); !folder.empty()) {
        const std::string tree = folder_of(folder_of(folder_of(place.path)));
        *error = "the aarch64 loader runs with the guest library folder " + folder +
                 ", which is missing: set it up with " + setup_command(tree);
        return false;
    }
    words.push_back(place.path);
    command->words = words;
    command->loader = place.path;
    command->emulated = true;
    return true;
}

loader_place place_in_tree(const std::string& tree) {
    return {tree + loader_in_tree, false, "build it with " + build_command(tree)};
}

// Which aarch64 loader loads the library: the one HAPTIC_AARCH64_LOADER names; else, for a
// library at the top of a build tree, that tree's own, which its tests ran; else the one of
// this source tree's arm64 build (or of its arm64-clang build, when only that has one).
loader_place aarch64_loader_place(const std::string& library) {
    if (const char* named = getenv("HAPTIC_AARCH64_LOADER"); named != nullptr && *named != '\0') {
        loader_place place = {named, true, unset_named};
        const std::string tree = folder_of(folder_of(folder_of(place.path)));
        if (place.path == tree + loader_in_tree && is_build_tree(tree)) {
            place.remedy = "build it with " + build_command(tree);
        }
        return place;
    }
    const std::string own_tree = folder_of(library);
    if (is_build_tree(own_tree)) return place_in_tree(own_tree);
    const loader_place arm64 = place_in_tree(HAPTIC_SOURCE_DIR "/build/arm64");
    const loader_place arm64_clang = place_in_tree(HAPTIC_SOURCE_DIR "/build/arm64-clang");
    return !is_program(arm64.path) && is_program(arm64_clang.path) ? arm64_clang : arm64;
}

}  // namespace

bool choose_loader(const std::string& library, loader_command* command, std::string* error) {
    const elf_header header = read_elf_header(library);
    if (const std::string fault = header_fault(header); !fault.empty()) {
        *error = "cannot load library " + library + ": " + fault;
        return false;
    }
    if (header.kind == elf_header::elf && header.machine != host_machine) {
        if (aarch64_loader_at(aarch64_loader_place(library), command, error)) return true;
        *error = "cannot load the aarch64 library " + library + ": " + *error;
        return false;
    }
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

}  // namespace inspector
