#include "FormviewToolPathColorSingleColor.h"

#include "MainFrame.h"
#include "scene/RenderingObjectToolPath.h"

CFormviewToolPathColorSingleColor::CFormviewToolPathColorSingleColor(
    CRenderingObjectToolPath* object, QWidget* parent)
    : CFormviewSingleColor(IDD, object->GetLineColor(), parent), m_object(object)
{
    connect(Triad(), &RgbTriad::Slid, this, &CFormviewToolPathColorSingleColor::OnSlid);
}

void CFormviewToolPathColorSingleColor::OnSlid()
{
    // The path drops its line list only when a byte changes.
    m_object->SetLineColor(Triad()->GetColor());
    CMainFrame::InvalidateActiveView();
}
