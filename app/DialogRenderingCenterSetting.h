// The rendering-centre dialog "描画中心" (F6): sets the point shown in the
// middle of the window; a model point is taken through the object matrix.
#pragma once

#include "DialogCenterSetting.h"

class CDialogRenderingCenterSetting : public CDialogCenterSetting {
    Q_OBJECT
public:
    static constexpr int IDD = 351;

    CDialogRenderingCenterSetting(CVesk3DView& view, QWidget* parent);

protected:
    void SetCenter(const TQvVector3f& point) override;
    bool SetCenterToObjects() override;
};
