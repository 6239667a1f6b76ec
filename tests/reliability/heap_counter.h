// Counts the heap blocks a stretch of code allocates and frees on the calling thread. The
// test program's heap entry points are replaced (heap_counter.cpp), so allocations made
// inside the library, libbase and the C++ runtime are seen as well.
#pragma once

#include <stdint.h>

namespace heap_counter {

struct counts {
    uint32_t allocations = 0;    // blocks handed out
    uint32_t frees = 0;          // blocks given back
    uint32_t still_live = 0;     // blocks handed out and not given back
    uint32_t foreign_frees = 0;  // blocks given back that were handed out before start()
};

// Where blocks are counted: "malloc" when the C allocator is replaced, or "operator new"
// when a sanitizer owns the C allocator and only the C++ one can be replaced.
const char* counted_layer();
bool counts_malloc();

void start();
counts stop();

template <typename F>
counts count(F&& f) {
    start();
    f();
    return stop();
}

}  // namespace heap_counter
