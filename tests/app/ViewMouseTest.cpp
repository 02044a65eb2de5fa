// The main view under the hand: drags turn and pan, the wheel and the keys
// zoom, a right click picks or opens the context menu, a double click selects,
// and the hits of one click reduce to the records the user chooses among.
#include "AppTestSupport.h"
#include "app/DialogRenderingObjectCodeList.h"
#include "app/DockablePaneObjectTree.h"
#include "app/MainFrame.h"
#include "app/PickAnswerFirst.h"
#include "app/ReportList.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/QvNcCodeLine.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <utility>
#include <gtest/gtest.h>

namespace {

using PM = CVesk3DManagerPickObject::PickMode;

// Plays the mouse and the keyboard on the main view and checks what the camera, the picks, the
// tree and the dialogs make of it. The fixture places a tool path at known pixels and most tests
// send Qt events straight to the view; the ones about activation go through the main window. A
// right click runs from the press and release to hits, which are reduced and then become a pick, a
// choice among candidates or the context menu. Other tests hand hit records directly to that later
// stage. The pick manager, the tree and the view's button modes are shared state, so the teardown
// restores what tests change.
CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
CVesk3DManagerPickObject& Picks() { return *CVesk3DManagerPickObject::GetInstance(); }

// Writes the names in order, with the count serving as the next index. Tool path hits here read as
// object id, object type, element kind, code index and, for an arc, its segment. An empty list
// makes a record without names. The far depth matters where two faces are compared by both depths.
CPickInformation Hit(std::initializer_list<std::uint32_t> names, float minDepth, float maxDepth = 1.0f)
{
    CPickInformation hit;
    for (std::uint32_t name : names)
        hit.names[hit.nameCount++] = name;
    hit.minDepth = minDepth;
    hit.maxDepth = maxDepth;
    return hit;
}

class ViewMouse : public ::testing::Test {
protected:
    // The view must be visible before its client size is read, because the click positions are
    // computed from that size.
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([this] { return View().isVisible() && View().IsOpenGLReady(); }));
        // A tool path of one cutting line from the origin to (10, 20, 0): at
        // the default 10 pixels a unit it passes 50 right and 100 up of the centre.
        CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
        m_path = new CRenderingObjectToolPath(*manager->GetToolPathDefault());
        m_path->GetCodes().push_back(
            new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, TQvVector3f(10, 20, 0)));
        m_path->ResetCodeRange();
        manager->Tree->InsertObject(m_path, nullptr);
        m_center = QPoint(View().GetClientWidth() / 2, View().GetClientHeight() / 2);
        // Half way along the line is (5, 10, 0): 50 pixels right and 100 up, with y negative
        // because Qt counts downwards.
        m_onPath = m_center + QPoint(50, -100);
        // Lower left of the centre. The fixture's path and the crossing one both lie to the upper
        // right, so nothing is hit here.
        m_empty = m_center + QPoint(-150, 120);
    }
    // The button modes and the pick settings are put back while the main frame is still there,
    // because View() reaches the view through it.
    void TearDown() override
    {
        Picks().SetPickMode(PM::PM_NONE);
        Picks().EnablePickPointOnElement = 1;
        View().TrackingMode_MouseButton[0] = 1;
        View().TrackingMode_MouseButton[2] = 0;
        App().MainFrame()->close();
        App().ExitInstance();
    }
    CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }

    // Sent synchronously: when this returns, the view has handled the event. A handler that opens
    // a blocking menu keeps the call from returning until the menu closes.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
    {
        QMouseEvent event(type, at, View().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&View(), &event);
    }
    void Press(Qt::MouseButton button, QPoint at, Qt::MouseButtons held = {})
    {
        // A press counts its own button among the held ones; a release does not. Callers therefore
        // pass just the other buttons, as the test with both buttons does.
        Mouse(QEvent::MouseButtonPress, button, held | button, at);
    }
    void Release(Qt::MouseButton button, QPoint at, Qt::MouseButtons held = {})
    {
        Mouse(QEvent::MouseButtonRelease, button, held, at);
    }
    void Move(QPoint at, Qt::MouseButtons held) { Mouse(QEvent::MouseMove, Qt::NoButton, held, at); }
    void Wheel(int delta, QPoint at)
    {
        // The turn is given as an angle, 120 being one notch, with an empty pixel distance.
        QWheelEvent event(at, View().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&View(), &event);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&View(), &event);
    }

    // The texts of the context menu `action` opens, or none when it opens none.
    static QStringList ContextMenuOf(const std::function<void()>& action)
    {
        QStringList texts;
        QTimer poll;
        poll.setInterval(10);
        // A context menu blocks inside `action` in an event loop of its own. The timer fires in
        // that loop, notes the entries and closes the menu, which lets `action` return. Without it
        // a test that opens a menu would hang.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* item : menu->actions())
                    texts << item->text() + u'\t' + item->shortcut().toString();
                menu->close();
            }
        });
        poll.start();
        action();
        // If no menu came up, the timer found nothing and the list is empty, which tests read as
        // "no menu".
        return texts;
    }
    void RightClick(QPoint at)
    {
        Press(Qt::RightButton, at);
        Release(Qt::RightButton, at);
    }
    std::vector<float> Matrix() { return {View().GetObjectMatrix(), View().GetObjectMatrix() + 16}; }

    // 要素特性 opened from the menu, in its line mode and on screen.
    QDialog* OpenElementPropertyInLineMode()
    {
        App().MainFrame()->Action(32804)->trigger();
        QDialog* report = View().ElementPropertyDialog;
        if (!report)
            return nullptr;
        auto* modes = report->findChild<QComboBox*>(QStringLiteral("c1153"));
        modes->setCurrentIndex(1);
        // Setting the index from code does not emit `activated`, which stands for a user's choice,
        // so the signal is sent by hand.
        emit modes->activated(1);
        // Both conditions count: without the line mode the clicks would pick something else, and a
        // report not yet on screen would have no paint to wait for. Callers must check for null.
        if (Picks().GetPickMode() != PM::PM_ELEMENT_LINE || !QTest::qWaitForWindowExposed(report))
            return nullptr;
        return report;
    }
    // A second path that crosses the first under m_onPath.
    void AddCrossingPath()
    {
        auto* crossing = new CRenderingObjectToolPath(*m_path);
        // From (10, 0, 0) to (0, 20, 0) the line is half way at (5, 10, 0), the same point as on
        // the first path.
        crossing->SetMachiningStartPoint(TQvVector3f(10, 0, 0));
        crossing->GetCodes().push_back(
            new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, TQvVector3f(0, 20, 0)));
        crossing->ResetCodeRange();
        CManagerRenderingObject::GetInstance()->Tree->InsertObject(crossing, nullptr);
    }

    // Handed to the tree in SetUp; the fixture keeps the pointer to compare picks with and does
    // not delete it.
    CRenderingObjectToolPath* m_path = nullptr;
    QPoint m_center;
    QPoint m_onPath;
    QPoint m_empty;
};

