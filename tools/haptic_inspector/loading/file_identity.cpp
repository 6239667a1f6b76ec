#include "loading/file_identity.h"

#include <elf.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <openssl/evp.h>

namespace inspector {

namespace {

// Writes the high half of each byte first, so 0xa3 becomes "a3".
std::string hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Reads sizeof(T) bytes at offset of a file of size bytes.
template <typename T>
bool read_at(int fd, uint64_t size, uint64_t offset, T* value) {
    if (offset > size || size - offset < sizeof(T)) return false;
    return pread(fd, value, sizeof(T), static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(sizeof(T));
}

// 4 stays 4 and 5 becomes 8. The 64-bit type matters: a 32-bit size close to its maximum would
// wrap to 0.
uint64_t align4(uint64_t n) {
    return (n + 3) & ~uint64_t{3};
}

}  // namespace

std::string elf_build_id(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return "";
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    Elf64_Ehdr header;
    if (!read_at(fd, size, 0, &header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB) {
        return "";
    }
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (!read_at(fd, size, header.e_phoff + i * sizeof(Elf64_Phdr), &segment)) return "";
        if (segment.p_type != PT_NOTE) continue;
        // Notes are 4-byte aligned: name size, descriptor size, type, then name and descriptor.
        uint64_t at = segment.p_offset;
        const uint64_t end = segment.p_offset + segment.p_filesz;
        while (end >= at && end - at >= sizeof(Elf64_Nhdr)) {
            Elf64_Nhdr note;
            if (!read_at(fd, size, at, &note)) return "";
            const uint64_t name_at = at + sizeof(note);
            const uint64_t desc_at = name_at + align4(note.n_namesz);
            const uint64_t next = desc_at + align4(note.n_descsz);
            if (next > end || next > size) break;
            char name[4];
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                read_at(fd, size, name_at, &name) && memcmp(name, "GNU", 4) == 0) {
                std::vector<unsigned char> id(note.n_descsz);
                if (pread(fd, id.data(), id.size(), static_cast<off_t>(desc_at)) !=
                    static_cast<ssize_t>(id.size())) {
                    return "";
                }
                return hex(id.data(), id.size());
            }
            at = next;
        }
    }
    return "";
}

// Hashed as it is read, a chunk at a time: the inspector's own file is tens of MB with its
// debug information.
bool identify_file(const std::string& path, file_identity* identity, std::string* error) {
    FILE* file = fopen(path.c_str(), "rbe");
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    bool ok = file != nullptr;
    bool hashed = context != nullptr && EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    uint64_t size = 0;
    char chunk[65536];
    while (ok) {
        const size_t n = fread(chunk, 1, sizeof(chunk), file);
        hashed = hashed && EVP_DigestUpdate(context, chunk, n) == 1;
        size += n;
        if (n < sizeof(chunk)) {
            ok = !ferror(file);
            break;
        }
    }
    const int why = errno;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    hashed = hashed && EVP_DigestFinal_ex(context, digest, &length) == 1;
    EVP_MD_CTX_free(context);
    if (ok) identity->build_id = elf_build_id(fileno(file));
    if (file != nullptr) fclose(file);
    if (!ok) {
        *error = "cannot read " + path + ": " + strerror(why);
        return false;
    }
    if (!hashed) {
        *error = "cannot compute the SHA-256 of " + path;
        return false;
    }
    identity->size = size;
    identity->sha256 = hex(digest, length);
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
