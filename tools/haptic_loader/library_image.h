// The memory of one loaded library, as its program headers lay it out: which ranges are its
// own, which of them can be read, which stay writable after relocation, which hold code.
// Every pointer the library returns is checked against these before it is read through.
#pragma once

#include <link.h>
#include <stdint.h>

#include <vector>

namespace haptic_loader {

class library_image {
  public:
    // Collects the segments of the object that map describes (from dlinfo RTLD_DI_LINKMAP);
    // false when dl_iterate_phdr does not list it.
    bool collect(const struct link_map* map);

    uint64_t base() const { return base_; }
    // Whether [address, address + size) lies wholly inside the library's readable segments.
    bool readable(uint64_t address, uint64_t size) const;
    // Whether any byte of it lies in a writable segment outside the part made read-only after
    // relocation (PT_GNU_RELRO).
    bool writable(uint64_t address, uint64_t size) const;
    // Whether any byte of it lies in a mapping that is writable now, as /proc/self/maps has
    // it: also memory that the segments made read-only but the library made writable again.
    static bool mapped_writable(uint64_t address, uint64_t size);
    // Whether address lies in an executable segment.
    bool executable(uint64_t address) const;

  private:
    struct range {
        uint64_t begin, end;
        uint32_t flags;  // PF_R, PF_W, PF_X; 0 for the RELRO range
    };
    uint64_t base_ = 0;
    std::vector<range> loads_;
    std::vector<range> relro_;
};

// The end of [address, address + size), or false when it passes 2^64.
bool range_end(uint64_t address, uint64_t size, uint64_t* end);

}  // namespace haptic_loader
