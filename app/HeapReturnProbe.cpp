#include "HeapReturnProbe.h"

#include "platform/HeapReturn.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kTickMs = 10;
// Larger than the allocator's per-thread cache serves, so that each tick
// takes its heap's lock.
constexpr std::size_t kTickAllocation = 4096;

}  // namespace

CHeapReturnProbe::CHeapReturnProbe(std::function<void(const Figures&)> ended) : m_ended(std::move(ended))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CHeapReturnProbe::Tick);
}

void CHeapReturnProbe::Watch(unsigned returnsBefore)
{
    m_returnsBefore = returnsBefore;
    m_longestWait = 0;
    m_sinceTick.start();
    m_timer.start(kTickMs);
}

void CHeapReturnProbe::Tick()
{
    const double late = double(m_sinceTick.nsecsElapsed()) / 1e9 - kTickMs / 1e3;
    m_longestWait = std::max(m_longestWait, late);
    m_held.reset(new char[kTickAllocation]);
    m_sinceTick.start();
    if (HeapReturnCount() == m_returnsBefore)
        return;
    m_timer.stop();
    m_ended({LastHeapReturnSeconds(), m_longestWait});
}
