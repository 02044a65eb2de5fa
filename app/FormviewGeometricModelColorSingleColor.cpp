/*
 * Hands the model's current face colour to the single-colour base page and stores no pointer to
 * the model itself.
 */
#include "FormviewGeometricModelColorSingleColor.h"

#include "scene/RenderingObjectGeometricModel.h"

CFormviewGeometricModelColorSingleColor::CFormviewGeometricModelColorSingleColor(
    CRenderingObjectGeometricModel* object, QWidget* parent)
    : CFormviewSingleColor(IDD, object->GetFaceColor(), parent)
{
}
