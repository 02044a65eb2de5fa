// The application: start and stop of the main window, title, About, help,
// the recent-file list through a start and a stop, version text, wait cursor.
#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "app/VersionString.h"
#include "app/WaitCursorScope.h"
#include "core/ManagerMaterialLibrary.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "tests/platform/InterruptedSave.h"
#include "tests/platform/KeptCopiesScope.h"

#include <QAction>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// Tests the one application object that main() creates for the process. Most tests hold a
// RunningProgram, whose constructor starts the main window and whose destructor closes it and
// stops the program, then trigger menu actions and read back windows, settings or manager objects.
// Code that opens a modal window blocks until it closes, so such calls go through WithModalWindow
// or Messages, which answer the window from a timer. The application object, the settings and the
// recent-file list outlive a single test; those that need an empty list therefore remove its
// settings group before the start, which reads the list back in.
CVesk3DApp& App() { return *CVesk3DApp::Instance(); }

// Starts the main window and stops it again at the end of the scope, as the
// program's main() does around its event loop.
struct RunningProgram {
    // The result is only stored, because gtest's ASSERT macros return from the function and cannot
    // be used in a constructor. A test that depends on the start checks `started` itself.
    RunningProgram() { started = App().InitInstance(); }
    ~RunningProgram()
    {
        // The window is tested for null so that the destructor also works when no main window
        // exists, for instance after a start that failed.
        if (App().MainFrame())
            App().MainFrame()->close();
        // Runs after the window has closed. The recent-file test counts on the list being in the
        // settings once this scope has ended.
        App().ExitInstance();
    }
    // Dereferences without a check, so it may only be used while the main window exists.
    CMainFrame& Frame() { return *App().MainFrame(); }
    bool started;
};

// Receives the URLs the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // setUrlHandler finds this slot by its name as a string, so a rename here compiles but breaks
    // the connection. It also needs Q_OBJECT and the .moc include at the end of the file.
    void Open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

}  // namespace

TEST(Application, StartsWithTitleSettingsRootAndCLocale)
{
    // A null locale only queries the current setting. The C locale keeps the point as decimal
    // separator for functions such as strtod and printf, whatever the user's environment says.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(App().applicationName(), QString::fromUtf8(VESK_PRODUCT_TITLE));
    EXPECT_EQ(App().organizationName(), QStringLiteral("Quelm ORSTAVEN"));
    RunningProgram program;
    ASSERT_TRUE(program.started);
    EXPECT_EQ(program.Frame().windowTitle(), QString::fromUtf8(VESK_PRODUCT_TITLE));
    EXPECT_TRUE(program.Frame().isVisible());
    // A default QSettings builds its location from the organization and application names, so this
    // shows that the names were set before the settings are used.
    EXPECT_TRUE(QSettings().fileName().contains(QStringLiteral("Quelm ORSTAVEN")));
}

TEST(Application, ManagersComeFirstSoTheFixedObjectsHaveTheFirstIds)
{
    ASSERT_NE(CManagerPickObject::GetInstance(), nullptr);
    ASSERT_NE(CManagerMaterialLibrary::GetInstance(), nullptr);
    ASSERT_NE(CManagerTemporaryObject::GetInstance(), nullptr);
    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    ASSERT_NE(manager, nullptr);
    // The three fixed objects must have consecutive ids in this order: with the main axis at n,
    // the sub axis is n + 1 and the default tool path n + 2.
    const int mainAxis = manager->GetMainAxis()->GetObjectId();
    EXPECT_EQ(manager->GetSubAxis()->GetObjectId(), mainAxis + 1);
    EXPECT_EQ(manager->GetToolPathDefault()->GetObjectId(), mainAxis + 2);
    // Bounds the last of the three: n + 2 may be at most 6, so n is at most 4.
    EXPECT_LT(mainAxis + 2, 7);
    RunningProgram program;
    EXPECT_FALSE(CManagerMaterialLibrary::GetInstance()->Presets.empty());
}

