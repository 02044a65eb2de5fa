// The main frame: toolbars, status bar, object-tree pane with its context
// menu, the show-and-hide commands and dropped files.
#include "AppTestSupport.h"
#include "app/CommandTable.h"
#include "app/DialogRenderingObject.h"
#include "app/DockablePaneObjectTree.h"
#include "app/MainFrame.h"
#include "app/Vesk3DView.h"
#include "app/Vesk3DApp.h"
#include "platform/TerminationRequest.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/SettingsProfile.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "tests/scene/FakeRenderingObject.h"

#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Fixture that starts the program for each test and ends it afterwards. The settings outlive a
// run, so a test that changes the placement or hides a bar has to put it back before TearDown, or
// the next test starts from it.
class MainFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
        // Positions and visibility mean something only once the window is really shown.
        ASSERT_TRUE(WaitFor([this] { return Frame().isVisible(); }));
    }
    void TearDown() override
    {
        // The frame is reached through the running instance, so a test that ends the program
        // itself must start it again before it returns.
        Frame().close();
        CVesk3DApp::Instance()->ExitInstance();
    }
    // Looked up at each call, so the tests get the new frame after a restart.
    CMainFrame& Frame() { return *CVesk3DApp::Instance()->MainFrame(); }
    // Ends the program's window and starts a new one, as the next run does.
    void Restart()
    {
        // The same steps as TearDown and SetUp. Pointers to bars, the pane or tree items taken
        // before this call must not be used after it.
        Frame().close();
        CVesk3DApp::Instance()->ExitInstance();
        ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
        ASSERT_TRUE(WaitFor([this] { return Frame().isVisible(); }));
    }
    // Belongs to the current frame, like everything reached through Frame().
    CDockablePaneObjectTree& Pane() { return *Frame().ObjectTreePane(); }
    // Stores a placement and a docking state as the next start reads them.
    static void WriteWorkspace(const QRect& placement, const QByteArray& docking)
    {
        CSettingsProfile workspace(QStringLiteral("Workspace"));
        // The profile stores unsigned numbers, so a negative coordinate wraps: -3000 is written as
        // 4294964296 and gives -3000 again when cast back to 32-bit int.
        workspace.WriteInt(QStringLiteral("Left"), static_cast<std::uint32_t>(placement.x()));
        workspace.WriteInt(QStringLiteral("Top"), static_cast<std::uint32_t>(placement.y()));
        workspace.WriteInt(QStringLiteral("Width"), static_cast<std::uint32_t>(placement.width()));
        workspace.WriteInt(QStringLiteral("Height"), static_cast<std::uint32_t>(placement.height()));
        // The docking state is binary, so it is kept as Base64 text.
        workspace.WriteString(QStringLiteral("DockState"), QString::fromLatin1(docking.toBase64()));
    }

    // Sends a drop of `urls` to `target`; returns whether it was taken.
    bool Drop(QWidget* target, const QList<QUrl>& urls)
    {
        // The events only point to the data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // As in a real drag, a target that refuses the enter event gets no drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }

    // The command ids of the context menu shown for a right click at `pos`
    // of the tree's viewport, with the menu's title.
    std::pair<QString, std::vector<int>> ContextMenuAt(QPoint pos)
    {
        QString title;
        std::vector<int> ids;
        QObject watch;  // a timer not fired by a menu dies with this call
        // Armed before the menu opens, because OnContextMenu returns only when the menu is closed.
        // The timer fires inside the menu's own event loop, reads title and ids, and closes it.
        // With no menu up after 50 ms the result is an empty title and no ids.
        QTimer::singleShot(50, &watch, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            title = menu->title();
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    ids.push_back(CommandIdOf(action));
            // Ends the menu's event loop and so lets the call below return.
            menu->close();
        });
        // Callers give viewport coordinates, while the handler takes a global position.
        Pane().OnContextMenu(Pane().Tree()->viewport()->mapToGlobal(pos));
        return {title, ids};
    }
};

}  // namespace

