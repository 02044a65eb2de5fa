// Page 400: the single line colour of a tool path, written by the host; but
// a slider move sets the path's line colour at once and redraws the view,
// and no Cancel of the host takes it back.
#pragma once

#include "FormviewSingleColor.h"

class CRenderingObjectToolPath;

class CFormviewToolPathColorSingleColor : public CFormviewSingleColor {
    Q_OBJECT
public:
    static constexpr int IDD = 400;
    CFormviewToolPathColorSingleColor(CRenderingObjectToolPath* object, QWidget* parent);

private:
    void OnSlid();

    CRenderingObjectToolPath* m_object;  // not owned
};
