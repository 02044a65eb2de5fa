// The base of the single-colour pages (a shape model's face colour, a tool
// path's line colour): a swatch and the red, green and blue rows. The page
// has no apply of its own: its host writes GetColor's colour into the object.
#pragma once

#include "RgbTriad.h"
#include "SettingsPage.h"

class ColorSwatch;

class CFormviewSingleColor : public CSettingsPage {
    Q_OBJECT
public:
    bool UpdateData(bool saveAndValidate) override;
    // The page's colour after its data exchange; false (with the message)
    // when a value is not a whole number from 0 to 255.
    bool GetColor(ColorValue& color);

    RgbTriad* Triad() const { return m_triad; }

protected:
    // `color`: the object's colour the page starts from.
    CFormviewSingleColor(int dialogId, ColorValue color, QWidget* parent);

private:
    ColorSwatch* m_swatch;  // 1243
    RgbTriad* m_triad;
};
