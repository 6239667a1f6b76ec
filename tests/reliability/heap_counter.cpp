// Replacement heap entry points that count blocks while counting is on for the calling
// thread. Blocks come from glibc's own allocator (__libc_malloc and friends), so memory that
// was allocated before counting began can still be freed here, and the other way round.
#include "heap_counter.h"

#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HEAP_COUNTER_REPLACES_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
        __has_feature(memory_sanitizer)
#define HEAP_COUNTER_REPLACES_MALLOC 0
#endif
#endif
#ifndef HEAP_COUNTER_REPLACES_MALLOC
#define HEAP_COUNTER_REPLACES_MALLOC 1
#endif

namespace heap_counter {
namespace {

// Enough for any single call under test; more would be a finding in itself.
constexpr int max_tracked = 256;

thread_local bool counting = false;
thread_local counts current;
thread_local void* live[max_tracked];
thread_local int live_count = 0;
thread_local bool overflowed = false;

void note_allocation(void* p) {
    if (!counting || p == nullptr) return;
    ++current.allocations;
    if (live_count < max_tracked) {
        live[live_count++] = p;
    } else {
        overflowed = true;
    }
}

void note_free(void* p) {
    if (!counting || p == nullptr) return;
    ++current.frees;
    for (int i = 0; i < live_count; ++i) {
        if (live[i] == p) {
            live[i] = live[--live_count];
            return;
        }
    }
    ++current.foreign_frees;
}

}  // namespace

const char* counted_layer() {
    return counts_malloc() ? "malloc" : "operator new";
}

bool counts_malloc() {
    return HEAP_COUNTER_REPLACES_MALLOC;
}

void start() {
    current = counts{};
    live_count = 0;
    overflowed = false;
    counting = true;
}

counts stop() {
    counting = false;
    counts result = current;
    // Untracked blocks (past max_tracked) are counted as live so that they cannot pass.
    result.still_live = static_cast<uint32_t>(live_count) + (overflowed ? max_tracked : 0);
    return result;
}

}  // namespace heap_counter

using heap_counter::note_allocation;
using heap_counter::note_free;

#if HEAP_COUNTER_REPLACES_MALLOC

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    void* p = __libc_malloc(size);
    note_allocation(p);
    return p;
}

void* calloc(size_t count, size_t size) {
    void* p = __libc_calloc(count, size);
    note_allocation(p);
    return p;
}

void* realloc(void* p, size_t size) {
    if (p == nullptr) return malloc(size);
    void* q = __libc_realloc(p, size);
    // A moved or freed block counts as a free of the old one and, if any, a new allocation.
    if (q != p) {
        note_free(p);
        note_allocation(q);
    }
    return q;
}

void free(void* p) {
    note_free(p);
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) {
    void* p = __libc_memalign(alignment, size);
    note_allocation(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}  // extern "C"

// With malloc replaced, operator new is counted through it.
#define COUNT_NEW(p)
#define COUNT_DELETE(p)
#else
#define COUNT_NEW(p) note_allocation(p)
#define COUNT_DELETE(p) note_free(p)
#endif

namespace {

void* counted_new(size_t size) {
    void* p = malloc(size == 0 ? 1 : size);
    COUNT_NEW(p);
    return p;
}

void* counted_aligned_new(size_t size, std::align_val_t alignment) {
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<size_t>(alignment), size == 0 ? 1 : size) != 0) {
        return nullptr;
    }
    COUNT_NEW(p);
    return p;
}

// The throwing forms report failure as the C++ runtime does: std::bad_alloc, or an abort where
// exceptions are off (as in the platform build's flags, and as libc++ built without them does).
[[noreturn]] void out_of_memory() {
#if defined(__cpp_exceptions)
    throw std::bad_alloc();
#else
    abort();
#endif
}

void counted_delete(void* p) {
    COUNT_DELETE(p);
    free(p);
}

}  // namespace

void* operator new(size_t size) {
    void* p = counted_new(size);
    if (p == nullptr) out_of_memory();
    return p;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return counted_new(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return counted_new(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    void* p = counted_aligned_new(size, alignment);
    if (p == nullptr) out_of_memory();
    return p;
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return operator new(size, alignment);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counted_aligned_new(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counted_aligned_new(size, alignment);
}

void operator delete(void* p) noexcept {
    counted_delete(p);
}
void operator delete[](void* p) noexcept {
    counted_delete(p);
}
void operator delete(void* p, size_t) noexcept {
    counted_delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    counted_delete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    counted_delete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    counted_delete(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counted_delete(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counted_delete(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    counted_delete(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    counted_delete(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counted_delete(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counted_delete(p);
}
