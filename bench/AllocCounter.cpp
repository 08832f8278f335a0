/*
 * Replaces the global operator new and delete so that heap allocations can be counted. The scalar
 * forms of new bump one process-wide atomic, which the benchmarks read before and after a stretch
 * of work to take the difference. Deletes leave it alone, so freeing memory never lowers the
 * count.
 */
#include "bench/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> g_allocs{0};
}

namespace qv::bench {
uint64_t Allocations() { return g_allocs.load(std::memory_order_relaxed); }
}  // namespace qv::bench

void* operator new(std::size_t size) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t al) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // Rounds the size up to a multiple of the alignment: 20 bytes at alignment 16 become 35 & ~15
    // = 32. The mask relies on alignments being powers of two.
    if (void* p = std::aligned_alloc(static_cast<std::size_t>(al), (size + static_cast<std::size_t>(al) - 1) &
                                                                       ~(static_cast<std::size_t>(al) - 1)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t al) { return operator new(size, al); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
