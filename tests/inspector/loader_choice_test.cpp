// The loader is chosen by the library's ELF header: files that are no library the inspector can
// load, and an aarch64 library whose loader or emulator is missing, each get their own message
// and status 3, from every command alike. The fixtures are ELF headers alone: nothing past the
// header is read before the choice. Loading the real aarch64 library is shown by
// arm64_library_test.py, which the arm64 CI parts run.
#include <elf.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "inspector_run.h"

namespace {

constexpr int library_error = 3;

// The first bytes of an ELF file: the whole 64-byte header by default, for machine.
std::string elf_header(uint16_t machine, unsigned char elf_class = ELFCLASS64,
                       unsigned char data = ELFDATA2LSB, size_t size = sizeof(Elf64_Ehdr)) {
    Elf64_Ehdr header = {};
    memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = elf_class;
    header.e_ident[EI_DATA] = data;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine =
            data == ELFDATA2MSB ? static_cast<uint16_t>(machine >> 8 | machine << 8) : machine;
    header.e_version = EV_CURRENT;
    return std::string(reinterpret_cast<const char*>(&header), size);
}

std::string write_file(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
    return path;
}

// HAPTIC_AARCH64_LOADER for the inspectors a test runs, restored when it goes.
class named_loader {
  public:
    explicit named_loader(const std::string& path) {
        if (const char* was = getenv(name)) was_ = was;
        setenv(name, path.c_str(), 1);
    }
    ~named_loader() {
        if (was_) {
            setenv(name, was_->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

  private:
    static constexpr const char* name = "HAPTIC_AARCH64_LOADER";
    std::optional<std::string> was_;
};

const std::string loadable =
        "the inspector loads x86-64 and aarch64 libraries (64-bit, little-endian)";

TEST(loader_choice, files_that_are_no_loadable_library) {
    scratch_folder dir;
    const std::string folder = dir.path() + "/";
    const struct {
        std::string file, bytes, why;
    } files[] = {
            {"empty.so", "", "it is empty, not an ELF shared object"},
            {"text.so", "not a library\n",
             "not an ELF shared object (it does not start with the ELF magic bytes)"},
            {"magic_only.so",
             "\x7f"
             "ELF",
             "its ELF header is cut short (4 of 64 bytes)"},
            {"cut.so", elf_header(EM_X86_64).substr(0, 40),
             "its ELF header is cut short (40 of 64 bytes)"},
            {"i386.so", elf_header(EM_386, ELFCLASS32, ELFDATA2LSB, sizeof(Elf32_Ehdr)),
             "it is a 32-bit ELF file, for i386; " + loadable},
            {"arm32.so", elf_header(EM_ARM, ELFCLASS32, ELFDATA2LSB, sizeof(Elf32_Ehdr)),
             "it is a 32-bit ELF file, for 32-bit Arm; " + loadable},
            {"class9.so", elf_header(EM_X86_64, 9),
             "it is an ELF file of unknown class 9; " + loadable},
            {"aarch64_be.so", elf_header(EM_AARCH64, ELFCLASS64, ELFDATA2MSB),
             "it is a big-endian ELF file, for aarch64; " + loadable},
            {"riscv.so", elf_header(EM_RISCV), "it is built for RISC-V; " + loadable},
    };
    for (const auto& f : files) {
        const std::string path = write_file(folder + f.file, f.bytes);
        const std::string message = "cannot load library " + path + ": " + f.why;
        expect_refused({{"list", "--library", path}, library_error, message});
    }
    // Every command chooses alike: a 32-bit file as the second side of diff.
    expect_refused({{"diff", LIBRARY_PATH, folder + "i386.so"},
                    library_error,
                    "cannot load library " + folder + "i386.so: it is a 32-bit ELF file, ..."});
    expect_refused({{"show", "1", "--library", folder + "cut.so"},
                    library_error,
                    "cannot load library " + folder + "cut.so: its ELF header is cut short ..."});
}

// An aarch64 library, with each thing its loading needs missing in turn: each message names
// the one command that provides it.
TEST(loader_choice, aarch64_library_without_its_loader_or_emulator) {
    scratch_folder dir;
    const std::string tree = dir.path() + "/build";
    ASSERT_EQ(mkdir(tree.c_str(), 0755), 0);
    write_file(tree + "/CMakeCache.txt", "");
    const std::string library = write_file(tree + "/lib.so", elf_header(EM_AARCH64));
    const std::string refused = "cannot load the aarch64 library " + library + ": ";

    // A library at the top of a build tree is loaded by that tree's loader, as its tests are.
    expect_refused({{"list", "--library", library},
                    library_error,
                    refused + "the aarch64 loader " + tree +
                            "/tools/haptic_loader/haptic_loader is missing: build it with "
                            "cmake --build " +
                            tree + " --target haptic_loader"});

    const std::string loader = dir.path() + "/haptic_loader";
    const std::string named = "the aarch64 loader " + loader + " (named by HAPTIC_AARCH64_LOADER)";
    const std::string unset = "unset HAPTIC_AARCH64_LOADER to use the arm64 build's loader";
    named_loader naming(loader);
    expect_refused({{"list", "--library", library},
                    library_error,
                    refused + named + " is missing: " + unset});
    // A host program in its place.
    write_file(loader, elf_header(EM_X86_64), 0755);
    expect_refused({{"show", "0x8001", "--library", library},
                    library_error,
                    refused + named + " is not an aarch64 program: " + unset});
    // An aarch64 loader without the emulator's command its build writes beside it.
    write_file(loader, elf_header(EM_AARCH64), 0755);
    expect_refused(
            {{"export", "--format", "csv", "--out", dir.path() + "/out", "--library", library},
             library_error,
             refused + named + " has no " + loader +
                     ".emulator, which its build writes beside it: " + unset});
    // The emulator it was built with, since removed.
    const std::string qemu = dir.path() + "/gone/qemu-aarch64";
    write_file(loader + ".emulator", qemu + "\n-L\n/\n");
    expect_refused({{"list", "--library", library},
                    library_error,
                    refused + "the aarch64 loader runs under " + qemu +
                            ", which is missing: install it with apt-get install qemu-user"});
    // The guest's library folder of its build tree, which the arm64 set-up makes, missing.
    const std::string folder = dir.path() + "/build/aarch64_guest_libs";
    write_file(loader + ".emulator",
               "/bin/sh\n-L\n/\n-E\nLD_LIBRARY_PATH=/usr/lib:" + folder + "\n");
    expect_refused({{"list", "--library", library},
                    library_error,
                    refused + "the aarch64 loader runs with the guest library folder " + folder +
                            ", which is missing: set it up with bash ..." +
                            "/scripts/build_arm64_loader.sh"});
}

}  // namespace
