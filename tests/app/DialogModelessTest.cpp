// The modeless tool-dialog base: one dialog per creator's pointer, brought to
// the front when open, deleted after it closes, the pointer cleared; the
// per-object dialogs, one per kind and object; and the colour swatch painter.
#include "AppTestSupport.h"
#include "app/DialogRenderingObject.h"
#include "app/FillControlColor.h"
#include "app/ReportTextField.h"
#include "app/MainFrame.h"
#include "app/QvDialogModeless.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "scene/DisplayObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "scene/ManagerTemporaryObject.h"

#include <QAction>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "tests/scene/FakeRenderingObject.h"

namespace {

// A tool dialog that counts what happens to it.
class TestDialog : public CQvDialogModeless {
public:
    TestDialog(int& destroyCount, QWidget* parent) : CQvDialogModeless(parent), m_destroyCount(destroyCount)
    {
        auto* apply = new QPushButton(QStringLiteral("適用"), this);
        apply->setObjectName(QStringLiteral("c1"));
        // As the default button it is what Enter clicks. The click reaches accept(), and the Enter
        // test relies on that ending in OnOK.
        apply->setDefault(true);
        connect(apply, &QPushButton::clicked, this, &QDialog::accept);
        auto* close = new QPushButton(QStringLiteral("閉じる"), this);
        close->setObjectName(QStringLiteral("c2"));
        // Push buttons inside a dialog are auto-default unless told otherwise; left so, this one
        // could take over Enter when focused and close the dialog.
        close->setAutoDefault(false);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("c1000"));
        edit->setText(QStringLiteral("default"));
    }
    int okCount = 0;
    int activations = 0;

protected:
    void OnDestroy() override { ++m_destroyCount; }
    // Only counts and closes nothing, so a dialog that is still visible after Enter shows that
    // accept() did not hide it by itself.
    void OnOK() override { ++okCount; }
    void OnActivate() override { ++activations; }

private:
    // Refers to a counter owned by the test, so the count can still be read after the dialog has
    // been deleted. The counter must outlive the dialog.
    int& m_destroyCount;
};

// Holds the creator's side of a modeless dialog: the parent window, the pointer that
// OpenModelessDialog fills, and the destroy counter. The pointer is non-null just while a dialog
// is open, which is how TearDown knows whether one remains.
class DialogModeless : public ::testing::Test {
protected:
    void SetUp() override { parent.show(); }
    void TearDown() override
    {
        if (auto* open = static_cast<CQvDialogModeless*>(slot))
            open->DestroyWindow();
        // Closing only schedules the deletion, so it is forced here. Otherwise the parent,
        // declared first and therefore destroyed last, would delete the dialog as its child when
        // the slot and the counter are already gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TestDialog* Open() { return OpenModelessDialog<TestDialog>(slot, &parent, destroyCount); }
    void SendKey(QWidget* target, int key)
    {
        // Delivered straight to the target, without needing focus or an active window. A key the
        // target ignores still travels up to its parents, which is how Return in the line edit
        // reaches the dialog.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

    QWidget parent;
    QDialog* slot = nullptr;
    int destroyCount = 0;
};

}  // namespace

TEST_F(DialogModeless, OneDialogPerSlotBroughtToFrontWhileOpen)
{
    TestDialog* first = Open();
    EXPECT_EQ(slot, first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &parent);
    // The second call constructs nothing: it returns the same dialog, and the destroy count shows
    // that the first was not replaced.
    EXPECT_EQ(Open(), first);
    EXPECT_EQ(destroyCount, 0);
}

TEST_F(DialogModeless, EveryWayOfClosingDestroysOnceClearsTheSlotAndDeletes)
{
    // The close button, Escape, the window's own close and a direct DestroyWindow. The last calls
    // it twice, since a second call on a dialog already closed but not yet deleted must not run
    // OnDestroy again.
    const std::function<void(TestDialog*)> closers[] = {
        [](TestDialog* d) { d->findChild<QPushButton*>(QStringLiteral("c2"))->click(); },
        [this](TestDialog* d) { SendKey(d, Qt::Key_Escape); },
        [](TestDialog* d) { d->close(); },
        [](TestDialog* d) { d->DestroyWindow(); d->DestroyWindow(); },
    };
    int expectedDestroys = 0;
    for (const auto& close : closers) {
        QPointer<TestDialog> dialog = Open();
        // Two stages are checked. Right after closing, the slot is null and the dialog hidden, but
        // the object still exists, so it may be asked for its visibility; it goes only when the
        // deferred delete is processed.
        close(dialog);
        EXPECT_EQ(destroyCount, ++expectedDestroys);
        EXPECT_EQ(slot, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
    }
}

TEST_F(DialogModeless, ReopeningAfterCloseMakesAFreshDialog)
{
    TestDialog* first = Open();
    first->findChild<QLineEdit*>(QStringLiteral("c1000"))->setText(QStringLiteral("typed"));
    first->DestroyWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The slot is null again, so a new dialog is constructed and its field starts from the
    // constructor's text, not from what was typed.
    TestDialog* second = Open();
    EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("c1000"))->text(), QStringLiteral("default"));
}

