/*
 * Finds a dialog's control by its numbered object name and fills its inside through a painter
 * opened on the control itself.
 */
#include "FillControlColor.h"

#include <QColor>
#include <QPainter>
#include <QWidget>

void FillControlColor(QWidget* dialog, int controlId, std::uint32_t color)
{
    if (auto* control = dialog->findChild<QWidget*>(QStringLiteral("c%1").arg(controlId)))
        FillControlColor(control, color);
}

void FillControlColor(QWidget* control, std::uint32_t color)
{
    QPainter painter(control);
    // Red is the lowest byte: 0x0000FF gives QColor(255, 0, 0).
    painter.fillRect(control->rect().adjusted(1, 1, -1, -1),
                     QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
}
