// The rendering-rate dialog "描画倍率" (F7): 1204 "全体描画" fits the rate to
// the checked objects, 1205 "数値指定" sets the typed rate (held within the
// view's limits; the edit keeps what was typed). With the zoom centred on the
// rotation centre, the rotation centre keeps its place in the window.
#pragma once

#include "QvDialogModeless.h"

#include <functional>

class CVesk3DView;
class QButtonGroup;
class QLineEdit;

class CDialogRenderingRateSetting : public CQvDialogModeless {
    Q_OBJECT
public:
    static constexpr int IDD = 369;
    enum Mode { MODE_FIT = 1204, MODE_VALUE = 1205 };

    CDialogRenderingRateSetting(CVesk3DView& view, QWidget* parent);

    // true reads the rate (false, with the message, when it is not a number); false writes it.
    bool UpdateData(bool saveAndValidate);

protected:
    void OnOK() override;

private:
    void OnRadioMode(int mode);
    // Runs `changeRate`; false when it changed nothing. With the zoom centred
    // on the rotation centre the rendering centre then moves so that the
    // rotation centre is shown where it was.
    bool ChangeRateKeepingRotationCenter(const std::function<bool()>& changeRate);

    CVesk3DView& m_view;
    QButtonGroup* m_modes;  // MODE_FIT, MODE_VALUE
    QLineEdit* m_rateEdit;  // 1195
    float m_rate = 1.0f;    // as last typed, not clamped
};
