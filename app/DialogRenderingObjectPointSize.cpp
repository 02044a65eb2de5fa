/*
 * Sets up the base slider dialog for a point size up to 10, with one slider position per pixel,
 * and writes an applied size to the object.
 */
#include "DialogRenderingObjectPointSize.h"

namespace {

const CDialogRenderingObjectSliderValue::Form kForm = {
    "点の大きさ", "点の大きさ", {1190, 1238, 1223}, 1, 10.0f, nullptr,
};

}  // namespace

CDialogRenderingObjectPointSize::CDialogRenderingObjectPointSize(CRenderingObject* object)
    : CDialogRenderingObjectSliderValue(IDD, object, kForm, object->GetPointSize())
{
}

void CDialogRenderingObjectPointSize::ApplyValue(float value)
{
    CRenderingObject* object = TargetObject();
    // Applying an unchanged size returns here, which keeps the point list.
    if (value == object->GetPointSize())
        return;
    object->SetPointSize(value);
    object->DeleteDisplayLists(DL_POINTS);
}
