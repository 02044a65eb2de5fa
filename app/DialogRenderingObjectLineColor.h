// "線の色": the single line colour of a shape model.
#pragma once

#include "DialogRenderingObjectColor.h"

class CDialogRenderingObjectLineColor : public CDialogRenderingObjectColor {
    Q_OBJECT
public:
    static constexpr int IDD = 360;
    explicit CDialogRenderingObjectLineColor(CRenderingObject* object);

protected:
    // The object drops its line list only when a byte changes.
    void ApplyColor(ColorValue color) override;
};
