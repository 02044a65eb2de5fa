#include "HeapReturn.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<bool> g_requested{false};
std::atomic<unsigned> g_returns{0};

}  // namespace

void RequestHeapReturn() noexcept
{
    g_requested.store(true, std::memory_order_release);
}

bool IsHeapReturnRequested() noexcept
{
    return g_requested.load(std::memory_order_acquire);
}

bool TakeHeapReturnRequest() noexcept
{
    return g_requested.exchange(false, std::memory_order_acq_rel);
}

void ReturnHeap() noexcept
{
#if defined(__GLIBC__)
    // Unlike the automatic trim at the top of a heap, this also advises away
    // the free pages in the middle of every arena, those of other threads too.
    malloc_trim(0);
#endif
    g_returns.fetch_add(1, std::memory_order_relaxed);
}

unsigned HeapReturnCount() noexcept
{
    return g_returns.load(std::memory_order_relaxed);
}
