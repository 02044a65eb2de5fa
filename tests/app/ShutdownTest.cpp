// The end of the program: the close box, a signal and the session's end all
// close the main window the same way, and the settings file is written once,
// with every section and the recent files. A request from outside ends the
// program at once whatever is open, without a question.
#include "AppTestSupport.h"
#include "FolderWatch.h"
#include "ProgressBarWatch.h"
#include "ViewerProcess.h"
#include "app/DialogToolLibrary.h"
#include "app/MainFrame.h"
#include "app/ToolLibraryCsv.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
const QString kExamples = QStringLiteral(VESK_EXAMPLES_DIR);

// The settings sections a closed program must have left, and its newest recent file.
void ExpectSettingsWritten(const QString& settingsFile, const QString& recentFile)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    const QStringList sections = settings.childGroups();
    for (const char* section : {"Vesk3DView", "OpenGLBaseView", "OpenGLUtilView", "ManagerRenderingObject",
                                "RenderingObjectToolPath-ToolPathDefault", "ViewingCondition-09", "Workspace"})
        EXPECT_TRUE(sections.contains(QString::fromLatin1(section))) << section;
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File1")).toString(), recentFile);
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Puts the shipped library in place as the user's library `path`; its bytes.
QByteArray PlaceLibrary(const QString& path)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(QStringLiteral(VESK_SHIPPED_TOOL_LIBRARY), path);
    return ReadBytes(path);
}

// Once the main window shows a file, opens the tool library through its
// command (a modal window in the event loop) and adds a new tool to it,
// unsaved; then runs what Then was given.
class UnsavedToolLibrary : public QObject {
public:
    UnsavedToolLibrary()
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &UnsavedToolLibrary::Step);
        m_poll.start();
    }
    // Run once the library is open and modified.
    void Then(std::function<void()> action) { m_then = std::move(action); }
    bool IsOpen() const { return m_open; }

private:
    void Step()
    {
        if (auto* library = qobject_cast<CDialogToolLibrary*>(QApplication::activeModalWidget())) {
            m_poll.stop();
            library->findChild<QPushButton*>(QStringLiteral("c1110"))->click();
            m_open = library->IsModified();
            if (m_then)
                m_then();
            return;
        }
        CMainFrame* frame = App().MainFrame();
        if (m_asked || !frame || !frame->isVisible() || frame->GetActiveView()->IsTreeEmpty())
            return;
        m_asked = true;
        // From the event loop, as a menu runs it: this timer stays free to find the library.
        QTimer::singleShot(0, frame, [frame] { frame->Action(32808)->trigger(); });
    }

    QTimer m_poll;
    bool m_asked = false;
    bool m_open = false;
    std::function<void()> m_then;
};

// Counts the message boxes shown while it lives.
class QuestionCounter : public QObject {
public:
    QuestionCounter() { qApp->installEventFilter(this); }
    ~QuestionCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        count += event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched);
        return false;
    }
};

// Once armed, ends every modal window every two seconds, so that a close
// that never comes fails the test instead of hanging it.
class ModalWatchdog : public QObject {
public:
    ModalWatchdog()
    {
        m_timer.setInterval(2000);
        connect(&m_timer, &QTimer::timeout, this, [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(window);
                if (dialog && dialog->isModal() && dialog->isVisible())
                    dialog->done(QDialog::Rejected);
            }
        });
    }
    void Arm() { m_timer.start(); }

private:
    QTimer m_timer;
};

