#include "TakenHeapMemory.h"

#include "HeapReturn.h"
#include "LargeMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// What free() writes into a block it takes back: its list links. The page
// under them stays, so that the free does not fault it in again.
constexpr std::size_t kFreeLinkBytes = 4 * sizeof(void*);

// The sizes the free memory is taken in: from the largest, each half the one
// before, down to the least. What a size leaves of a free stretch is less
// than that size, so the next sizes take at most one block each of it. All
// lie below kLargestHeapBlock, so the allocator carves them out of the heap.
// Every block of the least holds a whole page past the links, however its
// start lies to the pages.
constexpr std::size_t kLargestTake = std::size_t{16} << 20;
constexpr std::size_t kLeastTake = std::size_t{16} << 10;
static_assert(kLargestTake < kLargestHeapBlock);
static_assert(kLeastTake >= kFreeLinkBytes + (4096 - alignof(std::max_align_t)) + 4096);

}  // namespace

TakenHeapMemory TakenHeapMemory::Take(Clock::duration mostTime) noexcept
{
    TakenHeapMemory taken;
#if defined(__GLIBC__)
    const auto deadline = Clock::now() + mostTime;
    // A block that ends past the main heap's end now was not free before
    // (the heap grew for it, or it is a mapping or in another heap): nothing
    // more of its size lies free. Nor does more than the heaps hold free.
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::size_t left = mallinfo2().fordblks;
    for (std::size_t size = kLargestTake; size >= kLeastTake; size /= 2) {
        while (size <= left && Clock::now() < deadline) {
            void* block = std::malloc(size);
            if (!block)
                break;
            if (reinterpret_cast<std::uintptr_t>(block) + size > heapEnd) {
                std::free(block);
                break;
            }
            try {
                taken.m_blocks.push_back({block, size});
            } catch (const std::bad_alloc&) {
                std::free(block);
                return taken;
            }
            left -= size;
        }
    }
#else
    (void)mostTime;
#endif
    return taken;
}

TakenHeapMemory::~TakenHeapMemory() { Free(); }

TakenHeapMemory& TakenHeapMemory::operator=(TakenHeapMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        m_blocks = std::exchange(other.m_blocks, {});
    }
    return *this;
}

std::size_t TakenHeapMemory::Bytes() const noexcept
{
    std::size_t bytes = 0;
    for (const Block& block : m_blocks)
        bytes += block.bytes;
    return bytes;
}

TakenHeapMemory::Block TakenHeapMemory::GiveBackNext() noexcept
{
    if (m_blocks.empty())
        return {};
    const Block block = m_blocks.back();
    m_blocks.pop_back();
    DiscardPages(static_cast<char*>(block.data) + kFreeLinkBytes, block.bytes - kFreeLinkBytes);
    std::free(block.data);
    return block;
}

void TakenHeapMemory::Free() noexcept
{
    for (const Block& block : m_blocks)
        std::free(block.data);
    m_blocks.clear();
}
