// The dialogs that pick: measure and element property (their modes and the
// reports they show), export (the picked model through a save dialog) and the
// pick decision among the hits of one click.
#include "AppTestSupport.h"
#include "app/DialogMeasure.h"
#include "app/DialogPickObjectDecision.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/QvModel.h"
#include "core/QvNcCodeLine.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using PM = CVesk3DManagerPickObject::PickMode;

CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
CVesk3DManagerPickObject& Picks() { return *CVesk3DManagerPickObject::GetInstance(); }
CTreeCtrlRenderingObject& Tree() { return *CManagerRenderingObject::GetInstance()->Tree; }
// The temporary objects drawn over the scene; the measure dialog puts its distance line here.
CDisplayObjectPtrArray& Overlays() { return CManagerTemporaryObject::GetInstance()->GetList(); }

// Builds a hit as a click would deliver it. The order of the names carries the meaning: first the
// object's id, then its kind, then, for an element, the element's kind and index.
CPickInformation Hit(std::initializer_list<std::uint32_t> names, float minDepth)
{
    CPickInformation hit;
    for (std::uint32_t name : names)
        hit.names[hit.nameCount++] = name;
    hit.minDepth = minDepth;
    return hit;
}

// The object and the id among the names are given separately, so the caller must make them agree.
// The finished pick is handed over to TogglePickObject().
std::unique_ptr<CPickObject> Pick(CRenderingObject* object, std::initializer_list<std::uint32_t> names)
{
    auto pick = std::make_unique<CPickObject>();
    pick->SetRenderingObject(object);
    pick->SetInformation(Hit(names, 0));
    return pick;
}

// Each test starts the whole application and puts two tool paths into its tree. Picks are then fed
// in directly as data, so no test depends on where something is drawn on the screen.
class PickDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        // The window appears and gets its OpenGL context while events are processed, so the setup
        // waits for both before a test uses the view.
        ASSERT_TRUE(WaitFor([this] { return View().isVisible() && View().IsOpenGLReady(); }));
        m_path = AddPath(TQvVector3f(10, 20, 0));
        m_other = AddPath(TQvVector3f(-10, 5, 0));
    }
    void TearDown() override
    {
        // Picking ends while the view and its dialogs still exist; the frame closes next and the
        // application's own shutdown comes last.
        Picks().SetPickMode(PM::PM_NONE);
        App().MainFrame()->close();
        App().ExitInstance();
    }
    CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }
    void Command(int id)
    {
        QAction* action = App().MainFrame()->Action(id);
        ASSERT_NE(action, nullptr);
        // Triggering a disabled action does nothing, so this check turns a silent miss into a
        // failure. A failed ASSERT leaves Command() but not the test that called it.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
    }
    // A tool path of one cutting line from the origin to `end`.
    CRenderingObjectToolPath* AddPath(const TQvVector3f& end)
    {
        CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
        auto* path = new CRenderingObjectToolPath(*manager->GetToolPathDefault());
        path->SetMachiningStartPoint(TQvVector3f(0, 0, 0));
        // The end point and the feed of 100 given here come back in the element property report,
        // which reads them from this line.
        path->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, end));
        path->ResetCodeRange();
        manager->Tree->InsertObject(path, nullptr);
        return path;
    }
    static std::uint32_t Id(const CRenderingObject* object) { return static_cast<std::uint32_t>(object->GetObjectId()); }
    // A pick of the path's end point carrying `at` as its exact point.
    std::unique_ptr<CPickObject> PointPick(const TQvVector3f& at, std::uint32_t element = 0)
    {
        // TogglePickObject() removes a pick that is already there, so two points on the same path
        // need different element numbers to stand side by side.
        auto pick = Pick(m_path, {Id(m_path), ROT_TOOLPATH, PEK_POINT, element});
        // The exact point is free to lie off the path, which lets a test choose coordinates with
        // an easy result.
        pick->SetExactPoint(std::make_unique<CDisplayObject>(at));
        return pick;
    }
    template <class Widget> static Widget* Control(QWidget* dialog, int id)
    {
        // Controls are named "c" plus their id, so id 1153 is looked up as "c1153". An unknown id
        // gives null.
        return dialog->findChild<Widget*>(QStringLiteral("c%1").arg(id));
    }

    CRenderingObjectToolPath* m_path = nullptr;
    CRenderingObjectToolPath* m_other = nullptr;
};

}  // namespace