TEST_F(MainFrame, FourToolBarsInOneRowAtTheTop)
{
    const char* captions[] = {"ファイル ツールバー", "描画オブジェクト ツールバー", "ピック ツールバー",
                              "解析 ツールバー"};
    // Starts below zero so that a first bar at x = 0 passes the strict comparison. Rising x
    // together with an equal y shows one row in index order.
    int lastX = -1;
    for (int i = 0; i < 4; ++i) {
        QToolBar* toolBar = Frame().ToolBar(i);
        EXPECT_EQ(toolBar->windowTitle(), QString::fromUtf8(captions[i]));
        EXPECT_EQ(Frame().toolBarArea(toolBar), Qt::TopToolBarArea);
        EXPECT_FALSE(Frame().toolBarBreak(toolBar));
        EXPECT_TRUE(toolBar->isVisible());
        EXPECT_GT(toolBar->x(), lastX);
        EXPECT_EQ(toolBar->y(), Frame().ToolBar(0)->y());
        lastX = toolBar->x();
    }
    EXPECT_FALSE(Frame().ToolBar(1)->actions()[0]->icon().isNull());
}

TEST_F(MainFrame, EveryToolBarCommandHasItsOwnDrawnIconAndTogglesShowTheirState)
{
    // Counts the pixels that are not fully transparent, so the faint edge pixels of a smoothed
    // drawing count too.
    const auto opaquePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    std::vector<QImage> pictures;
    int toggles = 0;
    for (int bar = 0; bar < 4; ++bar) {
        for (QAction* action : Frame().ToolBar(bar)->actions()) {
            if (action->isSeparator())
                continue;
            const int id = CommandIdOf(action);
            const QIcon icon = action->icon();
            // Drawn for the size asked, not a small bitmap left at its own size.
            for (const int size : {16, 24}) {
                const QPixmap pixmap = icon.pixmap(size);
                ASSERT_FALSE(pixmap.isNull()) << id;
                EXPECT_EQ(pixmap.size(), QSize(size, size)) << id;
            }
            const QImage off = icon.pixmap(16, QIcon::Normal, QIcon::Off).toImage();
            EXPECT_GT(opaquePixels(off), 16) << id;
            if (action->isCheckable()) {
                // A command that is on fills its button, in toolbars and menus alike.
                ++toggles;
                const QImage on = icon.pixmap(16, QIcon::Normal, QIcon::On).toImage();
                // At least 230 of the 256 pixels (2304 / 10, rounded down) must be covered when
                // on, and at least 64 more than when off. The second bound keeps the two states
                // apart even for an icon whose plain drawing is already large.
                EXPECT_GE(opaquePixels(on), 16 * 16 * 9 / 10) << id;
                EXPECT_GE(opaquePixels(on) - opaquePixels(off), 16 * 16 / 4) << id;
            }
            const QImage picture = icon.pixmap(24).toImage();
            // Compared with the pictures gathered so far and added only afterwards, so every pair
            // is compared once and no picture with itself.
            for (const QImage& other : pictures)
                EXPECT_NE(picture, other) << id;
            pictures.push_back(picture);
        }
    }
    // Separators are left out of both counts. Adding or removing a toolbar command changes the
    // first number, and the second too if it is checkable.
    EXPECT_EQ(pictures.size(), 17u);
    EXPECT_EQ(toggles, 11);
}

TEST_F(MainFrame, StatusBarAndObjectTreePaneOnTheRight)
{
    EXPECT_TRUE(Frame().statusBar()->isVisible());
    EXPECT_EQ(Pane().windowTitle(), QStringLiteral("オブジェクトツリー"));
    EXPECT_EQ(Frame().dockWidgetArea(&Pane()), Qt::RightDockWidgetArea);
    ASSERT_NE(Pane().Tree(), nullptr);
    EXPECT_EQ(Pane().Tree()->objectName(), QStringLiteral("c1"));
    // The tree fills the pane but for a one-pixel frame.
    const QWidget* frame = Pane().widget();
    EXPECT_EQ(Pane().Tree()->geometry(), frame->rect().adjusted(1, 1, -1, -1));
}

TEST_F(MainFrame, ShowAndHideCommandsToggleTheBarsAndThePane)
{
    // Put in before the pane is hidden, to show at the end that hiding and showing keeps the same
    // item and does not rebuild the tree.
    QTreeWidgetItem* item = Pane().Tree()->InsertObject(new CFakeRenderingObject(), nullptr);
    for (int id : {32858, 59392, 32878, 32877, 32876, 59393}) {
        QAction* command = Frame().Action(id);
        ASSERT_NE(command, nullptr) << id;
        ASSERT_TRUE(command->isEnabled()) << id;
        // Each bar and the pane start visible, so the first trigger hides and the second shows
        // again.
        command->trigger();
        QApplication::processEvents();
        // The marks are brought up to date when the menu is about to open. The test never opens
        // it, so it sends the signal itself before reading a mark.
        emit Frame().menuBar()->actions()[1]->menu()->aboutToShow();
        EXPECT_FALSE(command->isChecked()) << id;
        command->trigger();
        QApplication::processEvents();
        emit Frame().menuBar()->actions()[1]->menu()->aboutToShow();
        EXPECT_TRUE(command->isChecked()) << id;
    }
    EXPECT_TRUE(Pane().isVisible());
    EXPECT_EQ(Pane().Tree()->topLevelItem(0), item);
}

