// Page 398: a tool path's moves coloured by feed rate.
#pragma once

#include "FormviewClassColor.h"

class CRenderingObjectToolPath;

class CFormviewToolPathColorFeedrate : public CFormviewClassColor {
    Q_OBJECT
public:
    static constexpr int IDD = 398;
    CFormviewToolPathColorFeedrate(CRenderingObjectToolPath* object, QWidget* parent);

protected:
    // The path's setters drop its lists only when a value changes.
    void WriteScheme(const ClassColorScheme& scheme) override;

private:
    CRenderingObjectToolPath* m_object;  // not owned
};