TEST_F(PickDialogs, MeasureOpensInItsFirstModeAndAModeChangeEmptiesTextAndPicks)
{
    Command(32806);
    auto* measure = qobject_cast<CDialogMeasure*>(View().MeasureDialog);
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(measure->windowTitle(), QStringLiteral("測定"));
    // Set on opening, before any activation could.
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_MEASURE_COORDINATE);
    auto* modes = Control<QComboBox>(measure, 1153);
    auto* text = Control<QPlainTextEdit>(measure, 1181);
    ASSERT_TRUE(modes && text);
    ASSERT_EQ(modes->count(), 7);
    EXPECT_EQ(modes->itemText(0), QStringLiteral("座標値（１点ピック）"));
    EXPECT_EQ(modes->itemText(6), QStringLiteral("平面方程式（３点ピック）"));

    Picks().TogglePickObject(PointPick(TQvVector3f(1, 2, 3)));
    // The stored result separates its lines with "\r\n", while the text field returns them with
    // "\n"; apart from that both must agree.
    EXPECT_EQ(measure->ResultText,
              QStringLiteral("座標値 :     x         y         z\r\n            1.0000    2.0000    3.0000"));
    EXPECT_EQ(text->toPlainText(),
              QStringLiteral("座標値 :     x         y         z\n            1.0000    2.0000    3.0000"));

    modes->setCurrentIndex(1);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the test emits it itself.
    emit modes->activated(1);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_MEASURE_DISTANCE);
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    EXPECT_TRUE(text->toPlainText().isEmpty());

    // Two points: the distance and its line; "ピックリセット" clears both.
    Picks().TogglePickObject(PointPick(TQvVector3f(0, 0, 0), 0));
    // From (0, 0, 0) to (3, 4, 0) the distance is the root of 9 + 16, that is 5. The second pick
    // completes the pair, and with it come the report and one overlay, the line.
    Picks().TogglePickObject(PointPick(TQvVector3f(3, 4, 0), 1));
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral(" 距離  :    5.0000\n")));
    EXPECT_EQ(Overlays().GetSize(), 1u);
    QTest::mouseClick(Control<QPushButton>(measure, 1113), Qt::LeftButton);
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    EXPECT_TRUE(Overlays().IsEmpty());
    // The reset empties the results but leaves the chosen mode, so the next two points would be
    // measured in the same way.
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_MEASURE_DISTANCE);

    // Enter presses "閉じる": the dialog goes and the picking ends.
    QTest::keyClick(measure, Qt::Key_Return);
    // The view's pointer must be null after closing.
    EXPECT_EQ(View().MeasureDialog, nullptr);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_NONE);
}

TEST_F(PickDialogs, ElementPropertyShowsTheCodeOfAPickedLine)
{
    Command(32804);
    QDialog* dialog = View().ElementPropertyDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_ELEMENT_POINT);
    auto* modes = Control<QComboBox>(dialog, 1153);
    ASSERT_EQ(modes->count(), 4);
    modes->setCurrentIndex(1);
    emit modes->activated(1);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_ELEMENT_LINE);
    // The five names stand for the path's id, its kind, a line element and two zeros, the position
    // of the one cutting line that the path has.
    Picks().TogglePickObject(Pick(m_path, {Id(m_path), ROT_TOOLPATH, PEK_LINE, 0, 0}));
    const QStringList lines = Control<QPlainTextEdit>(dialog, 1181)->toPlainText().split(u'\n');
    // An ASSERT, because the lines are read by index right after it.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[2], QStringLiteral("終点　 :   10.0000   20.0000    0.0000"));
    EXPECT_EQ(lines[4], QStringLiteral("送り速度[mm/min] :  100.0000"));
    // Re-activation keeps the mode and with it the pick.
    QEvent activate(QEvent::WindowActivate);
    // The event arrives before sendEvent() returns. If activation set the mode as a change does,
    // the pick would be emptied, as it is in the measure dialog.
    QApplication::sendEvent(dialog, &activate);
    EXPECT_EQ(Picks().GetPicks().GetSize(), 1u);
}

TEST_F(PickDialogs, ExportWithoutAPickedModelSaysSoAndAsksForNoFile)
{
    Command(32815);
    QDialog* dialog = View().ToolDialogSlot(CVesk3DView::TD_EXPORT);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_EXPORT);
    Picks().TogglePickObject(Pick(m_path, {Id(m_path), ROT_TOOLPATH}));  // not a model
    QString message;
    bool fileDialogShown = false;
    // Any file dialog that follows is refused and noted.
    QTimer later;
    // The timer keeps repeating because a file dialog could open only after the message box has
    // closed. Its ticks also arrive inside a modal dialog's event loop, so it can close one that
    // would otherwise hold the test.
    later.setInterval(50);
    QObject::connect(&later, &QTimer::timeout, [&] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            fileDialogShown = true;
            files->reject();
        }
    });
    later.start();
    WithModalWindow([&] { QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton); },
                    [&](QWidget* modal) {
                        if (auto* box = qobject_cast<QMessageBox*>(modal))
                            message = box->text();
                        // Whatever window has come up is closed, as the click on the button does
                        // not return before that.
                        modal->close();
                    });
    // The condition is never true, so this is a plain wait with events running. It gives the 50 ms
    // timer several chances to notice a late file dialog.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(message, QStringLiteral("モデルをピックしてください。"));
    EXPECT_FALSE(fileDialogShown);
    // The refusal leaves the unsuitable pick in place.
    EXPECT_EQ(Picks().GetPicks().GetSize(), 1u);
}

