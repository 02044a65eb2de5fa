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
// settings under `configHome`; false when it does not start.
inline bool StartViewer(QProcess& viewer, const QString& configHome, const QStringList& arguments)
{
    viewer.setProcessEnvironment(ViewerEnvironment(configHome));
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/VeskNcViewer"), arguments);
    return viewer.waitForStarted();
}

// Sends SIGTERM and waits for the end (a minute at most: a guard against a
// hang, not a measure); true when the program ended normally with 0.
inline bool EndsOnSigterm(QProcess& viewer)
{
    ::kill(static_cast<pid_t>(viewer.processId()), SIGTERM);
    return viewer.waitForFinished(60000) && viewer.exitStatus() == QProcess::NormalExit && viewer.exitCode() == 0;
}
