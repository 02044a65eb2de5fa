// For measurements: how long the GUI thread waits while the heap is given
// back on a thread of its own. A 10 ms timer of the GUI thread ticks from the
// start of a return until it has ended, each tick allocating as event
// handling does; its longest lateness is the GUI's longest wait.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class CHeapReturnProbe : public QObject {
public:
    struct Figures {
        double returnSeconds = 0;       // the return on its thread
        double longestWaitSeconds = 0;  // the timer's longest lateness meanwhile
    };

    // `ended` receives the figures of each return watched, once it has ended.
    explicit CHeapReturnProbe(std::function<void(const Figures&)> ended);

    // Watches the return that began after `returnsBefore` returns had
    // completed (HeapReturnCount); a watch going on is given up.
    void Watch(unsigned returnsBefore);
    bool IsWatching() const { return m_timer.isActive(); }

private:
    void Tick();

    std::function<void(const Figures&)> m_ended;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    unsigned m_returnsBefore = 0;
    double m_longestWait = 0;  // seconds, of the watch going on
    // Each tick's allocation, kept until the next so that it is made.
    std::unique_ptr<char[]> m_held;
};
