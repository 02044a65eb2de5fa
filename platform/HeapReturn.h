// Freed heap memory given back to the system.
//
// The C library's allocator keeps what the program frees for its next
// allocations and gives back only the free top of a heap: what is freed
// between blocks still in use stays resident. A return gives back the whole
// free pages of the main heap, where the GUI thread allocates (the display
// lists' stores of a software GL driver lie there too); the heaps of other
// threads hold little once their work is done and give back their tops
// themselves. Whoever frees a large part of the heap asks for one first; the
// code that frees the last of that storage takes the requests, learns how far
// the heap's use fell since the first of them, and carries out one return
// when that is worth it, so the pages go back once and all together.
#pragma once

#include "VeskPlatform.h"

#include <thread>

// What the heaps hold, from the allocator's own statistics.
struct HeapUse {
    std::size_t inUse = 0;  // bytes of blocks in use
};

// Asks for a return of what is freed from now on: the first request after the
// last take notes the heap's use. Any thread.
VESK_API void RequestHeapReturn() noexcept;
// Whether a return was asked for and not yet taken.
VESK_API bool IsHeapReturnRequested() noexcept;
// Takes the requests made so far: how many bytes the heap's use fell since
// the first of them (0 without a request or when it did not fall).
VESK_API std::size_t TakeHeapReturnRequest() noexcept;
// The heaps' use now (walks the free blocks: not for every allocation).
VESK_API HeapUse MeasureHeap() noexcept;

// The fall of the heap's use from which a return is worth its cost (the
// pages given back one stretch at a time, and fresh pages for what is
// allocated next): 64 MiB, ten times the free space a heap keeps between
// allocations.
constexpr std::size_t kHeapReturnThreshold = std::size_t{64} << 20;
// The threshold in force (kHeapReturnThreshold unless set otherwise).
VESK_API std::size_t HeapReturnThreshold() noexcept;
VESK_API void SetHeapReturnThreshold(std::size_t bytes) noexcept;

// Blocks from this size on are mappings of their own, which go back to the
// system when freed; smaller ones lie in the heaps, where a return takes them
// back. The allocator would raise its threshold to this (and its trim
// threshold to twice this) itself, once it freed a mapped block of that size.
constexpr std::size_t kLargestHeapBlock = std::size_t{32} << 20;
// Fixes those thresholds, once at the start of the program, so that the free
// memory of the heap is the same, whatever was freed before.
VESK_API void SetUpHeapForReturns() noexcept;

// What a return leaves of the heap's free memory with its pages, in its
// largest pieces: what the GUI thread allocates next then needs no fresh
// pages (each costs it a fault while other pages go back; a window's
// composition copies images of 5 MiB at 1280 x 1024).
constexpr std::size_t kHeapKeptFree = std::size_t{16} << 20;

// Gives the whole free pages of the main heap back to the system, all but
// kHeapKeptFree (the memory stays free, a later allocation takes a fresh
// page), on the calling thread, which must allocate from that heap (the
// program's first thread). Takes the free memory as blocks first
// (TakenHeapMemory.h), for at most 20 ms: more waits for the next return.
VESK_API void ReturnHeap() noexcept;
// The same, the pages given back on a thread of its own, so the caller goes
// on once the blocks are taken. That thread holds no lock of the allocator:
// the heap serves the caller meanwhile. A return asked for while one runs
// follows it.
VESK_API void ReturnHeapInBackground() noexcept;
// Waits until no return runs in the background.
VESK_API void WaitForHeapReturn() noexcept;
// Whether a return runs in the background now.
VESK_API bool IsHeapReturnRunning() noexcept;
// The number of returns completed so far, how long the last one took and the
// thread it ran on, and how long the caller took the free memory for the
// last return begun (for tests and diagnostics).
VESK_API unsigned HeapReturnCount() noexcept;
VESK_API double LastHeapReturnSeconds() noexcept;
VESK_API double LastHeapTakeSeconds() noexcept;
VESK_API std::thread::id LastHeapReturnThread() noexcept;
// For tests: called on the thread of a return once the pages of its first
// block went back, before the others', with that block (freed already, its
// first bytes kept for the allocator's links: TakenHeapMemory.h); null:
// nothing is called.
using HeapReturnPause = void (*)(const void* data, std::size_t bytes);
VESK_API void SetHeapReturnPause(HeapReturnPause pause) noexcept;
