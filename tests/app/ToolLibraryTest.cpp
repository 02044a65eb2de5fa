// The tool model from the library: its building, the library dialog, the
// tool-model dialog and command, and the tool in the main view.
#include "AppTestSupport.h"
#include "FileSizeLimit.h"
#include "app/DialogToolLibrary.h"
#include "app/DialogToolModel.h"
#include "app/MainFrame.h"
#include "app/ToolLibraryCsv.h"
#include "app/ToolModelBuilding.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/PluginModel.h"
#include "core/QvNcCodeLine.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <sys/stat.h>

namespace {

using PM = CVesk3DManagerPickObject::PickMode;

CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }
CManagerRenderingObject& Manager() { return *CManagerRenderingObject::GetInstance(); }
CToolModelRenderingObject& ToolModel() { return Manager().GetToolModel(); }
CVesk3DManagerPickObject& Picks() { return *CVesk3DManagerPickObject::GetInstance(); }
// Returns the view's own slot by reference, so a test can empty it and put it back as well as read
// it.
QDialog*& ToolModelSlot() { return View().ToolDialogSlot(CVesk3DView::TD_TOOLMODEL); }

const QString kSaveQuestion = QStringLiteral("設定が変更されています。\n保存しますか？");
const QString kMovementQuestion = QStringLiteral("移動描画が無効になっています。\n移動描画を有効に変更しますか？");

// The lengths and the holder are the same for every tool made here, and the shank is as wide as
// the tip. A diameter of 0 therefore gives a shank of 0 too, which leaves the shank out.
CToolModelSetting Tool(const char* name, float diameter, float cornerR)
{
    CToolModelSetting tool;
    tool.ToolName = QString::fromUtf8(name);
    tool.ToolDiameter = diameter;
    tool.CornerR = cornerR;
    tool.EffectiveLength = 20;
    tool.OverhangLength = 40;
    tool.ShankDiameter = diameter;
    tool.HolderDiameter = 30;
    tool.HolderLength = 40;
    return tool;
}

// Replaces whatever stood at the path. A failed open ends only this helper, not the test that
// called it.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Runs `action` and answers the message boxes it shows, in turn, with
// `answers`; returns their texts. A box that shows from a queued call is
// waited for as long as answers remain.
QStringList AnswerMessages(const std::function<void()>& action, std::vector<QMessageBox::StandardButton> answers)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(10);
    // A message box blocks `action` in its own event loop. The timer still fires inside that loop,
    // which is how the box gets its answer.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || texts.size() >= static_cast<qsizetype>(answers.size()))
            return;
        // The text goes in before the click, since its place in the list picks the answer: the
        // first box makes the size 1 and takes answer 0. The answer must be a button the box has,
        // as button() returns null for others.
        texts << box->text();
        box->button(answers[static_cast<std::size_t>(texts.size() - 1)])->click();
    });
    poll.start();
    action();
    WaitFor([&] { return texts.size() >= static_cast<qsizetype>(answers.size()); }, 2000);
    return texts;
}

// With no box shown the list is empty and value(0) gives an empty string, so comparing with
// QString() checks that nothing was said. Such a call first uses up the wait in AnswerMessages.
QString MessageOf(const std::function<void()>& action)
{
    return AnswerMessages(action, {QMessageBox::Ok}).value(0);
}

