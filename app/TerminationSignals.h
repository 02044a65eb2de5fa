// The signals that ask the program to end (SIGTERM from a logout or `kill`,
// SIGINT, SIGHUP), turned into a Qt signal on the GUI thread, so that they
// end the program by closing its window; each also sets the termination
// request (platform/TerminationRequest.h), which stops a long step that holds
// the GUI thread meanwhile. A signal that the
// program was started with ignored (SIGINT or SIGHUP, as under nohup) stays
// ignored. One object at a time; its end puts the previous handlers back
// where its own are still in place.
#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

// From now on SIGTERM, SIGINT and SIGHUP are ignored: for the end of the
// program, which a repeated request must not cut short while it tears down.
void IgnoreTerminationSignals();

class CTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit CTerminationSignals(QObject* parent = nullptr);
    ~CTerminationSignals() override;

signals:
    // A routed signal arrived (its number).
    void Received(int signalNumber);

private:
    void OnReadable();

    // Self-pipe: the handler writes the signal number into [1], the notifier
    // reads it from [0] inside the event loop; -1 when it could not be made.
    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    // The handlers replaced, restored in the destructor; `routed` tells
    // which of the signals were taken over.
    std::array<struct sigaction, 3> m_previous{};
    std::array<bool, 3> m_routed{};
};
