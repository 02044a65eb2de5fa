// The NC code list: its rows, stepping the tool path's drawing range by lines
// and by runs, the drawn window, automatic play on the timer, the buttons'
// states, the context-menu commands and its life cycle.
#include "ToolPathDialogTestSupport.h"
#include "app/CommandTable.h"
#include "app/DialogRenderingObjectCodeList.h"
#include "app/DockablePaneObjectTree.h"
#include "app/ReportList.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

using Dialog = CDialogRenderingObjectCodeList;

// Codes 0 to 7: G00, G01, G01, G00, G00, G02, G01, G00 (cutting runs 1-2 and 5-6).
const QStringList kRuns = {
    QStringLiteral("G00 X0. Y0. Z0."),  QStringLiteral("G01 X1. F100."), QStringLiteral("X2."),
    QStringLiteral("G00 X3."),          QStringLiteral("X4."),           QStringLiteral("G02 X6. R1."),
    QStringLiteral("G01 X7."),          QStringLiteral("G00 X8."),
};

// Twelve straight moves for stepping by lines.
QStringList Lines(int n)
{
    QStringList program;
    // X counts from 1 while codes count from 0: Lines(12) gives X1. to X12. as codes 0 to 11, so
    // 11 is the last index a step can reach.
    for (int i = 0; i < n; ++i)
        program << QStringLiteral("G01 X%1. F100.").arg(i + 1);
    return program;
}

// Each test imports a program, opens its list through OpenFor and then drives the list while
// reading the result off the tool path. Both pointers are plain ones that nothing resets, so a
// test that closes the list or deletes the path watches it through a QPointer instead.
class CodeListDialog : public ToolPathDialogTest {
protected:
    void OpenFor(const QStringList& program)
    {
        path = Import(program);
        ASSERT_NE(path, nullptr);
        dialog = static_cast<Dialog*>(OpenRenderingObjectDialog<Dialog>(path, App().MainFrame()->ObjectTreePane()));
    }
    // Widgets are found by object name, "c" followed by the control id: 1106 is looked up as
    // "c1106". The hidden settings window follows the same naming.
    QPushButton* Button(int id) const { return dialog->findChild<QPushButton*>(QStringLiteral("c%1").arg(id)); }
    // The enabled flags of manual backward, automatic backward, stop,
    // automatic forward and manual forward.
    std::vector<bool> Buttons() const
    {
        std::vector<bool> enabled;
        for (int id : {1101, 1120, 1112, 1114, 1106})
            enabled.push_back(Button(id)->isEnabled());
        return enabled;
    }
    // Writes the range straight to the tool path, without a step of the list. Both ends are code
    // indices and both belong to the range: (2, 5) draws codes 2, 3, 4 and 5.
    void SetRange(std::uint32_t start, std::uint32_t end)
    {
        path->SetDrawStart(start);
        path->SetDrawEnd(end);
    }

    CRenderingObjectToolPath* path = nullptr;
    Dialog* dialog = nullptr;
};

// The four states list the flags in the order of Buttons(), with stop in the middle. Away from
// both limits everything but stop is enabled.
const std::vector<bool> kIdle = {true, true, false, true, true};
const std::vector<bool> kRunning = {false, false, true, false, false};
// At the last code manual forward has nowhere to go, but automatic forward stays enabled because
// it starts over from code 0.
const std::vector<bool> kAtEnd = {true, true, false, true, false};
// At code 0 both backward buttons are off: automatic backward has no counterpart to the restart
// that automatic forward makes.
const std::vector<bool> kAtStart = {false, false, false, true, true};

}  // namespace

TEST_F(CodeListDialog, OpensWithOneRowPerCodeTheDefaultsAndTheStateAtEnd)
{
    OpenFor(kRuns);
    ASSERT_EQ(path->GetCodeCount(), 8u);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("part.nc"));
    EXPECT_EQ(dialog->List()->model()->rowCount(), 8);
    EXPECT_EQ(dialog->List()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("行"));
    EXPECT_EQ(dialog->List()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("コード"));
    // The first column holds the code index plus one, padded to five places, so code 0 shows as "
    // 1".
    EXPECT_EQ(dialog->CellText(0, 0), QStringLiteral("    1"));
    EXPECT_EQ(dialog->CellText(5, 1), QStringLiteral("G02 X6. R1."));
    EXPECT_EQ(dialog->UpdateInterval, 0.5);
    EXPECT_EQ(dialog->UpdateCount, 1u);
    // Unit 1 moves by cutting runs, which is why the button tests below, with the defaults
    // untouched, go from 0 to 2 and not to 1.
    EXPECT_EQ(dialog->UpdateUnit, 1);
    // Zero means no window: the start of the range then stays where it is when the end moves.
    EXPECT_EQ(dialog->DrawElementCount, 0u);
    EXPECT_EQ(dialog->GetAutoStepMode(), 0);
    // A freshly imported path is drawn up to its last code, so the list opens in the state at the
    // end.
    EXPECT_EQ(Buttons(), kAtEnd);
}

