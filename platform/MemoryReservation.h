// Memory set aside for what a loaded object will take once it is drawn (its
// vertex arrays). Files opened together all load before the first frame, so a
// load has to see what the loads before it will still take: every
// reservation is left out of what later loads and drawings may take
// (FileLoadBudgetBytes, UnreservedMemoryBytes) until it is released, when the
// drawing is made (its memory is then in use and seen as such) or the object
// goes.
#pragma once

#include "VeskPlatform.h"

#include <cstdint>

class VESK_API MemoryReservation {
public:
    MemoryReservation() = default;
    ~MemoryReservation() { Release(); }
    MemoryReservation(MemoryReservation&& other) noexcept;
    MemoryReservation& operator=(MemoryReservation&& other) noexcept;

    // Sets `bytes` more aside.
    void Add(std::uint64_t bytes) noexcept;
    // Gives back all that this holds.
    void Release() noexcept;
    std::uint64_t Bytes() const { return m_bytes; }

private:
    std::uint64_t m_bytes = 0;
};

// What all reservations of the process hold.
VESK_API std::uint64_t ReservedMemoryBytes() noexcept;
