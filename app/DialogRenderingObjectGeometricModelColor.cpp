/*
 * Fills the colour-scheme dialog with the four pages of a shape model and writes the chosen mode
 * and single colour to it. For an object of another kind m_model is null, no pages are made and
 * applying does nothing.
 */
#include "DialogRenderingObjectGeometricModelColor.h"

#include "FormviewGeometricModelColorArea.h"
#include "FormviewGeometricModelColorDraft.h"
#include "FormviewGeometricModelColorMaterial.h"
#include "FormviewGeometricModelColorSingleColor.h"
#include "scene/RenderingObjectGeometricModel.h"

CDialogRenderingObjectGeometricModelColor::CDialogRenderingObjectGeometricModelColor(
    CRenderingObject* object)
    : CDialogRenderingObjectColorScheme(IDD, object, "面の色",
                                        {"単色", "物質的", "勾配別", "面積別"}),
      m_model(dynamic_cast<CRenderingObjectGeometricModel*>(object))
{
    if (!m_model)
        return;
    QWidget* frame = PageFrame();
    SetPages(new CFormviewGeometricModelColorSingleColor(m_model, frame),
             new CFormviewGeometricModelColorMaterial(m_model, frame),
             new CFormviewGeometricModelColorDraft(m_model, frame),
             new CFormviewGeometricModelColorArea(m_model, frame), m_model->GetFaceColorMode());
}

bool CDialogRenderingObjectGeometricModelColor::ApplyMode(int mode)
{
    if (!m_model)
        return false;
    // A mode outside the range is not written but still returns true, so the model keeps its mode
    // while the colour and pages are applied.
    if (mode >= FCM_SINGLE && mode <= FCM_AREA)
        m_model->SetFaceColorMode(mode);
    return true;
}

void CDialogRenderingObjectGeometricModelColor::ApplySingleColor(ColorValue color)
{
    m_model->SetFaceColor(color);
}

void CDialogRenderingObjectGeometricModelColor::OnDestroy()
{
    // Once this is null, ApplyMode returns false and OnOK stops before it touches the model.
    m_model = nullptr;
    CDialogRenderingObjectColorScheme::OnDestroy();
}