// The names of the widgets watched, in the order of their paints.
class PaintOrder : public QObject {
public:
    // Repeated paints are added again, so tests look at the first entry or ask whether a name
    // occurs, never at the length.
    QStringList order;

    void Watch(QWidget* widget, const QString& name)
    {
        m_names[widget] = name;
        widget->installEventFilter(this);
    }

protected:
    // Runs before the widget gets the event. Returning false lets the paint go on, so watching
    // does not change what is drawn.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            order << m_names.value(watched);
        return false;
    }

private:
    QHash<QObject*, QString> m_names;
};

// Entries in the form ContextMenuOf builds: the text, a tab and the shortcut.
const QStringList kContextMenu = {QStringLiteral("回転中心(&R)...\tF5"), QStringLiteral("描画中心(&P)...\tF6"),
                                  QStringLiteral("描画倍率(&Z)...\tF7"), QStringLiteral("ビューアジャスト(&A)\tF8")};

}  // namespace

TEST_F(ViewMouse, ALeftDragTurnsTheSceneAndAConfiguredPanMovesIt)
{
    const std::vector<float> before = Matrix();
    Press(Qt::LeftButton, m_center);
    Move(m_center + QPoint(40, 0), Qt::LeftButton);
    Release(Qt::LeftButton, m_center + QPoint(40, 0));
    EXPECT_NE(Matrix(), before);
    EXPECT_TRUE(View().MouseMoved);
    // The release ends the tracking; otherwise later moves would go on turning the scene.
    EXPECT_EQ(View().GetTrackingMode(), COpenGLTrackView::TM_NONE);

    View().TrackingMode_MouseButton[0] = COpenGLTrackView::TM_PAN;
    const std::vector<float> turned = Matrix();
    const TQvVector3f center = View().GetRenderingCenter();
    Press(Qt::LeftButton, m_center);
    Move(m_center + QPoint(30, 20), Qt::LeftButton);
    Release(Qt::LeftButton, m_center + QPoint(30, 20));
    // The pan shifts the rendering centre and leaves the object matrix alone, which is how these
    // tests tell a pan from a turn.
    EXPECT_EQ(Matrix(), turned);
    EXPECT_NE(View().GetRenderingCenter(), center);
}

