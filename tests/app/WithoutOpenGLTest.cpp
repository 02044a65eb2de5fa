// The program where no OpenGL context can be had (a display without GL, the
// offscreen platform): it runs on with an empty view kept out of its window,
// says so once, opens files into the tree and runs every command.
#include "FolderWatch.h"
#include "ViewerProcess.h"
#include "app/CommandTable.h"
#include "app/DialogProgress.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "tests/platform/EnvironmentScope.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

const QString kExamples = QStringLiteral(VESK_EXAMPLES_DIR);
const QString kNoOpenGL = QStringLiteral("OpenGLを開始できませんでした。\nビューには何も描画されません。");

// Drives the program once its window shows the command-line file: answers
// each message box with OK (counting those that say OpenGL failed) and ends
// every other modal window as cancelled, drops a second file, then triggers
// every command of the window and prints what it found before it closes it.
class NoOpenGLSession : public QObject {
public:
    explicit NoOpenGLSession(QString dropped) : m_dropped(std::move(dropped))
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &NoOpenGLSession::Step);
        m_poll.start();
    }

private:
    static CMainFrame* Frame() { return CVesk3DApp::Instance()->MainFrame(); }
    static int TreeItems()
    {
        const CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
        return tree ? tree->topLevelItemCount() : -1;
    }

    void Step()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_noOpenGLMessages += box->text() == kNoOpenGL;
                box->done(QMessageBox::Ok);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog != CDialogProgress::Current()) {
                dialog->done(QDialog::Rejected);
            }
            return;
        }
        if (m_started || !Frame() || !Frame()->isVisible() || TreeItems() != 1 || m_noOpenGLMessages == 0)
            return;
        m_started = true;
        // From the event loop, as a menu runs them: the poll stays free to
        // end the modal windows they open.
        QTimer::singleShot(0, this, &NoOpenGLSession::RunCommands);
    }

    void RunCommands()
    {
        Frame()->OnDropFiles({m_dropped});
        const int items = TreeItems();
        for (QAction* action : Frame()->findChildren<QAction*>())
            if (CommandIdOf(action) != CommandId::AppExit && action->isEnabled())
                action->trigger();
        std::printf("tree %d, OpenGL messages %d, GL widgets in the window %lld\n", items, m_noOpenGLMessages,
                    static_cast<long long>(Frame()->findChildren<QOpenGLWidget*>().size()));
        std::fflush(stdout);
        Frame()->close();
    }

    QString m_dropped;
    QTimer m_poll;
    bool m_started = false;
    int m_noOpenGLMessages = 0;
};

}  // namespace

// The child of the test below: the program's life as its main runs it.
TEST(WithoutOpenGL, DISABLED_ChildRunsTheProgram)
{
    QApplication::setQuitOnLastWindowClosed(true);
    NoOpenGLSession session(kExamples + QStringLiteral("/bracket.nc"));
    EXPECT_EQ(CVesk3DApp::Instance()->Run(), 0);
}

TEST(WithoutOpenGL, TheProgramSaysSoOnceOpensFilesAndRunsEveryCommand)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess child;
    QProcessEnvironment environment = ViewerEnvironment(home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WithoutOpenGL.DISABLED_ChildRunsTheProgram"),
                 QStringLiteral("--gtest_also_run_disabled_tests"), kExamples + QStringLiteral("/cube.obj")});
    ASSERT_TRUE(child.waitForStarted());
    // A guard against a hang, not a measure.
    const bool ended = child.waitForFinished(120000);
    if (!ended)
        child.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(child.readAllStandardOutput().contains("tree 2, OpenGL messages 1, GL widgets in the window 0\n"));
}

// The program itself: it reads its files and ends on SIGTERM, which also
// dismisses the message; the model it opened is among its recent files. A
// signal stops a load still running, so it is sent once the program has
// gone on to the second file: the model's load is over by then.
TEST(WithoutOpenGL, TheProgramItselfOpensItsFileAndEndsOnSigterm)
{
    struct Case { const char* name; const char* value; };
    const Case cases[] = {{"QT_XCB_GL_INTEGRATION", "none"}, {"QT_QPA_PLATFORM", "offscreen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString model = home.filePath(QStringLiteral("cube.obj"));
        const QString program = home.filePath(QStringLiteral("bracket.nc"));
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/cube.obj"), model));
        ASSERT_TRUE(QFile::copy(kExamples + QStringLiteral("/bracket.nc"), program));
        FolderWatch reads(home.path(), IN_CLOSE_NOWRITE);
        const EnvironmentScope noOpenGL(c.name, c.value);
        QProcess viewer;
        ASSERT_TRUE(StartViewer(viewer, home.filePath(QStringLiteral("config")), {model, program}));
        ASSERT_GE(reads.Count(QStringLiteral("bracket.nc"), 60000), 1);
        EXPECT_TRUE(EndsOnSigterm(viewer));
        const QSettings settings(home.filePath(QStringLiteral("config/Quelm ORSTAVEN/") +
                                               QString::fromUtf8(VESK_PRODUCT_TITLE) + QStringLiteral(".conf")),
                                 QSettings::IniFormat);
        const QStringList recent = {settings.value(QStringLiteral("Recent File List/File1")).toString(),
                                    settings.value(QStringLiteral("Recent File List/File2")).toString()};
        EXPECT_TRUE(recent.contains(model)) << recent.join(QLatin1Char(' ')).toStdString();
    }
}
