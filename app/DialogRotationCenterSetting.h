// The rotation-centre dialog "回転中心" (F5): sets the point the scene turns
// about, in model coordinates, without moving the picture.
#pragma once

#include "DialogCenterSetting.h"

class CDialogRotationCenterSetting : public CDialogCenterSetting {
    Q_OBJECT
public:
    static constexpr int IDD = 371;

    CDialogRotationCenterSetting(CVesk3DView& view, QWidget* parent);

protected:
    void SetCenter(const TQvVector3f& point) override;
    bool SetCenterToObjects() override;
};
