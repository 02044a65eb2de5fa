/*
 * Keeps one process-wide sum of the bytes that reservations hold; a move hands a share over
 * without changing the sum.
 */
#include "MemoryReservation.h"

#include <atomic>
#include <utility>

namespace {

std::atomic<std::uint64_t> g_reserved{0};

}  // namespace

MemoryReservation::MemoryReservation(MemoryReservation&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, 0))
{
}

MemoryReservation& MemoryReservation::operator=(MemoryReservation&& other) noexcept
{
    if (this != &other) {
        Release();
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void MemoryReservation::Add(std::uint64_t bytes) noexcept
{
    m_bytes += bytes;
    g_reserved.fetch_add(bytes, std::memory_order_relaxed);
}

void MemoryReservation::Release() noexcept
{
    // The exchange leaves m_bytes at zero, so a second Release, or the destructor after it,
    // subtracts nothing.
    g_reserved.fetch_sub(std::exchange(m_bytes, 0), std::memory_order_relaxed);
}

std::uint64_t ReservedMemoryBytes() noexcept
{
    return g_reserved.load(std::memory_order_relaxed);
}
