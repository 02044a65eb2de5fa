// Movable memory blocks with the semantics of the Windows global-memory API.
//
// Every block that crosses a plug-in interface is allocated here, in one
// shared library, so a block a plug-in allocates can be freed by the program.
// Handles are never reused: a stale or invented handle is recognised and
// gives the failure result without touching freed memory.
#pragma once

#include "VeskPlatform.h"

// A new block of `bytes` bytes (zero-filled with GMEM_ZEROINIT), unlocked;
// nullptr when the memory is not there, or when a load's budget is open on
// this thread (LoadBudget.h) and has fewer bytes left. Under a budget the
// block's bytes are taken from it.
VESK_API HGLOBAL GlobalAlloc(unsigned flags, std::size_t bytes);
// The data pointer, counting one more lock; nullptr for a bad handle.
VESK_API void* GlobalLock(HGLOBAL block);
// One lock less. Non-zero while the block is still locked; 0 once it is
// unlocked, and 0 for a block that was not locked or a bad handle.
VESK_API int GlobalUnlock(HGLOBAL block);
// The lock count in the low byte (GMEM_LOCKCOUNT); GMEM_INVALID_HANDLE for a bad handle.
VESK_API unsigned GlobalFlags(HGLOBAL block);
// The size asked for at allocation; 0 for a bad handle.
VESK_API std::size_t GlobalSize(HGLOBAL block);
// Frees the block: nullptr on success, the handle itself on failure
// (a bad handle, or a block freed already).
VESK_API HGLOBAL GlobalFree(HGLOBAL block);

// Takes a large block's data out of it (no Windows counterpart): the handle
// is freed, the data stays and becomes list storage of the block's size in
// bytes (ListStorage.h), which the caller owns. nullptr, the block left as
// it is, for a bad handle, a locked block, or data not held that way (a
// small block).
VESK_API void* GlobalTakeData(HGLOBAL block, std::size_t* bytes);
