/*
 * Starts the shared slider dialog from the object's current face alpha and writes the value handed
 * to ApplyValue back into the object.
 */
#include "DialogRenderingObjectFaceAlpha.h"

namespace {

const CDialogRenderingObjectSliderValue::Form kForm = {
    "面の透明度", "透明度", {1169, 1235, 1220}, 100, 1.0f, "0 透明 不透明 1",
};

}  // namespace

CDialogRenderingObjectFaceAlpha::CDialogRenderingObjectFaceAlpha(CRenderingObject* object)
    : CDialogRenderingObjectSliderValue(IDD, object, kForm, object->GetFaceAlpha())
{
}

void CDialogRenderingObjectFaceAlpha::ApplyValue(float value)
{
    TargetObject()->SetFaceAlpha(value, false);
}
