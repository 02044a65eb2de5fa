// A whole number from 0 to a maximum (a colour byte, a shininess) edited
// three ways: typed into an edit, stepped by an up-down, slid on a slider.
//
// Typing moves the slider only while the text is a number in range, never
// rewrites the edit and never shows a message; the up-down steps by one and
// clamps to the range; the slider sets the value. Both rewrite the edit.
// UpdateData(true), the read of an apply button, refuses a text that is not
// a whole number in the range with the standard data-exchange message.
#pragma once

#include <QObject>

class QGridLayout;
class QLineEdit;
class QSlider;
class UpDown;

// The control ids of an edit, its up-down and its slider.
struct SliderRowIds {
    int Edit;
    int Spin;
    int Slider;
};

class IntSliderRow : public QObject {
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

    QLineEdit* Edit() const { return m_edit; }
    UpDown* Spin() const { return m_spin; }
    QSlider* Slider() const { return m_slider; }

signals:
    // The user changed the value (typing, up-down or slider).
    void Changed(int value);
    // The user moved the slider.
    void Slid(int value);

private:
    void OnTextEdited();
    void OnDeltaPos(int delta);
    void OnSliderMoved(int position);
    void ShowInEdit();
    void ShowOnSlider();

    QLineEdit* m_edit;
    UpDown* m_spin;
    QSlider* m_slider;
    int m_maximum;
    int m_value = 0;  // the last value accepted: typed in range, stepped, slid or set
};
