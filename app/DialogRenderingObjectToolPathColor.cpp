/*
 * Offers four ways to colour a tool path's lines, each with its own page, and passes the chosen
 * mode or single colour to the path. The pages work on the same tool path as the dialog. For
 * another kind of object no pages are made and ApplyMode returns false.
 */
#include "DialogRenderingObjectToolPathColor.h"

#include "FormviewToolPathColorCode.h"
#include "FormviewToolPathColorFeedrate.h"
#include "FormviewToolPathColorLength.h"
#include "FormviewToolPathColorSingleColor.h"
#include "scene/RenderingObjectToolPath.h"

CDialogRenderingObjectToolPathColor::CDialogRenderingObjectToolPathColor(CRenderingObject* object)
    : CDialogRenderingObjectColorScheme(IDD, object, "線の色",
                                        {"単色", "コード別", "速度別", "長さ別"}),
      m_toolPath(dynamic_cast<CRenderingObjectToolPath*>(object))
{
    if (!m_toolPath)
        return;
    QWidget* frame = PageFrame();
    // The pages stand in the same order as the four names given to the base, so both lists must
    // change together.
    SetPages(new CFormviewToolPathColorSingleColor(m_toolPath, frame),
             new CFormviewToolPathColorCode(m_toolPath, frame),
             new CFormviewToolPathColorFeedrate(m_toolPath, frame),
             new CFormviewToolPathColorLength(m_toolPath, frame), m_toolPath->GetLineColorMode());
}

bool CDialogRenderingObjectToolPathColor::ApplyMode(int mode)
{
    if (!m_toolPath)
        return false;
    // The path refuses a mode outside 0..3.
    m_toolPath->SetLineColorMode(mode);
    return true;
}

void CDialogRenderingObjectToolPathColor::ApplySingleColor(ColorValue color)
{
    // Needs m_toolPath to be set; it is used here without a test.
    m_toolPath->SetLineColor(color);
}

void CDialogRenderingObjectToolPathColor::OnDestroy()
{
    // Cleared before the base's OnDestroy runs, so nothing called from there can still reach the
    // path.
    m_toolPath = nullptr;
    CDialogRenderingObjectColorScheme::OnDestroy();
}
