/*
 * Fits the shared centre dialog to the rotation centre: the constructor supplies the title, pick
 * mode and prompt, and the two overrides send a given point or the request to use the objects to
 * the view.
 */
#include "DialogRotationCenterSetting.h"

#include "Vesk3DView.h"
#include "scene/Vesk3DManagerPickObject.h"

CDialogRotationCenterSetting::CDialogRotationCenterSetting(CVesk3DView& view, QWidget* parent)
    : CDialogCenterSetting(view, "回転中心", CVesk3DManagerPickObject::PM_ROTATIONCENTER,
                           "頂点をピックしてください。", parent)
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
}

void CDialogRotationCenterSetting::SetCenter(const TQvVector3f& point) { View().SetRotationCenter(point); }

bool CDialogRotationCenterSetting::SetCenterToObjects() { return View().SetRotationCenterToObjects(); }