TEST_F(ViewMouse, TheWheelAndPageKeysZoom)
{
    const float rate = View().GetRenderingRate();
    Wheel(120, m_center);
    const float zoomedIn = View().GetRenderingRate();
    EXPECT_GT(zoomedIn, rate);
    Wheel(-120, m_center);
    // One notch back undoes one notch forward, within rounding, so zooming is by a factor and not
    // by a fixed amount.
    EXPECT_NEAR(View().GetRenderingRate(), rate, rate * 1e-5);
    EXPECT_EQ(View().GetTrackingMode(), COpenGLTrackView::TM_NONE);

    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_PageUp);
    // Ten keys give 2 to the power of 0.2, about 1.149, so a single key multiplies the rate by 2
    // to the power of 0.02.
    EXPECT_NEAR(View().GetRenderingRate() / rate, std::pow(2.0, 0.2), 1e-4);
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_PageDown);
    EXPECT_NEAR(View().GetRenderingRate() / rate, 1.0, 1e-4);
}

TEST_F(ViewMouse, ArrowsTurnAndKeypadDigitsPanOnePixel)
{
    const std::vector<float> before = Matrix();
    Key(Qt::Key_Left);
    EXPECT_NE(Matrix(), before);
    Key(Qt::Key_Right);
    // Two opposite turns leave a rounding residue in the floats, hence the tolerance.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(Matrix()[i], before[i], 1e-5) << i;

    // Keypad 6 moves the scene one pixel right, keypad 8 one pixel up; the
    // same digits off the keypad do nothing.
    const TQvVector3f center = View().GetRenderingCenter();
    const float pixel = 1.0f / View().GetRenderingRate();
    Key(Qt::Key_6, Qt::KeypadModifier);
    // Moving the scene right means looking at a point further left, so the centre's x falls by one
    // pixel: 0.1 units at a rate of 10.
    EXPECT_NEAR(View().GetRenderingCenter().x - center.x, -pixel, pixel * 1e-3);
    Key(Qt::Key_8, Qt::KeypadModifier);
    EXPECT_NEAR(View().GetRenderingCenter().y - center.y, -pixel, pixel * 1e-3);
    const TQvVector3f moved = View().GetRenderingCenter();
    Key(Qt::Key_6);
    // Keypad 5 has no direction and must leave the centre as it is.
    Key(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(View().GetRenderingCenter(), moved);
}

TEST_F(ViewMouse, ARightClickOnAToolPathPicksItsCodeInTheSelectionMode)
{
    Picks().SetPickMode(PM::PM_SELECT);
    EXPECT_TRUE(ContextMenuOf([&] { RightClick(m_onPath); }).isEmpty());
    ASSERT_EQ(Picks().GetPicks().GetSize(), 1u);
    const CPickObject& pick = Picks().GetPicks()[0];
    EXPECT_EQ(pick.GetRenderingObject(), m_path);
    // Checked before the fourth name is read, so that an entry that was not filled in is never
    // compared.
    ASSERT_GT(pick.GetInformation().nameCount, 3u);
    EXPECT_EQ(pick.GetInformation().names[2], static_cast<std::uint32_t>(PEK_LINE));
    // The fourth name is the index of the code in the path, and the path has just the one line.
    EXPECT_EQ(pick.GetInformation().names[3], 0u);
}

// A frame of a large scene takes seconds: a pick's answer is painted before
// the view is drawn again, be it the report of a click with one hit or the
// decision dialog of a click with several.
TEST_F(ViewMouse, APicksAnswerIsPaintedBeforeTheViewIsDrawnAgain)
{
    QDialog* report = OpenElementPropertyInLineMode();
    ASSERT_NE(report, nullptr);
    auto* text = report->findChild<QPlainTextEdit*>(QStringLiteral("c1181"));
    struct Case {
        const char* name;
        bool crossed;  // a second path crosses the first under the click
        QWidget* answer;
    };
    // The order matters: the second path stays in the tree once added, so the case with one hit
    // has to come first. A text edit paints on its viewport, so that is the widget watched.
    const Case cases[] = {{"one hit: the report", false, text->viewport()},
                          {"two hits: the decision dialog", true, View().PickDecisionDialog}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.crossed)
            AddCrossingPath();
        // Lets the repaint caused by the new path finish before the watch starts; it would
        // otherwise be recorded as the view's answer to the click.
        ASSERT_TRUE(NextFrame(View()));
        PaintOrder paints;
        paints.Watch(&View(), QStringLiteral("view"));
        paints.Watch(c.answer, QStringLiteral("answer"));
        RightClick(m_onPath);
        // Waits for both paints. The answer must come first, but the view has to be drawn again as
        // well.
        ASSERT_TRUE(WaitFor([&] { return paints.order.contains("view") && paints.order.contains("answer"); }));
        EXPECT_EQ(paints.order.first(), QStringLiteral("answer")) << paints.order.join(u' ').toStdString();
    }
    EXPECT_FALSE(text->toPlainText().isEmpty());
    EXPECT_EQ(Picks().GetCandidates().size(), 2u);
}