// Controls are found by object name, "c" and the id, so 1110 is looked up as "c1110". A missing
// one is recorded as a failure that does not stop the test, and null is returned.
template <class Control = QPushButton>
Control* Find(QWidget& dialog, int id)
{
    auto* control = dialog.findChild<Control*>(QStringLiteral("c%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

QTreeWidget* TreeOf(QWidget& dialog) { return Find<QTreeWidget>(dialog, 1265); }

// Keeps the order shown in the tree, so comparing the list also checks the sorting.
QStringList Names(QTreeWidget* tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// The open editor of a tool's name; closed ones linger hidden until deleted.
QLineEdit* NameEditor(QTreeWidget* tree)
{
    // An item view makes its editors children of its viewport, so that is where they are looked
    // for.
    for (QLineEdit* editor : tree->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Searches the first column of the top-level items for the whole name; null when there is none.
QTreeWidgetItem* ItemNamed(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

// The floats of two tools hold the same bits, and all else is equal.
bool SameBits(const CToolModelSetting& a, const CToolModelSetting& b)
{
    using S = CToolModelSetting;
    // Comparing bits is stricter than ==: 0.0f and -0.0f are equal as numbers but differ here in
    // the sign bit.
    for (float S::*value : {&S::Zmove, &S::EffectiveLength, &S::OverhangLength, &S::HolderLength, &S::ToolDiameter,
                            &S::ShankDiameter, &S::HolderDiameter, &S::CornerR, &S::TaperAngle})
        if (std::bit_cast<std::uint32_t>(a.*value) != std::bit_cast<std::uint32_t>(b.*value))
            return false;
    return a == b;
}

// A reader plug-in standing in for the real ones: it takes every file and
// gives what `load` gives.
int VESK_CALL AcceptAll(const char*) { return 1; }
// The result steers what CreateToolModel says: -1 brings the message of a failed reader, 0 is a
// cancel and stays silent, and 1 passes the model on, where its data can still be refused.
int VESK_CALL LoadFails(const char*, ProgressCallbackProc, PluginModel*) { return -1; }
int VESK_CALL LoadCancelled(const char*, ProgressCallbackProc, PluginModel*) { return 0; }
int VESK_CALL LoadBadData(const char*, ProgressCallbackProc, PluginModel* model)
{
    model->triangleCount = 1;  // and no block for it
    return 1;
}
// A right click on the view; true when it hit nothing and opened the context menu.
bool RightClickOpensMenu(QPoint at)
{
    bool menu = false;
    QTimer poll;
    poll.setInterval(10);
    // The menu has to run its event loop inside sendEvent for this timer to fire. Closing the
    // popup ends that loop and lets the click return; with no menu the timer gets no turn and
    // `menu` stays false.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menu = true;
            popup->close();
        }
    });
    poll.start();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The buttons argument is the state after the event: the right button is held after the
        // press and none after the release.
        QMouseEvent event(type, at, View().mapToGlobal(at), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
    }
    return menu;
}

// Only the two function pointers are filled in, so the record stands for a reader without a
// library behind it.
PluginLoaderRecord FakeLoader(LoadModelProc load) { return {nullptr, QString(), QString(), &AcceptAll, load}; }

// Each test runs in a freshly started program with a library of two tools, and drives the real
// dialogs through their controls. The manager, the picks and the application are single shared
// objects, so what a test changes in them is put back in TearDown.
class ToolLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        // Tests here capture the view and pick in it, which needs its OpenGL to be ready and not
        // just the window shown.
        ASSERT_TRUE(WaitFor([] { return View().isVisible() && View().IsOpenGLReady(); }));
        QDir().mkpath(QFileInfo(UserToolLibraryPath()).absolutePath());
        // Ball6 has a corner radius of 3, half its diameter of 6. The tools are written out of
        // alphabetical order, while the dialog is expected to list Ball6 first.
        ASSERT_TRUE(WriteToolLibraryCsv(UserToolLibraryPath(), {Tool("Flat10", 10, 0), Tool("Ball6", 6, 3)}));
    }
    void TearDown() override
    {
        // The dialog goes before the tool is cleared below, so it never shows a tool that is no
        // longer there.
        if (auto* dialog = static_cast<CQvDialogModeless*>(ToolModelSlot()))
            dialog->DestroyWindow();
        QFile::remove(UserToolLibraryPath());
        Manager().MovementRendering = 1;
        // The program writes this value to its settings file as it closes. A 0 left by a test has
        // to be replaced before the main window closes, or it would be stored.
        ToolModel().MakingPrecision = 0.001f;
        ToolModel().Clear();
        Picks().SetPickMode(PM::PM_NONE);
        App().MainFrame()->close();
        App().ExitInstance();
    }

    // Runs the library dialog and hands it to `inspect` once it shows;
    // closes it unless `inspect` did. Returns what exec returned.
    static int RunLibrary(const std::function<void(CDialogToolLibrary&)>& inspect, QWidget* parent = nullptr,
                          const QString& select = QString())
    {
        CDialogToolLibrary dialog(select, View().Plugins().Loaders(), parent ? parent : App().MainFrame());
        int result = -1;
        WithModalWindow([&] { result = dialog.exec(); },
                        [&](QWidget*) {
                            // Runs inside the dialog's modal loop, so `inspect` can click controls
                            // and answer boxes while exec has not returned yet.
                            inspect(dialog);
                            // A dialog that `inspect` already closed is left alone, as a second
                            // done() would turn an Accepted into Rejected before exec returns it.
                            // done() is used instead of button 2 because that button asks about
                            // saving when the library is modified.
                            if (dialog.isVisible())
                                dialog.done(QDialog::Rejected);
                        });
        return result;
    }
    // "作成" on the named tool of the open library dialog.
    static void CreateTool(CDialogToolLibrary& dialog, const char* name)
    {
        QTreeWidget* tree = TreeOf(dialog);
        // The button works on the current tool, so the selection comes before the click.
        tree->setCurrentItem(ItemNamed(tree, QString::fromUtf8(name)));
        Find(dialog, 1)->click();
    }
    // The tool model's parts made and shown with their dialog, as "作成" does.
    static void ShowTool(const CToolModelSetting& tool)
    {
        ToolPartLists parts;
        ASSERT_EQ(CreateToolModel(tool, ToolModel(), {}, nullptr, parts), 1);
        const std::array<TQvVector3f, 3> offsets = ToolPartOffsets(tool);
        // The lists are moved into the tool model, which holds the parts from here on. Tests that
        // keep the lists to themselves have to delete the parts instead.
        ToolModel().Set(tool.ToolName, std::move(parts[0]), std::move(parts[1]), std::move(parts[2]), offsets[0],
                        offsets[1], offsets[2]);
        // Filling the slot is part of showing the tool: the view draws and picks it only while the
        // slot holds a dialog.
        OpenModelessDialog<CDialogToolModel>(ToolModelSlot(), &View(), View().Plugins().Loaders());
    }
};

}  // namespace

TEST_F(ToolLibrary, ShankOfDiameterZeroIsLeftOutAndPartsTakeTheirTemplates)
{
    CToolModelSetting tool = Tool("Flat10", 10, 0);
    tool.ShankDiameter = 0;
    ToolPartLists parts;
    ASSERT_EQ(CreateToolModel(tool, ToolModel(), {}, nullptr, parts), 1);
    EXPECT_TRUE(parts[TP_SHANK].empty());
    for (const int part : {TP_TIP, TP_HOLDER}) {
        ASSERT_EQ(parts[part].size(), 2u) << part;  // the model and its one group
        auto* shape = dynamic_cast<CRenderingObjectGeometricModel*>(parts[part][1]);
        ASSERT_NE(shape, nullptr);
        CQvMaterial own;
        CQvMaterial expected;
        // The part's material has to match that of the template for the same part, compared byte
        // for byte in its diffuse colour.
        shape->GetMaterial(own);
        ToolModel().GetTemplate(part)->GetMaterial(expected);
        EXPECT_EQ(std::memcmp(own.Diffuse, expected.Diffuse, sizeof own.Diffuse), 0) << part;
    }
    // These parts were never handed to the tool model, so the test deletes them itself.
    for (ToolPartList& list : parts)
        CToolModelRenderingObject::DeletePartObjects(list);

    // Nothing at all to make is a failure.
    EXPECT_EQ(CreateToolModel(CToolModelSetting(), ToolModel(), {}, nullptr, parts), 0);
    // The tool that was made above now fails because of the precision alone. Other tests use a
    // precision of 0 to force a failure.
    ToolModel().MakingPrecision = 0;
    EXPECT_EQ(CreateToolModel(tool, ToolModel(), {}, nullptr, parts), 0);
}

TEST_F(ToolLibrary, PartFileFailuresDeleteWhatWasMadeAndKeepThePreviousTool)
{
    QTemporaryDir dir;
    const QString holder = dir.filePath(QStringLiteral("holder.fake"));
    // The content does not matter, as the fake readers never open the file. It only has to exist,
    // so that the load gets as far as the reader.
    WriteBytes(holder, "solid");
    ShowTool(Tool("Ball6", 6, 3));
    // A copy of the pointers, to check at the end that the very same objects are still in place
    // and not equal ones made anew.
    const std::vector<CRenderingObject*> previous = ToolModel().GetParts(TP_TIP);
    struct Case {
        const char* what;
        QString file;
        LoadModelProc load;
        QString message;
    };
    // Paired below with a reader that would fail too. The shorter message shows that the missing
    // file is noticed before any reader is called.
    const QString missing = dir.filePath(QStringLiteral("missing.obj"));
    const Case cases[] = {
        {"plug-in fails", holder, &LoadFails,
         QStringLiteral("ファイル読み込み失敗（読み込みプラグイン内で読み込み失敗）\n") + holder},
        {"bad data", holder, &LoadBadData,
         QStringLiteral("ファイル読み込み失敗（読み込みプラグインで読み込んだデータが正しくありません。）\n") + holder},
        {"missing file", missing, &LoadFails, QStringLiteral("ファイル読み込み失敗\n") + missing},
        {"cancelled", holder, &LoadCancelled, QString()},
    };
    for (const Case& c : cases) {
        CToolModelSetting tool = Tool("Flat10", 10, 0);
        tool.HolderIsFile = 1;
        tool.HolderFileName = c.file;
        const std::vector<PluginLoaderRecord> loaders = {FakeLoader(c.load)};
        ToolPartLists parts;
        int made = -1;
        EXPECT_EQ(MessageOf([&] { made = CreateToolModel(tool, ToolModel(), loaders, nullptr, parts); }), c.message)
            << c.what;
        EXPECT_EQ(made, 0) << c.what;
        // The tip and the shank could be made from their sizes, yet their lists must be empty as
        // well: one failed part undoes the whole tool.
        for (const ToolPartList& list : parts)
            EXPECT_TRUE(list.empty()) << c.what;
    }
    EXPECT_EQ(ToolModel().GetParts(TP_TIP), previous);
    EXPECT_EQ(ToolModel().GetName(), QStringLiteral("Ball6"));
}

TEST_F(ToolLibrary, PartFileIsReadThroughTheReaders)
{
    // With a diameter of 0 the tip has no shape of its own and the shank is left out, so the tip
    // can only come from the file.
    CToolModelSetting tool = Tool("Cube", 0, 0);
    tool.ToolIsFile = 1;
    tool.ToolFileName = QStringLiteral(VESK_EXAMPLES_DIR "/cube.obj");
    ToolPartLists parts;
    ASSERT_EQ(CreateToolModel(tool, ToolModel(), View().Plugins().Loaders(), nullptr, parts), 1);
    ASSERT_EQ(parts[TP_TIP].size(), 2u);
    auto* shape = static_cast<CRenderingObjectGeometricModel*>(parts[TP_TIP][1]);
    // Each of the cube's 6 faces is split into 2 triangles, which gives 12 entries, one for each
    // triangle.
    EXPECT_EQ(shape->GetGroup()->TriangleIndices.size(), 12u);
    for (ToolPartList& list : parts)
        CToolModelRenderingObject::DeletePartObjects(list);
}

// A wait on the FIFO would hang the suite until its timeout.
TEST_F(ToolLibrary, APartFileThatIsAFifoIsRefusedWithTheReadersMessage)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("holder.stl"));
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The .stl name makes it look like a model file to the real readers.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CToolModelSetting tool = Tool("Flat10", 10, 0);
    tool.HolderIsFile = 1;
    tool.HolderFileName = fifo;
    ToolPartLists parts;
    int made = -1;
    EXPECT_EQ(MessageOf([&] { made = CreateToolModel(tool, ToolModel(), View().Plugins().Loaders(), nullptr, parts); }),
              QStringLiteral("ファイル読み込み失敗（読み込みプラグイン内で読み込み失敗）\n") + fifo);
    EXPECT_EQ(made, 0);
    for (const ToolPartList& list : parts)
        EXPECT_TRUE(list.empty());
}

