/*
 * Edits a single number of a tool path: the constructor loads the current arc precision and
 * ApplyNumbers writes the new one back.
 */
#include "DialogRenderingObjectArcPrecision.h"

#include "WaitCursorScope.h"
#include "scene/RenderingObjectToolPath.h"

namespace {

// The form has one field, which is why ApplyNumbers reads numbers[0] alone.
const CDialogRenderingObjectNumbers::Form kForm = {
    "円弧描画精度", "円弧描画精度", {{1166, nullptr}}};

}  // namespace

CDialogRenderingObjectArcPrecision::CDialogRenderingObjectArcPrecision(CRenderingObject* object)
    : CDialogRenderingObjectNumbers(IDD, object, kForm),
      m_toolPath(dynamic_cast<CRenderingObjectToolPath*>(object))
{
    // For an object of another type the cast gives null: nothing is loaded and ApplyNumbers
    // returns false.
    if (m_toolPath)
        SetNumbers({m_toolPath->GetCodes().ArcPrecision});
}

bool CDialogRenderingObjectArcPrecision::ApplyNumbers(const std::vector<float>& numbers)
{
    if (!m_toolPath)
        return false;
    const CWaitCursorScope wait;
    // The tool path tessellates at every call, so only a change reaches it.
    if (numbers[0] != m_toolPath->GetCodes().ArcPrecision)
        m_toolPath->SetArcPrecision(numbers[0]);
    return true;
}

void CDialogRenderingObjectArcPrecision::OnDestroy()
{
    m_toolPath = nullptr;
}
