/*
 * Keeps one process-wide flag that is set, polled and cleared from anywhere; relaxed order is
 * enough because no other data is handed over through it.
 */
#include "TerminationRequest.h"

#include <atomic>

namespace {

std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

}  // namespace

void RequestTermination() noexcept
{
    g_requested.store(true, std::memory_order_relaxed);
}

bool IsTerminationRequested() noexcept
{
    return g_requested.load(std::memory_order_relaxed);
}

void ClearTerminationRequest() noexcept
{
    g_requested.store(false, std::memory_order_relaxed);
}