TEST_F(ToolLibrary, NewToolsAreNamedUniquelyAndARenameInOtherCaseIsRefused)
{
    RunLibrary([](CDialogToolLibrary& dialog) {
        QTreeWidget* tree = TreeOf(dialog);
        Find(dialog, 1110)->click();
        Find(dialog, 1110)->click();
        EXPECT_EQ(Names(tree), QStringList({"Ball6", "Flat10", "NewTool", "NewTool(2)"}));
        // The tool added last is the current one, and its name is already open for editing without
        // a wait.
        EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("NewTool(2)"));
        QLineEdit* editor = NameEditor(tree);
        ASSERT_NE(editor, nullptr);
        // Differs from the existing NewTool only in case, which is enough for a refusal.
        editor->setText(QStringLiteral("newtool"));
        // Enter ends the edit, not the dialog; the name is refused and edited again.
        EXPECT_EQ(MessageOf([&] { QTest::keyClick(editor, Qt::Key_Return); }),
                  QStringLiteral("同じ名前が既に存在します。"));
        EXPECT_TRUE(dialog.isVisible());
        // The editor comes back from the event loop after the message is answered, so it has to be
        // waited for.
        EXPECT_TRUE(WaitFor([&] { return NameEditor(tree) != nullptr; }));
        EXPECT_EQ(Names(tree), QStringList({"Ball6", "Flat10", "NewTool", "NewTool(2)"}));
        // Had Enter reached the dialog's default button, a tool would have been created and would
        // have a name here.
        EXPECT_EQ(ToolModel().GetName(), QString());
    });
}

