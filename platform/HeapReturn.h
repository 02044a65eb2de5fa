// Freed heap memory given back to the system.
//
// The C library's allocator keeps what the program frees for its next
// allocations and gives back only the free top of a heap. After a large
// scene is closed (its arrays, and the display lists and frame bins the GL
// driver kept on the heap) that leaves hundreds of MiB resident that nothing
// uses, spread between the blocks still in use. Whoever frees a large part
// of the heap asks for a return; the owner of the last of that storage (the
// view, whose next paint deletes the closed objects' lists) carries it out
// once everything is freed, so the pages go back once and all together.
#pragma once

#include "VeskPlatform.h"

// Asks for a return: the owner of the last of the freed storage takes the
// request and returns the heap once that storage is gone. Any thread.
VESK_API void RequestHeapReturn() noexcept;
// Whether a return was asked for and not yet taken.
VESK_API bool IsHeapReturnRequested() noexcept;
// Takes the requests made so far: true when there was one.
VESK_API bool TakeHeapReturnRequest() noexcept;
// Gives every whole free page of every heap back to the system (the blocks
// stay free, a later allocation takes a fresh page).
VESK_API void ReturnHeap() noexcept;
// The number of returns made so far (for tests and diagnostics).
VESK_API unsigned HeapReturnCount() noexcept;