TEST_F(PickDialogs, ExportWritesThePickedModelAndRemembersTheChosenEntry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(View().ImportFile(QStringLiteral(VESK_EXAMPLES_DIR "/cube.obj"), 0), 1);
    // An imported object is appended to the tree, so the last top-level item is the new one.
    auto* cube = dynamic_cast<CRenderingObjectModel*>(
        CTreeCtrlRenderingObject::GetObject(Tree().topLevelItem(Tree().topLevelItemCount() - 1)));
    ASSERT_NE(cube, nullptr);
    // Six sides of two triangles each make 12, the number that the exported file has to bring
    // back.
    ASSERT_EQ(cube->GetModel()->Triangles.size(), 12u);
    Command(32815);
    QDialog* dialog = View().ToolDialogSlot(CVesk3DView::TD_EXPORT);
    // The model is picked anew for each export, because a successful one empties the picks. The
    // answer runs while the file dialog is open and has to close it, or the click would not
    // return.
    const auto exportPicked = [&](const std::function<void(QFileDialog&)>& answer) {
        Picks().TogglePickObject(Pick(cube, {Id(cube), ROT_MODEL}));
        WithModalWindow([&] { QTest::mouseClick(Control<QPushButton>(dialog, 1), Qt::LeftButton); },
                        [&](QWidget* modal) {
                            auto* files = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(files, nullptr);
                            answer(*files);
                        });
    };

    // The first export of the process offers the supported files.
    EXPECT_EQ(CVesk3DView::ExportFilterIndex(), 2);
    QString objFilter;
    const QString saved = dir.filePath(QStringLiteral("cube-out.obj"));
    exportPicked([&](QFileDialog& files) {
        // Qt reports the entry's text as shown, without its patterns.
        EXPECT_EQ(files.selectedNameFilter(), QStringLiteral("サポートされたファイル"));
        // The entry for the supported files may list *.obj too, so it is passed over by the start
        // of its text.
        for (const QString& filter : files.nameFilters())
            if (filter.contains(QStringLiteral("*.obj")) && !filter.startsWith(QStringLiteral("サポート")))
                objFilter = filter;
        files.selectNameFilter(objFilter);
        // The name is read back in the form that Qt reports, since the second export compares it
        // with the same call.
        objFilter = files.selectedNameFilter();
        // Typed as a user would: selectFile leaves a focused name field alone.
        files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(saved);
        // QFileDialog declares accept() protected, while in QDialog it is public. The cast gets at
        // it, and as the function is virtual the file dialog's own version still runs.
        static_cast<QDialog&>(files).accept();  // the save button
    });
    ASSERT_FALSE(objFilter.isEmpty());
    const int objIndex = CVesk3DView::ExportFilterIndex();
    EXPECT_GE(objIndex, 3);
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    ASSERT_EQ(View().ImportFile(saved, 0), 1);
    auto* back = dynamic_cast<CRenderingObjectModel*>(
        CTreeCtrlRenderingObject::GetObject(Tree().topLevelItem(Tree().topLevelItemCount() - 1)));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetModel()->Triangles.size(), 12u);
    // The vertices are compared exactly, in value and order, so writing and reading back may
    // neither round nor rearrange them.
    EXPECT_EQ(back->GetModel()->Vertices, cube->GetModel()->Vertices);

    // The next export offers the entry chosen; a cancel keeps it.
    exportPicked([&](QFileDialog& files) {
        EXPECT_EQ(files.selectedNameFilter(), objFilter);
        files.reject();
    });
    EXPECT_EQ(CVesk3DView::ExportFilterIndex(), objIndex);
    EXPECT_TRUE(View().ToolDialogSlot(CVesk3DView::TD_EXPORT) != nullptr);  // stays open
    // Back to the value expected at the start, so that a later test in the same process finds it.
    CVesk3DView::SetExportFilterIndex(2);
}

