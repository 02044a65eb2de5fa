/*
 * Paints one packed colour and turns mouse input into clicks. A press only records whether it was
 * the left button; the release decides whether clicked() fires. ChooseColor edits a copy of the
 * colour through AskColor, then stores it with SetColor before announcing it.
 */
#include "ColorSwatch.h"

#include "FillControlColor.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPointer>

ColorSwatch::ColorSwatch(int controlId, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("c%1").arg(controlId));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void ColorSwatch::SetColor(ColorValue color)
{
    // Drops the bits above blue: 0xFF102030 is stored as 0x102030.
    m_color = color & 0xFFFFFF;
    update();
}

bool ColorSwatch::ChooseColor()
{
    ColorValue color = m_color;
    // The dialog runs its own event loop: the swatch may be gone when it returns.
    const QPointer<ColorSwatch> alive(this);
    if (!AskColor(color) || !alive)
        return false;
    SetColor(color);
    emit ColorChosen(m_color);
    return true;
}

void ColorSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    FillControlColor(this, m_color);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the swatch before releasing cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

bool AskColor(ColorValue& color)
{
    // Red sits in the low byte: 0x102030 opens with red 0x30, green 0x20 and blue 0x10.
    const QColor chosen =
        QColorDialog::getColor(QColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF), nullptr,
                               QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return false;
    color = MakeColorValue(chosen.red(), chosen.green(), chosen.blue());
    return true;
}
