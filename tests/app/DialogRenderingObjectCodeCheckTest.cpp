// The NC code check dialog with the real check plug-ins: the list of checks,
// running them, editing a reference value, drawing the flagged codes as
// overlays, and its life cycle under the object tree's command.
#include "ToolPathDialogTestSupport.h"
#include "app/CommandTable.h"
#include "app/DialogRenderingObjectCodeCheck.h"
#include "app/DialogRenderingObjectCodeCheckParameter.h"
#include "app/DockablePaneObjectTree.h"
#include "app/ReportList.h"
#include "scene/DisplayObject.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Code 0 rapids down to the part, 1 to 4 cut at Z-1; code 3 is 0.0005 long.
const QStringList kProgram = {
    QStringLiteral("G00 X0. Y0. Z1."),
    QStringLiteral("G01 Z-1. F100."),
    QStringLiteral("G01 X10."),
    QStringLiteral("G01 X10.0005"),
    QStringLiteral("G01 X20."),
};

// Opens the dialog on a freshly imported tool path. The dialog and the tests work on the same
// check entries, so a test can change an entry through path and see the effect in the list.
class CodeCheckDialog : public ToolPathDialogTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the import and the dialog's parent pane both need the
        // running application.
        ToolPathDialogTest::SetUp();
        path = Import(kProgram);
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->GetCodeCount(), 5u);
        ASSERT_FALSE(path->GetCheckEntries().empty());  // the view loaded the check plug-ins
        dialog = static_cast<CDialogRenderingObjectCodeCheck*>(
            OpenRenderingObjectDialog<CDialogRenderingObjectCodeCheck>(path, App().MainFrame()->ObjectTreePane()));
    }
    // The row of the check named `name`, or -1.
    int RowOf(const char* name) const
    {
        // The index found serves both as a list row and as a position in GetCheckEntries(), so the
        // list must keep the entries' order. Callers assert that it is not -1 before using it.
        const auto& entries = path->GetCheckEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].CheckName == QString::fromUtf8(name))
                return static_cast<int>(i);
        return -1;
    }
    // Dialog controls are named "c" plus their numeric id. In these tests 1104 runs the checks and
    // 1117 draws the selected check's codes.
    QPushButton* Button(int id) const { return dialog->findChild<QPushButton*>(QStringLiteral("c%1").arg(id)); }
    // Runs the reference-value command for `row` and answers the dialog with `text`.
    QString EditReferenceValue(int row, const QString& text)
    {
        // The command acts on the selected row, so the selection comes first and is still in place
        // when this returns; later draws depend on that.
        dialog->List()->SelectRow(row);
        QString shownName;
        // OnReferenceValue blocks until its dialog closes, so the second callable fills in the
        // field and presses the button meanwhile. The name shown is read before the click, while
        // the label still exists.
        WithModalWindow([&] { dialog->OnReferenceValue(); }, [&](QWidget* modal) {
            shownName = modal->findChild<QLabel*>(QStringLiteral("c1241"))->text();
            modal->findChild<QLineEdit*>(QStringLiteral("c1188"))->setText(text);
            modal->findChild<QPushButton*>(QStringLiteral("c1"))->click();
        });
        return shownName;
    }

    CRenderingObjectToolPath* path = nullptr;
    CDialogRenderingObjectCodeCheck* dialog = nullptr;
};

}  // namespace