TEST_F(ToolLibrary, RenameSortsAndSetsTheModifiedFlag)
{
    RunLibrary([](CDialogToolLibrary& dialog) {
        QTreeWidget* tree = TreeOf(dialog);
        EXPECT_FALSE(dialog.IsModified());
        tree->setCurrentItem(ItemNamed(tree, QStringLiteral("Flat10")));
        Find(dialog, 1116)->click();
        QLineEdit* editor = NameEditor(tree);
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("a"));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(WaitFor([&] { return Names(tree).contains(QStringLiteral("a")); }));
        // The order ignores case: by character code "B" (66) would come before "a" (97).
        EXPECT_EQ(Names(tree), QStringList({"a", "Ball6"}));
        EXPECT_TRUE(dialog.IsModified());
        // The renamed tool keeps its own values: 10 is the diameter of Flat10, where Ball6 has 6.
        EXPECT_EQ(dialog.CollectSettings()[0].ToolDiameter, 10.0f);
    });
}

TEST_F(ToolLibrary, SaveQuestionOnClose)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool closes;
        bool saved;
    };
    for (const Case& c : {Case{QMessageBox::Yes, true, true}, Case{QMessageBox::No, true, false},
                          Case{QMessageBox::Cancel, false, false}}) {
        // Written anew for each answer, since the Yes round leaves a library without tools.
        ASSERT_TRUE(WriteToolLibraryCsv(UserToolLibraryPath(), {Tool("Flat10", 10, 0)}));
        RunLibrary([&](CDialogToolLibrary& dialog) {
            Find(dialog, 1103)->click();  // delete the one tool
            EXPECT_EQ(AnswerMessages([&] { Find(dialog, 2)->click(); }, {c.answer}), QStringList{kSaveQuestion});
            EXPECT_EQ(dialog.isVisible(), !c.closes) << c.answer;
        });
        std::vector<CToolModelSetting> tools;
        ASSERT_TRUE(ReadToolLibraryCsv(UserToolLibraryPath(), tools));
        // The only tool was deleted in the dialog, so an empty library means the change was saved
        // and a full one that it was not. After Cancel, RunLibrary closes the dialog and that must
        // not save either.
        EXPECT_EQ(tools.empty(), c.saved) << c.answer;
    }
}