// Used last, 要素特性 is the active window: the right click activates the
// main window and gives the view the focus while the button is down, and a
// widget repaints on both. The pick's answer still comes first; the view is
// drawn again after it, and also when nothing picks: a click on empty space,
// or the window activated without a click.
TEST_F(ViewMouse, APicksAnswerComesFirstAlsoWhenTheClickActivatesTheMainWindow)
{
    QDialog* report = OpenElementPropertyInLineMode();
    ASSERT_NE(report, nullptr);
    QWidget* main = App().MainFrame();
    QDialog* decision = View().PickDecisionDialog;
    // As some desktop themes have it: a window's colours fade while it is inactive.
    QPalette fading = View().palette();
    // With different colours for the inactive state, activating the window changes how the view
    // looks and so asks for one more repaint, which must wait for the answer too.
    fading.setColor(QPalette::Inactive, QPalette::Window,
                    fading.color(QPalette::Active, QPalette::Window).darker());
    QWidget* reportText = report->findChild<QPlainTextEdit*>(QStringLiteral("c1181"))->viewport();
    struct Case {
        const char* name;
        bool crossed;  // a second path crosses the first under the click (added once)
        bool fades;
        std::optional<QPoint> click;
        QWidget* answer;  // null: the click picks nothing
    };
    const Case cases[] = {
        {"one hit: the report", false, false, m_onPath, reportText},
        {"two hits: the decision dialog", true, false, m_onPath, decision},
        {"two hits, in a fading palette", true, true, m_onPath, decision},
        {"empty space: the context menu", true, false, m_empty, nullptr},
        {"no click", true, false, std::nullopt, nullptr},
    };
    bool crossed = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `crossed` remembers the insertion across cases: the second case adds the path, and for
        // the later ones the exchange returns true. A further path would make three hits.
        if (c.crossed && !std::exchange(crossed, true))
            AddCrossingPath();
        View().setPalette(c.fades ? fading : QPalette());
        // The report takes the activation at the start of every case, so that the click really
        // changes the active window.
        report->activateWindow();
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == report; }));
        ASSERT_TRUE(NextFrame(View()));
        PaintOrder paints;
        // The view is watched from before the press, so a repaint set off by the activation or the
        // focus counts as coming too early.
        paints.Watch(&View(), QStringLiteral("view"));
        // The click on empty space opens a blocking menu, which this wrapper closes. The texts it
        // returns are not needed here.
        ContextMenuOf([&] {
            // Delivered as the window system does: the press, the window it
            // falls in activated, the release a while after.
            const QPoint at = View().mapTo(main, c.click.value_or(QPoint()));
            if (c.click)
                QTest::mousePress(main->windowHandle(), Qt::RightButton, {}, at);
            main->activateWindow();
            WaitFor([&] { return View().hasFocus(); });
            if (!c.click)
                return;
            // Leaves time with the button down in which a repaint that is not held back would show
            // up in the record.
            QTest::qWait(100);
            // Watched from the release on: a dialog repaints when it loses the activation too.
            if (c.answer)
                paints.Watch(c.answer, QStringLiteral("answer"));
            QTest::mouseRelease(main->windowHandle(), Qt::RightButton, {}, at);
        });
        ASSERT_TRUE(View().hasFocus());
        ASSERT_TRUE(WaitFor([&] {
            // A view paint is required in every case, so holding the repaint back for an answer
            // that never comes would fail here.
            return paints.order.contains("view") && (!c.answer || paints.order.contains("answer"));
        }));
        if (c.answer) {
            EXPECT_EQ(paints.order.first(), QStringLiteral("answer")) << paints.order.join(u' ').toStdString();
        }
        // The decision dialog starts each case hidden; left open, it could not be seen to appear.
        decision->hide();
    }
}