TEST_F(CodeListDialog, ColumnsShowLongCodesWhole)
{
    OpenFor({QStringLiteral("G17 G90 G00 X0 Y0"), QStringLiteral("G03 X50000 Y0 I-1000 J0 F100")});
    EXPECT_TRUE(ShowsWhole(*dialog->List(), 0, dialog->CellText(1, 0)));
    // Only two rows exist here, yet the number column must already have room for five digits, the
    // width its text is padded to.
    EXPECT_TRUE(ShowsWhole(*dialog->List(), 0, QString::asprintf("%5d", 99999)));
    EXPECT_TRUE(ShowsWhole(*dialog->List(), 1, dialog->CellText(1, 1)));
    EXPECT_EQ(dialog->CellText(1, 1), QStringLiteral("G03 X50000 Y0 I-1000 J0 F100"));
}

TEST_F(CodeListDialog, RowsOutsideTheRangeAreGrey)
{
    OpenFor(kRuns);
    SetRange(2, 5);
    QAbstractItemModel* model = dialog->List()->model();
    for (int row = 0; row < 8; ++row) {
        // The codes at both ends of the range are drawn, so rows 2 and 5 stay without a background
        // and only 0, 1, 6 and 7 are grey.
        const bool grey = row < 2 || row > 5;
        EXPECT_EQ(model->data(model->index(row, 1), Qt::BackgroundRole).isValid(), grey) << row;
    }
    EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(128, 128, 128));
}

TEST_F(CodeListDialog, StepsByRunsAndByLines)
{
    OpenFor(kRuns);
    struct Case {
        int unit;
        std::uint32_t count;
        bool forward;
        // Where the drawing end stands before the first step; the start is 0 in every case.
        std::uint32_t from;
        std::vector<std::uint32_t> ends;  // after each step
        // What Step returns for the last entry of ends. False means that the step arrived at a
        // limit, even if it moved the end on its way there.
        bool lastResult;
    };
    // A run step stops on the last code of a run. Cutting forward from 0 gives 2, then 6, and with
    // no run left the last code 7. Backward from 6 it gives 2, then 0. Rapid runs are 0, 3-4 and
    // 7, so 0 leads to 4 and then 7. Line steps are cut off at the limits: 6 + 3 becomes 7. In 32
    // bits 3 + 0xFFFFFFFF would come out as 2, behind the starting point, where 7 is wanted.
    const Case cases[] = {
        {CLSU_CUTTING_RUN, 1, true, 0, {2, 6, 7}, false},
        {CLSU_CUTTING_RUN, 1, true, 1, {2}, true},  // inside a run: to its last code
        {CLSU_CUTTING_RUN, 1, false, 6, {2, 0}, false},
        {CLSU_RAPID_RUN, 1, true, 0, {4, 7}, false},
        {CLSU_RAPID_RUN, 1, false, 7, {4, 0}, false},
        {CLSU_CUTTING_RUN, 2, true, 0, {6}, true},
        {CLSU_LINE, 3, true, 6, {7}, false},
        {CLSU_LINE, 3, false, 6, {3, 0}, false},
        {CLSU_LINE, 0, true, 3, {3, 3}, true},  // a step of nothing never ends
        {CLSU_LINE, 0xFFFFFFFFu, true, 3, {7}, false},  // no wrap round
    };
    for (const Case& c : cases) {
        dialog->UpdateUnit = c.unit;
        dialog->UpdateCount = c.count;
        // One list serves all cases, so unit, count and range are set anew for each; otherwise a
        // case would go on from where the last one ended.
        SetRange(0, c.from);
        bool result = false;
        for (std::uint32_t end : c.ends) {
            result = dialog->Step(c.forward);
            EXPECT_EQ(path->GetDrawEnd(), end) << c.unit << " " << c.count << " from " << c.from;
        }
        EXPECT_EQ(result, c.lastResult) << c.unit << " " << c.count << " from " << c.from;
        EXPECT_EQ(path->GetDrawStart(), 0u);
    }
    // At the limit a step changes nothing.
    SetRange(0, 7);
    // Here false comes with an unchanged end, unlike the cases above where the last step still
    // moved.
    EXPECT_FALSE(dialog->Step(true));
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    SetRange(0, 0);
    EXPECT_FALSE(dialog->Step(false));
    EXPECT_EQ(path->GetDrawEnd(), 0u);
}