// What the child process of the process test prints once its library is open.
constexpr const char* kLibraryOpen = "tool library open with an unsaved tool";

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever the test runner was started with, the signals start out
        // with their default actions here.
        for (int i = 0; i < 3; ++i) {
            struct sigaction fallback {};
            fallback.sa_handler = SIG_DFL;
            sigaction(kEndingSignals[i], &fallback, &runnerHandlers[i]);
        }
        settingsFile = QSettings().fileName();
        QFile::remove(settingsFile);
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([this] { return Frame().isVisible(); }));
        program = kExamples + QStringLiteral("/bracket.nc");
        Frame().GetActiveView()->OnDropFiles({program});
    }
    void TearDown() override
    {
        if (App().MainFrame())
            App().MainFrame()->close();
        App().ExitInstance();
        for (int i = 0; i < 3; ++i)
            sigaction(kEndingSignals[i], &runnerHandlers[i], nullptr);
    }
    static CMainFrame& Frame() { return *App().MainFrame(); }

    struct sigaction runnerHandlers[3] = {};
    QString settingsFile;
    QString program;
};

}  // namespace

TEST_F(Shutdown, ClosingWritesTheSettingsFileOnceWithItsSectionsAndRecentFiles)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile).absolutePath()));
    // A write creates the file, renames a finished copy over it, or rewrites it.
    FolderWatch watch(QFileInfo(settingsFile).absolutePath(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
    Frame().close();
    App().ExitInstance();
    EXPECT_EQ(watch.Count(QFileInfo(settingsFile).fileName()), 1);
    ExpectSettingsWritten(settingsFile, program);
}

TEST_F(Shutdown, EachEndingSignalClosesTheWindowAsItsCloseBoxDoes)
{
    for (const int signalNumber : kEndingSignals) {
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_TRUE(WaitFor([] { return !Frame().isVisible(); })) << signalNumber;
        ExpectSettingsWritten(settingsFile, program);
        App().ExitInstance();
        QFile::remove(settingsFile);
        ASSERT_TRUE(App().InitInstance());
        Frame().GetActiveView()->OnDropFiles({program});
    }
}

TEST_F(Shutdown, SignalsIgnoredAtStartStayIgnoredAndTheOldHandlersComeBack)
{
    App().ExitInstance();
    struct Case {
        int signalNumber;
        void (*atStart)(int);
        bool routed;
    };
    const Case cases[] = {
        {SIGHUP, SIG_IGN, false}, {SIGINT, SIG_IGN, false}, {SIGHUP, SIG_DFL, true},
        {SIGINT, SIG_DFL, true},  {SIGTERM, SIG_DFL, true},
    };
    const auto handler = [](int signalNumber) {
        struct sigaction current {};
        sigaction(signalNumber, nullptr, &current);
        return current.sa_handler;
    };
    for (const Case& c : cases) {
        std::signal(c.signalNumber, c.atStart);
        ASSERT_TRUE(App().InitInstance());
        EXPECT_EQ(handler(c.signalNumber) != c.atStart, c.routed) << c.signalNumber;
        Frame().close();
        App().ExitInstance();
        EXPECT_EQ(handler(c.signalNumber), c.atStart) << c.signalNumber;
        std::signal(c.signalNumber, SIG_DFL);
    }
    ASSERT_TRUE(App().InitInstance());
}

TEST_F(Shutdown, TheSessionsEndAnswersAQuestionWithCancelThenCloses)
{
    int answer = QMessageBox::Yes;
    WithModalWindow(
        [&] {
            QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("?"),
                                 QMessageBox::Yes | QMessageBox::No, &Frame());
            answer = question.exec();
        },
        [](QWidget*) {
            // What the session manager's end of the session sends.
            QEvent quit(QEvent::Quit);
            QApplication::sendEvent(&App(), &quit);
        });
    EXPECT_NE(answer, QMessageBox::Yes);
    EXPECT_TRUE(WaitFor([] { return !Frame().isVisible(); }));
    ExpectSettingsWritten(settingsFile, program);
}