TEST_F(ViewMouse, APointModeWithPointOnElementTakesThePointUnderTheCursor)
{
    Picks().SetPickMode(PM::PM_MEASURE_COORDINATE);
    RightClick(m_onPath);
    ASSERT_EQ(Picks().GetPicks().GetSize(), 1u);
    const CPickObject& pick = Picks().GetPicks()[0];
    // The exact point sets this pick apart from a vertex pick: the result is a place on the line,
    // not one of its ends.
    ASSERT_NE(pick.GetExactPoint(), nullptr);
    TQvVector3f point;
    ASSERT_TRUE(pick.GetPoint(point));
    // Under the cursor, half way along the line as seen, within a pixel or
    // two (a pixel is 0.1).
    EXPECT_NEAR(point.x, 5.0f, 0.25f);
    EXPECT_NEAR(point.y, 10.0f, 0.25f);
}

TEST_F(ViewMouse, ARightClickOnEmptySpaceOpensTheContextMenuInEveryMode)
{
    // Covers no mode, the selection and a measuring mode: a click without hits must lead to the
    // same menu in each.
    for (int mode : {PM::PM_NONE, PM::PM_SELECT, PM::PM_MEASURE_DISTANCE}) {
        Picks().SetPickMode(mode);
        EXPECT_EQ(ContextMenuOf([&] { RightClick(m_empty); }), kContextMenu) << mode;
        EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    }
}

TEST_F(ViewMouse, ARightClickOnAnObjectWithoutAPickModePicksNothing)
{
    // Without a mode nothing is drawn for picking: the click meets empty space.
    EXPECT_EQ(ContextMenuOf([&] { RightClick(m_onPath); }), kContextMenu);
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    // Neither a finished pick nor a pending choice may remain, although the path lies under the
    // cursor.
    EXPECT_EQ(Picks().GetCandidatePick(), nullptr);
}

TEST_F(ViewMouse, ARightDragIsAClickUnlessTheRightButtonTracks)
{
    // Default right mode (none): the drag still ends in a click.
    const auto drag = [&] {
        Press(Qt::RightButton, m_empty);
        Move(m_empty + QPoint(30, 0), Qt::RightButton);
        Release(Qt::RightButton, m_empty + QPoint(30, 0));
    };
    EXPECT_EQ(ContextMenuOf(drag), kContextMenu);

    // Index 2 is the right button. Once it has a tracking mode, the same drag turns the scene and
    // its release no longer counts as a click.
    View().TrackingMode_MouseButton[2] = COpenGLTrackView::TM_ROTATE;
    const std::vector<float> before = Matrix();
    EXPECT_TRUE(ContextMenuOf(drag).isEmpty());
    EXPECT_NE(Matrix(), before);
}

