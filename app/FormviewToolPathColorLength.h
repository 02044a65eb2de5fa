// Page 399: a tool path's moves coloured by move length.
#pragma once

#include "FormviewClassColor.h"

class CRenderingObjectToolPath;

class CFormviewToolPathColorLength : public CFormviewClassColor {
    Q_OBJECT
public:
    static constexpr int IDD = 399;
    CFormviewToolPathColorLength(CRenderingObjectToolPath* object, QWidget* parent);

protected:
    // The path's setters drop its lists only when a value changes.
    void WriteScheme(const ClassColorScheme& scheme) override;

private:
    CRenderingObjectToolPath* m_object;  // not owned
};