TEST_F(ToolLibrary, MovementRenderingQuestionOnCreate)
{
    struct Case {
        QMessageBox::StandardButton answer;
        int result;
        std::uint8_t movement;
    };
    for (const Case& c : {Case{QMessageBox::Yes, QDialog::Accepted, 1}, Case{QMessageBox::No, QDialog::Accepted, 0},
                          Case{QMessageBox::Cancel, QDialog::Rejected, 0}}) {
        // Both are reset for each answer: the Yes round turns movement rendering on, and a tool
        // created in one round would pass for the next one's.
        Manager().MovementRendering = 0;
        ToolModel().Clear();
        const int result = RunLibrary([&](CDialogToolLibrary& dialog) {
            EXPECT_EQ(AnswerMessages([&] { CreateTool(dialog, "Ball6"); }, {c.answer}),
                      QStringList{kMovementQuestion});
        });
        EXPECT_EQ(result, c.result) << c.answer;
        EXPECT_EQ(Manager().MovementRendering, c.movement) << c.answer;
        // Cancel stops the creation itself, not just the question, so no tool may be set. No still
        // creates the tool but leaves movement rendering off.
        EXPECT_EQ(ToolModel().GetName(), c.result == QDialog::Accepted ? QStringLiteral("Ball6") : QString());
    }
}