TEST(Application, AboutDialogShowsTitleAndVersion)
{
    RunningProgram program;
    QString caption, name, version;
    // trigger() returns only when the dialog has closed. The second function runs from the timer
    // meanwhile, so the three strings are filled when this statement ends; the labels are read
    // before close() because the dialog may be gone afterwards.
    WithModalWindow([&] { program.Frame().Action(57664)->trigger(); },
                    [&](QWidget* dialog) {
                        caption = dialog->windowTitle();
                        name = dialog->findChild<QLabel*>(QStringLiteral("c1240"))->text();
                        version = dialog->findChild<QLabel*>(QStringLiteral("c1262"))->text();
                        dialog->close();
                    });
    EXPECT_EQ(caption, QString::fromUtf8(VESK_PRODUCT_TITLE "のﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_EQ(name, QString::fromUtf8(VESK_PRODUCT_TITLE));
    EXPECT_EQ(version, GetVersionString());
    // Guards the comparison above, which would also hold if both sides had fallen back to zeros.
    EXPECT_NE(version, QStringLiteral("Version 0.00.0000.0000"));
}

TEST(Application, HelpWithoutFileSaysSoAndWithFileOpensIt)
{
    RunningProgram program;
    // The help file is looked for beside the executable and under its name. completeBaseName()
    // drops only the last suffix, so "a.b.exe" would give "a.b.chm".
    const QString help = QCoreApplication::applicationDirPath() + QStringLiteral("/") +
                         QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                         QStringLiteral(".chm");
    QFile::remove(help);
    UrlRecorder recorder;
    // Diverts file URLs to the recorder, so no desktop program is started and the URL can be
    // compared.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");

    QString message;
    WithModalWindow([&] { program.Frame().Action(32817)->trigger(); },
                    [&](QWidget* box) {
                        message = static_cast<QMessageBox*>(box)->text();
                        box->close();
                    });
    EXPECT_EQ(message, QStringLiteral("ヘルプファイルが見つかりませんでした。"));
    EXPECT_TRUE(recorder.opened.isEmpty());

    // An empty file is enough, since the URL is only recorded and the contents are not opened by
    // anything here.
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    program.Frame().Action(32817)->trigger();
    QFile::remove(help);
    // The file and the handler are removed before the ASSERT below, which would leave the test at
    // once. The handler must not outlast the recorder, a local object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(help));
}

TEST(Application, RecentFileListSurvivesAStopAndAStart)
{
    QSettings().remove(QStringLiteral("Recent File List"));
    {
        RunningProgram program;
        CRecentFileList& list = App().RecentFileList();
        // Seven additions of six different paths: the second "/c.nc" moves the existing entry to
        // the front instead of adding another, and the oldest, "/a.nc", falls out because five are
        // kept. The result is c, f, e, d, b.
        for (const char* path : {"/a.nc", "/b.nc", "/c.nc", "/d.nc", "/e.nc", "/f.nc", "/c.nc"})
            list.Add(QString::fromUtf8(path));
    }
    EXPECT_EQ(QSettings().value(QStringLiteral("Recent File List/File1")).toString(), "/c.nc");
    // The entries are numbered from 1, so File5 is the last one that may be stored.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Recent File List/File6")));
    App().RecentFileList().Add(QStringLiteral("/lost.nc"));  // not running: read back over
    RunningProgram program;
    const QStringList expected = {"/c.nc", "/f.nc", "/e.nc", "/d.nc", "/b.nc"};
    EXPECT_EQ(App().RecentFileList().Entries(), expected);
}

// A copy of old contents left by a save that never finished (the program
// was killed in the middle of a save in place) is named with its file at
// the next start, once; nothing is written back and the copy stays.
TEST(Application, ACopyLeftByASaveThatNeverFinishedIsNamedAtTheNextStartOnce)
{
    QTemporaryDir folder, elsewhere;
    const std::string target = folder.filePath(QStringLiteral("big.obj")).toStdString();
    const std::string old(1000, 'o');
    WriteBytes(target, old);
    // Gives the target a second hard link. Renaming a new file over the target would leave that
    // other name on the old contents, so this is the case in which a save has to overwrite the
    // file in place.
    ASSERT_EQ(::link(target.c_str(), elsewhere.filePath(QStringLiteral("second")).toStdString().c_str()), 0);
    const KeptCopiesScope copies;
    {
        InterruptedSave save(target, "new");
        ASSERT_TRUE(save.Started());
    }
    // Starts the program and gives its event loop the time to show what it reports.
    const auto start = [] {
        return Messages([] {
            RunningProgram program;
            // The condition is never true, so this processes events for the full 500 ms. A box
            // that opens in that time is closed by the timer in Messages, which was started before
            // the program.
            WaitFor([] { return false; }, 500);
        });
    };
    const QStringList first = start();
    ASSERT_EQ(copies.Entries().size(), 2u);
    const std::string copy = copies.Path(*copies.Entries().begin());
    // Comparing the whole list also proves that there was just one message.
    EXPECT_EQ(first, QStringList{QStringLiteral("保存が完了しなかったファイルがあります。元の内容は次のファイルに残っています。\n") +
                                 QString::fromStdString(target) + QStringLiteral("\n元の内容：") +
                                 QString::fromStdString(copy)});
    // The copy still exists at this second start, so the silence comes from the earlier report and
    // not from a missing copy.
    EXPECT_TRUE(start().isEmpty());
    EXPECT_EQ(ReadBytes(copy), old);
    EXPECT_EQ(ReadBytes(target), "new");
}

TEST(Application, RecentFilesAppearInTheFileMenuNewestFirst)
{
    QSettings().remove(QStringLiteral("Recent File List"));
    RunningProgram program;
    QMenu* fileMenu = program.Frame().menuBar()->actions()[0]->menu();
    // The recent entries are brought up to date when the menu is about to show. Emitting the
    // signal does this without popping the menu up.
    emit fileMenu->aboutToShow();
    QStringList texts;
    for (QAction* action : fileMenu->actions())
        texts.append(action->text());
    // With an empty list this text stands in the place of the entries; it has to be gone once
    // there are some.
    EXPECT_TRUE(texts.contains(QStringLiteral("最近使ったファイル")));

    App().RecentFileList().Add(QStringLiteral("/x&y.nc"));
    App().RecentFileList().Add(QStringLiteral("/z.nc"));
    emit fileMenu->aboutToShow();
    texts.clear();
    for (QAction* action : fileMenu->actions())
        texts.append(action->text());
    // The digit after "&" is the entry's shortcut key. An ampersand in the path itself is doubled,
    // so that Qt draws it: "/x&y.nc" becomes "/x&&y.nc".
    const qsizetype first = texts.indexOf(QStringLiteral("&1 /z.nc"));
    ASSERT_GE(first, 0);
    EXPECT_EQ(texts[first + 1], QStringLiteral("&2 /x&&y.nc"));
    EXPECT_FALSE(texts.contains(QStringLiteral("最近使ったファイル")));
}

TEST(Application, TheViewTakesTheKeysAtStartAndAfterAnImport)
{
    RunningProgram program;
    CVesk3DView& view = *program.Frame().GetActiveView();
    program.Frame().activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks have to wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&program.Frame()));
    EXPECT_EQ(QApplication::focusWidget(), &view);
    const float rate = view.GetRenderingRate();
    // The key goes to the window and not to the view, so it takes the same path through the focus
    // as a real key press.
    QTest::keyClick(program.Frame().windowHandle(), Qt::Key_PageUp);
    EXPECT_GT(view.GetRenderingRate(), rate);

    // The tree keeps the keys it was clicked for, until an import.
    CTreeCtrlRenderingObject& tree = *CManagerRenderingObject::GetInstance()->Tree;
    tree.setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), &tree);
    view.OnDropFiles({QStringLiteral(VESK_EXAMPLES_DIR "/bracket.nc")});
    EXPECT_EQ(program.Frame().focusWidget(), &view);  // the focus when the window is active again
}

