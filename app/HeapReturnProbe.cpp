/*
 * Measures how late a repeating timer fires on its thread, as a sign of how long that thread was
 * held up. Watch and WatchIdle choose the end condition and share Start, which clears the figures.
 * Tick then records the lateness until the condition is met and passes the figures to the
 * callback.
 */
#include "HeapReturnProbe.h"

#include "platform/HeapReturn.h"

#include <QOpenGLWidget>

#include <algorithm>
#include <utility>

namespace {

constexpr int kTickMs = 10;
// Larger than the allocator's per-thread cache serves, so that each tick
// takes its heap's lock.
constexpr std::size_t kTickAllocation = 4096;

}  // namespace

CHeapReturnProbe::CHeapReturnProbe(const QOpenGLWidget& view, std::function<void(const Figures&)> ended)
    : m_ended(std::move(ended))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CHeapReturnProbe::Tick);
    connect(&view, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_timer.isActive()) {
            m_framed = true;
            ++m_figures.frames;
        }
    });
}

void CHeapReturnProbe::Watch(unsigned returnsBefore)
{
    m_returnsBefore = returnsBefore;
    m_idleMs = -1;
    Start();
}

void CHeapReturnProbe::WatchIdle(int ms)
{
    m_idleMs = ms;
    Start();
}

void CHeapReturnProbe::Start()
{
    m_figures = {};
    m_framed = false;
    m_sinceStart.start();
    m_sinceTick.start();
    m_timer.start(kTickMs);
}

void CHeapReturnProbe::Tick()
{
    // Lateness is the time beyond the period: 13 ms since the last tick counts as 0.003 s.
    const double late = double(m_sinceTick.nsecsElapsed()) / 1e9 - kTickMs / 1e3;
    double& longest = m_framed ? m_figures.longestWithFrameSeconds : m_figures.longestWaitSeconds;
    longest = std::max(longest, late);
    m_framed = false;
    m_held.reset(new char[kTickAllocation]);
    m_sinceTick.start();
    // An idle watch ends by elapsed time, a return watch once the count has moved from the value
    // given to Watch.
    if (m_idleMs >= 0 ? m_sinceStart.elapsed() < m_idleMs : HeapReturnCount() == m_returnsBefore)
        return;
    // Stopped before the callback, so IsWatching is already false there.
    m_timer.stop();
    if (m_idleMs < 0) {
        m_figures.takeSeconds = LastHeapTakeSeconds();
        m_figures.returnSeconds = LastHeapReturnSeconds();
    }
    m_ended(m_figures);
}
