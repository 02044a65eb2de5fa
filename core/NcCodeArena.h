// The memory of the codes of an NC load: codes with their texts, and arcs'
// points, placed one after another in 2 MiB chunks (in huge pages where the
// host gives them) instead of one heap block each, so a program of ten
// million lines makes a few hundred mappings instead of ten million
// allocations.
//
// Every block placed in a chunk holds it: the chunk goes back to the system
// once the last of its blocks is released, so a code deleted alone still
// frees its memory, whichever array or thread held it. Blocks come from an
// arena only while an NcCodeArena::Scope lives on the thread (the reader's
// load); otherwise AllocateNcBlock takes them from the heap, and FreeNcBlock
// tells the two apart by address. Each chunk begun and each heap block is
// taken from the thread's load budget (platform/LoadBudget.h).
#pragma once

#include "platform/VeskPlatform.h"

#include <cstddef>
#include <new>

// The arena's unit of mapping and of giving back.
constexpr std::size_t kNcArenaChunkBytes = std::size_t(2) << 20;

class VESK_API NcCodeArena {
public:
    // expectedBytes: about what the load will place; sizes the mappings.
    explicit NcCodeArena(std::size_t expectedBytes);
    // Gives up the arena's own hold on its chunks; the placed blocks keep
    // theirs.
    ~NcCodeArena();
    NcCodeArena(const NcCodeArena&) = delete;
    NcCodeArena& operator=(const NcCodeArena&) = delete;

    // An 8-byte aligned block; nullptr when it is too large for a chunk or
    // no chunk can be mapped (the caller then uses the heap). Throws
    // std::bad_alloc when the load's budget has no room for a new chunk.
    void* Place(std::size_t bytes);

    // Makes the arena the one AllocateNcBlock places into on this thread for
    // as long as the scope lives; null: the heap.
    class VESK_API Scope {
    public:
        explicit Scope(NcCodeArena* arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NcCodeArena* m_outer;
    };

private:
    bool NextChunk();
    void LeaveChunk();

    std::size_t m_expectedBytes;
    std::size_t m_mappedBytes = 0;
    // The chunk being filled: [m_cursor, m_chunkEnd) is free; m_placed blocks
    // have been placed in it.
    char* m_chunk = nullptr;
    char* m_cursor = nullptr;
    char* m_chunkEnd = nullptr;
    std::size_t m_placed = 0;
    // Chunks of the current mapping not yet begun: [m_nextChunk, m_slabEnd).
    char* m_nextChunk = nullptr;
    char* m_slabEnd = nullptr;
};

// A block of `bytes` from the arena of this thread's scope, or from the heap
// without one; throws std::bad_alloc when neither has it or the load's
// budget does not.
VESK_API void* AllocateNcBlock(std::size_t bytes);
// Frees a block of AllocateNcBlock (null does nothing).
VESK_API void FreeNcBlock(void* block) noexcept;
// Whether the block lies in an arena chunk.
VESK_API bool IsNcArenaBlock(const void* block) noexcept;

// A stateless allocator over AllocateNcBlock: containers of it keep the
// layout of those of std::allocator.
template <typename T>
struct NcArenaAllocator {
    static_assert(alignof(T) <= 8, "arena blocks are 8-byte aligned");
    using value_type = T;

    NcArenaAllocator() = default;
    template <typename U>
    NcArenaAllocator(const NcArenaAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateNcBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { FreeNcBlock(block); }

    template <typename U>
    friend bool operator==(const NcArenaAllocator&, const NcArenaAllocator<U>&) noexcept
    {
        return true;
    }
};
