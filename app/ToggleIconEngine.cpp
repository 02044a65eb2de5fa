/*
 * Draws a command's picture and, in the On state, a rounded highlight beneath it. The pixmap path
 * paints through the same method onto a transparent pixmap, so both ways look alike.
 */
#include "ToggleIconEngine.h"

#include <QPainter>

namespace {

// The highlight behind a command that is on: a light fill with a frame in
// the pictures' accent colour; greys while the command cannot be chosen.
void PaintHighlight(QPainter& painter, const QRect& rect, QIcon::Mode mode)
{
    const bool disabled = mode == QIcon::Disabled;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(disabled ? QColor(0xB0, 0xBE, 0xC5) : QColor(0x1E, 0x88, 0xE5), 1.0));
    painter.setBrush(disabled ? QColor(0xEC, 0xEF, 0xF1) : QColor(0xBB, 0xDE, 0xFB));
    // The corners scale with the icon: a 24 pixel wide rectangle gets a radius of 3. The half
    // pixel inset keeps the one pixel pen, centred on the outline, inside the rectangle.
    const qreal radius = rect.width() / 8.0;
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

}  // namespace

CToggleIconEngine::CToggleIconEngine(const QIcon& picture) : m_picture(picture) {}

void CToggleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    if (state == QIcon::On)
        PaintHighlight(*painter, rect, mode);
    // Asks for Off even when the command is on, since the highlight alone shows the state.
    m_picture.paint(painter, rect, Qt::AlignCenter, mode, QIcon::Off);
}

QPixmap CToggleIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap pixmap(size);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QIconEngine* CToggleIconEngine::clone() const { return new CToggleIconEngine(m_picture); }

QString CToggleIconEngine::key() const { return QStringLiteral("CToggleIconEngine"); }