TEST_F(DialogModeless, EnterRunsTheDefaultActionAndKeepsTheDialogOpen)
{
    TestDialog* dialog = Open();
    // The key goes from the line edit to the dialog, which clicks its default button; that
    // button's accept() arrives in OnOK. The slot must stay set, since the dialog is still open.
    SendKey(dialog->findChild<QLineEdit*>(QStringLiteral("c1000")), Qt::Key_Return);
    EXPECT_EQ(dialog->okCount, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(slot, dialog);
}

TEST_F(DialogModeless, ActivationIsReported)
{
    TestDialog* dialog = Open();
    dialog->activateWindow();
    // Activation is reported by the window system some time after the request, so the count is
    // polled instead of checked at once.
    ASSERT_TRUE(WaitFor([&] { return dialog->activations > 0; }));
}

TEST(DialogModelessKeys, MainWindowKeysWorkInsideAToolDialog)
{
    ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
    CMainFrame& frame = *CVesk3DApp::Instance()->MainFrame();
    QDialog* slot = nullptr;
    int destroyed = 0;
    TestDialog* dialog = OpenModelessDialog<TestDialog>(slot, &frame, destroyed);
    dialog->activateWindow();
    // Shortcuts are matched against the active window, so the key must wait until the dialog is
    // the active one.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == dialog; }));

    QString message;
    // The key opens a message box that blocks until it is closed, so it has to be sent from inside
    // WithModalWindow. The help message serves as evidence that the frame's command ran although
    // the key went to the dialog.
    WithModalWindow(
        [&] { QTest::keyClick(dialog, Qt::Key_F1); },
        [&](QWidget* box) {
            message = static_cast<QMessageBox*>(box)->text();
            box->close();
        });
    EXPECT_EQ(message, QStringLiteral("ヘルプファイルが見つかりませんでした。"));
    // The dialog goes before the frame, while the local slot and counter it refers to are still in
    // use.
    dialog->DestroyWindow();
    frame.close();
    CVesk3DApp::Instance()->ExitInstance();
}

TEST(DialogModelessKeys, TheFramesCommandRunsAndTheFocusedFieldStillGetsTheKey)
{
    ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
    CMainFrame& frame = *CVesk3DApp::Instance()->MainFrame();
    CVesk3DView& view = *frame.GetActiveView();
    QDialog* slot = nullptr;
    int destroyed = 0;
    TestDialog* dialog = OpenModelessDialog<TestDialog>(slot, &view, destroyed);
    QPlainTextEdit* report = MakeReportTextField(dialog);
    ShowReportText(report, QStringLiteral("体積 = 12.5000\r\n面積 = 3.0000"));
    report->show();
    dialog->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == dialog; }));

    // Ctrl+C: the view's capture goes to the clipboard, then the report copies its selection over it.
    report->setFocus();
    report->selectAll();
    bool captured = false;
    // The clipboard ends up holding only text, so the image has to be noticed as it passes. The
    // flag stays true once set, whatever later changes bring. Using the dialog as context ends the
    // connection together with it.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, dialog,
                     [&] { captured = captured || !QGuiApplication::clipboard()->image().isNull(); });
    QTest::keyClick(report, Qt::Key_C, Qt::ControlModifier);
    // Finding text here means the report's copy came last; the opposite order would leave the
    // image. The CR LF given to the report comes back as a single line feed.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("体積 = 12.5000\n面積 = 3.0000"));
    EXPECT_TRUE(captured);

    // Ctrl+Z: the top view, and the field undoes what was typed.
    const auto matrix = [&] { return std::vector<float>(view.GetObjectMatrix(), view.GetObjectMatrix() + 16); };
    // The top view's matrix is recorded, then the view is turned away from it. If both matrices
    // were equal, the check after Ctrl+Z would pass without the command having run.
    view.OnStandardView(0);
    const std::vector<float> top = matrix();
    view.OnStandardView(2);
    ASSERT_NE(matrix(), top);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("c1000"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("x"));
    // One key press must do both things: bring the view back to the recorded matrix and undo the
    // typed "x" in the field.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(matrix(), top);
    EXPECT_EQ(edit->text(), QStringLiteral("default"));

    dialog->DestroyWindow();
    frame.close();
    CVesk3DApp::Instance()->ExitInstance();
}