TEST_F(MainFrame, FilesDroppedOnToolBarPaneOrWindowReachOneSlotInOrder)
{
    // Only the forwarding is looked at here; the view would import the files.
    QObject::disconnect(&Frame(), &CMainFrame::FilesDropped, Frame().GetActiveView(), &CVesk3DView::OnDropFiles);
    // Records each emission with its arguments, so the number of drops and the paths can both be
    // looked at afterwards.
    QSignalSpy dropped(&Frame(), &CMainFrame::FilesDropped);
    // A web address sits between two local files to show that it is left out while the others keep
    // their order. The space in the first name must arrive as a space, not in its encoded form.
    const QList<QUrl> files = {QUrl::fromLocalFile(QStringLiteral("/tmp/a b.nc")),
                               QUrl(QStringLiteral("http://example.com/c.nc")),
                               QUrl::fromLocalFile(QStringLiteral("/tmp/d.stl"))};
    // The casts give the list one element type, without which it could not be deduced.
    for (QWidget* target : {static_cast<QWidget*>(Frame().ToolBar(2)), static_cast<QWidget*>(&Pane()),
                            static_cast<QWidget*>(&Frame())})
        EXPECT_TRUE(Drop(target, files));
    // On the tree the drop reaches the pane (the tree takes no drops itself).
    EXPECT_FALSE(Pane().Tree()->viewport()->acceptDrops());
    ASSERT_EQ(dropped.size(), 3);
    for (const QList<QVariant>& call : dropped)
        EXPECT_EQ(call[0].toStringList(), (QStringList{"/tmp/a b.nc", "/tmp/d.stl"}));

    // With no local file among the addresses the drop is refused and no signal is sent, so the
    // count stays at 3.
    EXPECT_FALSE(Drop(Frame().ToolBar(0), {QUrl(QStringLiteral("http://example.com/c.nc"))}));
    EXPECT_EQ(dropped.size(), 3);
}

TEST_F(MainFrame, ContextMenuOffTheItemsHoldsTheTreeWideCommands)
{
    // The tree is empty here, so a point near the bottom of the viewport hits no item.
    const auto [title, ids] = ContextMenuAt(QPoint(5, Pane().Tree()->viewport()->height() - 5));
    EXPECT_EQ(title, QStringLiteral("[オブジェクト外]"));
    // The ids are compared in menu order, with separators skipped.
    EXPECT_EQ(ids, (std::vector<int>{32835, 32837, 32836, 32824, 32823, 32820}));
}

TEST_F(MainFrame, ContextMenuOnAnItemFollowsTheSelectedObjectsType)
{
    CTreeCtrlRenderingObject& tree = *Pane().Tree();
    QTreeWidgetItem* shape = tree.InsertObject(new CFakeRenderingObject(), nullptr);
    QTreeWidgetItem* axis = tree.InsertObject(new CRenderingObjectAxis(10, 1, false, 1, 9), nullptr);
    // A point on the item's label.
    const auto onLabel = [&tree](QTreeWidgetItem* item) {
        // The label does not begin at the row's left edge, so the point moves right one pixel at a
        // time along the row's middle until HitTest reports the label of this very item. If it
        // never does, the row's centre is returned.
        const QRect row = tree.visualItemRect(item);
        for (QPoint at(row.left(), row.center().y()); at.x() < row.right(); at.rx()++) {
            int part = 0;
            if (tree.HitTest(at, &part) == item && part == CTreeCtrlRenderingObject::TVHT_ONITEMLABEL)
                return at;
        }
        return row.center();
    };
    // The menu is chosen by the selected object, so the item is selected before the click on it.
    tree.SelectItem(shape);
    auto [title, ids] = ContextMenuAt(onLabel(shape));
    EXPECT_EQ(title, QStringLiteral("[形状モデルオブジェクト]"));
    EXPECT_EQ(ids, (std::vector<int>{32831, 32832, 32827, 32828, 32826, 32825, 32833}));
    tree.SelectItem(axis);
    // The two names are copies of the first result, so they can be assigned again for the second
    // menu.
    std::tie(title, ids) = ContextMenuAt(onLabel(axis));
    EXPECT_EQ(title, QStringLiteral("[NULLオブジェクト]"));
    EXPECT_EQ(ids, std::vector<int>{32819});
}

