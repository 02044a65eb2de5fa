// Free memory of the main heap, taken so that its pages can go back to the
// system while no lock of the allocator is held.
//
// The C library's allocator gives back the free pages in the middle of a
// heap only through a walk of the whole heap under that heap's lock
// (malloc_trim): a thread that allocates from the heap meanwhile waits for
// all of it, a few hundred ms once a few GiB lie free, and the GUI thread
// allocates from the main heap. Here the free memory is allocated instead,
// as blocks of a few sizes, largest first (each allocation holds the lock a
// few µs); the whole pages inside the blocks are then given back with no
// lock held, on any thread, and the blocks are freed: they are free again,
// and their pages read as zeros when next used.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

class TakenHeapMemory {
public:
    // Takes what lies free in the main heap when the calling thread
    // allocates from it (from another heap it takes nothing), for at most
    // `mostTime`, largest pieces first: only memory that was free already (a
    // block the heap had to grow for is freed again at once and ends the
    // pieces of its size). The first pieces, up to `keptBytes`, are left free
    // with their pages. Stops where the memory for its own list is not there.
    static TakenHeapMemory Take(std::chrono::steady_clock::duration mostTime, std::size_t keptBytes) noexcept;

    TakenHeapMemory() = default;
    // Frees the blocks still held, their pages as they are.
    ~TakenHeapMemory();
    TakenHeapMemory(TakenHeapMemory&& other) noexcept;
    TakenHeapMemory& operator=(TakenHeapMemory&& other) noexcept;
    TakenHeapMemory(const TakenHeapMemory&) = delete;
    TakenHeapMemory& operator=(const TakenHeapMemory&) = delete;

    // The bytes of the blocks held.
    std::size_t Bytes() const noexcept;
    struct Block {
        void* data = nullptr;
        std::size_t bytes = 0;
    };

    // Gives the whole pages of the largest block held back to the system,
    // past its first bytes (kept for the allocator's links), and frees it: the
    // block, or none (null data) when none was left. On any thread.
    Block GiveBackNext() noexcept;

private:
    void Free() noexcept;

    // Blocks taken, each lying where the heap held free memory before the
    // taking, largest first; those before m_next are free again (kept, or
    // given back).
    std::vector<Block> m_blocks;
    std::size_t m_next = 0;
};