TEST_F(CodeListDialog, AWindowPullsTheStartBehindTheEnd)
{
    OpenFor(Lines(12));
    dialog->UpdateUnit = CLSU_LINE;
    dialog->UpdateCount = 2;
    // The window is measured in steps, not codes: 3 steps of 2 lines make 6 codes.
    dialog->DrawElementCount = 3;
    SetRange(0, 8);
    dialog->Step(true);
    EXPECT_EQ(path->GetDrawEnd(), 10u);
    // Six codes ending at 10 are 5 to 10: 10 - 6 + 1 = 5.
    EXPECT_EQ(path->GetDrawStart(), 5u);
    SetRange(5, 6);
    dialog->Step(false);
    EXPECT_EQ(path->GetDrawEnd(), 4u);
    // From 6 back by 2 is 4. Six codes ending there would begin at -1, so the start stops at 0.
    EXPECT_EQ(path->GetDrawStart(), 0u);
    // N x count beyond 32 bits does not wrap into an empty window.
    dialog->UpdateCount = 65536;
    dialog->DrawElementCount = 65536;
    // 65536 x 65536 is 2^32, which is 0 in 32 bits. The start is set to 3 so that a window
    // reaching back over the whole program shows as a move to 0.
    SetRange(3, 3);
    dialog->Step(true);
    EXPECT_EQ(path->GetDrawEnd(), 11u);
    EXPECT_EQ(path->GetDrawStart(), 0u);
}

TEST_F(CodeListDialog, AWindowOfRunsStartsAfterTheWalksEnd)
{
    OpenFor(kRuns);
    dialog->UpdateUnit = CLSU_CUTTING_RUN;
    dialog->DrawElementCount = 1;
    SetRange(0, 2);
    dialog->Step(true);  // end 6; one walk back from 6 stops on 2
    EXPECT_EQ(path->GetDrawEnd(), 6u);
    // The walk back stops on the last code of the run before, and the window begins one further
    // on. It therefore holds the rapid moves 3 and 4 as well as the cut 5-6.
    EXPECT_EQ(path->GetDrawStart(), 3u);
}

TEST_F(CodeListDialog, ManualButtonsStepAndSetTheStates)
{
    OpenFor(kRuns);
    Button(1119)->click();  // "先頭行"
    EXPECT_EQ(path->GetDrawStart(), 0u);
    EXPECT_EQ(path->GetDrawEnd(), 0u);
    EXPECT_EQ(Buttons(), kAtStart);
    Button(1106)->click();
    EXPECT_EQ(path->GetDrawEnd(), 2u);
    EXPECT_EQ(Buttons(), kIdle);
    // The second click goes from 2 to 6. The third finds no cutting run after 6 and ends on the
    // last code, which turns manual forward off.
    Button(1106)->click();
    Button(1106)->click();
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    EXPECT_EQ(Buttons(), kAtEnd);
    Button(1101)->click();  // from a non-cutting code: to the last code of the run before
    EXPECT_EQ(path->GetDrawEnd(), 6u);
    // From 6 to 2, then to 0, since no cutting run ends before code 2.
    Button(1101)->click();
    Button(1101)->click();
    EXPECT_EQ(path->GetDrawEnd(), 0u);
    EXPECT_EQ(Buttons(), kAtStart);
    Button(1118)->click();  // "全描画"
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    EXPECT_EQ(Buttons(), kAtEnd);
}