TEST_F(ToolLibrary, FailedSaveKeepsTheOldFileTheFlagAndTheDialog)
{
    const QByteArray before = ReadBytes(UserToolLibraryPath());
    RunLibrary([&](CDialogToolLibrary& dialog) {
        Find(dialog, 1110)->click();
        // Stays in force until the lambda ends, so it covers both saves: the one from button 1121
        // and the one that answering Yes starts.
        const FileSizeLimit limit(16);
        const QString failed = QStringLiteral("ファイル保存失敗\n") + UserToolLibraryPath();
        EXPECT_EQ(MessageOf([&] { Find(dialog, 1121)->click(); }), failed);
        EXPECT_TRUE(dialog.IsModified());
        // The close asks first, then reports the failed save, and has to be given up, or the
        // unsaved tool would be lost.
        EXPECT_EQ(AnswerMessages([&] { Find(dialog, 2)->click(); }, {QMessageBox::Yes, QMessageBox::Ok}),
                  QStringList({kSaveQuestion, failed}));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.IsModified());
    });
    // Compared as bytes, so a file cut short or partly overwritten by the failed saves would show.
    EXPECT_EQ(ReadBytes(UserToolLibraryPath()), before);
}

TEST_F(ToolLibrary, ALibraryWrittenInUtf8IsSavedInUtf8WithTheNamesCp932Lacks)
{
    // Only two columns are given and the order is the reverse of the one the dialog shows. The
    // first character of the first name is outside CP932, so saving in that encoding could not
    // keep it.
    WriteBytes(UserToolLibraryPath(), "ToolName,ToolDiameter\n\"𠮷野\",6\n\"ドリル\",10\n");
    RunLibrary([&](CDialogToolLibrary& dialog) {
        EXPECT_EQ(Names(TreeOf(dialog)), QStringList({"ドリル", "𠮷野"}));
        Find(dialog, 1110)->click();
        EXPECT_EQ(MessageOf([&] { Find(dialog, 1121)->click(); }), QString());
        EXPECT_FALSE(dialog.IsModified());
    });
    const QByteArray saved = ReadBytes(UserToolLibraryPath());
    // The header has to be the very first bytes, so no byte order mark may stand before it. The
    // hex dump would show one.
    EXPECT_TRUE(saved.startsWith("ToolName,")) << saved.left(8).toHex().data();
    EXPECT_TRUE(saved.contains("\"𠮷野\","));
    std::vector<CToolModelSetting> tools;
    ASSERT_TRUE(ReadToolLibraryCsv(UserToolLibraryPath(), tools));
    // The two tools of the file and the one added in the dialog.
    EXPECT_EQ(tools.size(), 3u);
    EXPECT_TRUE(std::any_of(tools.begin(), tools.end(),
                            [](const CToolModelSetting& tool) { return tool.ToolName == QStringLiteral("𠮷野"); }));
}

TEST_F(ToolLibrary, BrowsingToolsChangesNothing)
{
    QByteArray library = ReadBytes(QStringLiteral(VESK_SHIPPED_TOOL_LIBRARY));
    // Numbers that shortened text would change: 3.14159274 cut to 3.141593 reads back as a
    // different float. If the dialog rewrote its fields into the tool, the bits would no longer
    // match.
    library += "\"Odd\",0.1,1234.5678,1e-3,0,\"\",3.14159274,0.333333,7.123457,0,\"\",6,0,\"\",30,40\r\n";
    WriteBytes(UserToolLibraryPath(), library);
    std::vector<CToolModelSetting> expected;
    ASSERT_TRUE(ReadToolLibraryCsv(UserToolLibraryPath(), expected));
    ASSERT_GE(expected.size(), 4u);
    RunLibrary([&](CDialogToolLibrary& dialog) {
        QTreeWidget* tree = TreeOf(dialog);
        // Two passes, so that each tool is also shown again after it has been left once.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                tree->setCurrentItem(tree->topLevelItem(i));
        EXPECT_FALSE(dialog.IsModified());
        const std::vector<CToolModelSetting> shown = dialog.CollectSettings();
        ASSERT_EQ(shown.size(), expected.size());
        for (const CToolModelSetting& tool : shown) {
            // Matched by name, because the dialog sorts its tools while the file keeps its own
            // order.
            const auto same = std::find_if(expected.begin(), expected.end(),
                                           [&](const CToolModelSetting& e) { return e.ToolName == tool.ToolName; });
            ASSERT_NE(same, expected.end());
            EXPECT_TRUE(SameBits(tool, *same)) << tool.ToolName.toStdString();
        }
    });
}

