/*
 * Resolves a pick to a point, draws it and orders picks; an exact point takes precedence over the
 * object in both GetPoint and Draw. Destroying a whole-object pick calls into its object, so the
 * object must still exist then.
 */
#include "PickObject.h"

#include "RenderingObject.h"

#include <functional>

CPickObject::~CPickObject()
{
    if (IsWholeObject() && m_object)
        m_object->SetState(ROS_NORMAL);
}

bool CPickObject::GetPoint(TQvVector3f& out) const
{
    if (m_exactPoint) {
        const TQvVector3f* point = m_exactPoint->GetPoint();
        if (!point)
            return false;
        out = *point;
        return true;
    }
    return m_object && m_object->GetPickPoint(m_information, out, -1, -1);
}

void CPickObject::Draw() const
{
    if (m_exactPoint)
        m_exactPoint->Draw();
    else if (m_information.nameCount > 2 && m_object)
        m_object->DrawPickedElement(m_information);
}

bool operator<(const CPickObject& a, const CPickObject& b)
{
    const CPickInformation& ia = a.m_information;
    const CPickInformation& ib = b.m_information;
    if (ia.nameCount != ib.nameCount)
        return ia.nameCount < ib.nameCount;
    // The counts are equal here, so the first differing name decides: {7, 1} comes before {7, 2}.
    for (std::uint32_t i = 0; i < ia.nameCount; ++i) {
        if (ia.names[i] != ib.names[i])
            return ia.names[i] < ib.names[i];
    }
    // std::less totally orders unrelated pointers, which the built-in < does not guarantee.
    const std::less<const void*> before;
    if (a.m_object != b.m_object)
        return before(a.m_object, b.m_object);
    return before(a.m_exactPoint.get(), b.m_exactPoint.get());
}

bool IsEquivalentPick(const CPickObject& a, const CPickObject& b)
{
    return !(a < b) && !(b < a);
}
