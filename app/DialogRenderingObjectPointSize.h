// "点の大きさ": the point size of a rendering object in pixels.
#pragma once

#include "DialogRenderingObjectSliderValue.h"

class CDialogRenderingObjectPointSize : public CDialogRenderingObjectSliderValue {
    Q_OBJECT
public:
    static constexpr int IDD = 365;
    explicit CDialogRenderingObjectPointSize(CRenderingObject* object);

protected:
    // Another size is stored and the point list dropped (the setter only stores).
    void ApplyValue(float value) override;
};
