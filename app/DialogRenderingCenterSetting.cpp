/*
 * Gives the base dialog its caption, pick mode and prompt, and forwards its two ways of setting a
 * centre to the view.
 */
#include "DialogRenderingCenterSetting.h"

#include "Vesk3DView.h"
#include "scene/Vesk3DManagerPickObject.h"

CDialogRenderingCenterSetting::CDialogRenderingCenterSetting(CVesk3DView& view, QWidget* parent)
    : CDialogCenterSetting(view, "描画中心", CVesk3DManagerPickObject::PM_RENDERINGCENTER,
                           "点をピックしてください。", parent)
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
}

void CDialogRenderingCenterSetting::SetCenter(const TQvVector3f& point)
{
    TQvVector3f shown;
    // The view takes the transformed point as its centre, so TransformPoint has to run first.
    View().SetRenderingCenter(View().TransformPoint(shown, point));
}

bool CDialogRenderingCenterSetting::SetCenterToObjects() { return View().SetRenderingCenterToObjects(); }
