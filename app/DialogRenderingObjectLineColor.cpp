/*
 * Starts the shared colour dialog from the object's line colour and writes the accepted colour
 * back.
 */
#include "DialogRenderingObjectLineColor.h"

CDialogRenderingObjectLineColor::CDialogRenderingObjectLineColor(CRenderingObject* object)
    : CDialogRenderingObjectColor(IDD, object, "線の色", object->GetLineColor())
{
}

void CDialogRenderingObjectLineColor::ApplyColor(ColorValue color)
{
    TargetObject()->SetLineColor(color);
}
