// Memory of many megabytes in huge pages where the host gives them.
//
// The first write to a fresh 4 KiB page costs far more than the work done
// on it (on virtual machines 10-15 µs, about 2.7 s a GiB); a 2 MiB huge page
// is made in one fault. Hosts whose transparent huge pages are in "madvise"
// mode give them only to ranges advised with MADV_HUGEPAGE, which this does
// for the memory-heavy paths; a host that refuses them (or "never" mode)
// simply keeps small pages.
#pragma once

#include "VeskPlatform.h"

#include <cstddef>
#include <memory>
#include <new>

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

// Ranges below this gain too little from huge pages to be worth a whole
// 2 MiB page each.
constexpr std::size_t kHugePageWorthBytes = 2 * kHugePageBytes;

// Advises huge pages for the 2 MiB-aligned part of [data, data + bytes), best
// before it is first written. Does nothing for a range below
// kHugePageWorthBytes.
VESK_API void AdviseHugePages(void* data, std::size_t bytes);

// A fresh zero-filled anonymous mapping of `bytes` (a multiple of the page
// size), aligned to `alignment` (a power of two, at least the page size),
// with huge pages advised when it is large enough; nullptr when the address
// space or memory is not there. Given back with UnmapLargeBlock, whole or in
// page-aligned parts.
VESK_API void* MapLargeBlock(std::size_t bytes, std::size_t alignment);
// A MapLargeBlock of `bytes` (a multiple of kHugePageBytes) aligned to a
// huge page and advised for huge pages at any size: for memory that is
// written from its start, so that even one huge page is filled.
VESK_API void* MapHugePages(std::size_t bytes);
// Advises huge pages for the whole of one of those mappings (of at least
// kHugePageWorthBytes).
VESK_API void AdviseWholeMapping(void* data, std::size_t bytes);
VESK_API void UnmapLargeBlock(void* data, std::size_t bytes);
// Gives the whole pages inside [data, data + bytes) of any writable memory
// back to the system, for contents that are never read again: they read as
// zeros afterwards.
VESK_API void DiscardPages(void* data, std::size_t bytes);

// Reserves room for `count` elements and advises huge pages for it, before
// the elements are written.
template <typename Vector>
void ReserveInHugePages(Vector& vector, std::size_t count)
{
    vector.reserve(count);
    AdviseHugePages(vector.data(), vector.capacity() * sizeof(*vector.data()));
}

// For a vector filled soon after it is sized: blocks of 1 MiB and more are
// whole huge pages (one fault instead of 256 or more), smaller ones come
// from the heap, which reuses them without faults.
template <typename T>
struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&)
    {
    }
    T* allocate(std::size_t n)
    {
        const std::size_t mapped = MappedBytes(n);
        if (mapped == 0)
            return std::allocator<T>().allocate(n);
        void* data = MapHugePages(mapped);
        if (!data)
            throw std::bad_alloc();
        return static_cast<T*>(data);
    }
    void deallocate(T* data, std::size_t n)
    {
        const std::size_t mapped = MappedBytes(n);
        if (mapped == 0)
            std::allocator<T>().deallocate(data, n);
        else
            UnmapLargeBlock(data, mapped);
    }
    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }

private:
    // The mapping for n objects, whole huge pages; 0 for a heap block.
    static std::size_t MappedBytes(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePageWorthBytes / 4)
            return 0;
        return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    }
};