TEST_F(ViewMouse, BothButtonsTogetherPanAndOpenNoMenu)
{
    const std::vector<float> before = Matrix();
    const TQvVector3f center = View().GetRenderingCenter();
    const QStringList menu = ContextMenuOf([&] {
        Press(Qt::LeftButton, m_empty);
        // The left button alone would turn the scene; pressing the right one as well changes the
        // drag to a pan. The buttons are released one after the other, and the last release,
        // though of the right button, must not open the menu.
        Press(Qt::RightButton, m_empty, Qt::LeftButton);
        Move(m_empty + QPoint(20, 10), Qt::LeftButton | Qt::RightButton);
        Release(Qt::LeftButton, m_empty + QPoint(20, 10), Qt::RightButton);
        Release(Qt::RightButton, m_empty + QPoint(20, 10));
    });
    EXPECT_TRUE(menu.isEmpty());
    // No move came between the two presses, so not even a small turn may remain in the matrix.
    EXPECT_EQ(Matrix(), before);
    EXPECT_NE(View().GetRenderingCenter(), center);
}

TEST_F(ViewMouse, ADoubleClickSelectsTheObjectAndItsCodeRowAndKeepsThePickMode)
{
    // The code list is open before the double click, because the test checks that the click
    // selects the row in it.
    auto* codeList = static_cast<CDialogRenderingObjectCodeList*>(OpenRenderingObjectDialog<CDialogRenderingObjectCodeList>(
        m_path, App().MainFrame()->ObjectTreePane()));
    Picks().SetPickMode(PM::PM_MEASURE_DISTANCE);
    CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
    // Cleared so that the selection found afterwards can come only from the double click.
    tree->ClearSelection();
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, m_onPath);
    // Compares the whole set: the path's item must be selected, and nothing besides it.
    EXPECT_EQ(tree->GetSelection(), std::set<QTreeWidgetItem*>{tree->FindItem(m_path)});
    EXPECT_EQ(codeList->List()->GetSelectedRow(), 0);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_MEASURE_DISTANCE);

    tree->ClearSelection();
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, m_empty);
    EXPECT_TRUE(tree->GetSelection().empty());
}

TEST_F(ViewMouse, OverlappingVerticesOpenTheDecisionStepWithTheWheelAndTakeWithTheMiddleButton)
{
    QDialog& decision = *View().PickDecisionDialog;
    Picks().EnablePickPointOnElement = 0;
    // The switch is written directly as a field, so it is set before the mode, whose start derives
    // the filter from it.
    Picks().SetPickMode(PM::PM_MEASURE_DISTANCE);
    const auto id = static_cast<std::uint32_t>(m_path->GetObjectId());
    // Builds a new list for each call, as ProcessPickHits takes its argument by a reference it may
    // change. The nearer vertex comes second, so the order of the list cannot pass for the order
    // of depth.
    const auto vertices = [&] {
        return std::vector<CPickInformation>{Hit({id, ROT_TOOLPATH, PEK_POINT, 0}, 0.3f),
                                             Hit({id, ROT_TOOLPATH, PEK_POINT, 1}, 0.2f)};
    };
    std::vector<CPickInformation> hits = vertices();
    View().ProcessPickHits(hits, -1, -1);
    ASSERT_EQ(Picks().GetCandidates().size(), 2u);
    EXPECT_TRUE(decision.isVisible());
    ASSERT_NE(Picks().GetCandidatePick(), nullptr);
    EXPECT_EQ(Picks().GetCandidatePick()->GetInformation().names[3], 1u);  // the nearer

    // Index after each wheel turn: a notch backward steps on, forward steps
    // back, and several notches at once stay inside the list.
    const float rate = View().GetRenderingRate();
    // The index starts at 0 and wraps round the two candidates. Three notches back from 1 run 0,
    // 1, 0, and five forward from 0 run 1, 0, 1, 0, 1.
    const std::pair<int, int> steps[] = {{-120, 1}, {-120, 0}, {120, 1}, {-360, 0}, {600, 1}};
    for (const auto& [delta, index] : steps) {
        Wheel(delta, m_center);
        EXPECT_EQ(Picks().GetCandidateIndex(), index) << delta;
        ASSERT_NE(Picks().GetCandidatePick(), nullptr);
        // The candidates are sorted by depth, so index 0 is vertex 1 at 0.2 and index 1 is vertex
        // 0 at 0.3.
        EXPECT_EQ(Picks().GetCandidatePick()->GetInformation().names[3], index == 0 ? 1u : 0u) << delta;
    }
    // While a choice is pending, the wheel steps through it and must not zoom as well.
    EXPECT_EQ(View().GetRenderingRate(), rate);

    Press(Qt::MiddleButton, m_center);
    Release(Qt::MiddleButton, m_center);
    EXPECT_FALSE(decision.isVisible());
    EXPECT_EQ(decision.result(), QDialog::Accepted);

    // With "要素上任意点ピック" on the nearer vertex is taken at once.
    Picks().SetPickMode(PM::PM_NONE);
    Picks().EnablePickPointOnElement = 1;
    Picks().SetPickMode(PM::PM_MEASURE_DISTANCE);
    hits = vertices();
    View().ProcessPickHits(hits, -1, -1);
    // The same two hits now leave no choice open; the nearest becomes the pick directly.
    EXPECT_TRUE(Picks().GetCandidates().empty());
    ASSERT_EQ(Picks().GetPicks().GetSize(), 1u);
    EXPECT_EQ(Picks().GetPicks()[0].GetInformation().names[3], 1u);
}

