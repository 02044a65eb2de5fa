/*
 * Nested scopes save and restore one thread-local budget pointer, so they must end in reverse
 * order.
 */
#include "core/NcLoadBudget.h"

#include <new>

namespace {

thread_local NcLoadBudget* t_budget = nullptr;

}  // namespace

void NcLoadBudget::Take(std::uint64_t bytes)
{
    // Tested first because the unsigned subtraction would wrap; an exact fit passes.
    if (bytes > m_left)
        throw std::bad_alloc();
    m_left -= bytes;
}

NcLoadBudget::Scope::Scope(NcLoadBudget* budget) : m_outer(t_budget)
{
    t_budget = budget;
}

NcLoadBudget::Scope::~Scope()
{
    t_budget = m_outer;
}

void TakeFromNcLoadBudget(std::uint64_t bytes)
{
    if (t_budget)
        t_budget->Take(bytes);
}
