/*
 * Links the three-number form to a tool path: the constructor shows the start point held in its
 * codes, and ApplyNumbers, called by the base once each edit has been read, passes x, y and z back
 * in that order.
 */
#include "DialogRenderingObjectMachiningStartPoint.h"

#include "scene/RenderingObjectToolPath.h"

namespace {

const CDialogRenderingObjectNumbers::Form kForm = {
    "加工開始点", "加工開始点", {{1007, "X :"}, {1008, "Y :"}, {1009, "Z :"}}};

}  // namespace

CDialogRenderingObjectMachiningStartPoint::CDialogRenderingObjectMachiningStartPoint(
    CRenderingObject* object)
    : CDialogRenderingObjectNumbers(IDD, object, kForm),
      m_toolPath(dynamic_cast<CRenderingObjectToolPath*>(object))
{
    // For another kind of object the edits keep the zeros that the base constructor showed.
    if (!m_toolPath)
        return;
    const TQvVector3f& start = m_toolPath->GetCodes().MachiningStartPoint;
    SetNumbers({start.x, start.y, start.z});
}

bool CDialogRenderingObjectMachiningStartPoint::ApplyNumbers(const std::vector<float>& numbers)
{
    if (!m_toolPath)
        return false;
    m_toolPath->SetMachiningStartPoint(TQvVector3f(numbers[0], numbers[1], numbers[2]));
    return true;
}

void CDialogRenderingObjectMachiningStartPoint::OnDestroy()
{
    m_toolPath = nullptr;
}