TEST_F(Shutdown, EachRequestEndsAnOpenToolLibraryWithoutAQuestionOrASave)
{
    const QString library = UserToolLibraryPath();
    const QByteArray before = PlaceLibrary(library);
    ASSERT_FALSE(before.isEmpty());
    const auto signal = [](int number) { return [number] { std::raise(number); }; };
    const auto endOfSession = [] {
        QEvent quit(QEvent::Quit);
        QApplication::sendEvent(&App(), &quit);
    };
    struct Case {
        const char* what;
        std::function<void()> request;
        int times;  // made one right after the other
    };
    const Case cases[] = {
        {"SIGTERM", signal(SIGTERM), 1},     {"SIGINT", signal(SIGINT), 1},
        {"SIGHUP", signal(SIGHUP), 1},       {"end of the session", endOfSession, 1},
        {"SIGTERM twice", signal(SIGTERM), 2}, {"end of the session twice", endOfSession, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuestionCounter questions;
        ModalWatchdog watchdog;
        UnsavedToolLibrary open;
        open.Then([&] {
            for (int i = 0; i < c.times; ++i)
                c.request();
            watchdog.Arm();
        });
        EXPECT_TRUE(WaitFor([] { return !Frame().isVisible(); }));
        EXPECT_TRUE(open.IsOpen());
        EXPECT_EQ(questions.count, 0);
        EXPECT_EQ(ReadBytes(library), before);
        ExpectSettingsWritten(settingsFile, program);
        App().ExitInstance();
        QFile::remove(settingsFile);
        ASSERT_TRUE(App().InitInstance());
        Frame().GetActiveView()->OnDropFiles({program});
    }
    QFile::remove(library);
}

// The child of the process test below: runs the program as its main does,
// the tool library opened on an unsaved new tool once the command-line file
// is in.
TEST(ShutdownOfTheProgram, DISABLED_ChildRunsWithAnUnsavedToolLibraryOpen)
{
    QApplication::setQuitOnLastWindowClosed(true);
    UnsavedToolLibrary open;
    open.Then([] {
        std::printf("%s\n", kLibraryOpen);
        std::fflush(stdout);
    });
    EXPECT_EQ(App().Run(), 0);
}

namespace {

// Runs the child above on a copy of a program in a fresh home, sends it
// SIGTERM `count` times `gapMs` apart (until it has ended) once its library
// is open, and checks that it ended with 0 within two seconds of the first,
// its library file as it was and its settings file complete.
void EndWithAnUnsavedToolLibraryOpen(int gapMs, int count)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString program = home.filePath(QStringLiteral("part.nc"));
    ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/bracket.nc"), program));
    const QString title = QString::fromUtf8(VESK_PRODUCT_TITLE);
    // The child is this program: its library is named after it.
    const QString library =
        home.filePath(QStringLiteral("data/Quelm ORSTAVEN/") + title + u'/' + ToolLibraryFileName());
    const QByteArray before = PlaceLibrary(library);
    ASSERT_FALSE(before.isEmpty());

    QProcess child;
    QProcessEnvironment environment = ViewerEnvironment(home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ShutdownOfTheProgram.DISABLED_ChildRunsWithAnUnsavedToolLibraryOpen"),
                 QStringLiteral("--gtest_also_run_disabled_tests"), program});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains(kLibraryOpen) && waited.elapsed() < 60000 && child.state() == QProcess::Running)
        if (child.waitForReadyRead(1000))
            output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains(kLibraryOpen)) << output.constData();

    const auto pid = static_cast<pid_t>(child.processId());
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    for (int sent = 0; sent < count && child.state() == QProcess::Running && sinceFirst.elapsed() < 2000; ++sent) {
        ::kill(pid, SIGTERM);
        child.waitForFinished(gapMs);
    }
    if (child.state() != QProcess::NotRunning)
        child.waitForFinished(static_cast<int>(std::max<qint64>(0, 2000 - sinceFirst.elapsed())));
    const bool ended = child.state() == QProcess::NotRunning;
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
    EXPECT_EQ(ReadBytes(library), before);
    ExpectSettingsWritten(home.filePath(QStringLiteral("config/Quelm ORSTAVEN/") + title + QStringLiteral(".conf")),
                          program);
}

}  // namespace

TEST(ShutdownOfTheProgram, TwoSigtermsEndItWithAnUnsavedToolLibraryOpenKeepingTheLibrary)
{
    EndWithAnUnsavedToolLibraryOpen(50, 2);
}

