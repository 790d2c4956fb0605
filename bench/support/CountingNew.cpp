#include "support/CountingNew.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed: only totals are read, between timed calls.
std::atomic<std::uint64_t> allocations { 0 };
}  // namespace

std::uint64_t BenchSupport::AllocationCount ()
{
    return allocations.load (std::memory_order_relaxed);
}

void* operator new (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* block = std::malloc (size != 0 ? size : 1))
        return block;
    throw std::bad_alloc ();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    return std::malloc (size != 0 ? size : 1);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
// NOTE: g++ pairs the frees below with the malloc of this file's operator new and warns; the
// blocks did come from that malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
#pragma GCC diagnostic pop
