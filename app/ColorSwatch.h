// A colour swatch: a framed box showing one colour value (red | green << 8 |
// blue << 16) inset by one pixel, so its sunken frame stays visible. A click
// emits clicked(); hosts that let the user choose the colour connect it to
// ChooseColor.
#pragma once

#include "scene/ColorValue.h"

#include <QFrame>

class ColorSwatch : public QFrame {
    Q_OBJECT
public:
    // Named "c<controlId>".
    ColorSwatch(int controlId, QWidget* parent);

    ColorValue GetColor() const { return m_color; }
    // Stores the colour and repaints.
    void SetColor(ColorValue color);

    // The colour dialog on the swatch's colour: OK takes the chosen colour,
    // emits ColorChosen and returns true; Cancel changes nothing.
    bool ChooseColor();

    QSize sizeHint() const override { return {40, 20}; }

signals:
    void clicked();
    void ColorChosen(ColorValue color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColorValue m_color = 0;
    bool m_pressed = false;  // a left press began on the swatch
};

// Qt's own colour dialog (not the platform's) with `color` as the initial
// colour and no parent: true with `color` replaced on OK, false on Cancel.
bool AskColor(ColorValue& color);
