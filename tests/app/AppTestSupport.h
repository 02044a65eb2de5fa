// Helpers of the program's suites: answering modal windows, stepping the
// event loop and reading files.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QStringList>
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

// Runs `action` and closes every message box that shows meanwhile with
// `answer` (a box without that button is closed as by Esc); returns their
// texts.
inline QStringList Messages(const std::function<void()>& action,
                            QMessageBox::StandardButton answer = QMessageBox::Ok)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->close();
        }
    });
    poll.start();
    action();
    return texts;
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

// Asks `view` for a frame and waits until it shows one.
inline bool NextFrame(QOpenGLWidget& view)
{
    bool swapped = false;
    const auto connection = QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
    view.update();
    const bool done = WaitFor([&] { return swapped; });
    QObject::disconnect(connection);
    return done;
}

// The bytes of the file at `path`; empty when it cannot be read.
inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
