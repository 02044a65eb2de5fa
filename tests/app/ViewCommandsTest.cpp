// The main menu's view commands, run through the frame's actions: the
// standard views, the stored view states, the view adjust, closing all, the
// switches with their marks, the point-on-element switch and the capture.
#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/QvNcCodeLine.h"
#include "platform/HeapReturn.h"
#include "scene/GlDisplayList.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QMessageBox>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

CVesk3DApp& App() { return *CVesk3DApp::Instance(); }
CManagerRenderingObject& Manager() { return *CManagerRenderingObject::GetInstance(); }

bool SameCamera(const ViewingCondition& a, const ViewingCondition& b)
{
    return std::memcmp(a.objectMatrix, b.objectMatrix, sizeof a.objectMatrix) == 0 &&
           a.rotationCenter.x == b.rotationCenter.x && a.rotationCenter.y == b.rotationCenter.y &&
           a.rotationCenter.z == b.rotationCenter.z && a.renderingCenter.x == b.renderingCenter.x &&
           a.renderingCenter.y == b.renderingCenter.y && a.renderingCenter.z == b.renderingCenter.z &&
           a.renderingRate == b.renderingRate;
}

class ViewCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([this] { return View().isVisible() && View().IsOpenGLReady(); }));
    }
    void TearDown() override
    {
        App().MainFrame()->close();
        App().ExitInstance();
    }
    CVesk3DView& View() { return *App().MainFrame()->GetActiveView(); }
    QAction& Action(int id) { return *App().MainFrame()->Action(id); }
    // Runs a command as the menu, a key or a toolbar button does.
    void Run(int id)
    {
        ASSERT_TRUE(App().MainFrame()->Action(id)) << id;
        ASSERT_TRUE(Action(id).isEnabled()) << id;
        Action(id).trigger();
    }

    // A tool path of one cutting line from the origin to `end`, in the tree.
    static void AddToolPath(const TQvVector3f& end)
    {
        auto* path = new CRenderingObjectToolPath(*Manager().GetToolPathDefault());
        path->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, end));
        path->ResetCodeRange();
        Manager().Tree->InsertObject(path, nullptr);
    }
};