TEST_F(ToolLibrary, RefusedNumberKeepsTheSelectionAndTheFocus)
{
    RunLibrary([](CDialogToolLibrary& dialog) {
        QTreeWidget* tree = TreeOf(dialog);
        QTreeWidgetItem* first = tree->currentItem();
        ASSERT_NE(first, nullptr);
        // The fixture's library has two tools, so whichever is current, the other one is at hand.
        QTreeWidgetItem* other = tree->topLevelItem(first == tree->topLevelItem(0) ? 1 : 0);
        auto* zmove = Find<QLineEdit>(dialog, 1201);
        zmove->setFocus();
        zmove->setText(QStringLiteral("abc"));
        EXPECT_EQ(MessageOf([&] {
                      // An item view takes mouse events on its viewport, and the item's rectangle
                      // is in viewport coordinates.
                      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
                  }),
                  QStringLiteral("数値を入力してください。"));
        // The current item and the selection are separate states of the tree, so a refused change
        // must restore both.
        EXPECT_EQ(tree->currentItem(), first);
        EXPECT_TRUE(first->isSelected());
        EXPECT_FALSE(other->isSelected());
        EXPECT_EQ(dialog.focusWidget(), zmove);
        EXPECT_FALSE(dialog.IsModified());
    });
}

TEST_F(ToolLibrary, UnreadableLibraryClosesTheDialogWithTheMessage)
{
    // The header has no ToolName column, and the read is expected to fail on such a file.
    WriteBytes(UserToolLibraryPath(), "Name,Zmove\n\"A\",1\n");
    CDialogToolLibrary dialog(QString(), View().Plugins().Loaders(), App().MainFrame());
    int result = -1;
    // exec is called directly because the message box is what needs an answer here, and the dialog
    // has to end by itself: nothing in the test closes it.
    EXPECT_EQ(MessageOf([&] { result = dialog.exec(); }), QStringLiteral("ファイル読み込み失敗\n") + UserToolLibraryPath());
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(ToolLibrary, CreationFailureKeepsTheDialogOpen)
{
    // A precision of 0 makes CreateToolModel fail for a tool that is otherwise fine.
    ToolModel().MakingPrecision = 0;
    RunLibrary([](CDialogToolLibrary& dialog) {
        EXPECT_EQ(MessageOf([&] { CreateTool(dialog, "Flat10"); }), QStringLiteral("工具作成に失敗しました"));
        EXPECT_TRUE(dialog.isVisible());
    });
}

TEST_F(ToolLibrary, ToolModelCommandShowsTheToolUntilItsDialogCloses)
{
    QStringList listed;
    // With no tool dialog open, the command runs the library first, as a modal window. Creating a
    // tool there leads on to the modeless tool dialog.
    WithModalWindow([] { View().RunToolDialogCommand(32808); },
                    [&](QWidget* modal) {
                        auto& library = *static_cast<CDialogToolLibrary*>(modal);
                        listed = Names(TreeOf(library));
                        CreateTool(library, "Flat10");
                    });
    EXPECT_EQ(listed, QStringList({"Ball6", "Flat10"}));
    auto* dialog = static_cast<CDialogToolModel*>(ToolModelSlot());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_TOOLMODEL);
    EXPECT_EQ(Find<QLineEdit>(*dialog, 1200)->text(), QStringLiteral("Flat10"));
    EXPECT_EQ(ToolModel().GetPosition(), TQvVector3f(0, 0, 0));
    // The holder starts where the overhang ends, at the 40 that Tool() sets.
    EXPECT_EQ(ToolModel().GetOffset(TP_HOLDER), TQvVector3f(0, 0, 40));

    // A second command brings the dialog forward: no library.
    View().RunToolDialogCommand(32808);
    // The command ran without WithModalWindow, so a library opened by mistake would block the
    // test. The same pointer shows that the dialog was not made again.
    EXPECT_EQ(ToolModelSlot(), dialog);

    Find<QCheckBox>(*dialog, 1127)->click();
    // The check box governs the shank alone; the tip is checked too, to see that it stays shown.
    EXPECT_EQ(ToolModel().Visible[TP_SHANK], 0);
    EXPECT_EQ(ToolModel().Visible[TP_TIP], 1);

    // Another tool from the library stands where the first was placed.
    ToolModel().SetPosition(1, 2, 3);
    // Button 1109 opens the library from the tool dialog, which stays the same window and takes on
    // the new tool's name.
    WithModalWindow([&] { Find(*dialog, 1109)->click(); },
                    [](QWidget* modal) { CreateTool(*static_cast<CDialogToolLibrary*>(modal), "Ball6"); });
    EXPECT_EQ(ToolModel().GetName(), QStringLiteral("Ball6"));
    EXPECT_EQ(ToolModel().GetPosition(), TQvVector3f(1, 2, 3));
    EXPECT_EQ(Find<QLineEdit>(*dialog, 1200)->text(), QStringLiteral("Ball6"));

    // Closing the dialog empties its slot and clears the tool, parts included.
    Find(*dialog, 2)->click();
    EXPECT_EQ(ToolModelSlot(), nullptr);
    EXPECT_EQ(ToolModel().GetName(), QString());
    EXPECT_TRUE(ToolModel().GetParts(TP_TIP).empty());
}

