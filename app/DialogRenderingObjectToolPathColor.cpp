#include "DialogRenderingObjectToolPathColor.h"

#include "FormviewToolPathColorCode.h"
#include "FormviewToolPathColorFeedrate.h"
#include "FormviewToolPathColorLength.h"
#include "FormviewToolPathColorSingleColor.h"
#include "scene/RenderingObjectToolPath.h"

CDialogRenderingObjectToolPathColor::CDialogRenderingObjectToolPathColor(CRenderingObject* object)
    : CDialogRenderingObjectColorScheme(IDD, object, "線の色", {"単色", "コード別", "速度別", "長さ別"}),
      m_toolPath(dynamic_cast<CRenderingObjectToolPath*>(object))
{
    if (!m_toolPath)
        return;
    QWidget* frame = PageFrame();
    SetPages({new CFormviewToolPathColorSingleColor(m_toolPath, frame), new CFormviewToolPathColorCode(m_toolPath, frame),
              new CFormviewToolPathColorFeedrate(m_toolPath, frame), new CFormviewToolPathColorLength(m_toolPath, frame)},
             m_toolPath->GetLineColorMode());
}

void CDialogRenderingObjectToolPathColor::ApplyScheme()
{
    if (!m_toolPath)
        return;
    // The path refuses a mode outside 0..3.
    m_toolPath->SetLineColorMode(GetMode());
    ColorValue color = 0;
    if (static_cast<CFormviewSingleColor*>(Page(LCM_SINGLE))->GetColor(color))
        m_toolPath->SetLineColor(color);
    for (int mode : {LCM_CODE, LCM_FEEDRATE, LCM_LENGTH})
        Page(mode)->ApplySettings(true);
}

void CDialogRenderingObjectToolPathColor::OnDestroy()
{
    m_toolPath = nullptr;
    CDialogRenderingObjectColorScheme::OnDestroy();
}
