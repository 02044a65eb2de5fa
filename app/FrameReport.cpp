/*
 * Times a view's painting from outside, through an event filter, its frameSwapped signal and a
 * polling timer. The filter notes when a paint event arrives, and FrameSwapped turns that into a
 * printed duration once the frame is swapped. Key lines wait for the first frame that shows a
 * file, while the timer reports the end of display list work independently of that.
 */
#include "FrameReport.h"

#include "scene/GlDisplayListPieces.h"

#include <QEvent>
#include <QOpenGLWidget>

#include <cstdio>
#include <utility>

namespace {

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

}  // namespace

CFrameReport::CFrameReport(QOpenGLWidget* view, std::function<bool()> showsFile)
    : QObject(view), m_showsFile(std::move(showsFile))
{
    view->installEventFilter(this);
    connect(view, &QOpenGLWidget::frameSwapped, this, &CFrameReport::FrameSwapped);
    connect(&m_pieces, &QTimer::timeout, this, &CFrameReport::LookAtPieces);
    m_pieces.start(10);
}

bool CFrameReport::IsWanted()
{
    return qEnvironmentVariableIsSet("VESK_FRAME_REPORT");
}

bool CFrameReport::eventFilter(QObject*, QEvent* event)
{
    // The filter runs before the view handles the event, so the time taken here includes the whole
    // paint.
    if (event->type() == QEvent::Paint) {
        m_paintStart = std::chrono::steady_clock::now();
        m_painted = true;
    } else if (event->type() == QEvent::KeyPress && m_shown) {
        std::fprintf(stderr, "key %.6f\n", Seconds(std::chrono::steady_clock::now().time_since_epoch()));
        std::fflush(stderr);
    }
    // False lets the view receive the event as usual.
    return false;
}

void CFrameReport::LookAtPieces()
{
    const bool pending = CGlDisplayListPieces::IsAnyPending();
    // Prints on the change from pending to not pending; work that starts and ends between two
    // looks leaves no line.
    if (std::exchange(m_pending, pending) && !pending) {
        std::fprintf(stderr, "compiled %.6f\n", Seconds(std::chrono::steady_clock::now().time_since_epoch()));
        std::fflush(stderr);
    }
}

void CFrameReport::FrameSwapped()
{
    const auto now = std::chrono::steady_clock::now();
    // A swap without a paint only composes the window again.
    if (!std::exchange(m_painted, false))
        return;
    // Painted frames go unreported until the callback first says yes; after that it is not asked
    // again.
    if (!m_shown) {
        if (!m_showsFile())
            return;
        m_shown = true;
        std::fputs("frame shown\n", stderr);
    }
    std::fprintf(stderr, "frame %.6f %.6f\n", Seconds(now - m_paintStart), Seconds(now.time_since_epoch()));
    std::fflush(stderr);
}