// Where the object matrix takes the model's X, Y and Z axes (its columns).
struct StandardViewCase {
    int id;
    float x[3], y[3], z[3];
};
const StandardViewCase kStandardViews[] = {
    {32781, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // top: XY plane, +Y up
    {32782, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  // bottom
    {32783, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // front: XZ plane, +Z up
    {32784, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   // back
    {32785, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // left: -Y to the right
    {32786, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // right
};

}  // namespace

TEST_F(ViewCommands, StandardViewsResetTheTurnAndShowTheRotationCentreInTheMiddle)
{
    CVesk3DView& view = View();
    for (const StandardViewCase& c : kStandardViews) {
        view.SetRotationCenter(TQvVector3f(1, 2, 3));
        view.Rotate(37, 1, 1, 0);
        view.SetRenderingCenter(TQvVector3f(-4, 5, 6));
        view.SetRenderingRate(7);
        Run(c.id);
        const float* m = view.GetObjectMatrix();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m[k], c.x[k], 1e-6) << c.id;
            EXPECT_NEAR(m[4 + k], c.y[k], 1e-6) << c.id;
            EXPECT_NEAR(m[8 + k], c.z[k], 1e-6) << c.id;
        }
        // Every turn keeps the rotation centre where it is shown.
        EXPECT_NEAR(view.GetRenderingCenter().x, 1, 1e-5) << c.id;
        EXPECT_NEAR(view.GetRenderingCenter().y, 2, 1e-5) << c.id;
        EXPECT_NEAR(view.GetRenderingCenter().z, 3, 1e-5) << c.id;
        EXPECT_EQ(view.GetRotationCenter().y, 2) << c.id;
        EXPECT_EQ(view.GetRenderingRate(), 7) << c.id;
    }
}

TEST_F(ViewCommands, RestoringASavedSlotReturnsTheCameraExactly)
{
    CVesk3DView& view = View();
    view.SetRotationCenter(TQvVector3f(1, 2, 3));
    view.Rotate(23, 0, 1, 1);
    view.SetRenderingRate(3.25f);
    const ViewingCondition saved = view.GetViewingCondition();
    Run(32864);  // Alt+3
    EXPECT_TRUE(SameCamera(view.GetViewingConditionSlot(3), saved));

    view.Rotate(50, 1, 0, 0);
    view.SetRenderingRate(80);
    view.SetRenderingCenter(TQvVector3f(9, 9, 9));
    Run(32848);  // Ctrl+2: an untouched slot
    EXPECT_FALSE(SameCamera(view.GetViewingCondition(), saved));
    Run(32849);  // Ctrl+3
    EXPECT_TRUE(SameCamera(view.GetViewingCondition(), saved));
}

TEST_F(ViewCommands, ViewAdjustWithoutCheckedObjectsReportsAndKeepsTheCamera)
{
    CVesk3DView& view = View();
    AddToolPath(TQvVector3f(10, 20, 0));
    CTreeCtrlRenderingObject::SetCheck(Manager().Tree->topLevelItem(0), false);
    view.SetRenderingRate(50);
    const ViewingCondition before = view.GetViewingCondition();
    QString message;
    WithModalWindow([&] { Run(32844); },
                    [&](QWidget* modal) {
                        if (auto* box = qobject_cast<QMessageBox*>(modal))
                            message = box->text();
                        modal->close();
                    });
    EXPECT_EQ(message, QStringLiteral("オブジェクトが存在しません。"));
    EXPECT_TRUE(SameCamera(view.GetViewingCondition(), before));

    CTreeCtrlRenderingObject::SetCheck(Manager().Tree->topLevelItem(0), true);
    Run(32844);
    EXPECT_EQ(view.GetRotationCenter().x, 5);
    EXPECT_EQ(view.GetRotationCenter().y, 10);
    EXPECT_EQ(view.GetRenderingCenter().y, 10);
    EXPECT_LT(view.GetRenderingRate(), 50);
    const double diagonal = view.GetObjectsDiagonal();
    ASSERT_GT(diagonal, std::sqrt(500.0));  // the path's box holds its start point too
    EXPECT_FLOAT_EQ(view.GetFarClip(), static_cast<float>(view.GetNearClip() + 10 * diagonal));
}

TEST_F(ViewCommands, CloseAllEmptiesTheTreeAndCentresTheOrigin)
{
    CVesk3DView& view = View();
    AddToolPath(TQvVector3f(10, 20, 0));
    AddToolPath(TQvVector3f(1, 2, 3));
    view.SetRotationCenter(TQvVector3f(5, 5, 5));
    view.Rotate(90, 0, 0, 1);  // about (5, 5, 5): the origin moves
    Run(32814);
    EXPECT_EQ(Manager().Tree->topLevelItemCount(), 0);
    EXPECT_EQ(view.GetRotationCenter().x, 0);
    EXPECT_EQ(view.GetRotationCenter().z, 0);
    const float* m = view.GetObjectMatrix();
    EXPECT_EQ(view.GetRenderingCenter().x, m[12]);
    EXPECT_EQ(view.GetRenderingCenter().y, m[13]);
    EXPECT_EQ(view.GetRenderingCenter().z, m[14]);
    EXPECT_NE(m[12], 0);
}

TEST_F(ViewCommands, CloseAllGivesTheHeapBackAfterTheFrameThatDeletedTheLists)
{
    // The frame report's text changes with each frame's time, and every
    // change drops that text's list: off, so that only the closed objects'
    // lists are counted and whole frames compare.
    View().SetRenderTextField(COGLJTextField::TFP_LEFTBOTTOM, false);
    // Whatever the path held is enough here.
    SetHeapReturnThreshold(0);
    const auto restore = qScopeGuard([this] {
        View().SetRenderTextField(COGLJTextField::TFP_LEFTBOTTOM, true);
        SetHeapReturnThreshold(kHeapReturnThreshold);
    });
    AddToolPath(TQvVector3f(10, 20, 0));
    // The first frame draws from the arrays, the next compiles the lists.
    ASSERT_TRUE(NextFrame(View()));
    ASSERT_TRUE(NextFrame(View()));
    const unsigned returns = HeapReturnCount();
    Run(32814);
    // The lists still live in the driver until the next paint deletes them.
    EXPECT_GT(CGlDisplayList::DroppedCount(), 0u);
    EXPECT_EQ(HeapReturnCount(), returns);
    // That paint also makes the driver drop its bins before the frame: the
    // frame shows as any later one does.
    const QImage first = View().CaptureImage();
    EXPECT_EQ(CGlDisplayList::DroppedCount(), 0u);
    ASSERT_TRUE(NextFrame(View()));
    // The return runs on its own thread from that frame's swap on.
    WaitForHeapReturn();
    EXPECT_EQ(HeapReturnCount(), returns + 1);
    EXPECT_FALSE(IsHeapReturnRequested());
    EXPECT_EQ(View().CaptureImage(), first);
    ASSERT_TRUE(NextFrame(View()));
    WaitForHeapReturn();
    EXPECT_EQ(HeapReturnCount(), returns + 1);
}

TEST_F(ViewCommands, ClosingASmallObjectGivesNoHeapBack)
{
    AddToolPath(TQvVector3f(10, 20, 0));
    ASSERT_TRUE(NextFrame(View()));
    ASSERT_TRUE(NextFrame(View()));
    const unsigned returns = HeapReturnCount();
    Run(32814);
    ASSERT_TRUE(IsHeapReturnRequested());
    ASSERT_TRUE(NextFrame(View()));
    ASSERT_TRUE(NextFrame(View()));
    EXPECT_FALSE(IsHeapReturnRequested());
    WaitForHeapReturn();
    EXPECT_EQ(HeapReturnCount(), returns);
}

TEST_F(ViewCommands, DrawingSwitchesFlipAndCarryTheirCheckMark)
{
    const struct {
        int id;
        std::uint8_t& value;
    } cases[] = {
        {32771, Manager().AxisRenderPoint},           {32772, Manager().AxisRenderLine},
        {32773, Manager().AxisRenderLabel},           {32774, Manager().GeometricModelRenderPoint},
        {32775, Manager().GeometricModelRenderLine},  {32776, Manager().GeometricModelRenderFace},
        {32777, Manager().GeometricModelRenderLabel}, {32778, Manager().ToolPathRenderPoint},
        {32779, Manager().ToolPathRenderLine},        {32780, Manager().ToolPathRenderLabel},
        {32857, Manager().MovementRendering},
    };
    for (const auto& c : cases) {
        const std::uint8_t before = c.value;
        EXPECT_EQ(Action(c.id).isChecked(), before != 0) << c.id;
        Run(c.id);
        EXPECT_EQ(c.value, before ? 0 : 1) << c.id;
        EXPECT_EQ(Action(c.id).isChecked(), c.value != 0) << c.id;
        Run(c.id);
        EXPECT_EQ(c.value, before) << c.id;
        EXPECT_EQ(Action(c.id).isChecked(), before != 0) << c.id;
    }
}

TEST_F(ViewCommands, ZoomCentreAndShadingCarryARadioMarkOnTheCurrentOne)
{
    const int zoomIds[] = {32907, 32908, 32910};
    for (int mode : {2, 0, 1, 1}) {
        Run(zoomIds[mode]);
        EXPECT_EQ(View().GetZoomCenterMode(), mode);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Action(zoomIds[k]).isChecked(), k == mode) << mode << k;
    }
    for (int mode : {1, 2, 2}) {
        Run(32871 + mode);
        EXPECT_EQ(Manager().GetShadingMode(), mode);
        EXPECT_EQ(Action(32872).isChecked(), mode == 1);
        EXPECT_EQ(Action(32873).isChecked(), mode == 2);
    }
}

TEST_F(ViewCommands, ZoomCentreAndShadingAreExclusiveGroupsDrawnAsRadioItems)
{
    // Exposes how a menu describes an item to the style, which draws the indicator from it.
    struct MenuProbe : QMenu {
        using QMenu::initStyleOption;
    } probe;
    const std::vector<std::vector<int>> groups = {{32907, 32908, 32910}, {32872, 32873}};
    for (const std::vector<int>& ids : groups) {
        const QActionGroup* group = Action(ids[0]).actionGroup();
        ASSERT_NE(group, nullptr) << ids[0];
        EXPECT_TRUE(group->isExclusive());
        QList<QAction*> members;
        for (const int id : ids)
            members.append(&Action(id));
        EXPECT_EQ(group->actions(), members);
        for (const int id : ids) {
            // Shown in a menu of the main menu, with a radio indicator.
            const QList<QMenu*> menus = App().MainFrame()->findChildren<QMenu*>();
            EXPECT_TRUE(std::any_of(menus.begin(), menus.end(),
                                    [&](const QMenu* menu) { return menu->actions().contains(&Action(id)); }))
                << id;
            QStyleOptionMenuItem option;
            probe.initStyleOption(&option, &Action(id));
            EXPECT_EQ(option.checkType, QStyleOptionMenuItem::Exclusive) << id;
        }
    }
    // Triggering the checked item of a group keeps its mark.
    Run(32873);
    Run(32873);
    EXPECT_TRUE(Action(32873).isChecked());
    EXPECT_FALSE(Action(32872).isChecked());
}

TEST_F(ViewCommands, PointOnElementFlipsAndRederivesTheCurrentModesFilter)
{
    CVesk3DManagerPickObject* picks = CVesk3DManagerPickObject::GetInstance();
    picks->EnablePickPointOnElement = 1;
    picks->SetPickMode(CVesk3DManagerPickObject::PM_ROTATIONCENTER);
    ASSERT_TRUE(picks->GetPointOnElement());
    Run(32839);  // F9
    EXPECT_EQ(picks->EnablePickPointOnElement, 0);
    EXPECT_FALSE(Action(32839).isChecked());
    EXPECT_EQ(picks->GetPickMode(), CVesk3DManagerPickObject::PM_ROTATIONCENTER);
    EXPECT_FALSE(picks->GetPointOnElement());
    Run(32839);
    EXPECT_TRUE(picks->GetPointOnElement());
    EXPECT_TRUE(Action(32839).isChecked());
}

TEST_F(ViewCommands, CaptureCopiesTheOpaqueUprightPictureToTheClipboard)
{
    CVesk3DView& view = View();
    for (int corner = 0; corner < COpenGLUtilView::kCornerCount; ++corner)
        view.SetRenderTextField(corner, false);
    for (int edge = 0; edge < 4; ++edge)
        view.SetRenderScale(edge, false);
    view.SubAxisPos = 0;
    // Cleared with alpha 0, as the view always clears.
    ASSERT_TRUE(view.MakeContextCurrent());
    glClearColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 0.0f);
    view.setFixedSize(101, 50);
    ASSERT_TRUE(WaitFor([&] { return view.GetClientWidth() == 101 && view.GetClientHeight() == 50; }));
    AddToolPath(TQvVector3f(1, 2, 0));  // 10 pixels right and 20 up at the rate of 10
    QGuiApplication::clipboard()->clear();
    Run(32787);  // Ctrl+C
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_EQ(image.size(), QSize(101, 50));
    const QColor background(10, 20, 30);
    EXPECT_EQ(image.pixelColor(100, 0), background);
    EXPECT_EQ(image.pixelColor(100, 49), background);
    EXPECT_EQ(image.pixelColor(0, 49), background);
    // The path rises to the right: drawn above the middle row, not below.
    bool above = false;
    for (int x = 53; x <= 57; ++x)
        above = above || image.pixelColor(x, 15) != background;
    EXPECT_TRUE(above);
    for (int x = 53; x <= 57; ++x)
        EXPECT_EQ(image.pixelColor(x, 35), background) << x;
}
