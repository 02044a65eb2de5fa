// The owning list of picks of the pick manager, which also draws them.
#pragma once

#include "PickObject.h"

#include <memory>
#include <vector>

class CPickObjectPtrArray {
public:
    CPickObjectPtrArray() = default;
    virtual ~CPickObjectPtrArray();
    CPickObjectPtrArray(const CPickObjectPtrArray&) = delete;
    CPickObjectPtrArray& operator=(const CPickObjectPtrArray&) = delete;

    // The list takes ownership.
    void Append(std::unique_ptr<CPickObject> pick);
    // Deletes every pick in list order (each returns a whole-object pick's
    // object to the normal state), then empties the list.
    void RemoveAll();
    // Deletes the pick at `index` and removes it from the list.
    void RemoveAt(std::size_t index);
    // Deletes and removes every pick whose object is `object`.
    void RemoveObjectPicks(const CRenderingObject* object);
    // Index of the first pick equivalent to `pick` (FindEquivalentPick), or
    // GetSize() when there is none.
    std::size_t FindEquivalentPick(const CPickObject& pick) const;

    bool IsEmpty() const { return m_picks.empty(); }
    std::size_t GetSize() const { return m_picks.size(); }
    CPickObject& operator[](std::size_t i) const { return *m_picks[i]; }

    // Draws every pick in order; the caller sets colour and sizes.
    void Draw() const;

private:
    std::vector<std::unique_ptr<CPickObject>> m_picks;  // no null entries
};