TEST(FillControlColor, PaintsTheControlLessItsOnePixelBorder)
{
    QWidget dialog;
    auto* swatch = new QWidget(&dialog);
    swatch->setObjectName(QStringLiteral("c1300"));
    swatch->setGeometry(0, 0, 20, 10);
    struct Painter : QObject {
        QWidget* dialog;
        // A widget may only be painted during its own paint event, so the filter paints the swatch
        // from there. Returning true stops the swatch's normal painting; other events pass
        // through.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                FillControlColor(dialog, 1300, 0x0000FF);  // red
                FillControlColor(dialog, 9999, 0x00FF00);  // no such control
                return true;
            }
            return false;
        }
    } painter;
    painter.dialog = &dialog;
    swatch->installEventFilter(&painter);
    // Renders the swatch at once through a paint event, so the dialog need not be shown.
    const QImage image = swatch->grab().toImage();
    const QColor red(255, 0, 0);
    // In a 20 by 10 swatch the fill covers x 1 to 18 and y 1 to 8. These two pixels are opposite
    // corners of that area; the three below lie on the border.
    EXPECT_EQ(image.pixelColor(1, 1), red);
    EXPECT_EQ(image.pixelColor(18, 8), red);
    EXPECT_NE(image.pixelColor(0, 0), red);
    EXPECT_NE(image.pixelColor(19, 9), red);
    EXPECT_NE(image.pixelColor(10, 0), red);
}

namespace {

// A per-object dialog of one kind.
template <int Id>
class ObjectDialog : public CDialogRenderingObject {
public:
    // The template argument is the only difference between kinds, and it is handed to the base as
    // the dialog's id.
    explicit ObjectDialog(CRenderingObject* object) : CDialogRenderingObject(Id, object) {}
};

}  // namespace

TEST(DialogRenderingObject, OnePerKindAndObjectFrontedWhenOpenAgain)
{
    QWidget pane;
    CFakeRenderingObject a, b;
    CDialogRenderingObject* first = OpenRenderingObjectDialog<ObjectDialog<364>>(&a, &pane);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->parentWidget(), &pane);
    // It has a parent but is still a separate window, not a widget laid inside the pane.
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(OpenRenderingObjectDialog<ObjectDialog<364>>(&a, &pane), first);
    CDialogRenderingObject* other = OpenRenderingObjectDialog<ObjectDialog<364>>(&b, &pane);
    CDialogRenderingObject* otherKind = OpenRenderingObjectDialog<ObjectDialog<365>>(&a, &pane);
    EXPECT_NE(other, first);
    EXPECT_NE(otherKind, first);
    // Object a holds one dialog of each kind, 364 and 365; b holds one of kind 364. Opening a's
    // first kind again added no entry.
    EXPECT_EQ(a.GetDialogCount(), 2u);
    EXPECT_EQ(b.GetDialogCount(), 1u);
    for (CDialogRenderingObject* dialog : {first, other, otherKind})
        dialog->DestroyWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(a.GetDialogCount(), 0u);
    EXPECT_EQ(b.GetDialogCount(), 0u);
}