TEST_F(CodeCheckDialog, ListsEveryCheckWithItsValueAndNotYetRun)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("part.nc"));
    EXPECT_TRUE(dialog->isVisible());
    QAbstractItemModel* model = dialog->List()->model();
    ASSERT_EQ(model->rowCount(), static_cast<int>(path->GetCheckEntries().size()));
    const char* headings[] = {"チェック名", "基準値名", "基準値", "行数"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(headings[c]));
    // The widths follow the font: every text shows whole, a large value too.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int c = 0; c < 4; ++c)
            EXPECT_TRUE(ShowsWhole(*dialog->List(), c, dialog->CellText(row, c))) << row << ' ' << c;
    // 359 prints as nine characters, " 359.0000", wider than the values being listed need, so the
    // column must have room beyond its present content.
    EXPECT_TRUE(ShowsWhole(*dialog->List(), 2, QString::asprintf("%9.4lf", 359.0)));
    EXPECT_EQ(dialog->List()->columnWidth(0), dialog->List()->ScaledWidth(90));
    const int shortLine = RowOf("微小長さ直線");
    ASSERT_GE(shortLine, 0);
    EXPECT_EQ(dialog->CellText(shortLine, 1), QStringLiteral("微小長さ"));
    EXPECT_EQ(dialog->CellText(shortLine, 2), QStringLiteral("   0.0010"));
    for (int row = 0; row < model->rowCount(); ++row)
        EXPECT_EQ(dialog->CellText(row, 3), QStringLiteral("未"));
}

TEST_F(CodeCheckDialog, RunCountsFlaggedCodesAndDrawShowsTheSelectedChecksCodes)
{
    const int shortLine = RowOf("微小長さ直線");
    const int minZ = RowOf("最小Z違反");
    ASSERT_GE(shortLine, 0);
    ASSERT_GE(minZ, 0);
    Button(1104)->click();
    // Code 3 is 0.0005 long, below the reference value of 0.0010, while the other straight moves
    // are far longer: one code is flagged. Counts are right-aligned to five characters.
    EXPECT_EQ(dialog->CellText(shortLine, 3), QStringLiteral("    1"));
    EXPECT_EQ(dialog->CellText(minZ, 3), QStringLiteral("    0"));  // nothing reaches Z-1000

    // An unrelated overlay is added so that drawing can be seen to clear the list before it fills
    // it.
    Overlays().Append(std::make_unique<CDisplayObject>(TQvVector3f(9, 9, 9)));
    dialog->List()->SelectRow(shortLine);
    Button(1117)->click();
    ASSERT_EQ(Overlays().GetSize(), 2u);  // the earlier overlay is gone
    ASSERT_NE(Overlays()[0].GetPolyline(), nullptr);
    // The flagged code gives two overlays: the line it travels, from the end of code 2 to its own
    // end, and a point at that end.
    const std::vector<TQvVector3f> expected = {TQvVector3f(10, 0, -1), TQvVector3f(10.0005f, 0, -1)};
    EXPECT_EQ(*Overlays()[0].GetPolyline(), expected);
    ASSERT_NE(Overlays()[1].GetPoint(), nullptr);
    EXPECT_EQ(*Overlays()[1].GetPoint(), TQvVector3f(10.0005f, 0, -1));

    dialog->List()->clearSelection();
    Button(1117)->click();
    EXPECT_TRUE(Overlays().IsEmpty());  // no row: the overlays are only cleared
}

TEST_F(CodeCheckDialog, ANewReferenceValueAppliesOnlyFromTheNextRun)
{
    const int minZ = RowOf("最小Z違反");
    ASSERT_GE(minZ, 0);
    Button(1104)->click();
    // Codes 1 to 4 end at Z-1, which is below the new limit of -0.5, yet the count stays 0 because
    // changing the value does not repeat the check.
    EXPECT_EQ(EditReferenceValue(minZ, QStringLiteral("-0.5")), QStringLiteral("最小Z"));
    EXPECT_EQ(path->GetCheckEntries()[minZ].ReferenceValue, -0.5);
    EXPECT_EQ(dialog->CellText(minZ, 2), QStringLiteral("  -0.5000"));
    EXPECT_EQ(dialog->CellText(minZ, 3), QStringLiteral("    0"));
    // Drawing uses the indices stored by the last run, not the new reference value. The row is
    // still selected from the edit above.
    Button(1117)->click();
    EXPECT_TRUE(Overlays().IsEmpty());  // the previous run's codes: none
    Button(1104)->click();
    // After a new run the four codes at Z-1 are flagged; code 0 ends at Z1 and is not.
    EXPECT_EQ(dialog->CellText(minZ, 3), QStringLiteral("    4"));
    // The settings template keeps its own value.
    const auto& defaults = CManagerRenderingObject::GetInstance()->GetToolPathDefault()->GetCheckEntries();
    // The template's entries are read with the same row index. They must be a separate copy, or
    // this edit would change the values that later tool paths start from.
    EXPECT_EQ(defaults[minZ].ReferenceValue, -1000.0);
}

