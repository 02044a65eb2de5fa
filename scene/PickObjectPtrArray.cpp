/*
 * Holds picks by unique_ptr, so removing one runs its destructor, which may change its object's
 * state.
 */
#include "PickObjectPtrArray.h"

CPickObjectPtrArray::~CPickObjectPtrArray()
{
    RemoveAll();
}

void CPickObjectPtrArray::Append(std::unique_ptr<CPickObject> pick)
{
    // Dropping null here lets the loops below dereference entries unchecked.
    if (pick)
        m_picks.push_back(std::move(pick));
}

void CPickObjectPtrArray::RemoveAll()
{
    for (std::unique_ptr<CPickObject>& pick : m_picks)
        pick.reset();
    m_picks.clear();
}

void CPickObjectPtrArray::RemoveAt(std::size_t index)
{
    // Moved out first, so the pick is destroyed on return, after the list has closed the gap.
    std::unique_ptr<CPickObject> pick = std::move(m_picks[index]);
    m_picks.erase(m_picks.begin() + static_cast<std::ptrdiff_t>(index));
}

void CPickObjectPtrArray::RemoveObjectPicks(const CRenderingObject* object)
{
    // Runs backwards because RemoveAt shifts later entries down; a forward loop would skip the one
    // after each removal.
    for (std::size_t i = m_picks.size(); i-- > 0;) {
        if (m_picks[i]->GetRenderingObject() == object)
            RemoveAt(i);
    }
}

std::size_t CPickObjectPtrArray::FindEquivalentPick(const CPickObject& pick) const
{
    for (std::size_t i = 0; i < m_picks.size(); ++i) {
        if (IsEquivalentPick(*m_picks[i], pick))
            return i;
    }
    return m_picks.size();
}

void CPickObjectPtrArray::Draw() const
{
    for (const std::unique_ptr<CPickObject>& pick : m_picks)
        pick->Draw();
}