TEST(DialogRenderingObject, ClosingFirstThenDeletingTheObjectLeavesNoEntry)
{
    QWidget pane;
    auto object = std::make_unique<CFakeRenderingObject>();
    QPointer<CDialogRenderingObject> dialog = OpenRenderingObjectDialog<ObjectDialog<366>>(object.get(), &pane);
    dialog->close();
    EXPECT_EQ(object->GetDialogCount(), 0u);
    // The dialog is closed but not yet deleted, so here it outlives its object. It must have left
    // the object's list on closing, and its later deletion must not touch the object.
    object.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST(DialogRenderingObject, DeletingTheObjectClosesItsDialogsAtOnce)
{
    QWidget pane;
    auto object = std::make_unique<CFakeRenderingObject>();
    QPointer<CDialogRenderingObject> dialog = OpenRenderingObjectDialog<ObjectDialog<366>>(object.get(), &pane);
    object.reset();
    // The object's destruction closes the window and clears the dialog's pointer to it
    // immediately, while the dialog itself waits for the deferred delete. That gap is why the
    // pointer has to be null: code still holding the dialog could otherwise reach a deleted
    // object.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsWindowDestroyed());
    EXPECT_EQ(dialog->GetRenderingObject(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

namespace {
// The shared handlers as a dialog reaches them.
struct CQvDialogModelessHandlers : CQvDialogModeless {
    // Deriving from the base gives access to its shared handlers, so a test can call them without
    // creating a dialog.
    static void ResetPick() { ResetPickAndInvalidate(); }
    static void SetPickMode(int mode) { SetPickModeAndInvalidate(mode); }
    static void MakeWhite(QWidget* field) { MakeResultFieldWhite(field); }
};

// A picking tool dialog: its mode while active, 0 when it goes.
class PickingDialog : public CQvDialogModeless {
public:
    PickingDialog(int mode, QWidget* parent) : CQvDialogModeless(parent), m_mode(mode) {}
    bool treeWasGone = false;  // seen by the destroy handler
    bool viewWasThere = false;

protected:
    void OnActivate() override { SetPickModeAndInvalidate(m_mode); }
    void OnDestroy() override
    {
        // Both flags are taken at the moment of destruction, because the frame's closing order
        // cannot be seen from outside once it has finished.
        treeWasGone = CManagerRenderingObject::GetInstance()->Tree == nullptr;
        viewWasThere = CVesk3DApp::Instance()->MainFrame() && CVesk3DApp::Instance()->MainFrame()->GetActiveView();
        SetPickModeAndInvalidate(0);
    }

private:
    int m_mode;
};
}  // namespace

TEST(DialogModelessHandlers, ActivationSetsTheModeAndClosingTheFrameClosesTheDialogsAfterTheTree)
{
    CVesk3DManagerPickObject* picks = CVesk3DManagerPickObject::GetInstance();
    ASSERT_NE(picks, nullptr);
    ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
    CMainFrame& frame = *CVesk3DApp::Instance()->MainFrame();
    QDialog* slot = nullptr;
    auto* dialog = OpenModelessDialog<PickingDialog>(slot, frame.GetActiveView(), CVesk3DManagerPickObject::PM_VOLUME);
    dialog->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return picks->GetPickMode() == CVesk3DManagerPickObject::PM_VOLUME; }));

    QPointer<PickingDialog> watched = dialog;
    frame.close();
    // The dialog is closed by now but not yet deleted, since no deferred delete has been
    // processed; only because of that can its flags be read.
    ASSERT_FALSE(watched.isNull());
    EXPECT_TRUE(watched->treeWasGone);
    EXPECT_TRUE(watched->viewWasThere);
    // The reset comes from the dialog's OnDestroy, so closing the frame must run that handler and
    // not merely delete the widget.
    EXPECT_EQ(picks->GetPickMode(), 0);
    EXPECT_EQ(slot, nullptr);
    CVesk3DApp::Instance()->ExitInstance();
}

TEST(DialogModelessHandlers, PickResetClearsTheOverlaysAndTheResultFieldIsWhite)
{
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    // One overlay is put in first so that the reset has something to remove.
    overlays.Append(std::make_unique<CDisplayObject>(TQvVector3f(1, 2, 3)));
    CQvDialogModelessHandlers::ResetPick();
    EXPECT_EQ(overlays.GetSize(), 0u);

    QLineEdit result;
    result.setReadOnly(true);
    CQvDialogModelessHandlers::MakeWhite(&result);
    EXPECT_EQ(result.palette().color(QPalette::Base), QColor(Qt::white));
}
