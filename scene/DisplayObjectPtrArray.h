// The owning list of overlay graphics of the temporary-object manager.
#pragma once

#include "DisplayObject.h"

#include <memory>
#include <vector>

class CDisplayObjectPtrArray {
public:
    CDisplayObjectPtrArray() = default;
    virtual ~CDisplayObjectPtrArray();
    CDisplayObjectPtrArray(const CDisplayObjectPtrArray&) = delete;
    CDisplayObjectPtrArray& operator=(const CDisplayObjectPtrArray&) = delete;

    // The list takes ownership.
    void Append(std::unique_ptr<CDisplayObject> item);
    // Deletes every item in list order, then empties the list.
    void RemoveAll();

    bool IsEmpty() const { return m_items.empty(); }
    std::size_t GetSize() const { return m_items.size(); }
    CDisplayObject& operator[](std::size_t i) const { return *m_items[i]; }

private:
    std::vector<std::unique_ptr<CDisplayObject>> m_items;  // no null entries
};