TEST_F(CodeListDialog, AutomaticPlayRunsOnTheTimerUntilTheLastCode)
{
    OpenFor(kRuns);
    dialog->UpdateInterval = 0.01;
    EXPECT_EQ(dialog->StepPeriod(), 10);
    Button(1114)->click();  // at the last code: starts over from code 0
    // Nothing has run the event loop since the click, so the first step is taken by the click
    // itself: the end goes back to 0 and on to 2. Only the later steps wait for the timer.
    EXPECT_EQ(path->GetDrawEnd(), 2u);
    EXPECT_EQ(dialog->GetAutoStepMode(), 1);
    EXPECT_EQ(Buttons(), kRunning);
    // Two ticks are left, to 6 and to 7; the one that reaches the last code also ends the play.
    EXPECT_TRUE(WaitFor([&] { return dialog->GetAutoStepMode() == 0; }));
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    EXPECT_EQ(Buttons(), kAtEnd);

    Button(1120)->click();
    EXPECT_EQ(dialog->GetAutoStepMode(), 2);
    Button(1112)->click();  // "停止"
    EXPECT_EQ(dialog->GetAutoStepMode(), 0);
    // Idle and not at the end: the click on automatic backward has already moved the end off code
    // 7 before stop was pressed.
    EXPECT_EQ(Buttons(), kIdle);
    const std::uint32_t stoppedAt = path->GetDrawEnd();
    // Five periods of 10 ms, long enough for a timer still running to move the end.
    QTest::qWait(50);
    EXPECT_EQ(path->GetDrawEnd(), stoppedAt);
}

TEST_F(CodeListDialog, ClosingTheListOrItsToolPathDuringPlayEndsThePlay)
{
    // A play of 10 ms steps that lasts long after the list or the path goes;
    // the closed list lives on until its deletion is processed.
    const auto play = [this] {
        dialog->UpdateInterval = 0.01;
        dialog->UpdateUnit = CLSU_LINE;
        Button(1114)->click();
        ASSERT_EQ(dialog->GetAutoStepMode(), 1);
        // On a list opened at its last code the click leaves the end at 1, so reaching 3 takes
        // timer ticks and shows that the play is really under way.
        ASSERT_TRUE(WaitFor([this] { return path->GetDrawEnd() >= 3; }));
    };
    // At one line per 10 ms this program plays for about 50 seconds, so the play cannot run out by
    // itself during the waits below.
    OpenFor(Lines(5000));
    play();
    QPointer<Dialog> closed = dialog;
    dialog->close();
    // The mode must drop while the list object still exists; waiting for the destructor would
    // leave time for more ticks.
    EXPECT_EQ(closed->GetAutoStepMode(), 0);
    const std::uint32_t end = path->GetDrawEnd();
    // The condition is never met, so this waits its full time, about six timer periods, before the
    // end is compared.
    WaitFor([] { return false; }, 60);
    EXPECT_EQ(path->GetDrawEnd(), end);
    Flush();
    EXPECT_TRUE(closed.isNull());

    dialog = static_cast<Dialog*>(OpenRenderingObjectDialog<Dialog>(path, App().MainFrame()->ObjectTreePane()));
    play();
    QPointer<Dialog> orphan = dialog;
    Tree().SelectItem(Tree().topLevelItem(0));
    ASSERT_TRUE(Tree().DeleteSelectedItems());  // "閉じる" in the tree
    // The rest of the test needs a list that has outlived its tool path, so this is a condition
    // for the checks and not just one of them.
    ASSERT_FALSE(orphan.isNull());
    EXPECT_EQ(orphan->GetAutoStepMode(), 0);
    WaitFor([] { return false; }, 60);  // a due tick would step the freed path
    // Without a tool path a step has nothing to move and reports the same false as at a limit.
    EXPECT_FALSE(orphan->Step(true));
    Flush();
    EXPECT_TRUE(orphan.isNull());
}

TEST_F(CodeListDialog, AFirstStepThatReachesTheEndStartsNoTimer)
{
    OpenFor(kRuns);
    // Five cutting runs are asked for and the program has two, so the very first step goes to the
    // last code and the play is over inside the click.
    dialog->UpdateCount = 5;
    Button(1114)->click();
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    EXPECT_EQ(dialog->GetAutoStepMode(), 0);
    EXPECT_EQ(Buttons(), kAtEnd);
}

TEST_F(CodeListDialog, TimerPeriodsStayWithinTheTimersRange)
{
    OpenFor(kRuns);
    // Seconds become whole milliseconds: 0.0123 is 12.3 and gives 12. Zero, negative and NaN all
    // land on the floor of 10, which a plain comparison could miss for NaN. 1e12 s is 1e15 ms,
    // beyond an int, and is held at INT_MAX.
    const std::pair<double, int> cases[] = {
        {0.5, 500}, {0.0, 10}, {-1.0, 10}, {std::nan(""), 10}, {1e12, INT_MAX}, {0.0123, 12},
    };
    for (const auto& [interval, period] : cases) {
        dialog->UpdateInterval = interval;
        EXPECT_EQ(dialog->StepPeriod(), period) << interval;
    }
}

