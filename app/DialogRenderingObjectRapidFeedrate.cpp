/*
 * Edits one number, the rapid feed rate in a tool path's codes, through the base's form; with
 * another kind of object the edit stays at 0.
 */
#include "DialogRenderingObjectRapidFeedrate.h"

#include "scene/RenderingObjectToolPath.h"

namespace {

const CDialogRenderingObjectNumbers::Form kForm = {"早送り速度", "早送り速度", {{1192, nullptr}}};

}  // namespace

CDialogRenderingObjectRapidFeedrate::CDialogRenderingObjectRapidFeedrate(CRenderingObject* object)
    : CDialogRenderingObjectNumbers(IDD, object, kForm),
      m_toolPath(dynamic_cast<CRenderingObjectToolPath*>(object))
{
    if (m_toolPath)
        SetNumbers({m_toolPath->GetCodes().RapidFeedrate});
}

bool CDialogRenderingObjectRapidFeedrate::ApplyNumbers(const std::vector<float>& numbers)
{
    if (!m_toolPath)
        return false;
    // The comparison is exact. An equal rate skips the setter, but true is still returned, so the
    // view is redrawn.
    if (numbers[0] != m_toolPath->GetCodes().RapidFeedrate)
        m_toolPath->SetRapidFeedrate(numbers[0]);
    return true;
}

void CDialogRenderingObjectRapidFeedrate::OnDestroy()
{
    m_toolPath = nullptr;
}