TEST_F(ViewMouse, AShownDecisionDialogWithoutCandidatesIgnoresTheWheel)
{
    View().PickDecisionDialog->show();
    const float rate = View().GetRenderingRate();
    Wheel(-120, m_center);
    EXPECT_EQ(Picks().GetCandidatePick(), nullptr);
    // The open dialog takes the wheel even with nothing to step through, so the view does not zoom
    // behind it.
    EXPECT_EQ(View().GetRenderingRate(), rate);
}

TEST_F(ViewMouse, TheMiddleButtonConfirmsTheOpenToolDialogOfItsMode)
{
    const auto id = static_cast<std::uint32_t>(m_path->GetObjectId());
    for (int mode : {PM::PM_ROTATIONCENTER, PM::PM_MEASURE_COORDINATE}) {
        QDialog tool(&View());
        tool.show();
        // The slot is returned by reference, so a plain dialog can be put in place of the real
        // one.
        View().ToolDialogSlot(CVesk3DView::TD_ROTATIONCENTER) = &tool;
        Picks().SetPickMode(mode);
        std::vector<CPickInformation> hits{Hit({id, ROT_TOOLPATH, PEK_POINT, 1}, 0.2f)};
        View().ProcessPickHits(hits, -1, -1);
        ASSERT_EQ(Picks().GetPicks().GetSize(), 1u);
        Press(Qt::MiddleButton, m_center);
        Release(Qt::MiddleButton, m_center);
        // The condition is never true: this just runs the event loop for 50 milliseconds, so that
        // a confirmation sent through it can arrive before the check.
        WaitFor([] { return false; }, 50);
        // The dialog sits in the slot of the rotation centre, so it closes in that mode. In the
        // coordinate mode the same click must leave it open.
        EXPECT_EQ(tool.isVisible(), mode != PM::PM_ROTATIONCENTER) << mode;
        // `tool` is destroyed at the end of this pass, so the view's pointer to it is cleared
        // first.
        View().ToolDialogSlot(CVesk3DView::TD_ROTATIONCENTER) = nullptr;
    }
}

// A window shown for an answer that the window system never exposes holds
// the view's repaint back only for a while.
TEST(PickAnswerFirst, AnAnswerNeverExposedHoldsTheViewsRepaintBackOnlyForAWhile)
{
    QWidget view;
    view.resize(60, 60);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget answer;
    // Qt counts such a widget as visible and gives it a window handle but never puts it on the
    // screen, so the exposure being waited for cannot come.
    answer.setAttribute(Qt::WA_DontShowOnScreen);
    answer.show();
    ASSERT_TRUE(answer.isVisible());
    ASSERT_NE(answer.windowHandle(), nullptr);
    ASSERT_FALSE(answer.windowHandle()->isExposed());
    // Without this, a paint left over from showing the view could satisfy the wait below and prove
    // nothing.
    QCoreApplication::sendPostedEvents(&view, QEvent::UpdateRequest);  // the view's own paints are done
    PaintOrder paints;
    paints.Watch(&view, QStringLiteral("view"));
    auto* first = new CPickAnswerFirst(&view);
    first->UpdateViewAfter({&answer});
    // The answer cannot paint, so a paint of the view shows that the waiting has a limit.
    EXPECT_TRUE(WaitFor([&] { return !paints.order.isEmpty(); }));
}

