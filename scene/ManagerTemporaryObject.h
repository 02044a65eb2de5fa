// CManagerTemporaryObject: the overlay graphics on show (measured points,
// connecting lines, outlines, flagged codes, texts) with the one colour,
// point size and line width in which the main view draws them all.
#pragma once

#include "DisplayObjectPtrArray.h"
#include "core/QvSingleton.h"

#include <cstdint>

class CManagerTemporaryObject : public CQvSingleton<CManagerTemporaryObject> {
public:
    CManagerTemporaryObject();
    virtual ~CManagerTemporaryObject();
    CManagerTemporaryObject(const CManagerTemporaryObject&) = delete;
    CManagerTemporaryObject& operator=(const CManagerTemporaryObject&) = delete;


    // Owned overlays; users append and clear it directly.
    CDisplayObjectPtrArray& GetList() { return m_list; }

    // When the list is not empty: its colour and sizes, then every item in
    // list order. Overlays are not depth-sorted and not pickable.
    void Draw() const;

    // Section "ManagerTemporaryObject": the three colour bytes; true saves.
    void LoadSaveSettings(bool save);

    std::uint8_t DisplayObjectColor[3] = {255, 128, 0};
    float PointSize = 5.0f;  // not stored
    float LineWidth = 3.0f;  // not stored

private:
    CDisplayObjectPtrArray m_list;
};