TEST_F(CodeListDialog, ContextCommandsAndDoubleClickMoveTheRange)
{
    OpenFor(kRuns);
    SetRange(2, 5);
    dialog->List()->clearSelection();
    EXPECT_EQ(dialog->ContextSubMenuIndex(), 0);
    // With the range 2 to 5, row 1 lies before it, row 3 inside and row 6 after it, and each
    // position has a menu of its own. Without a selected row the index is 0.
    const std::pair<int, int> menus[] = {{1, 2}, {3, 1}, {6, 3}};
    for (const auto& [row, menu] : menus) {
        dialog->SelectCode(static_cast<std::uint32_t>(row));
        EXPECT_EQ(dialog->ContextSubMenuIndex(), menu) << row;
    }
    dialog->SelectCode(4);
    dialog->OnCommand(Dialog::kSetDrawEnd);
    EXPECT_EQ(path->GetDrawEnd(), 4u);
    // Code 4 is neither the first nor the last, so the command must take the buttons out of the
    // state they opened in.
    EXPECT_EQ(Buttons(), kIdle);
    dialog->SelectCode(3);
    dialog->OnCommand(Dialog::kSetDrawStart);
    EXPECT_EQ(path->GetDrawStart(), 3u);
    // Row 3 is still selected, so both ends meet on it and a single code is drawn.
    dialog->OnCommand(Dialog::kDrawOnlyThisRow);
    EXPECT_EQ(path->GetDrawStart(), 3u);
    EXPECT_EQ(path->GetDrawEnd(), 3u);
    dialog->OnCommand(Dialog::kDrawAllRows);
    EXPECT_EQ(path->GetDrawStart(), 0u);
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    EXPECT_EQ(Buttons(), kAtEnd);

    // Double-click and space widen the range to the row; inside it nothing moves.
    SetRange(2, 5);
    QTableView* list = dialog->List();
    const auto clickRow = [&](int row) {
        // visualRect answers in viewport coordinates, which is why the clicks go to the viewport
        // and not to the table itself.
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    clickRow(1);
    // Row 1 lies before the range, so only the start moves; the range is now 1 to 5 and row 3 is
    // inside it.
    EXPECT_EQ(path->GetDrawStart(), 1u);
    EXPECT_EQ(path->GetDrawEnd(), 5u);
    clickRow(3);
    EXPECT_EQ(path->GetDrawStart(), 1u);
    EXPECT_EQ(path->GetDrawEnd(), 5u);
    dialog->SelectCode(7);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(path->GetDrawEnd(), 7u);
    EXPECT_EQ(dialog->List()->GetSelectedRow(), 7);  // space does not toggle the selection
}

TEST_F(CodeListDialog, TheSelectionPickSelectsOneRowAndScrollsOnlyForARowOutOfView)
{
    OpenFor(Lines(200));
    QTableView* list = dialog->List();
    ASSERT_TRUE(WaitFor([&] { return list->isVisible() && list->viewport()->height() > 0; }));
    // The last row in view is cut by the bottom edge.
    const int rowHeight = list->rowHeight(0);
    // The test needs a last row that is only partly visible. If the rows happen to fill the
    // viewport exactly, half a row more height makes the edge cut one.
    if (list->viewport()->height() % rowHeight == 0) {
        dialog->resize(dialog->width(), dialog->height() + rowHeight / 2);
        WaitFor([&] { return list->viewport()->height() % rowHeight != 0; });
    }
    const int height = list->viewport()->height();
    const int cut = list->rowAt(height - 1);
    ASSERT_GT(list->visualRect(list->model()->index(cut, 0)).bottom(), height - 1);
    const int top = list->verticalScrollBar()->value();
    dialog->SelectCode(static_cast<std::uint32_t>(cut));
    EXPECT_EQ(dialog->List()->GetSelectedRow(), cut);
    // A row that shows only in part still counts as in view, so picking it must not move the
    // scroll position.
    EXPECT_EQ(list->verticalScrollBar()->value(), top);

    dialog->SelectCode(150);
    // Picking 150 replaces the earlier selection instead of adding to it.
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(dialog->List()->GetSelectedRow(), 150);
    EXPECT_NE(list->verticalScrollBar()->value(), top);
    EXPECT_TRUE(list->visualRect(list->model()->index(150, 0)).intersects(list->viewport()->rect()));
    dialog->SelectCode(200);  // no such code: the selection stays
    EXPECT_EQ(dialog->List()->GetSelectedRow(), 150);
}

TEST_F(CodeListDialog, SettingsApplyOnOkOnlyAndRefuseNonNumbers)
{
    OpenFor(kRuns);
    // The click does not return while the settings window is open, so the second function works on
    // the window from inside that call.
    WithModalWindow([&] { Button(1122)->click(); }, [&](QWidget* setting) {
        EXPECT_EQ(setting->windowTitle(), QStringLiteral("コードリスト設定"));
        EXPECT_EQ(setting->findChild<QLineEdit*>(QStringLiteral("c1197"))->text(), QStringLiteral("0.5"));
        setting->findChild<QLineEdit*>(QStringLiteral("c1197"))->setText(QStringLiteral("0.25"));
        setting->findChild<QLineEdit*>(QStringLiteral("c1170"))->setText(QStringLiteral("-2"));
        setting->findChild<QLineEdit*>(QStringLiteral("c1164"))->setText(QStringLiteral("4"));
        setting->findChild<QComboBox*>(QStringLiteral("c1156"))->setCurrentIndex(0);
        QString message;
        // The refusal opens a message box on top of the settings window, hence the nested call.
        // The box is closed there, or the click on OK would not come back.
        WithModalWindow([&] { setting->findChild<QPushButton*>(QStringLiteral("c1"))->click(); },
                        [&](QWidget* box) {
                            message = static_cast<QMessageBox*>(box)->text();
                            box->close();
                        });
        EXPECT_EQ(message, QStringLiteral("正の整数を入力してください。"));
        // A refused entry keeps the window open with the other entries as typed, so correcting the
        // count alone is enough for the second OK.
        EXPECT_TRUE(setting->isVisible());
        setting->findChild<QLineEdit*>(QStringLiteral("c1170"))->setText(QStringLiteral("3"));
        setting->findChild<QPushButton*>(QStringLiteral("c1"))->click();
    });
    // 0.25, 4 and unit 0 were typed before the refusal and arrive together with the corrected
    // count.
    EXPECT_EQ(dialog->UpdateInterval, 0.25);
    EXPECT_EQ(dialog->UpdateCount, 3u);
    EXPECT_EQ(dialog->DrawElementCount, 4u);
    EXPECT_EQ(dialog->UpdateUnit, 0);
    WithModalWindow([&] { Button(1122)->click(); }, [&](QWidget* setting) {
        setting->findChild<QLineEdit*>(QStringLiteral("c1170"))->setText(QStringLiteral("9"));
        setting->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    // Cancelled, so the 9 is dropped and the 3 from the earlier OK remains.
    EXPECT_EQ(dialog->UpdateCount, 3u);
}

TEST_F(CodeListDialog, OneListPerToolPathFromTheTreeAndAfterImport)
{
    OpenFor(kRuns);
    QAction* command = App().MainFrame()->ObjectTreePane()->Action(TreeCommandId::CodeList);
    ASSERT_TRUE(command->isEnabled());
    Tree().SelectItem(Tree().topLevelItem(0));
    command->trigger();
    // The command finds the list already open: the count stays at one and the pointer is the same
    // object.
    EXPECT_EQ(path->GetDialogCount(), 1u);
    EXPECT_EQ(Open<Dialog>(path, Dialog::IDD), dialog);

    View().ShowCodeListAfterImport = 1;
    CRenderingObjectToolPath* second = Import(kRuns, QStringLiteral("second.nc"));
    // Put back as soon as the import is done, so that later imports do not open a list by
    // themselves.
    View().ShowCodeListAfterImport = 0;
    ASSERT_NE(second, nullptr);
    QPointer<Dialog> opened = Open<Dialog>(second, Dialog::IDD);
    ASSERT_FALSE(opened.isNull());
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("second.nc"));
    // The tool path keeps the range the list left; deleting it closes the list.
    opened->Step(false);
    const std::uint32_t end = second->GetDrawEnd();
    opened->close();
    Flush();
    EXPECT_EQ(second->GetDrawEnd(), end);
    QPointer<Dialog> first = dialog;
    Tree().SelectItem(Tree().topLevelItem(0));
    ASSERT_TRUE(Tree().DeleteSelectedItems());
    Flush();
    EXPECT_TRUE(first.isNull());
}
