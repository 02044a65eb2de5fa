// The rotate-slider dialog "回転スライダー": two up-downs that turn the scene
// by a typed step angle, the horizontal one about the screen's Y axis, the
// vertical one about its X axis, as the arrow keys do by 10 degrees. It
// lives in the main view as a tool window, hidden until its menu command
// shows it, and keeps its step while hidden.
#pragma once

#include <QDialog>

class CVesk3DView;
class QLineEdit;

class CDialogRotateSlider : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 372;

    explicit CDialogRotateSlider(CVesk3DView& view);

    // true reads the step (false, with the message, when it is not a number
    // from 0.001 to 359.999); false writes it.
    bool UpdateData(bool saveAndValidate);

private:
    // The up-downs' steps, delta as they report it: 1236 turns by
    // -delta x step about Y, 1239 by delta x step about X.
    void OnDeltaposSpinY(int delta);
    void OnDeltaposSpinX(int delta);
    void Turn(float angle, float ax, float ay);

    CVesk3DView& m_view;
    QLineEdit* m_stepEdit;     // 1175
    float m_stepAngle = 10.0f; // degrees; within 0.001 to 359.999 once read
};
