/*
 * Prints how many seconds after the latest button release or key press a view handled it, swapped
 * a frame or showed a pick report. One elapsed timer is shared by these lines, and the event
 * filter restarts it before the view sees the input.
 */
#include "InputTimingReport.h"

#include <QEvent>
#include <QOpenGLWidget>

#include <cstdio>

CInputTimingReport::CInputTimingReport(QOpenGLWidget* view) : QObject(view)
{
    m_sinceInput.start();
    view->installEventFilter(this);
    connect(view, &QOpenGLWidget::frameSwapped, this, [this, view, placed = false]() mutable {
        // The flag lives in the mutable lambda, so the position is printed at the first swap
        // alone.
        if (!placed) {
            placed = true;
            const QPoint at = view->mapToGlobal(QPoint(0, 0));
            // Qt's logical units are scaled to device pixels: a width of 800 at ratio 1.5 prints
            // as 1200.
            const qreal ratio = view->devicePixelRatioF();
            std::fprintf(stderr, "view %d %d %d %d\n", qRound(at.x() * ratio), qRound(at.y() * ratio),
                         qRound(view->width() * ratio), qRound(view->height() * ratio));
        }
        Print("frame");
    });
}

void CInputTimingReport::Reported()
{
    Print("report");
}

bool CInputTimingReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyPress) {
        m_sinceInput.restart();
        // Queued behind the handler of this input, ahead of the repaint it asks for.
        QMetaObject::invokeMethod(this, [this] { Print("handled"); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void CInputTimingReport::Print(const char* what)
{
    std::fprintf(stderr, "%s %.3f\n", what, static_cast<double>(m_sinceInput.nsecsElapsed()) * 1e-9);
    std::fflush(stderr);
}
