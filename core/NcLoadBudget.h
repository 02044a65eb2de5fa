// The memory one NC load may still take: the file's bytes, the code list,
// the codes with their texts and the arcs' points. A load that would pass
// it fails as a load that runs out of memory does (std::bad_alloc, which the
// reader turns into its read failure), before the machine runs short.
//
// The budget is drawn from while an NcLoadBudget::Scope lives on the thread
// (the reader's load); elsewhere nothing is counted.
#pragma once

#include "platform/VeskPlatform.h"

#include <cstdint>

class VESK_API NcLoadBudget {
public:
    explicit NcLoadBudget(std::uint64_t bytes) : m_left(bytes) {}
    NcLoadBudget(const NcLoadBudget&) = delete;
    NcLoadBudget& operator=(const NcLoadBudget&) = delete;

    // Takes `bytes`; throws std::bad_alloc, taking nothing, when fewer are left.
    void Take(std::uint64_t bytes);
    std::uint64_t Left() const { return m_left; }

    // Makes the budget the one TakeFromNcLoadBudget draws from on this
    // thread for as long as the scope lives; null: none.
    class VESK_API Scope {
    public:
        explicit Scope(NcLoadBudget* budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NcLoadBudget* m_outer;
    };

private:
    // Never grows: freeing during a load gives nothing back, so the budget
    // bounds all that the load ever placed.
    std::uint64_t m_left;
};

// Takes `bytes` from the budget of this thread's scope; nothing without one.
// Throws std::bad_alloc when they are not left.
VESK_API void TakeFromNcLoadBudget(std::uint64_t bytes);
