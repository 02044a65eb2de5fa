/*
 * Starts the base colour dialog from the object's point colour and hands an applied colour to its
 * setter.
 */
#include "DialogRenderingObjectPointColor.h"

CDialogRenderingObjectPointColor::CDialogRenderingObjectPointColor(CRenderingObject* object)
    : CDialogRenderingObjectColor(IDD, object, "点の色", object->GetPointColor())
{
}

void CDialogRenderingObjectPointColor::ApplyColor(ColorValue color)
{
    TargetObject()->SetPointColor(color);
}