TEST(ViewPickHits, ReduceToTheRecordsToChooseAmong)
{
    constexpr std::uint32_t G = ROT_GEOMETRICMODEL, T = ROT_TOOLPATH, A = ROT_AXIS;
    struct Case {
        const char* name;
        std::vector<CPickInformation> hits;
        int filter;
        std::vector<CPickInformation> expected;
    };
    // Results run by near depth; at equal depth whole objects come first by id, then elements by
    // kind. Repeated records of one element keep the nearest: 0.3, 0.2 and 0.4 leave 0.2. A whole
    // object is made from an element when the filter asks for it, with the depth of the first hit:
    // faces at 0.5 and 0.4 give the model at 0.5, behind the face at 0.4. Faces with both depths
    // equal count as one, the first in the list.
    const Case cases[] = {
        {"segments of one arc count once",
         {Hit({7, T, PEK_LINE, 3, 0}, 0.3f), Hit({7, T, PEK_LINE, 3, 1}, 0.2f), Hit({7, T, PEK_LINE, 3, 2}, 0.4f)},
         PEK_LINE,
         {Hit({7, T, PEK_LINE, 3, 1}, 0.2f)}},
        {"the same code index of two tool paths stays twice",
         {Hit({7, T, PEK_LINE, 3, 0}, 0.3f), Hit({8, T, PEK_LINE, 3, 0}, 0.2f)},
         PEK_LINE,
         {Hit({8, T, PEK_LINE, 3, 0}, 0.2f), Hit({7, T, PEK_LINE, 3, 0}, 0.3f)}},
        {"an element of a shape model also stands for the model",
         {Hit({9, G, PEK_FACE, 12}, 0.5f, 0.6f)},
         0x400,
         {Hit({9, G}, 0.5f, 0.6f)}},
        {"the whole object is added once",
         {Hit({9, G, PEK_FACE, 12}, 0.5f), Hit({9, G, PEK_FACE, 13}, 0.4f)},
         0x400 | PEK_FACE,
         {Hit({9, G, PEK_FACE, 13}, 0.4f), Hit({9, G}, 0.5f), Hit({9, G, PEK_FACE, 12}, 0.5f)}},
        {"the axis has no whole-object record",
         {Hit({0, A, PEK_LINE, 1}, 0.5f)},
         0x200,
         {}},
        {"kinds outside the filter and records without names go",
         {Hit({7, T, PEK_POINT, 0}, 0.1f), Hit({}, 0.0f), Hit({7, T, PEK_LINE, 0}, 0.2f)},
         PEK_LINE,
         {Hit({7, T, PEK_LINE, 0}, 0.2f)}},
        {"equal depths: whole objects by id, then elements by kind",
         {Hit({9, G, PEK_FACE, 1}, 0.5f), Hit({7, T, PEK_POINT, 2}, 0.5f), Hit({8, T}, 0.5f), Hit({6, G}, 0.5f)},
         PEK_POINT | PEK_FACE | 0x400 | 0x800,
         {Hit({6, G}, 0.5f), Hit({7, T}, 0.5f), Hit({8, T}, 0.5f), Hit({9, G}, 0.5f), Hit({7, T, PEK_POINT, 2}, 0.5f),
          Hit({9, G, PEK_FACE, 1}, 0.5f)}},
        {"two faces at the same depths are one",
         {Hit({9, G, PEK_FACE, 1}, 0.5f, 0.7f), Hit({9, G, PEK_FACE, 2}, 0.5f, 0.7f)},
         PEK_FACE,
         {Hit({9, G, PEK_FACE, 1}, 0.5f, 0.7f)}},
    };
    for (const Case& c : cases) {
        // ReduceHits works in place, so it gets a copy and the table stays constant.
        std::vector<CPickInformation> hits = c.hits;
        CVesk3DView::ReduceHits(hits, c.filter);
        // Fatal, because the loop below indexes both lists with the size of one. The case that
        // expects nothing ends here with two empty lists.
        ASSERT_EQ(hits.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_TRUE(hits[i] == c.expected[i]) << c.name << " record " << i;
            // The depth is compared separately, so that a failure shows which of the merged hits
            // was kept.
            EXPECT_EQ(hits[i].minDepth, c.expected[i].minDepth) << c.name << " record " << i;
        }
    }
}