TEST_F(PickDialogs, TheDecisionDialogStepsTakesAndDropsCandidates)
{
    auto* decision = qobject_cast<CDialogPickObjectDecision*>(View().PickDecisionDialog);
    ASSERT_NE(decision, nullptr);
    EXPECT_EQ(decision->windowTitle(), QStringLiteral("ピックオブジェクト決定"));
    Picks().SetPickMode(PM::PM_ELEMENT_OBJECT);
    const auto offer = [&] {
        // The two hits differ in path and depth. The nearer one, at 0.2, is the candidate
        // highlighted first, and the dialog appears because there is a choice to make.
        std::vector<CPickInformation> hits{Hit({Id(m_path), ROT_TOOLPATH}, 0.2f),
                                           Hit({Id(m_other), ROT_TOOLPATH}, 0.3f)};
        View().ProcessPickHits(hits, -1, -1);
    };
    // Both states are compared at once, so a step has to highlight the new path and also return
    // the other one to normal.
    const auto states = [&] { return std::make_pair(m_path->GetState(), m_other->GetState()); };
    const auto click = [&](int id) { QTest::mouseClick(Control<QPushButton>(decision, id), Qt::LeftButton); };

    offer();
    EXPECT_TRUE(decision->isVisible());
    EXPECT_EQ(states(), std::make_pair(int(ROS_HIGHLIGHTED), int(ROS_NORMAL)));
    click(1111);  // 次
    EXPECT_EQ(Picks().GetCandidateIndex(), 1);
    EXPECT_EQ(states(), std::make_pair(int(ROS_NORMAL), int(ROS_HIGHLIGHTED)));
    click(1111);  // wraps to the first
    // With two candidates the index runs 0, 1, 0 going forward, and one step back from 0 leads to
    // 1.
    EXPECT_EQ(Picks().GetCandidateIndex(), 0);
    click(1115);  // 前 wraps to the last
    EXPECT_EQ(Picks().GetCandidateIndex(), 1);
    EXPECT_EQ(states(), std::make_pair(int(ROS_NORMAL), int(ROS_HIGHLIGHTED)));

    // A notch toward the user over the dialog steps on as over the view; so
    // do two half notches.
    const auto wheel = [&](QWidget* over, int delta) {
        const QPoint at = over->rect().center();
        // Qt counts 120 units for one notch of the wheel, negative when it is turned toward the
        // user.
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    wheel(decision, -120);
    EXPECT_EQ(Picks().GetCandidateIndex(), 0);
    wheel(&View(), -120);
    EXPECT_EQ(Picks().GetCandidateIndex(), 1);
    wheel(decision, -60);
    // The first half notch is only added up, so the index stays at 1. The second completes -120
    // and makes one step, which wraps to 0.
    EXPECT_EQ(Picks().GetCandidateIndex(), 1);
    wheel(decision, -60);
    EXPECT_EQ(Picks().GetCandidateIndex(), 0);

    // "決定" takes the first path.
    click(1);
    EXPECT_FALSE(decision->isVisible());
    ASSERT_EQ(Picks().GetPicks().GetSize(), 1u);
    EXPECT_EQ(Picks().GetPicks()[0].GetRenderingObject(), m_path);
    // The decided path changes from highlighted to selected, and the other returns to normal.
    EXPECT_EQ(states(), std::make_pair(int(ROS_SELECTED), int(ROS_NORMAL)));

    // "ｷｬﾝｾﾙ" drops the highlighted second path and keeps the pick.
    offer();
    // The step moves the highlight to the second path, so Cancel has a highlight to remove that
    // does not belong to the kept pick.
    click(1111);
    click(2);
    EXPECT_FALSE(decision->isVisible());
    EXPECT_EQ(Picks().GetCandidatePick(), nullptr);
    EXPECT_EQ(Picks().GetPicks().GetSize(), 1u);
    EXPECT_EQ(m_other->GetState(), ROS_NORMAL);

    // "決定" on the path already picked un-picks it.
    offer();
    click(1);
    // A decision toggles like any other pick: the first path was still selected, so taking it
    // again empties the list and returns it to normal.
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
    EXPECT_EQ(states(), std::make_pair(int(ROS_NORMAL), int(ROS_NORMAL)));

    // Without candidates the steps do nothing.
    Picks().ResetPick();
    // The handlers are called directly, so the result does not depend on the buttons being shown.
    // With no candidates there is nothing to wrap around, and the index has to stay at 0.
    decision->OnBnClickedNext();
    decision->OnBnClickedPrevious();
    EXPECT_EQ(Picks().GetCandidatePick(), nullptr);
    EXPECT_EQ(Picks().GetCandidateIndex(), 0);
}
