/*
 * Counts down to one failing GlobalAlloc and records which blocks are still out, in plain globals
 * without a lock, so calls must not overlap.
 */
#include "AllocationFailure.h"

#include "platform/GlobalMemory.h"

#include <dlfcn.h>

#include <set>

namespace {

int allocationsBeforeFailure = -1;  // -1: none fails
std::set<HGLOBAL> liveBlocks;       // made through GlobalAlloc since FailAllocationAfter

// The platform layer's own function of the (mangled) name.
template <typename Function>
Function Platform(const char* symbol)
{
    // RTLD_NEXT skips the executable's own definition, which would otherwise call itself without
    // end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

void FailAllocationAfter(int succeeding)
{
    allocationsBeforeFailure = succeeding;
    // Older blocks drop out of the count; freeing one later erases nothing.
    liveBlocks.clear();
}

std::size_t LiveBlocks()
{
    return liveBlocks.size();
}

HGLOBAL GlobalAlloc(unsigned flags, std::size_t bytes)
{
    static const auto platformAlloc =
        Platform<HGLOBAL (*)(unsigned, std::size_t)>("_Z11GlobalAllocjm");
    if (allocationsBeforeFailure == 0) {
        // With 1 set, the first call lowers it to 0 and succeeds, the second fails here and
        // disarms.
        allocationsBeforeFailure = -1;
        return nullptr;
    }
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    HGLOBAL block = platformAlloc(flags, bytes);
    if (block)
        liveBlocks.insert(block);
    return block;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    static const auto platformFree =
        Platform<HGLOBAL (*)(HGLOBAL)>("_Z10GlobalFreeP15VeskGlobalBlock");
    HGLOBAL result = platformFree(block);
    // Null means freed; otherwise the block stays counted.
    if (!result)
        liveBlocks.erase(block);
    return result;
}
