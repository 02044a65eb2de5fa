// "点の色": the point colour of a shape model or a tool path.
#pragma once

#include "DialogRenderingObjectColor.h"

class CDialogRenderingObjectPointColor : public CDialogRenderingObjectColor {
    Q_OBJECT
public:
    static constexpr int IDD = 364;
    explicit CDialogRenderingObjectPointColor(CRenderingObject* object);

protected:
    // The object drops its point list only when a byte changes.
    void ApplyColor(ColorValue color) override;
};
