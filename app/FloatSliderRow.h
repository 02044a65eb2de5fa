// A real value (a face alpha, a line width, a point size) edited in a slider
// row (SliderRow) whose slider position is the value times a scale, rounded
// (alpha: scale 100, so position 73 is 0.73; sizes: scale 1).
//
// Typing moves the slider only while the text is a number; a typed value is
// not limited (the slider shows its end). The up-down steps the value last
// accepted (or what its host's read took, see SliderRow::SetReadBeforeStep)
// by one slider unit and clamps to 0..maximum. UpdateData(true), the read of
// the apply button, refuses a text that is not a number with the standard
// data-exchange message.
#pragma once

#include "SliderRow.h"

class FloatSliderRow : public SliderRow {
    Q_OBJECT
public:
    // The slider runs 0 to maximum x scale; the controls are made as children of `parent`.
    FloatSliderRow(const SliderRowIds& ids, int scale, float maximum, QWidget* parent);

    float Value() const { return m_value; }
    // Shows `value` in the edit and on the slider; no signal.
    void SetValue(float value);
    // true reads the edit (false, with the message, when refused); false writes it.
    bool UpdateData(bool saveAndValidate);

protected:
    void OnTextEdited() override;
    void OnDeltaPos(int delta) override;
    void OnSliderMoved(int position) override;

private:
    void ShowValueInEdit();
    void ShowValueOnSlider();

    int m_scale;           // slider positions per unit of the value
    float m_maximum;       // the up-down's upper clamp
    float m_value = 0.0f;  // the last value accepted: typed, stepped, slid or set
};
