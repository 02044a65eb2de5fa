#include "core/NcCodeArena.h"

#include "platform/LargeMemory.h"
#include "platform/LoadBudget.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VESK_NC_ARENA_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_NC_ARENA_POISONED 1
#endif
#endif

namespace {

// Under AddressSanitizer the unplaced part of a chunk is poisoned and every
// block is followed by a poisoned gap, so that an overrun out of a block is
// caught as on the heap; a chunk is unpoisoned whole before it is unmapped,
// since its addresses may be mapped again for anything.
#ifdef VESK_NC_ARENA_POISONED
constexpr std::size_t kGapBytes = 16;
#else
constexpr std::size_t kGapBytes = 0;
#endif

constexpr int kChunkShift = 21;
constexpr std::size_t kChunkBytes = std::size_t(1) << kChunkShift;
static_assert(kChunkBytes == kNcArenaChunkBytes);
// A chunk begins with its header; blocks follow.
constexpr std::size_t kHeaderBytes = 64;
// Larger blocks go to the heap, so that a chunk is never left mostly empty.
constexpr std::size_t kMaxPlacedBytes = kChunkBytes / 4;
// Mappings are made this large at most (and at least one chunk).
constexpr std::size_t kMaxSlabBytes = 32 * kChunkBytes;

// The live blocks of a chunk. While the chunk is being filled the count
// also holds kFillingHold less the blocks placed so far, so that releases
// during the load never bring it to 0; the arena takes the hold off when
// it moves on.
struct ChunkHeader {
    std::atomic<std::uint64_t> live;
};
constexpr std::uint64_t kFillingHold = std::uint64_t(1) << 62;

// One bit per 2 MiB of the address space: set while an arena chunk lies
// there, so any block's origin is told from its address alone. Addresses
// from 2^48 up are never chunks (mappings there are refused).
constexpr int kAddressBits = 48;
constexpr std::size_t kGranules = std::size_t(1) << (kAddressBits - kChunkShift);
std::atomic<std::uint64_t> g_chunkBits[kGranules / 64];

std::uintptr_t Address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

void SetChunkBit(const char* chunk, bool on)
{
    const std::uintptr_t granule = Address(chunk) >> kChunkShift;
    const std::uint64_t bit = std::uint64_t(1) << (granule % 64);
    if (on)
        g_chunkBits[granule / 64].fetch_or(bit, std::memory_order_release);
    else
        g_chunkBits[granule / 64].fetch_and(~bit, std::memory_order_release);
}

ChunkHeader* HeaderOf(const void* block)
{
    return reinterpret_cast<ChunkHeader*>(Address(block) & ~(kChunkBytes - 1));
}

void FreeChunk(ChunkHeader* header)
{
    char* chunk = reinterpret_cast<char*>(header);
    SetChunkBit(chunk, false);
    ASAN_UNPOISON_MEMORY_REGION(chunk, kChunkBytes);
    UnmapLargeBlock(chunk, kChunkBytes);
}

// Takes `count` off the chunk's live count; the chunk goes at 0.
void DropLive(ChunkHeader* header, std::uint64_t count)
{
    if (header->live.fetch_sub(count, std::memory_order_acq_rel) == count)
        FreeChunk(header);
}

thread_local NcCodeArena* t_current = nullptr;

}  // namespace

NcCodeArena::NcCodeArena(std::size_t expectedBytes) : m_expectedBytes(expectedBytes) {}

NcCodeArena::~NcCodeArena()
{
    LeaveChunk();
    if (m_nextChunk != m_slabEnd)
        UnmapLargeBlock(m_nextChunk, static_cast<std::size_t>(m_slabEnd - m_nextChunk));
}

void* NcCodeArena::Place(std::size_t bytes)
{
    if (bytes > kMaxPlacedBytes)
        return nullptr;
    const std::size_t rounded = ((std::max<std::size_t>(bytes, 1) + 7) & ~std::size_t(7)) + kGapBytes;
    if (static_cast<std::size_t>(m_chunkEnd - m_cursor) < rounded && !NextChunk())
        return nullptr;
    void* block = m_cursor;
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    m_cursor += rounded;
    ++m_placed;
    return block;
}

void NcCodeArena::LeaveChunk()
{
    if (!m_chunk)
        return;
    DropLive(reinterpret_cast<ChunkHeader*>(m_chunk), kFillingHold - m_placed);
    m_chunk = m_cursor = m_chunkEnd = nullptr;
    m_placed = 0;
}

bool NcCodeArena::NextChunk()
{
    LeaveChunk();
    if (m_nextChunk == m_slabEnd) {
        // The next mapping covers what the load is still expected to place,
        // within one chunk and kMaxSlabBytes.
        const std::size_t left = m_expectedBytes > m_mappedBytes ? m_expectedBytes - m_mappedBytes : 0;
        const std::size_t bytes = std::clamp((left + kChunkBytes - 1) & ~(kChunkBytes - 1), kChunkBytes, kMaxSlabBytes);
        char* slab = static_cast<char*>(MapLargeBlock(bytes, kChunkBytes));
        if (slab && (Address(slab) + bytes - 1) >> kAddressBits) {
            UnmapLargeBlock(slab, bytes);
            slab = nullptr;
        }
        if (!slab)
            return false;
        m_mappedBytes += bytes;
        m_nextChunk = slab;
        m_slabEnd = slab + bytes;
    }
    // Counted when begun, not when mapped (a mapping's pages cost nothing
    // until they are written), and only once it exists: after a failed
    // mapping the blocks go to the heap and count there.
    TakeFromLoadBudget(kChunkBytes);
    m_chunk = m_nextChunk;
    m_nextChunk += kChunkBytes;
    new (m_chunk) ChunkHeader{kFillingHold};
    SetChunkBit(m_chunk, true);
    m_cursor = m_chunk + kHeaderBytes;
    m_chunkEnd = m_chunk + kChunkBytes;
    ASAN_POISON_MEMORY_REGION(m_cursor, kChunkBytes - kHeaderBytes);
    return true;
}

NcCodeArena::Scope::Scope(NcCodeArena* arena) : m_outer(t_current)
{
    t_current = arena;
}

NcCodeArena::Scope::~Scope()
{
    t_current = m_outer;
}

void* AllocateNcBlock(std::size_t bytes)
{
    if (t_current) {
        if (void* block = t_current->Place(bytes))
            return block;
    }
    TakeFromLoadBudget(bytes);
    return ::operator new(bytes);
}

bool IsNcArenaBlock(const void* block) noexcept
{
    const std::uintptr_t address = Address(block);
    if (address >> kAddressBits)
        return false;
    const std::uintptr_t granule = address >> kChunkShift;
    return (g_chunkBits[granule / 64].load(std::memory_order_acquire) >> (granule % 64)) & 1;
}

void FreeNcBlock(void* block) noexcept
{
    if (!block)
        return;
    if (IsNcArenaBlock(block))
        DropLive(HeaderOf(block), 1);
    else
        ::operator delete(block);
}