TEST_F(MainFrame, TreeWideCommandsCheckExpandAndClose)
{
    CTreeCtrlRenderingObject& tree = *Pane().Tree();
    QTreeWidgetItem* root = tree.InsertObject(new CFakeRenderingObject(), nullptr);
    QTreeWidgetItem* child = tree.InsertObject(new CFakeRenderingObject(), root);
    QTreeWidgetItem* other = tree.InsertObject(new CFakeRenderingObject(), nullptr);
    // Reads the marks in the order root, child, other, which is the order of the expected lists
    // below.
    const auto checks = [&] {
        return std::vector<bool>{CTreeCtrlRenderingObject::GetCheck(root), CTreeCtrlRenderingObject::GetCheck(child),
                                 CTreeCtrlRenderingObject::GetCheck(other)};
    };
    // A mixed start, {true, false, true}, tells inverting from clearing: 32835 must turn each mark
    // on its own and give {false, true, false}. A parent's mark does not carry over to its child.
    CTreeCtrlRenderingObject::SetCheck(child, false);
    Pane().Action(32835)->trigger();
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    Pane().Action(32837)->trigger();
    EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
    Pane().Action(32836)->trigger();
    EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));

    // Collapsed first, so that the expansion afterwards is a real change.
    Pane().Action(32823)->trigger();
    EXPECT_FALSE(root->isExpanded());
    Pane().Action(32824)->trigger();
    EXPECT_TRUE(root->isExpanded());

    // Closing the selected root takes its child along and leaves `other` as the only item at the
    // top.
    tree.SelectItem(root);
    Pane().Action(32819)->trigger();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0), other);
    // With nothing selected the same command must leave the tree as it is.
    tree.ClearSelection();
    Pane().Action(32819)->trigger();
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

TEST_F(MainFrame, ClosingTheWindowDeletesTheTreeWithItsObjectsAndTheirDialogs)
{
    auto* object = new CFakeRenderingObject();
    Pane().Tree()->InsertObject(object, nullptr);
    // Binds 366 in the constructor, so the object is the only argument left to give.
    struct Dialog : CDialogRenderingObject {
        explicit Dialog(CRenderingObject* o) : CDialogRenderingObject(366, o) {}
    };
    // A QPointer turns null when its dialog is deleted. The checks below can thus tell a dialog
    // whose window is destroyed from one whose C++ object is gone: after the close the object must
    // still exist.
    QPointer<CDialogRenderingObject> dialog = OpenRenderingObjectDialog<Dialog>(object, &Pane());
    Frame().close();
    // The manager's pointer to the tree has to be cleared with the tree, or later users would
    // reach freed memory.
    EXPECT_EQ(CManagerRenderingObject::GetInstance()->Tree, nullptr);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->IsWindowDestroyed());
}

// A close that a signal asked for, after which the program ends, closes the
// objects' dialogs but leaves the objects, whose memory goes with the
// process; a frame that goes on to its own end deletes them then.
TEST_F(MainFrame, AClosingThatASignalAskedForLeavesTheObjectsToTheFramesEnd)
{
    // Reports its destruction through a flag of the test, because the object itself cannot be
    // asked once it is deleted.
    struct Object : CFakeRenderingObject {
        explicit Object(bool& deleted) : m_deleted(deleted) {}
        ~Object() override { m_deleted = true; }
        bool& m_deleted;
    };
    bool deleted = false;
    auto* object = new Object(deleted);
    Pane().Tree()->InsertObject(object, nullptr);
    struct Dialog : CDialogRenderingObject {
        explicit Dialog(CRenderingObject* o) : CDialogRenderingObject(366, o) {}
    };
    QPointer<CDialogRenderingObject> dialog = OpenRenderingObjectDialog<Dialog>(object, &Pane());
    // The request is raised for the close alone and cleared before ExitInstance, so the frame then
    // ends in the ordinary way and deletes the objects.
    RequestTermination();
    Frame().close();
    ClearTerminationRequest();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->IsWindowDestroyed());
    EXPECT_FALSE(deleted);
    // The tree keeps the objects at this point, so the manager must still point to it.
    EXPECT_NE(CManagerRenderingObject::GetInstance()->Tree, nullptr);
    CVesk3DApp::Instance()->ExitInstance();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CManagerRenderingObject::GetInstance()->Tree, nullptr);
    // TearDown goes through the frame, so the program has to be running again.
    ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
}

