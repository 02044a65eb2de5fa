// The program itself, run from a suite as a user runs it.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

// The environment of a program run from a suite, with its settings under
// `configHome`.
inline QProcessEnvironment ViewerEnvironment(const QString& configHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    // Under the sanitizers: the viewer unloads the GL driver before it exits,
    // so a leak report could not tell the driver's leaks from the program's
    // (the suites check the program's in-process, the driver kept loaded).
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    return environment;
}

// Starts the program built beside the suite on `arguments`, with its
// settings under `configHome`; false when it does not start. With
// `reportFrames` its timing report comes to the suite on its error output,
// for WaitForFrameShown; otherwise all its output is passed on.
inline bool StartViewer(QProcess& viewer, const QString& configHome, const QStringList& arguments,
                        bool reportFrames = false)
{
    QProcessEnvironment environment = ViewerEnvironment(configHome);
    if (reportFrames)
        environment.insert(QStringLiteral("VESK_TIMING_REPORT"), QStringLiteral("1"));
    viewer.setProcessEnvironment(environment);
    viewer.setProcessChannelMode(reportFrames ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
    viewer.setReadChannel(QProcess::StandardError);
    viewer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/VeskNcViewer"), arguments);
    return viewer.waitForStarted();
}

// Waits (a minute at most: a guard against a hang) until the program started
// with `reportFrames` shows its first frame with its files on screen: every
// file named is imported.
inline bool WaitForFrameShown(QProcess& viewer)
{
    QByteArray report;
    while (!report.contains("frame shown") && viewer.waitForReadyRead(60000))
        report += viewer.readAllStandardError();
    return report.contains("frame shown");
}

// Sends SIGTERM and waits for the end (a minute at most: a guard against a
// hang, not a measure); true when the program ended normally with 0.
inline bool EndsOnSigterm(QProcess& viewer)
{
    ::kill(static_cast<pid_t>(viewer.processId()), SIGTERM);
    return viewer.waitForFinished(60000) && viewer.exitStatus() == QProcess::NormalExit && viewer.exitCode() == 0;
}
