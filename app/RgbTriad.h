// The red, green and blue rows of one colour (each an edit, an up-down and a
// slider over 0 to 255) with the swatch that shows the colour. Every change
// by the user repaints the swatch; clicking the swatch opens the colour
// dialog, whose choice fills the three rows. Used by the colour dialogs and
// pages, and three times by the material page.
#pragma once

#include "IntSliderRow.h"
#include "scene/ColorValue.h"

#include <QObject>

#include <functional>

class ColorSwatch;
class QGridLayout;

// The rows of a single colour (the colour dialogs and the single-colour
// pages): edits 1013 to 1015, up-downs 1037 to 1039, sliders 1224, 1221, 1216.
inline constexpr SliderRowIds kSingleColorRowIds[3] = {
    {1013, 1037, 1224}, {1014, 1038, 1221}, {1015, 1039, 1216}};

class RgbTriad : public QObject {
    Q_OBJECT
public:
    // The ids of the red, green and blue rows; the controls are made as
    // children of `parent`. The swatch is the host's; the triad keeps it current.
    RgbTriad(const SliderRowIds (&ids)[3], ColorSwatch* swatch, QWidget* parent);

    // The rows "R :", "G :", "B :" in rows `firstRow` to `firstRow` + 2 from `column`.
    void AddTo(QGridLayout* grid, int firstRow, int column) const;

    // The three values as a colour value.
    ColorValue GetColor() const;
    // Shows the colour's bytes in the rows and the swatch; no signal.
    void SetColor(ColorValue color);
    // true reads the three edits (false, with the message, when one is
    // refused: not a whole number from 0 to 255); false writes them.
    bool UpdateData(bool saveAndValidate);

    // Each up-down of the three rows makes `read` first (SliderRow::SetReadBeforeStep).
    void SetReadBeforeStep(const std::function<bool()>& read);

    IntSliderRow* Row(int channel) const { return m_rows[channel]; }

signals:
    // The user changed a value (typing, up-down, slider or colour dialog).
    void Changed();
    // The user moved one of the sliders.
    void Slid();

private:
    void ShowOnSwatch();

    IntSliderRow* m_rows[3];  // red, green, blue
    ColorSwatch* m_swatch;
};
