// Page 381: the single face colour of a shape model, written by the host.
#pragma once

#include "FormviewSingleColor.h"

class CRenderingObjectGeometricModel;

class CFormviewGeometricModelColorSingleColor : public CFormviewSingleColor {
    Q_OBJECT
public:
    static constexpr int IDD = 381;
    // Starts from the model's face colour (its channels as bytes).
    CFormviewGeometricModelColorSingleColor(CRenderingObjectGeometricModel* object,
                                            QWidget* parent);
};
