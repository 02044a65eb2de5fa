/*
 * Binds the shared class-colour page to the move length colours, flags and thresholds of a tool
 * path. The scheme is read once, at construction, and WriteScheme returns it through the setters
 * that pair with those getters.
 */
#include "FormviewToolPathColorLength.h"

#include "scene/RenderingObjectToolPath.h"

// The scheme is read through the parameter because m_object is set only after the base is built.
CFormviewToolPathColorLength::CFormviewToolPathColorLength(CRenderingObjectToolPath* object,
                                                           QWidget* parent)
    : CFormviewClassColor(
          IDD, "長さ",
          ReadClassColorScheme(*object, &CRenderingObjectToolPath::GetLineColorLength,
                               &CRenderingObjectToolPath::GetLengthColorFlags,
                               &CRenderingObjectToolPath::GetLengthColorThresholds),
          parent),
      m_object(object)
{
}

void CFormviewToolPathColorLength::WriteScheme(const ClassColorScheme& scheme)
{
    WriteClassColorScheme(*m_object, scheme, &CRenderingObjectToolPath::SetLineColorLength,
                          &CRenderingObjectToolPath::SetLengthColorFlags,
                          &CRenderingObjectToolPath::SetLengthColorThresholds);
}