TEST(Application, TheJapaneseFacesAreDrawnWithInstalledFacesOfTheirPitch)
{
    // Under the C locale fontconfig would give an unknown face a
    // proportional Latin one; the stored name stays.
    struct Case {
        const char* stored;
        const char* drawnWith;
        bool fixedPitch;
    };
    const Case cases[] = {{"ＭＳ ゴシック", "IPAGothic", true}, {"ＭＳ Ｐゴシック", "IPAPGothic", false}};
    for (const Case& c : cases) {
        QFont font(QString::fromUtf8(c.stored));
        font.setPixelSize(12);
        // family() gives the requested name, while QFontInfo gives the face that was matched. Both
        // are checked, as the substitution must not change the name.
        EXPECT_EQ(font.family(), QString::fromUtf8(c.stored));
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.drawnWith));
        const QFontMetrics metrics(font);
        // Four narrow and four wide letters have equal widths only in a fixed-pitch face.
        // Comparing that result with the flag tests both directions: equal for the first face,
        // different for the second.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")) == metrics.horizontalAdvance(QStringLiteral("MMMM")),
                  c.fixedPitch)
            << c.stored;
    }
}

TEST(Application, QtsOwnTextsAreJapanese)
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    QFileDialog dialog;
    // Qt's own dialog is needed here, as a native one would not have the labels looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("アドレス:"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("ファイル名(&N):"));
}

TEST(VersionString, FormatsFourPartsAndFallsBackToZeros)
{
    // The parts are padded to one, two, four and four digits, and missing ones count as zero. One
    // bad part, one too many or one too large turns the whole text into zeros: "1.2.x" does not
    // keep its 1.2.
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3.4", "Version 1.02.0003.0004"},
        {"1.0.0", "Version 1.00.0000.0000"},
        {"12.34.5678.9012", "Version 12.34.5678.9012"},
        {"", "Version 0.00.0000.0000"},
        {"1.2.x", "Version 0.00.0000.0000"},
        {"1.2.3.4.5", "Version 0.00.0000.0000"},
        {"70000.1", "Version 0.00.0000.0000"},
    };
    for (const auto& [version, text] : cases)
        EXPECT_EQ(FormatVersionString(QString::fromLatin1(version)), QString::fromLatin1(text)) << version;
}

TEST(WaitCursorScope, RestoresThePreviousCursorOnce)
{
    // Qt keeps override cursors on a stack. This one lies below the wait cursor, so a second pop
    // by the scope would show.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    {
        CWaitCursorScope wait;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        wait.Restore();
        wait.Restore();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    }
    // The destructor has run by now and must not have popped again after the explicit Restore().
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    // The stack must be empty again, or the cross cursor would carry over into later tests.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

#include "ApplicationTest.moc"
