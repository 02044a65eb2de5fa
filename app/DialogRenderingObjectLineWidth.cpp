/*
 * Starts the shared slider dialog from the object's line width and writes a changed width back.
 */
#include "DialogRenderingObjectLineWidth.h"

namespace {

const CDialogRenderingObjectSliderValue::Form kForm = {
    "線の太さ", "線の太さ", {1179, 1237, 1222}, 1, 10.0f, nullptr,
};

}  // namespace

CDialogRenderingObjectLineWidth::CDialogRenderingObjectLineWidth(CRenderingObject* object)
    : CDialogRenderingObjectSliderValue(IDD, object, kForm, object->GetLineWidth())
{
}

void CDialogRenderingObjectLineWidth::ApplyValue(float value)
{
    CRenderingObject* object = TargetObject();
    // An unchanged width returns here, so the DL_LINES display lists are dropped only when the
    // width differs.
    if (value == object->GetLineWidth())
        return;
    object->SetLineWidth(value);
    object->DeleteDisplayLists(DL_LINES);
}
