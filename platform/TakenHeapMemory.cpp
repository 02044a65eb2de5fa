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

// The sizes the free memory is taken in, largest first: from the largest,
// each half the one before, down to the least halved size; then a page less
// each, down to the least, the least multiple of the page size whose every
// block holds a whole page past the links, however its start lies to the
// pages. What a size leaves of a free stretch is less than that size, so
// each next size takes at most a block or two of it, and a stretch of a few
// pages loses less than a page to the sizes. All lie below
// kLargestHeapBlock, so the allocator carves them out of the heap.
constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kLargestTake = std::size_t{16} << 20;
constexpr std::size_t kLeastHalvedTake = std::size_t{64} << 10;
constexpr std::size_t kLeastTake = 3 * kPageBytes;
static_assert(kLargestTake < kLargestHeapBlock);
static_assert(kLeastTake >= kFreeLinkBytes + (kPageBytes - alignof(std::max_align_t)) + kPageBytes);

// The size taken after `size`; 0 after the least.
constexpr std::size_t NextTakeSize(std::size_t size)
{
    if (size > kLeastHalvedTake)
        return size / 2;
    return size > kLeastTake ? size - kPageBytes : 0;
}

}  // namespace

TakenHeapMemory TakenHeapMemory::Take(Clock::duration mostTime, std::size_t keptBytes) noexcept
{
    TakenHeapMemory taken;
#if defined(__GLIBC__)
    const auto deadline = Clock::now() + mostTime;
    // A block that ends past the main heap's end now was not free before
    // (the heap grew for it, or it is a mapping or in another heap): nothing
    // more of its size lies free. Nor does more than the heaps hold free.
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::size_t left = mallinfo2().fordblks;
    for (std::size_t size = kLargestTake; size != 0; size = NextTakeSize(size)) {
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
                left = 0;
                break;
            }
            left -= size;
        }
    }
    // Freed only now, so that the taking did not take them again.
    for (std::size_t kept = 0; taken.m_next < taken.m_blocks.size(); ++taken.m_next) {
        const Block& block = taken.m_blocks[taken.m_next];
        if (kept + block.bytes > keptBytes)
            break;
        kept += block.bytes;
        std::free(block.data);
    }
#else
    (void)mostTime;
    (void)keptBytes;
#endif
    return taken;
}

TakenHeapMemory::TakenHeapMemory(TakenHeapMemory&& other) noexcept
    : m_blocks(std::exchange(other.m_blocks, {})), m_next(std::exchange(other.m_next, 0))
{
}

TakenHeapMemory::~TakenHeapMemory() { Free(); }

TakenHeapMemory& TakenHeapMemory::operator=(TakenHeapMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        m_blocks = std::exchange(other.m_blocks, {});
        m_next = std::exchange(other.m_next, 0);
    }
    return *this;
}

std::size_t TakenHeapMemory::Bytes() const noexcept
{
    std::size_t bytes = 0;
    for (std::size_t i = m_next; i < m_blocks.size(); ++i)
        bytes += m_blocks[i].bytes;
    return bytes;
}

TakenHeapMemory::Block TakenHeapMemory::GiveBackNext() noexcept
{
    if (m_next == m_blocks.size())
        return {};
    const Block block = m_blocks[m_next++];
    DiscardPages(static_cast<char*>(block.data) + kFreeLinkBytes, block.bytes - kFreeLinkBytes);
    std::free(block.data);
    return block;
}

void TakenHeapMemory::Free() noexcept
{
    for (; m_next < m_blocks.size(); ++m_next)
        std::free(m_blocks[m_next].data);
    m_blocks.clear();
    m_next = 0;
}
