#pragma once
// Counts heap allocations made through operator new in this program. Include it in exactly one
// source file of a benchmark program: it replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace vorn::bench {

inline std::atomic<long long> g_allocations{0};

inline long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace vorn::bench

// The replacements pair malloc with free; the compiler only sees operator delete calling free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    vorn::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    vorn::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