TEST_F(ToolLibrary, ToolIsDrawnAndPickedOnlyWhileItsDialogIsOpen)
{
    // At the ten pixels per unit that the end-point test below relies on, this is 2 units right of
    // and below the centre. That is about 2.8 from the axis, well inside the tip's radius of 5.
    const QPoint onTool(View().GetClientWidth() / 2 + 20, View().GetClientHeight() / 2 + 20);
    const QColor empty = View().CaptureImage().pixelColor(onTool);
    CToolModelSetting tip = Tool("Tip", 10, 0);
    // A short tip with neither shank nor holder, so that whatever is drawn or hit at the point is
    // the tip.
    tip.EffectiveLength = 2;
    tip.ShankDiameter = 0;
    tip.HolderDiameter = 0;
    ShowTool(tip);
    Picks().SetPickMode(PM::PM_TOOLMODEL);
    EXPECT_NE(View().CaptureImage().pixelColor(onTool), empty);
    // No menu means that the click hit something; the checks below show that it was a part of the
    // tip.
    EXPECT_FALSE(RightClickOpensMenu(onTool));
    ASSERT_EQ(Picks().GetPicks().GetSize(), 1u);
    const std::vector<CRenderingObject*>& parts = ToolModel().GetParts(TP_TIP);
    EXPECT_NE(std::find(parts.begin(), parts.end(), Picks().GetPicks()[0].GetRenderingObject()), parts.end());

    // The tool stays in the manager while only its dialog is gone.
    Picks().ResetPick();
    const std::vector<CRenderingObject*> kept = parts;
    QDialog* dialog = ToolModelSlot();
    // Empties the slot without destroying the dialog, since a real close would clear the tool as
    // well and prove nothing about drawing.
    ToolModelSlot() = nullptr;
    EXPECT_EQ(View().CaptureImage().pixelColor(onTool), empty);
    EXPECT_TRUE(RightClickOpensMenu(onTool));
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    // Put back so that TearDown finds the dialog and destroys it.
    ToolModelSlot() = dialog;
}

TEST_F(ToolLibrary, PickOnACodesEndPointMovesTheTool)
{
    // A cutting line from the origin to (10, 20, 0): its end 100 right and 200 up of the centre.
    auto* path = new CRenderingObjectToolPath(*Manager().GetToolPathDefault());
    path->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, TQvVector3f(10, 20, 0)));
    path->ResetCodeRange();
    Manager().Tree->InsertObject(path, nullptr);
    ShowTool(Tool("Ball6", 6, 3));
    Picks().SetPickMode(PM::PM_TOOLMODEL);
    // Ten pixels per unit turn (10, 20) into 100 and 200. Screen y grows downwards, so 20 units up
    // is a subtraction.
    EXPECT_FALSE(RightClickOpensMenu(QPoint(View().GetClientWidth() / 2 + 100, View().GetClientHeight() / 2 - 200)));
    // The comparison is exact: the tool takes the end point stored in the code, not a position
    // worked out from the pixel clicked.
    EXPECT_EQ(ToolModel().GetPosition(), TQvVector3f(10, 20, 0));
}
