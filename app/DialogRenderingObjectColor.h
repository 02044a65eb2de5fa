// The base of the per-object colour dialogs (line colour, point colour): a
// swatch and the red, green and blue rows. The colour is read from the object
// when the dialog is made and written back only by "適用".
#pragma once

#include "DialogRenderingObject.h"
#include "RgbTriad.h"

class ColorSwatch;

class CDialogRenderingObjectColor : public CDialogRenderingObject {
    Q_OBJECT
public:
    RgbTriad* Triad() const { return m_triad; }
    ColorSwatch* Swatch() const { return m_swatch; }

protected:
    // `color`: the object's colour the dialog starts from.
    CDialogRenderingObjectColor(int dialogId, CRenderingObject* object, const char* caption,
                                ColorValue color);

    // "適用": reads the three values (a value that is not a whole number from
    // 0 to 255 is refused with the message and nothing changes), hands the
    // colour to ApplyColor and invalidates the view.
    void OnOK() override;
    // Writes the colour into the object.
    virtual void ApplyColor(ColorValue color) = 0;

private:
    ColorSwatch* m_swatch;  // 1243
    RgbTriad* m_triad;
};
