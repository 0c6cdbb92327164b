#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations, of the whole program and of each thread. Include in exactly one benchmark
// source per program.
namespace sleigh::bench {
inline std::atomic<long> gAllocations{0};
inline thread_local long tAllocations = 0;
/// Allocations of every thread so far.
inline long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
/// Allocations of the calling thread so far: a frame loop's own, without what a worker thread does
/// meanwhile (a level prepared in the background).
inline long ThreadAllocations() { return tAllocations; }
}  // namespace sleigh::bench

// GCC cannot see that these replacements pair malloc with free and warns without cause.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    sleigh::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++sleigh::bench::tAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
