/*
 * Binds the shared class-colour page to the feed rate colours, flags and thresholds of a tool
 * path. The constructor reads them into a scheme for the base page, and WriteScheme sends an
 * edited scheme back through the matching setters.
 */
#include "FormviewToolPathColorFeedrate.h"

#include "scene/RenderingObjectToolPath.h"

// The base is built before m_object is set, so the scheme is read through the parameter.
CFormviewToolPathColorFeedrate::CFormviewToolPathColorFeedrate(CRenderingObjectToolPath* object,
                                                               QWidget* parent)
    : CFormviewClassColor(
          IDD, "送り速度",
          ReadClassColorScheme(*object, &CRenderingObjectToolPath::GetLineColorFeedrate,
                               &CRenderingObjectToolPath::GetFeedrateColorFlags,
                               &CRenderingObjectToolPath::GetFeedrateColorThresholds),
          parent),
      m_object(object)
{
}

void CFormviewToolPathColorFeedrate::WriteScheme(const ClassColorScheme& scheme)
{
    WriteClassColorScheme(*m_object, scheme, &CRenderingObjectToolPath::SetLineColorFeedrate,
                          &CRenderingObjectToolPath::SetFeedrateColorFlags,
                          &CRenderingObjectToolPath::SetFeedrateColorThresholds);
}