TEST(ShutdownOfTheProgram, SigtermsUntilItEndsDoNotCutItsEndShort)
{
    // Some arrive while it tears down, after its window has gone.
    EndWithAnUnsavedToolLibraryOpen(2, 1000);
}

TEST(ShutdownOfTheProgram, AViewerWithAProgramAndAModelSentSigtermKeepsItsSettingsPlacementAndRecentFiles)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString program = home.filePath(QStringLiteral("part.nc"));
    ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/bracket.nc"), program));
    const QString model = home.filePath(QStringLiteral("cube.obj"));
    ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/cube.obj"), model));

    QProcess viewer;
    ASSERT_TRUE(StartViewer(viewer, home.filePath(QStringLiteral("config")), {program, model}, true));
    // The first frame that shows the files follows both imports whole (a
    // signal that came earlier would stop the model's conversion).
    ASSERT_TRUE(WaitForFrameShown(viewer));
    ASSERT_TRUE(EndsOnSigterm(viewer));
    const QString settingsFile = home.filePath(QStringLiteral("config/Quelm ORSTAVEN/") +
                                               QString::fromUtf8(VESK_PRODUCT_TITLE) + QStringLiteral(".conf"));
    ExpectSettingsWritten(settingsFile, model);
    QSettings settings(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File2")).toString(), program);
    // The window's placement and docking, as its close writes them.
    for (const char* key : {"Left", "Top", "Width", "Height", "Maximized", "DockState"})
        EXPECT_TRUE(settings.contains(QStringLiteral("Workspace/") + QLatin1String(key))) << key;
    EXPECT_GT(settings.value(QStringLiteral("Workspace/Width")).toInt(), 0);
    EXPECT_FALSE(settings.value(QStringLiteral("Workspace/DockState")).toString().isEmpty());
}

// The child of the test below: runs the program as its main does on the
// model named on its command line and raises SIGTERM as the model's
// conversion starts, or, should no conversion show, once the model is in
// the scene.
TEST(ShutdownOfTheProgram, DISABLED_ChildRaisesSigtermAsTheConversionStarts)
{
    QApplication::setQuitOnLastWindowClosed(true);
    ProgressBarWatch watch;
    watch.atConversionStart = [] { std::raise(SIGTERM); };
    QTimer inScene;
    inScene.setInterval(10);
    QObject::connect(&inScene, &QTimer::timeout, [] {
        const CMainFrame* frame = App().MainFrame();
        if (frame && frame->GetActiveView() && !frame->GetActiveView()->IsTreeEmpty())
            std::raise(SIGTERM);
    });
    inScene.start();
    EXPECT_EQ(App().Run(), 0);
}

// A SIGTERM that comes while a model is converted stops the conversion: the
// program ends with 0, its settings and placement written, the model never
// in the scene (so not among the recent files), though its folder shows
// that the load began.
TEST(ShutdownOfTheProgram, ASigtermDuringAModelsConversionStopsItAndTheProgramEndsWithItsSettings)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString model = home.filePath(QStringLiteral("facets.stl"));
    WriteFacetsStl(model, 40000);
    QProcess child;
    child.setProcessEnvironment(ViewerEnvironment(home.filePath(QStringLiteral("config"))));
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ShutdownOfTheProgram.DISABLED_ChildRaisesSigtermAsTheConversionStarts"),
                 QStringLiteral("--gtest_also_run_disabled_tests"), model});
    ASSERT_TRUE(child.waitForStarted());
    // A guard against a hang, not a measure.
    const bool ended = child.waitForFinished(120000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    const QString settingsFile = home.filePath(QStringLiteral("config/Quelm ORSTAVEN/") +
                                               QString::fromUtf8(VESK_PRODUCT_TITLE) + QStringLiteral(".conf"));
    ExpectSettingsWritten(settingsFile, QString());
    const QSettings settings(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Vesk3DView/InitialDir")).toString(), home.path());
    EXPECT_TRUE(settings.contains(QStringLiteral("Workspace/Width")));
}
