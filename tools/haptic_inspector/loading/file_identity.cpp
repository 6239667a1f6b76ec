#include "loading/file_identity.h"

#include <elf.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <openssl/evp.h>

namespace inspector {

namespace {

std::string hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

template <typename T>
bool read_at(const std::string& image, uint64_t offset, T* value) {
    if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
    memcpy(value, image.data() + offset, sizeof(T));
    return true;
}

uint64_t align4(uint64_t n) {
    return (n + 3) & ~uint64_t{3};
}

}  // namespace

std::string elf_build_id(const std::string& image) {
    Elf64_Ehdr header;
    if (!read_at(image, 0, &header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return "";
    }
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (!read_at(image, header.e_phoff + i * sizeof(Elf64_Phdr), &segment)) return "";
        if (segment.p_type != PT_NOTE) continue;
        // Notes are 4-byte aligned: name size, descriptor size, type, then name and descriptor.
        uint64_t at = segment.p_offset;
        const uint64_t end = segment.p_offset + segment.p_filesz;
        while (end >= at && end - at >= sizeof(Elf64_Nhdr)) {
            Elf64_Nhdr note;
            if (!read_at(image, at, &note)) return "";
            const uint64_t name_at = at + sizeof(note);
            const uint64_t desc_at = name_at + align4(note.n_namesz);
            const uint64_t next = desc_at + align4(note.n_descsz);
            if (next > end || next > image.size()) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                memcmp(image.data() + name_at, "GNU", 4) == 0) {
                return hex(reinterpret_cast<const unsigned char*>(image.data() + desc_at),
                           note.n_descsz);
            }
            at = next;
        }
    }
    return "";
}

bool identify_file(const std::string& path, file_identity* identity, std::string* error) {
    FILE* file = fopen(path.c_str(), "rbe");
    std::string image;
    bool ok = file != nullptr;
    char chunk[65536];
    while (ok) {
        const size_t n = fread(chunk, 1, sizeof(chunk), file);
        image.append(chunk, n);
        if (n < sizeof(chunk)) {
            ok = !ferror(file);
            break;
        }
    }
    const int why = errno;
    if (file != nullptr) fclose(file);
    if (!ok) {
        *error = "cannot read " + path + ": " + strerror(why);
        return false;
    }
    identity->size = image.size();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(image.data(), image.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        *error = "cannot compute the SHA-256 of " + path;
        return false;
    }
    identity->sha256 = hex(digest, length);
    identity->build_id = elf_build_id(image);
    return true;
}

namespace {

identified_file identified(const std::string& path) {
    identified_file file{path, file_identity{}, ""};
    if (!identify_file(path, &*file.identity, &file.error)) file.identity.reset();
    return file;
}

std::string self_path() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "haptic_inspector";
}

}  // namespace

page_files read_page_files(const std::vector<std::string>& libraries) {
    page_files files;
    for (const std::string& library : libraries) files.libraries.push_back(identified(library));
    files.inspector = identified(self_path());
    return files;
}

}  // namespace inspector
