// "面の色": how a shape model's faces are coloured: single colour, material,
// by draft angle or by area, with the page of each.
#pragma once

#include "DialogRenderingObjectColorScheme.h"

class CRenderingObjectGeometricModel;

class CDialogRenderingObjectGeometricModelColor : public CDialogRenderingObjectColorScheme {
    Q_OBJECT
public:
    static constexpr int IDD = 359;
    explicit CDialogRenderingObjectGeometricModelColor(CRenderingObject* object);

protected:
    // Pages: single colour, material, draft, area.
    bool ApplyMode(int mode) override;
    void ApplySingleColor(ColorValue color) override;
    void OnDestroy() override;

private:
    CRenderingObjectGeometricModel*
        m_model;  // null when the object is no shape model, and once the window is gone
};
