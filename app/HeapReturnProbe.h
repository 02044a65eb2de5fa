// For measurements: how long the GUI thread waits while the heap is given
// back on a thread of its own. A 10 ms timer of the GUI thread ticks from the
// start of a return until it has ended, each tick allocating as event
// handling does; its longest lateness is the GUI's longest wait. A tick whose
// wait held a frame of the window (a paint of the view, or only the window's
// composition after another widget's paint) counts apart: that is the GUI's
// own work. The same timer without a return gives the lateness the machine
// causes on its own.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QOpenGLWidget;

class CHeapReturnProbe : public QObject {
public:
    struct Figures {
        double takeSeconds = 0;         // the return's taking on the GUI thread, before the watch
        double returnSeconds = 0;       // the return on its thread
        double longestWaitSeconds = 0;  // the timer's longest lateness without a frame
        double longestWithFrameSeconds = 0;  // and with one
        int frames = 0;                      // frames of the window meanwhile
    };

    // `ended` receives the figures of each watch, once it has ended; the
    // frames are those of `view`'s window.
    CHeapReturnProbe(const QOpenGLWidget& view, std::function<void(const Figures&)> ended);

    // Watches the return that began after `returnsBefore` returns had
    // completed (HeapReturnCount); a watch going on is given up.
    void Watch(unsigned returnsBefore);
    // Ticks for `ms` with no return to wait for; `ended` receives no return
    // time.
    void WatchIdle(int ms);
    bool IsWatching() const { return m_timer.isActive(); }

private:
    void Start();
    void Tick();

    std::function<void(const Figures&)> m_ended;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_sinceStart;
    unsigned m_returnsBefore = 0;
    int m_idleMs = -1;  // how long an idle watch lasts; -1 while a return is watched
    bool m_framed = false;  // a frame came since the last tick
    Figures m_figures;      // of the watch going on
    // Each tick's allocation, kept until the next so that it is made.
    std::unique_ptr<char[]> m_held;
};
