#include "TerminationSignals.h"

#include "platform/TerminationRequest.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the live object's pipe, -1 when there is none; the only
// thing the handler reads.
volatile std::sig_atomic_t g_writeEnd = -1;

// Runs inside the signal: the request that long steps on the GUI thread look
// at, so that they stop and the loop gets to the pipe, and one write of the
// signal number (both async-signal-safe), errno kept for the code it
// interrupted. A full pipe drops the byte; the ones already waiting end the
// program all the same.
void OnTerminationSignal(int signalNumber)
{
    RequestTermination();
    const int savedErrno = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

// SIGINT and SIGHUP that the program was started with ignored (nohup, a
// job started in the background) stay ignored.
bool KeepsIgnoring(int signalNumber, const struct sigaction& current)
{
    return signalNumber != SIGTERM && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

bool IsRoutedHere(int signalNumber)
{
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
           current.sa_handler == OnTerminationSignal;
}

}  // namespace

void IgnoreTerminationSignals()
{
    for (const int signalNumber : kSignals)
        std::signal(signalNumber, SIG_IGN);
}

CTerminationSignals::CTerminationSignals(QObject* parent) : QObject(parent)
{
    // A window that runs anew was not asked to end yet.
    ClearTerminationRequest();
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CTerminationSignals::OnReadable);
    g_writeEnd = m_pipe[1];
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction current {};
        if (sigaction(kSignals[i], nullptr, &current) != 0 || KeepsIgnoring(kSignals[i], current))
            continue;
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        m_routed[i] = sigaction(kSignals[i], &action, &m_previous[i]) == 0;
    }
}

CTerminationSignals::~CTerminationSignals()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (m_routed[i] && IsRoutedHere(kSignals[i]))
            sigaction(kSignals[i], &m_previous[i], nullptr);
    g_writeEnd = -1;
    delete m_notifier;
    for (int fd : m_pipe)
        if (fd >= 0)
            close(fd);
}

void CTerminationSignals::OnReadable()
{
    unsigned char numbers[16];
    ssize_t count;
    while ((count = read(m_pipe[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit Received(numbers[i]);
}
