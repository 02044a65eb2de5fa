// A real value (a face alpha, a line width, a point size) edited three ways:
// typed into an edit, stepped by an up-down and slid on a slider whose
// position is the value times a scale, rounded (alpha: scale 100, so
// position 73 is 0.73; sizes: scale 1).
//
// Typing moves the slider only while the text is a number, never rewrites
// the edit and never shows a message; a typed value is not limited (the
// slider shows its end). The up-down steps by one slider unit and clamps to
// 0..maximum; the slider sets the value. Both rewrite the edit.
// UpdateData(true), the read of the apply button, refuses a text that is not
// a number with the standard data-exchange message.
#pragma once

#include "IntSliderRow.h"

#include <QObject>

class QGridLayout;
class QLineEdit;
class QSlider;
class UpDown;

class FloatSliderRow : public QObject {
    Q_OBJECT
public:
    // The slider runs 0 to maximum x scale; the controls are made as children of `parent`.
    FloatSliderRow(const SliderRowIds& ids, int scale, float maximum, QWidget* parent);

    // Edit, up-down and slider side by side from `column` in `row`.
    void AddTo(QGridLayout* grid, int row, int column) const;

    float Value() const { return m_value; }
    // Shows `value` in the edit and on the slider; no signal.
    void SetValue(float value);
    // true reads the edit (false, with the message, when refused); false writes it.
    bool UpdateData(bool saveAndValidate);

    QLineEdit* Edit() const { return m_edit; }
    UpDown* Spin() const { return m_spin; }
    QSlider* Slider() const { return m_slider; }

private:
    void OnTextEdited();
    void OnDeltaPos(int delta);
    void OnSliderMoved(int position);
    void ShowInEdit();
    void ShowOnSlider();

    QLineEdit* m_edit;
    UpDown* m_spin;
    QSlider* m_slider;
    int m_scale;      // slider positions per unit of the value
    float m_maximum;  // the up-down's upper clamp
    float m_value = 0.0f;  // the last value accepted: typed, stepped, slid or set
};
