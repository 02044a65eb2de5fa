#include "LargeMemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

// mmap aligns to this by itself.
constexpr std::size_t kPageBytes = 4096;

}  // namespace

void AdviseHugePages(void* data, std::size_t bytes)
{
    if (!data || bytes < kHugePageWorthBytes)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePageBytes - 1);
    // A refusal (an old kernel, huge pages disabled) leaves small pages.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void AdviseWholeMapping(void* data, std::size_t bytes)
{
    // The whole mapping, so that it stays one mapping for the system (a
    // part advised alone would be split off, and could not be moved as one).
    if (bytes >= kHugePageWorthBytes)
        madvise(data, bytes, MADV_HUGEPAGE);
}

void* MapLargeBlock(std::size_t bytes, std::size_t alignment)
{
    if (bytes == 0 || bytes + alignment < bytes)
        return nullptr;
    // Mapped with room to spare, then cut to the aligned part.
    const std::size_t spare = alignment > kPageBytes ? alignment : 0;
    void* mapped = mmap(nullptr, bytes + spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (begin + alignment - 1) & ~(alignment - 1);
    if (aligned > begin)
        munmap(mapped, aligned - begin);
    if (begin + spare > aligned)
        munmap(reinterpret_cast<void*>(aligned + bytes), begin + spare - aligned);
    void* data = reinterpret_cast<void*>(aligned);
    AdviseWholeMapping(data, bytes);
    return data;
}

void* MapHugePages(std::size_t bytes)
{
    void* data = MapLargeBlock(bytes, kHugePageBytes);
    if (data && bytes < kHugePageWorthBytes)
        madvise(data, bytes, MADV_HUGEPAGE);
    return data;
}

void UnmapLargeBlock(void* data, std::size_t bytes)
{
    if (data && bytes)
        munmap(data, bytes);
}

void DiscardPages(void* data, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kPageBytes - 1) & ~(kPageBytes - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kPageBytes - 1);
    if (data && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}
