// Page 378: a shape model's faces coloured by triangle area.
#pragma once

#include "FormviewClassColor.h"

class CRenderingObjectGeometricModel;

class CFormviewGeometricModelColorArea : public CFormviewClassColor {
    Q_OBJECT
public:
    static constexpr int IDD = 378;
    CFormviewGeometricModelColorArea(CRenderingObjectGeometricModel* object, QWidget* parent);

protected:
    // The model's switch and border setters drop its lists at every call.
    void WriteScheme(const ClassColorScheme& scheme) override;

private:
    CRenderingObjectGeometricModel* m_object;  // not owned
};