TEST_F(MainFrame, ContextSubMenuFollowsTheSelectedObjectsType)
{
    // Each case is whether the click was on an item, the object's type and the expected index. Off
    // the items the type is ignored: 1024 gives 0 there but 2 on an item. Type 0 gives the same
    // index as 512.
    const std::tuple<bool, int, int> cases[] = {
        {false, 1024, 0}, {true, 1024, 2}, {true, 4096, 3}, {true, 2048, 4}, {true, 512, 1}, {true, 0, 1},
    };
    for (const auto& [onItem, type, subMenu] : cases)
        EXPECT_EQ(CDockablePaneObjectTree::ContextSubMenuIndex(onItem, type), subMenu) << type;
}

TEST_F(MainFrame, CloseAllOfThePaneSendsTheViewsCloseAll)
{
    QAction* viewCloseAll = Frame().Action(32814);
    ASSERT_NE(viewCloseAll, nullptr);
    // Enabled by hand so that a disabled command cannot hold back the forwarded trigger.
    viewCloseAll->setEnabled(true);
    QSignalSpy sent(viewCloseAll, &QAction::triggered);
    Pane().Action(32820)->trigger();
    // Exactly one, so the pane neither drops the command nor sends it twice.
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(MainFrame, PlacementAndDockingComeBackAtTheNextStart)
{
    // Taken before anything is moved, for the guard below.
    const QRect defaultPlacement = Frame().geometry();
    const QByteArray defaultDocking = Frame().saveState();
    // The default again for the tests after this one, however this one ends.
    const auto backToDefault = qScopeGuard([&] {
        // The guard also runs when an assertion leaves the test early, and it acts on the frame
        // that exists then. The test ends maximised, so the window goes back to normal before its
        // geometry is set.
        Frame().showNormal();
        Frame().setGeometry(defaultPlacement);
        ASSERT_TRUE(Frame().restoreState(defaultDocking));
    });
    Frame().setGeometry(120, 90, 900, 640);
    // Only this bar moves; the next one must still be at the top after the restart.
    Frame().addToolBar(Qt::LeftToolBarArea, Frame().ToolBar(2));
    Pane().setFloating(true);
    Pane().setGeometry(700, 500, 240, 300);
    // A floating pane is a window of its own whose geometry may take effect later. Restarting
    // before that could store the old one.
    ASSERT_TRUE(WaitFor([this] { return Pane().geometry() == QRect(700, 500, 240, 300); }));
    Restart();
    EXPECT_EQ(Frame().geometry(), QRect(120, 90, 900, 640));
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar(2)), Qt::LeftToolBarArea);
    EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar(3)), Qt::TopToolBarArea);
    EXPECT_TRUE(Pane().isFloating());
    EXPECT_TRUE(Pane().isVisible());
    EXPECT_EQ(Pane().geometry(), QRect(700, 500, 240, 300));
    // Maximised, it comes back maximised over the same normal placement.
    Frame().showMaximized();
    Restart();
    EXPECT_TRUE(Frame().isMaximized());
    EXPECT_EQ(Frame().normalGeometry(), QRect(120, 90, 900, 640));
}

TEST_F(MainFrame, AHiddenStatusBarStaysHiddenAtTheNextStartAsAHiddenToolBarDoes)
{
    constexpr int kStatusBar = 59393;
    constexpr int kPickToolBar = 32877;
    // The marks of the two commands as the "表示" menu shows them.
    const auto marks = [this] {
        emit Frame().menuBar()->actions()[1]->menu()->aboutToShow();
        return std::make_pair(Frame().Action(kStatusBar)->isChecked(), Frame().Action(kPickToolBar)->isChecked());
    };
    // Shown again for the tests after this one, however this one ends.
    const auto backToShown = qScopeGuard([this] {
        // Shown directly and not through the commands, which toggle and would hide a bar that is
        // already visible.
        Frame().statusBar()->show();
        Frame().ToolBar(2)->show();
    });
    Frame().Action(kStatusBar)->trigger();
    Frame().Action(kPickToolBar)->trigger();
    Restart();
    EXPECT_FALSE(Frame().statusBar()->isVisible());
    EXPECT_FALSE(Frame().ToolBar(2)->isVisible());
    // The marks must follow the real state at the start, before any command has been used in this
    // run.
    EXPECT_EQ(marks(), std::make_pair(false, false));
    // Brings back the status bar alone, so the next start shows that the two states are kept
    // apart.
    Frame().Action(kStatusBar)->trigger();
    Restart();
    EXPECT_TRUE(Frame().statusBar()->isVisible());
    EXPECT_FALSE(Frame().ToolBar(2)->isVisible());
    EXPECT_EQ(marks(), std::make_pair(true, false));
}

