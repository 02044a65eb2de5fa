#include "DialogRenderingObjectGeometricModelColor.h"

#include "FormviewGeometricModelColorArea.h"
#include "FormviewGeometricModelColorDraft.h"
#include "FormviewGeometricModelColorMaterial.h"
#include "FormviewGeometricModelColorSingleColor.h"
#include "scene/RenderingObjectGeometricModel.h"

CDialogRenderingObjectGeometricModelColor::CDialogRenderingObjectGeometricModelColor(CRenderingObject* object)
    : CDialogRenderingObjectColorScheme(IDD, object, "面の色", {"単色", "物質的", "勾配別", "面積別"}),
      m_model(dynamic_cast<CRenderingObjectGeometricModel*>(object))
{
    if (!m_model)
        return;
    QWidget* frame = PageFrame();
    SetPages({new CFormviewGeometricModelColorSingleColor(m_model, frame),
              new CFormviewGeometricModelColorMaterial(m_model, frame),
              new CFormviewGeometricModelColorDraft(m_model, frame),
              new CFormviewGeometricModelColorArea(m_model, frame)},
             m_model->GetFaceColorMode());
}

void CDialogRenderingObjectGeometricModelColor::ApplyScheme()
{
    if (!m_model)
        return;
    if (GetMode() >= FCM_SINGLE && GetMode() <= FCM_AREA)
        m_model->SetFaceColorMode(GetMode());
    ColorValue color = 0;
    if (static_cast<CFormviewSingleColor*>(Page(FCM_SINGLE))->GetColor(color))
        m_model->SetFaceColor(color);
    for (int mode : {FCM_MATERIAL, FCM_DRAFT, FCM_AREA})
        Page(mode)->ApplySettings(true);
}

void CDialogRenderingObjectGeometricModelColor::OnDestroy()
{
    m_model = nullptr;
    CDialogRenderingObjectColorScheme::OnDestroy();
}
