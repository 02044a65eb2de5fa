// The base of the rows that edit one value three ways: typed into an edit,
// stepped by an up-down and slid on a horizontal slider. It makes and names
// the three controls and routes their user signals to the subclass, which
// keeps the value: IntSliderRow (colour bytes, shininess) and FloatSliderRow
// (alpha, widths, sizes).
//
// The rule both keep: typing moves the slider only while the text is a
// value, never rewrites the edit and never shows a message; the up-down and
// the slider rewrite the edit. Every programmatic write is signal-blocked,
// so only the user's actions reach the handlers. A host may have the up-down
// read its controls first (SetReadBeforeStep): the step then starts from
// what the edit shows, or is refused with that read's message.
#pragma once

#include <QObject>
#include <QSignalBlocker>

#include <functional>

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

class SliderRow : public QObject {
    Q_OBJECT
public:
    // Edit, up-down and slider side by side from `column` in `row`.
    void AddTo(QGridLayout* grid, int row, int column) const;

    // The read of the host's controls that each press of the up-down makes
    // first (true when every field was taken; false after its message); the
    // press steps nothing when it fails. Without one the up-down steps the
    // value last accepted.
    void SetReadBeforeStep(std::function<bool()> read) { m_readBeforeStep = std::move(read); }

    QLineEdit* Edit() const { return m_edit; }
    UpDown* Spin() const { return m_spin; }
    QSlider* Slider() const { return m_slider; }

protected:
    // The controls are made as children of `parent`; the slider runs 0 to `sliderMaximum`.
    SliderRow(const SliderRowIds& ids, int sliderMaximum, QWidget* parent);

    // The user typed into the edit, pressed the up-down (delta as it
    // reports it) or moved the slider.
    virtual void OnTextEdited() = 0;
    virtual void OnDeltaPos(int delta) = 0;
    virtual void OnSliderMoved(int position) = 0;

    // Sets the slider to `position`, clamped to its range.
    void ShowOnSlider(double position);
    // Sets the edit's text through `write` (a data-exchange write).
    template <class Write>
    void ShowInEdit(Write write)
    {
        const QSignalBlocker blocker(m_edit);
        write(m_edit);
    }

private:
    void OnSpin(int delta);

    QLineEdit* m_edit;
    UpDown* m_spin;
    QSlider* m_slider;
    std::function<bool()> m_readBeforeStep;  // empty: the up-down reads nothing
    // A read is running: a held arrow repeats meanwhile, under its refusal's message box.
    bool m_reading = false;
};
