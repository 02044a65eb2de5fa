// A whole number from 0 to a maximum (a colour byte, a shininess) edited in
// a slider row (SliderRow: an edit, an up-down and a slider at the value).
// Typing moves the slider only while the text is a number in range; the
// up-down steps the value last accepted (or what its host's read took, see
// SliderRow::SetReadBeforeStep) by one and clamps to the range.
// UpdateData(true), the read of an apply button, refuses a text that is not
// a whole number in the range with the standard data-exchange message.
#pragma once

#include "SliderRow.h"

class IntSliderRow : public SliderRow {
    Q_OBJECT
public:
    // The controls are made as children of `parent`; the slider runs 0 to `maximum`.
    IntSliderRow(const SliderRowIds& ids, int maximum, QWidget* parent);

    // Label, edit, up-down and slider side by side from `column` in `row`.
    void AddTo(QGridLayout* grid, int row, int column, const QString& label) const;

    int Value() const { return m_value; }
    // Shows `value` in the edit and on the slider (clamped there); no signal.
    void SetValue(int value);
    // true reads the edit (false, with the message, when refused); false writes it.
    bool UpdateData(bool saveAndValidate);

signals:
    // The user changed the value (typing, up-down or slider).
    void Changed(int value);
    // The user moved the slider.
    void Slid(int value);

protected:
    void OnTextEdited() override;
    void OnDeltaPos(int delta) override;
    void OnSliderMoved(int position) override;

private:
    void ShowValueInEdit();

    int m_maximum;
    int m_value = 0;  // the last value accepted: typed in range, stepped, slid or set
};
