// Helpers of the program's suites: answering modal windows and stepping the
// event loop.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `action` (which opens a modal window) and hands the modal window to
// `inspect` as soon as it shows; `inspect` closes it.
inline void WithModalWindow(const std::function<void()>& action,
                            const std::function<void(QWidget*)>& inspect)
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll.stop();
            inspect(modal);
        }
    });
    poll.start();
    action();
}

// Processes events until `done` holds or `ms` milliseconds pass.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
