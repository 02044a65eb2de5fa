// The memory one file load may still take: for an NC program the file's
// bytes, the code list, the codes with their texts and the arcs' points; for
// a model the reader plug-in's own work model, the blocks it asks the host for
// (GlobalAlloc) and what the conversion into the program's model adds. A load
// that would pass it fails as a load that runs out of memory does, before the
// machine runs short.
//
// The budget is drawn from while a LoadBudget::Scope lives on the thread (the
// load); elsewhere nothing is counted. It lives in this library so that the
// plug-ins, which never link the core, draw from the same budget as the
// program.
#pragma once

#include "VeskPlatform.h"

#include <cstdint>

class VESK_API LoadBudget {
public:
    explicit LoadBudget(std::uint64_t bytes) : m_left(bytes) {}
    LoadBudget(const LoadBudget&) = delete;
    LoadBudget& operator=(const LoadBudget&) = delete;

    // Takes `bytes`; throws std::bad_alloc, taking nothing, when fewer are left.
    void Take(std::uint64_t bytes);
    // Takes `bytes` when they are left; false, taking nothing, otherwise.
    bool TryTake(std::uint64_t bytes) noexcept;
    std::uint64_t Left() const { return m_left; }

    // Makes the budget the one this thread's loads draw from for as long as
    // the scope lives; null: none.
    class VESK_API Scope {
    public:
        explicit Scope(LoadBudget* budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadBudget* m_outer;
    };

private:
    // Never grows: freeing during a load gives nothing back, so the budget
    // bounds all that the load ever placed.
    std::uint64_t m_left;
};

// Takes `bytes` from the budget of this thread's scope; nothing without one.
// Throws std::bad_alloc when they are not left.
VESK_API void TakeFromLoadBudget(std::uint64_t bytes);
// The same for code that must not throw (the plug-in interface): false when
// they are not left; true without a scope.
VESK_API bool TryTakeFromLoadBudget(std::uint64_t bytes) noexcept;