TEST_F(CodeCheckDialog, ATextThatIsNoNumberIsRefusedAndTheValueKept)
{
    const int minZ = RowOf("最小Z違反");
    ASSERT_GE(minZ, 0);
    dialog->List()->SelectRow(minZ);
    QString message;
    bool stayedOpen = false;
    WithModalWindow([&] { dialog->OnReferenceValue(); }, [&](QWidget* parameter) {
        parameter->findChild<QLineEdit*>(QStringLiteral("c1188"))->setText(QStringLiteral("1.5mm"));
        // The click itself blocks in a message box on top of the parameter dialog, so a second
        // WithModalWindow is nested inside the first one's answer.
        WithModalWindow([&] { parameter->findChild<QPushButton*>(QStringLiteral("c1"))->click(); },
                        [&](QWidget* box) {
                            message = static_cast<QMessageBox*>(box)->text();
                            box->close();
                        });
        // Read before the cancel button is pressed, since afterwards the dialog is closed either
        // way.
        stayedOpen = parameter->isVisible();
        parameter->findChild<QPushButton*>(QStringLiteral("c2"))->click();
    });
    EXPECT_EQ(message, QStringLiteral("数値を入力してください。"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(path->GetCheckEntries()[minZ].ReferenceValue, -1000.0);
}

TEST_F(CodeCheckDialog, FlaggedIndicesBeyondTheCodesDrawTheStartPointOrNothing)
{
    path->SetMachiningStartPoint(TQvVector3f(0, 0, 50));
    NcCodeCheckEntry& entry = path->GetCheckEntries()[0];
    // The result is written by hand instead of by a run. Checked must be set as well, as an entry
    // not yet run shows no count.
    entry.Checked = 1;
    entry.Indices = {0, 5, 10, 0xFFFFFFFFu};  // 5 = the count: the program's start
    dialog->List()->SelectRow(0);
    Button(1117)->click();
    // With five codes, index 0 draws a line and a point, and so does index 5. Index 10 and the
    // largest 32-bit value draw nothing, which leaves four overlays.
    ASSERT_EQ(Overlays().GetSize(), 4u);
    EXPECT_EQ(Overlays()[0].GetPolyline()->size(), 2u);
    // Code 0 runs from the start point at Z50 to its end at Z1, so its line has two points and its
    // marker sits at the end.
    EXPECT_EQ(*Overlays()[1].GetPoint(), TQvVector3f(0, 0, 1));
    // The index equal to the count has no move of its own: its line is empty and its point is the
    // machining start.
    EXPECT_TRUE(Overlays()[2].GetPolyline()->empty());
    EXPECT_EQ(*Overlays()[3].GetPoint(), TQvVector3f(0, 0, 50));
    // The cell counts all four stored indices, including the two that drew nothing.
    EXPECT_EQ(dialog->CellText(0, 3), QStringLiteral("    4"));
}

TEST_F(CodeCheckDialog, ACheckWithoutValueShowsNAAndIgnoresDoubleClick)
{
    NcCodeCheckEntry& entry = path->GetCheckEntries()[0];
    // An empty name marks a check that takes no value. The cells are checked with no refresh in
    // between, so their text must come from the current entry.
    entry.ReferenceValueName.clear();
    EXPECT_EQ(dialog->CellText(0, 1), QStringLiteral("N/A"));
    EXPECT_EQ(dialog->CellText(0, 2), QStringLiteral("N/A"));
    dialog->List()->SelectRow(0);
    bool appeared = false;
    QObject watch;  // a late timer dies with the test, not with the next one's locals
    // If the double click did open a dialog, it would block this test; the timer closes it and
    // records that it appeared. The 400 ms wait below lets the 300 ms timer fire before the flag
    // is checked.
    QTimer::singleShot(300, &watch, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            appeared = true;
            modal->close();
        }
    });
    QWidget* viewport = dialog->List()->viewport();
    const QPoint at = dialog->List()->visualRect(dialog->List()->model()->index(0, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::qWait(400);
    EXPECT_FALSE(appeared);
}

TEST_F(CodeCheckDialog, EnterDoesNotCloseAndClosingClearsEveryOverlay)
{
    dialog->List()->SelectRow(0);
    // Enter is tried both from the list, which has its own key handling, and on the dialog itself.
    QTest::keyClick(dialog->List(), Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(path->GetDialogCount(), 1u);

    Overlays().Append(std::make_unique<CDisplayObject>(TQvVector3f(1, 2, 3)));  // another dialog's
    dialog->close();
    Flush();
    EXPECT_TRUE(Overlays().IsEmpty());
    EXPECT_EQ(path->GetDialogCount(), 0u);
}

TEST_F(CodeCheckDialog, TheTreeCommandOpensOneDialogPerToolPath)
{
    // The fixture's dialog is closed first, so the counts below come from the tree command alone.
    dialog->close();
    Flush();
    CRenderingObjectToolPath* second = Import(kProgram, QStringLiteral("second.nc"));
    ASSERT_NE(second, nullptr);
    QAction* command = App().MainFrame()->ObjectTreePane()->Action(TreeCommandId::CodeCheck);
    ASSERT_TRUE(command->isEnabled());
    Tree().SelectItem(Tree().topLevelItem(0));
    command->trigger();
    // The second trigger on the same item must find the dialog already open, so this path's count
    // stays at one; the other path then gets its own.
    command->trigger();
    Tree().SelectItem(Tree().topLevelItem(1));
    command->trigger();
    EXPECT_EQ(path->GetDialogCount(), 1u);
    EXPECT_EQ(second->GetDialogCount(), 1u);
    QPointer<CDialogRenderingObjectCodeCheck> first =
        Open<CDialogRenderingObjectCodeCheck>(path, CDialogRenderingObjectCodeCheck::IDD);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("part.nc"));
    // Deleting the path closes its dialog.
    Tree().SelectItem(Tree().topLevelItem(0));
    // The first item is the path opened by the fixture. After this, path must no longer be used,
    // so the checks go through the tree and the guarded pointer.
    ASSERT_TRUE(Tree().DeleteSelectedItems());
    Flush();
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_TRUE(first.isNull());
}

TEST_F(CodeCheckDialog, RightClickOffersTheReferenceValueOnlyForChecksThatTakeOne)
{
    // The menu's texts when a right click on `row` shows one, else empty.
    const auto menuFor = [&](int row) {
        dialog->List()->SelectRow(row);
        QStringList texts;
        QObject watch;  // a late timer dies with this call, not with a later caller's locals
        // The menu blocks in its own event loop while open, so the timer must be started before
        // the event is sent. It reads the title and entries from inside that loop, then closes the
        // menu to let sendEvent return.
        QTimer::singleShot(200, &watch, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                texts << menu->title();
                for (QAction* action : menu->actions())
                    texts << action->text();
                menu->close();
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), dialog->List()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(dialog->List()->viewport(), &click);
        // When no menu appears, this wait is what lets the timer fire, find nothing and leave the
        // list empty.
        QTest::qWait(300);
        return texts;
    };
    EXPECT_EQ(menuFor(0), QStringList({QStringLiteral("[NcCodeCheck]"), QStringLiteral("基準値...")}));
    // Same row and same click position as before: only the missing value name differs, so that
    // alone must suppress the menu.
    path->GetCheckEntries()[0].ReferenceValueName.clear();
    EXPECT_TRUE(menuFor(0).isEmpty());
}
