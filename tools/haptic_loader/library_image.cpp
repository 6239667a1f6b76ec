#include "library_image.h"

#include <stdio.h>
#include <string.h>
#include <sys/auxv.h>

#include <algorithm>

namespace haptic_loader {

namespace {

struct search {
    const struct link_map* map = nullptr;
    bool found = false;
    uint64_t base = 0;
    std::vector<ElfW(Phdr)> headers;
};

int visit(struct dl_phdr_info* info, size_t, void* data) {
    search* s = static_cast<search*>(data);
    // The link map's object: the same load address and the same name.
    if (info->dlpi_addr != s->map->l_addr || info->dlpi_name == nullptr ||
        strcmp(info->dlpi_name, s->map->l_name) != 0) {
        return 0;
    }
    s->found = true;
    s->base = info->dlpi_addr;
    s->headers.assign(info->dlpi_phdr, info->dlpi_phdr + info->dlpi_phnum);
    return 1;
}

}  // namespace

bool range_end(uint64_t address, uint64_t size, uint64_t* end) {
    return !__builtin_add_overflow(address, size, end);
}

bool library_image::collect(const struct link_map* map) {
    search s;
    s.map = map;
    dl_iterate_phdr(visit, &s);
    if (!s.found) return false;
    base_ = s.base;
    const uint64_t page = getauxval(AT_PAGESZ);
    for (const ElfW(Phdr) & h : s.headers) {
        if (h.p_memsz == 0) continue;
        const range r{base_ + h.p_vaddr, base_ + h.p_vaddr + h.p_memsz, h.p_flags};
        if (h.p_type == PT_LOAD) loads_.push_back(r);
        // The dynamic loader protects whole pages only, from the page the range starts in to
        // the last page it fills: a tail in a page of its own stays writable.
        if (h.p_type == PT_GNU_RELRO) {
            relro_.push_back({r.begin & ~(page - 1), r.end & ~(page - 1), 0});
        }
    }
    std::sort(loads_.begin(), loads_.end(),
              [](const range& a, const range& b) { return a.begin < b.begin; });
    return true;
}

bool library_image::readable(uint64_t address, uint64_t size) const {
    uint64_t end = 0;
    if (!range_end(address, size, &end)) return false;
    // Walk from segment to segment: each byte must be in one, with no gap between them.
    uint64_t at = address;
    while (at < end) {
        const auto holder = std::find_if(loads_.begin(), loads_.end(), [&](const range& r) {
            return (r.flags & PF_R) != 0 && r.begin <= at && at < r.end;
        });
        if (holder == loads_.end()) return false;
        at = holder->end;
    }
    return true;
}

bool library_image::writable(uint64_t address, uint64_t size) const {
    uint64_t end = 0;
    if (!range_end(address, size, &end)) end = UINT64_MAX;
    for (const range& load : loads_) {
        if ((load.flags & PF_W) == 0) continue;
        uint64_t at = std::max(address, load.begin);
        const uint64_t stop = std::min(end, load.end);
        // Step over what RELRO covers; any byte left over stays writable.
        while (at < stop) {
            const auto cover = std::find_if(relro_.begin(), relro_.end(), [&](const range& r) {
                return r.begin <= at && at < r.end;
            });
            if (cover == relro_.end()) return true;
            at = cover->end;
        }
    }
    return false;
}

bool library_image::mapped_writable(uint64_t address, uint64_t size) {
    uint64_t end = 0;
    if (!range_end(address, size, &end)) end = UINT64_MAX;
    FILE* maps = fopen("/proc/self/maps", "re");
    if (maps == nullptr) return false;
    bool writable = false;
    char line[512];
    while (!writable && fgets(line, sizeof(line), maps) != nullptr) {
        unsigned long long begin = 0, stop = 0;
        char perms[5] = {};
        if (sscanf(line, "%llx-%llx %4s", &begin, &stop, perms) == 3 && begin < end &&
            address < stop) {
            writable = perms[1] == 'w';
        }
        // A line longer than the buffer (a long path) continues in the next read.
        while (strchr(line, '\n') == nullptr && fgets(line, sizeof(line), maps) != nullptr) {
        }
    }
    fclose(maps);
    return writable;
}

bool library_image::executable(uint64_t address) const {
    return std::any_of(loads_.begin(), loads_.end(), [&](const range& r) {
        return (r.flags & PF_X) != 0 && r.begin <= address && address < r.end;
    });
}

}  // namespace haptic_loader
