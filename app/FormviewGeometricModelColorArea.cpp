/*
 * Binds the class colour page to one model's area table: the constructor reads the table through
 * pointers to the model's getters, and WriteScheme, which the base calls once the controls were
 * read, sends the scheme back through the matching setters.
 */
#include "FormviewGeometricModelColorArea.h"

#include "scene/RenderingObjectGeometricModel.h"

// The base is built before m_object is set, so the scheme is read through the parameter.
CFormviewGeometricModelColorArea::CFormviewGeometricModelColorArea(
    CRenderingObjectGeometricModel* object, QWidget* parent)
    : CFormviewClassColor(
          IDD, "面積",
          ReadClassColorScheme(*object, &CRenderingObjectGeometricModel::GetFaceColorArea,
                               &CRenderingObjectGeometricModel::GetAreaColorFlags,
                               &CRenderingObjectGeometricModel::GetAreaColorThresholds),
          parent),
      m_object(object)
{
}

void CFormviewGeometricModelColorArea::WriteScheme(const ClassColorScheme& scheme)
{
    WriteClassColorScheme(*m_object, scheme, &CRenderingObjectGeometricModel::SetFaceColorArea,
                          &CRenderingObjectGeometricModel::SetAreaColorFlags,
                          &CRenderingObjectGeometricModel::SetAreaColorThresholds);
}