TEST_F(MainFrame, PlacementOffTheScreensAndDockingOfOtherToolBarsFallBackToTheDefault)
{
    const QRect screen = Frame().screen()->geometry();
    // Moves one bar to the left before the state is saved, so that the state would be noticed if a
    // later start applied it. Qt refuses a state saved under another version number than the one
    // it is restored with.
    Frame().addToolBar(Qt::LeftToolBarArea, Frame().ToolBar(2));
    // Saved as if by toolbars with other buttons.
    const QByteArray otherToolBars = Frame().saveState(1);
    // Back to the top, so that the frame itself closes with the default layout.
    Frame().addToolBar(Qt::TopToolBarArea, Frame().ToolBar(2));
    struct Case {
        const char* what;
        QRect placement;
        QByteArray docking;
    };
    // No case has the default size of 1024 by 768, so a placement taken over by mistake shows in
    // the size. The sliver leaves 11 columns on the screen. With the title bar 200 rows above,
    // much of the window would still show, yet the user could not grab it.
    const Case cases[] = {
        {"beyond the bottom right", QRect(screen.right() + 10, screen.bottom() + 10, 800, 600), otherToolBars},
        {"beyond the top left", QRect(-3000, -2000, 800, 600), "damaged"},
        {"a sliver left on the screen", QRect(screen.right() - 10, 100, 800, 600), otherToolBars},
        {"the title bar above the screens", QRect(100, screen.top() - 200, 800, 600), otherToolBars},
        {"larger than the screens", QRect(0, 0, screen.width() * 4, screen.height() * 4), otherToolBars},
        {"no size", QRect(100, 100, 0, 0), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame().close();
        CVesk3DApp::Instance()->ExitInstance();
        // Written while no frame exists: the closing frame cannot overwrite it, and the next start
        // reads it.
        WriteWorkspace(c.placement, c.docking);
        ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
        ASSERT_TRUE(WaitFor([this] { return Frame().isVisible(); }));
        EXPECT_EQ(Frame().size(), QSize(1024, 768));
        EXPECT_TRUE(Frame().geometry().intersects(screen));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Frame().toolBarArea(Frame().ToolBar(i)), Qt::TopToolBarArea) << i;
        // Neither a damaged nor an empty docking state may keep the pane from its default side.
        EXPECT_EQ(Frame().dockWidgetArea(&Pane()), Qt::RightDockWidgetArea);
    }
}

TEST_F(MainFrame, APlacementWhoseTitleBarAScreenShowsComesBackHoweverLittleOfTheRestShows)
{
    const QRect defaultPlacement = Frame().geometry();
    // Calls Frame() when it runs, so it acts on the last frame started in the loop.
    const auto backToDefault = qScopeGuard([&] { Frame().setGeometry(defaultPlacement); });
    // The area without taskbars and the like, so the strips counted below are ones the user can
    // see.
    const QRect screen = Frame().screen()->availableGeometry();
    // Together with the 11-column sliver refused in the test above, the second case bounds the
    // width that is enough: 50 visible columns of the title bar are accepted.
    const QRect placements[] = {
        QRect(100, screen.bottom() - 30, 800, 600),  // the top 31 rows
        QRect(screen.left() - 750, 100, 800, 600),   // the right 50 columns
    };
    for (const QRect& placement : placements) {
        Frame().close();
        CVesk3DApp::Instance()->ExitInstance();
        // An empty docking state leaves the bars at their default, so only the placement is tried
        // here.
        WriteWorkspace(placement, QByteArray());
        ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance());
        ASSERT_TRUE(WaitFor([this] { return Frame().isVisible(); }));
        // The placement must come back exactly, not moved further onto the screen.
        EXPECT_EQ(Frame().geometry(), placement);
    }
}
