// One pick: a rendering object, the hit that chose it and, when the pick was
// made with "要素上任意点ピック" on, an overlay point at the exact picked
// position. Picks are owned by the pick manager's list.
#pragma once

#include "DisplayObject.h"
#include "PickInformation.h"
#include "core/QvVector3.h"

#include <memory>

class CRenderingObject;

class CPickObject {
public:
    CPickObject() = default;
    // A whole-object pick (two names) returns its object to the normal state.
    virtual ~CPickObject();
    CPickObject(const CPickObject&) = delete;
    CPickObject& operator=(const CPickObject&) = delete;

    CRenderingObject* GetRenderingObject() const { return m_object; }
    void SetRenderingObject(CRenderingObject* object) { m_object = object; }
    const CPickInformation& GetInformation() const { return m_information; }
    void SetInformation(const CPickInformation& information) { m_information = information; }
    const CDisplayObject* GetExactPoint() const { return m_exactPoint.get(); }
    void SetExactPoint(std::unique_ptr<CDisplayObject> point) { m_exactPoint = std::move(point); }

    bool IsWholeObject() const { return m_information.nameCount == 2; }
    // The exact point when it is a point; false for an exact point of another
    // kind; without one, the object's pick point of the hit (x, y = -1).
    bool GetPoint(TQvVector3f& out) const;
    // Draws the exact point, or the picked element of an element pick; a
    // whole-object pick shows itself through its object's state.
    void Draw() const;

    // Name count, names (unsigned), object address, exact-point address (none
    // first); depths do not take part.
    friend bool operator<(const CPickObject& a, const CPickObject& b);

private:
    CRenderingObject* m_object = nullptr;  // not owned
    CPickInformation m_information;
    std::unique_ptr<CDisplayObject> m_exactPoint;  // null when the pick has none
};

// Neither orders before nor after: the same thing picked.
bool IsEquivalentPick(const CPickObject& a, const CPickObject& b);
