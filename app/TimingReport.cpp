/*
 * Prints measurement lines about one view to the error output. An event filter sees paints and
 * input before the view does and stamps their times; the view's frameSwapped signal then turns the
 * last paint stamp into a frame line. Events, swaps and a 10 ms timer share the flags kept here,
 * and a printed line is flushed so that a reader can follow along.
 */
#include "TimingReport.h"

#include "scene/GlDisplayListPieces.h"

#include <QEvent>
#include <QOpenGLWidget>

#include <cstdio>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The steady clock counts from an unspecified start, so these seconds only compare with other
// readings of the same clock.
double Now()
{
    return Seconds(Clock::now().time_since_epoch());
}

// VESK_PIECE_VERTICES: the largest list piece, so that a measurement can set
// the pieces against one list per drawing ("max").
void SetPieceSizeFromEnvironment()
{
    const QByteArray size = qgetenv("VESK_PIECE_VERTICES");
    if (size == "max")
        CGlDisplayListPieces::SetPieceVertices(static_cast<std::size_t>(-1));
    else if (!size.isEmpty())
        CGlDisplayListPieces::SetPieceVertices(size.toULongLong());
}

}  // namespace

// m_input starts at construction, so until the first key press or button release the times since
// input count from here.
CTimingReport::CTimingReport(QOpenGLWidget* view, std::function<bool()> showsFile)
    : QObject(view),
      m_view(view),
      m_showsFile(std::move(showsFile)),
      m_input(Clock::now()),
      m_heapReturn(*view, [](const CHeapReturnProbe::Figures& figures) {
          std::fprintf(stderr, "heap return %.6f %.6f %.6f %.6f %d\n", figures.takeSeconds, figures.returnSeconds,
                       figures.longestWaitSeconds, figures.longestWithFrameSeconds, figures.frames);
          std::fflush(stderr);
      })
{
    view->installEventFilter(this);
    connect(view, &QOpenGLWidget::frameSwapped, this, &CTimingReport::FrameSwapped);
    connect(&m_pieces, &QTimer::timeout, this, &CTimingReport::LookAtPieces);
    m_pieces.start(10);
    SetPieceSizeFromEnvironment();
}

bool CTimingReport::IsWanted()
{
    return qEnvironmentVariableIsSet("VESK_TIMING_REPORT");
}

void CTimingReport::Reported()
{
    PrintSinceInput("report");
}

void CTimingReport::HeapReturnStarted(unsigned returnsBefore)
{
    m_heapReturn.Watch(returnsBefore);
}

bool CTimingReport::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        m_paintStart = Clock::now();
        m_painted = true;
        // Once m_painting is set the callback is no longer asked here, and the line is printed a
        // single time.
        if (!m_painting && m_showsFile()) {
            m_painting = true;
            std::fprintf(stderr, "painting %.6f\n", Now());
            std::fflush(stderr);
        }
        break;
    case QEvent::KeyPress:
        if (m_shown) {
            std::fprintf(stderr, "key %.6f\n", Now());
            std::fflush(stderr);
        }
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
        m_input = Clock::now();
        // Queued behind the handler of this input, ahead of the repaint it asks for.
        QMetaObject::invokeMethod(this, [this] { PrintSinceInput("handled"); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    // False lets the event go on to the view; true would swallow its paints and input.
    return false;
}

void CTimingReport::LookAtPieces()
{
    if (!m_shown)
        return;
    const bool pending = CGlDisplayListPieces::IsAnyPending();
    // Prints only on the change from pending to not pending. As m_pending starts true, a first
    // look that finds nothing pending prints the line too.
    if (std::exchange(m_pending, pending) && !pending) {
        std::fprintf(stderr, "compiled %.6f\n", Now());
        std::fflush(stderr);
    }
}

void CTimingReport::FrameSwapped()
{
    const auto now = Clock::now();
    // Qt gives logical pixels, so position and size are scaled: a width of 800 at ratio 1.5 prints
    // as 1200.
    if (!std::exchange(m_placed, true)) {
        const QPoint at = m_view->mapToGlobal(QPoint(0, 0));
        const qreal ratio = m_view->devicePixelRatioF();
        std::fprintf(stderr, "view %d %d %d %d\n", qRound(at.x() * ratio), qRound(at.y() * ratio),
                     qRound(m_view->width() * ratio), qRound(m_view->height() * ratio));
    }
    // A swap without a paint only composes the window again.
    if (!std::exchange(m_painted, false))
        return;
    // Painted frames before a file is shown print no frame line.
    if (!m_shown) {
        if (!m_showsFile())
            return;
        m_shown = true;
        std::fputs("frame shown\n", stderr);
    }
    std::fprintf(stderr, "frame %.6f %.6f %.6f\n", Seconds(now - m_paintStart), Seconds(now.time_since_epoch()),
                 Seconds(now - m_input));
    std::fflush(stderr);
}

void CTimingReport::PrintSinceInput(const char* what)
{
    std::fprintf(stderr, "%s %.6f\n", what, Seconds(Clock::now() - m_input));
    std::fflush(stderr);
}
