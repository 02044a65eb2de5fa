/*
 * Keeps null out of the owning list, so indexing can dereference any entry.
 */
#include "DisplayObjectPtrArray.h"

CDisplayObjectPtrArray::~CDisplayObjectPtrArray()
{
    RemoveAll();
}

void CDisplayObjectPtrArray::Append(std::unique_ptr<CDisplayObject> item)
{
    if (item)
        m_items.push_back(std::move(item));
}

void CDisplayObjectPtrArray::RemoveAll()
{
    // vector::clear promises no destruction order; this loop fixes it.
    for (std::unique_ptr<CDisplayObject>& item : m_items)
        item.reset();
    m_items.clear();
}
