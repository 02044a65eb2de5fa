// "線の太さ": the line width of a rendering object in pixels.
#pragma once

#include "DialogRenderingObjectSliderValue.h"

class CDialogRenderingObjectLineWidth : public CDialogRenderingObjectSliderValue {
    Q_OBJECT
public:
    static constexpr int IDD = 361;
    explicit CDialogRenderingObjectLineWidth(CRenderingObject* object);

protected:
    // Another width is stored and the line list dropped (the setter only stores).
    void ApplyValue(float value) override;
};
