/*
 * Charges requests to the budget a thread-local pointer names, which nested scopes set and
 * restore.
 */
#include "LoadBudget.h"

#include <new>

namespace {

thread_local LoadBudget* t_budget = nullptr;

}  // namespace

void LoadBudget::Take(std::uint64_t bytes)
{
    if (!TryTake(bytes))
        throw std::bad_alloc();
}

bool LoadBudget::TryTake(std::uint64_t bytes) noexcept
{
    // Compared before subtracting, so the unsigned count cannot wrap: with 10 left, 11 is refused.
    if (bytes > m_left)
        return false;
    m_left -= bytes;
    return true;
}

LoadBudget::Scope::Scope(LoadBudget* budget) : m_outer(t_budget)
{
    t_budget = budget;
}

LoadBudget::Scope::~Scope()
{
    // Scopes must end in reverse order of their making, or an ended scope's budget could return.
    t_budget = m_outer;
}

void TakeFromLoadBudget(std::uint64_t bytes)
{
    if (t_budget)
        t_budget->Take(bytes);
}

bool TryTakeFromLoadBudget(std::uint64_t bytes) noexcept
{
    return !t_budget || t_budget->TryTake(bytes);
}
