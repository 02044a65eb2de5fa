// The view dialogs: the rotation and rendering centres, the rendering rate,
// the embedded rotate slider and view form, and the user clipping planes.
#include "ObjectDialogTestSupport.h"
#include "app/DialogUserDefinedPlaneClipping.h"
#include "core/QvNcCodeLine.h"
#include "scene/PickObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "scene/WindowProjection.h"

#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <cstring>

namespace {

using PM = CVesk3DManagerPickObject::PickMode;

// Drives the view's dialogs through their main-menu commands and reads the result back from the
// camera, the pick manager and the clipping planes. A test triggers an action, takes the opened
// dialog from the view's slot, then clicks or types by control id; in the centre and rate dialogs
// id 1 applies. Picks are made by projecting a model point to the window and sending a right click
// there. The view and the pick manager belong to the running application, so the fixture waits for
// OpenGL before a test and puts the pick switch back afterwards.
const char* const kNoObjects = "オブジェクトが存在しません。";

class ViewDialogs : public ObjectDialogTest {
protected:
    // The base brings the application up first. The wait matters because the tests project points
    // through the view's OpenGL context; if it fails, the test body is not run.
    void SetUp() override
    {
        ObjectDialogTest::SetUp();
        ASSERT_TRUE(WaitFor([] { return View().IsOpenGLReady(); }));
        View().SetPickRegionSize(10.0);  // the profile may hold another suite's choice
    }
    // Some tests switch point-on-element off on the singleton pick manager. It is set back before
    // the base tears down, so that the choice does not stay behind.
    void TearDown() override
    {
        CVesk3DManagerPickObject::GetInstance()->EnablePickPointOnElement = 1;
        ObjectDialogTest::TearDown();
    }
    static QAction& Action(int id) { return *App().MainFrame()->Action(id); }
    // Runs a main-menu command as the menu does; returns the tool dialog it
    // opened in `slot` (null for the view's own commands).
    static QDialog* Run(int id, CVesk3DView::ToolDialog slot = CVesk3DView::TD_COUNT)
    {
        // EXPECT, not ASSERT, because the function returns a value. A disabled action would ignore
        // the trigger, and the slot would then show an older state.
        EXPECT_TRUE(Action(id).isEnabled()) << id;
        Action(id).trigger();
        return slot == CVesk3DView::TD_COUNT ? nullptr : View().ToolDialogSlot(slot);
    }
    // The two pointers select the vector's range constructor, so this copies the 16 floats. The
    // result is a snapshot that later turns do not change.
    static std::vector<float> Matrix() { return {View().GetObjectMatrix(), View().GetObjectMatrix() + 16}; }
    // Compares the bytes of the whole structure, so the camera must be untouched rather than
    // nearly equal: even 0 and -0 count as different.
    static bool SameCamera(const ViewingCondition& a, const ViewingCondition& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    // Where `p` shows in the window: OpenGL window coordinates (y up).
    static std::array<float, 2> WindowPosition(const TQvVector3f& p)
    {
        std::array<float, 2> position{};
        // ProjectToWindow is given no view, so the view's context has to be the current one before
        // the call.
        EXPECT_TRUE(View().MakeContextCurrent());
        ProjectToWindow(position.data(), p);
        return position;
    }
    // A right click on the view where `p` shows.
    static void RightClickOn(const TQvVector3f& p)
    {
        const std::array<float, 2> w = WindowPosition(p);
        // OpenGL counts y from the bottom and Qt from the top, hence the subtraction: with a
        // height of 600, a window y of 400 becomes 200. Rounding moves the click by up to half a
        // pixel.
        const QPoint at(qRound(w[0]), View().GetClientHeight() - qRound(w[1]));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Qt reports the buttons as they are after the event: the right one is held in the
            // press and no longer in the release. sendEvent returns once the view has handled it,
            // so callers can read the picks directly.
            QMouseEvent event(type, at, View().mapToGlobal(at), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&View(), &event);
        }
    }
    // A tool path of one cutting line from the origin to `end`, in the tree.
    static void AddToolPath(const TQvVector3f& end)
    {
        // Works on a copy, so the manager's default tool path gets no code of its own.
        auto* line = new CRenderingObjectToolPath(*CManagerRenderingObject::GetInstance()->GetToolPathDefault());
        line->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, end));
        // Called after the code is added and before the tree gets the path; keep this order when
        // adding codes.
        line->ResetCodeRange();
        Tree().InsertObject(line, nullptr);
    }
};

}  // namespace

TEST_F(ViewDialogs, APickedVertexBecomesTheRotationCentreAndTurnsPivotThereWithoutAJump)
{
    // With point-on-element off the click has to yield the vertex itself, which is what makes the
    // exact comparison with (10, 20, 0) below possible.
    CVesk3DManagerPickObject::GetInstance()->EnablePickPointOnElement = 0;
    AddToolPath(TQvVector3f(10, 20, 0));
    // At 5 pixels a unit the vertex shows 50 pixels right of the origin and 100 above it.
    View().SetRenderingRate(5);
    QDialog* dialog = Run(32874, CVesk3DView::TD_ROTATIONCENTER);  // F5
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Find<QAbstractButton>(dialog, 1204)->isChecked());
    EXPECT_EQ(CVesk3DManagerPickObject::GetInstance()->GetPickMode(), PM::PM_ROTATIONCENTER);
    const TQvVector3f vertex(10, 20, 0);
    RightClickOn(vertex);
    // Fatal on purpose: without exactly one pick, applying would report a missing vertex instead
    // of setting the centre.
    ASSERT_EQ(CVesk3DManagerPickObject::GetInstance()->GetPicks().GetSize(), 1u);
    const ViewingCondition before = View().GetViewingCondition();
    const std::array<float, 2> shown = WindowPosition(vertex);

    Click(dialog, 1);  // 適用
    EXPECT_EQ(View().GetRotationCenter(), vertex);
    // Setting the pivot must not move the picture, so the matrix and the rendering centre are
    // compared with their values from before the click on apply.
    EXPECT_EQ(Matrix(), std::vector<float>(before.objectMatrix, before.objectMatrix + 16));
    EXPECT_EQ(View().GetRenderingCenter(), before.renderingCenter);
    View().Rotate(35, 1, 1, 0);
    const std::array<float, 2> turned = WindowPosition(vertex);
    // A turn leaves its pivot in place. Were the old centre still in use, 35 degrees would carry
    // the vertex far beyond this tolerance.
    EXPECT_NEAR(turned[0], shown[0], 1e-3);
    EXPECT_NEAR(turned[1], shown[1], 1e-3);
    dialog->close();
    EXPECT_EQ(CVesk3DManagerPickObject::GetInstance()->GetPickMode(), PM::PM_NONE);
}

TEST_F(ViewDialogs, APickedPointBecomesTheRenderingCentreShownInTheMiddleOfATurnedView)
{
    CVesk3DManagerPickObject::GetInstance()->EnablePickPointOnElement = 0;
    AddToolPath(TQvVector3f(10, 20, 0));
    View().SetRenderingRate(5);
    // Turned first, so that the picked model point and its place on the screen differ: a centre
    // taken without the object matrix would miss the middle.
    View().Rotate(30, 0, 0, 1);
    QDialog* dialog = Run(32859, CVesk3DView::TD_RENDERINGCENTER);  // F6
    ASSERT_NE(dialog, nullptr);
    const TQvVector3f vertex(10, 20, 0);
    RightClickOn(vertex);
    ASSERT_EQ(CVesk3DManagerPickObject::GetInstance()->GetPicks().GetSize(), 1u);
    Click(dialog, 1);
    const std::array<float, 2> shown = WindowPosition(vertex);
    // Divided as a real number, since the middle of an odd width lies on a half: 101 gives 50.5.
    EXPECT_NEAR(shown[0], View().GetClientWidth() / 2.0, 1e-3);
    EXPECT_NEAR(shown[1], View().GetClientHeight() / 2.0, 1e-3);
}

TEST_F(ViewDialogs, TypedRenderingCentreGoesThroughTheColumnMajorObjectMatrix)
{
    // 90 degrees about Z, then a move by (10, 0, 0).
    ViewingCondition turned = View().GetViewingCondition();
    // Four floats make a column: X goes to (0, 1, 0), Y to (-1, 0, 0), Z stays, and the last
    // column is the move.
    const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    std::copy(m, m + 16, turned.objectMatrix);
    View().SetViewingCondition(turned);
    QDialog* dialog = Run(32859, CVesk3DView::TD_RENDERINGCENTER);
    Click(dialog, 1206);
    EXPECT_TRUE(Edit(dialog, 1007)->isEnabled());
    // Typing and picking exclude each other: choosing the typed mode ends the pick mode that the
    // dialog started.
    EXPECT_EQ(CVesk3DManagerPickObject::GetInstance()->GetPickMode(), PM::PM_NONE);
    ASSERT_TRUE(Type(Edit(dialog, 1007), QStringLiteral("1")));
    Click(dialog, 1);
    // The typed point is (1, 0, 0), as Y and Z keep their zeros. The turn makes it (0, 1, 0) and
    // the move (10, 1, 0). Reading the matrix by rows would give (0, -1, 0).
    EXPECT_EQ(View().GetRenderingCenter(), TQvVector3f(10, 1, 0));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ViewDialogs, CentreAndRateDialogsSayWhatIsMissingAndChangeNothing)
{
    // The ids belong to the dialog they are in: 1204 takes a pick in the two centre dialogs, but
    // in the rate dialog it needs objects, as 1205 does in the others. The tree is empty and
    // nothing is picked, so every case must be refused.
    const struct {
        int command;
        CVesk3DView::ToolDialog slot;
        int mode;
        const char* message;
    } cases[] = {
        {32874, CVesk3DView::TD_ROTATIONCENTER, 1204, "頂点をピックしてください。"},
        {32859, CVesk3DView::TD_RENDERINGCENTER, 1204, "点をピックしてください。"},
        {32874, CVesk3DView::TD_ROTATIONCENTER, 1205, kNoObjects},
        {32859, CVesk3DView::TD_RENDERINGCENTER, 1205, kNoObjects},
        {32860, CVesk3DView::TD_RENDERINGRATE, 1204, kNoObjects},
    };
    // Moves the camera off its start values; a dialog that wrongly reset it would otherwise go
    // unnoticed.
    View().Rotate(20, 1, 0, 0);
    View().SetRotationCenter(TQvVector3f(1, 2, 3));
    const ViewingCondition before = View().GetViewingCondition();
    for (const auto& c : cases) {
        QDialog* dialog = Run(c.command, c.slot);
        ASSERT_NE(dialog, nullptr) << c.command;
        Click(dialog, c.mode);
        EXPECT_EQ(Messages([&] { Click(dialog, 1); }), QStringList(QString::fromUtf8(c.message))) << c.command;
        EXPECT_TRUE(SameCamera(View().GetViewingCondition(), before)) << c.command;
        // Two of the slots are used by two cases, so the dialog is closed before the next command
        // opens it.
        dialog->close();
    }
}

TEST_F(ViewDialogs, TypedRateIsHeldToTheMaximumAndTheEditKeepsTheTypedText)
{
    View().SetZoomCenterMode(COpenGLTrackView::ZC_WINDOW);
    QDialog* dialog = Run(32860, CVesk3DView::TD_RENDERINGRATE);  // F7
    // The rate can be typed only after mode 1205 is chosen.
    EXPECT_FALSE(Edit(dialog, 1195)->isEnabled());
    EXPECT_EQ(Edit(dialog, 1195)->text(), QStringLiteral("1"));
    Click(dialog, 1205);
    ASSERT_TRUE(Type(Edit(dialog, 1195), QStringLiteral("1e+08")));
    Click(dialog, 1);
    // The limit is applied to the view's rate, not to the text: 1e+08 is above the maximum and
    // still stands in the edit afterwards.
    EXPECT_EQ(View().GetRenderingRate(), View().GetRenderingRateMax());
    EXPECT_EQ(Edit(dialog, 1195)->text(), QStringLiteral("1e+08"));

    ASSERT_TRUE(Type(Edit(dialog, 1195), QStringLiteral("x")));
    // Taken after the limited rate was applied, so the refused text is measured against that and
    // not against the rate at the start.
    const float rate = View().GetRenderingRate();
    EXPECT_EQ(Messages([&] { Click(dialog, 1); }), QStringList(QString::fromUtf8(kParseRealMessage)));
    EXPECT_EQ(View().GetRenderingRate(), rate);
}

TEST_F(ViewDialogs, RateChangesAboutTheRotationCentreKeepItsPlaceInTheWindow)
{
    AddToolPath(TQvVector3f(30, 20, 5));
    View().SetZoomCenterMode(COpenGLTrackView::ZC_ROTATIONCENTER);
    View().Rotate(25, 0, 1, 0);
    // The centre lies off the origin, so zooming about the middle of the window would shift it and
    // fail the checks.
    View().SetRotationCenter(TQvVector3f(4, -3, 2));
    QDialog* dialog = Run(32860, CVesk3DView::TD_RENDERINGRATE);
    const auto keepsPlace = [&](const std::function<void()>& apply) {
        const float rate = View().GetRenderingRate();
        const std::array<float, 2> before = WindowPosition(View().GetRotationCenter());
        apply();
        // Guards the test itself: if the rate did not change, the centre would keep its place
        // trivially.
        EXPECT_NE(View().GetRenderingRate(), rate);
        const std::array<float, 2> after = WindowPosition(View().GetRotationCenter());
        EXPECT_NEAR(after[0], before[0], 1e-3);
        EXPECT_NEAR(after[1], before[1], 1e-3);
    };
    // Applied in the mode the dialog opens with, which fits the drawing to the window; the second
    // call switches to the typed rate.
    keepsPlace([&] { Click(dialog, 1); });  // 全体描画
    keepsPlace([&] {
        Click(dialog, 1205);
        ASSERT_TRUE(Type(Edit(dialog, 1195), QStringLiteral("37.5")));
        Click(dialog, 1);
    });
}

TEST_F(ViewDialogs, TheEmbeddedDialogsShowAndHideWithTheirCommandsAndCarryTheirMarks)
{
    const struct {
        int command;
        QDialog* dialog;
    } cases[] = {{32879, View().ViewFormDialog}, {32875, View().RotateSliderDialog}};
    for (const auto& c : cases) {
        ASSERT_NE(c.dialog, nullptr) << c.command;
        EXPECT_FALSE(c.dialog->isVisible()) << c.command;
        EXPECT_FALSE(Action(c.command).isChecked()) << c.command;
        Run(c.command);
        EXPECT_TRUE(c.dialog->isVisible()) << c.command;
        EXPECT_TRUE(Action(c.command).isChecked()) << c.command;
        Run(c.command);
        EXPECT_FALSE(c.dialog->isVisible()) << c.command;
        EXPECT_FALSE(Action(c.command).isChecked()) << c.command;

        // Closed by its own close box it is only hidden; the mark follows
        // when the menu opens.
        Run(c.command);
        c.dialog->close();
        EXPECT_FALSE(c.dialog->isVisible()) << c.command;
        // An action knows the objects it was added to, and its menu is found among them by type.
        const QList<QObject*> menus = Action(c.command).associatedObjects();
        const auto menu = std::find_if(menus.begin(), menus.end(), [](QObject* o) { return qobject_cast<QMenu*>(o); });
        ASSERT_NE(menu, menus.end());
        // Emitting the signal runs the update of the marks without opening a menu, which would
        // wait for input.
        emit static_cast<QMenu*>(*menu)->aboutToShow();
        EXPECT_FALSE(Action(c.command).isChecked()) << c.command;
        // Once the mark agrees with the hidden dialog, a single trigger shows it again.
        Run(c.command);
        EXPECT_TRUE(c.dialog->isVisible()) << c.command;
    }
}

TEST_F(ViewDialogs, TheViewFormButtonsGiveTheSixStandardViews)
{
    QDialog* form = View().ViewFormDialog;
    Run(32879);
    View().SetRotationCenter(TQvVector3f(1, 2, 3));
    for (int k = 0; k < 6; ++k) {
        // Each route starts from a turned view, so a button that did nothing could not pass.
        View().Rotate(17, 1, 2, 3);
        const std::vector<float> turned = Matrix();
        Click(form, 1001 + k);
        const std::vector<float> shown = Matrix();
        EXPECT_NE(shown, turned) << k;
        View().Rotate(17, 1, 2, 3);
        View().OnStandardView(k);
        // The two routes start from different matrices and must still agree in every float, so a
        // standard view may not depend on the turn before it.
        EXPECT_EQ(Matrix(), shown) << k;
    }
}

TEST_F(ViewDialogs, TheRotateSliderTurnsAsTheArrowKeysDoAndRefusesAStepOutOfRange)
{
    QDialog* slider = View().RotateSliderDialog;
    Run(32875);
    EXPECT_EQ(Edit(slider, 1175)->text(), QStringLiteral("10"));
    View().Rotate(12, 1, 1, 1);
    const ViewingCondition start = View().GetViewingCondition();
    const struct {
        int spin;
        bool up;  // the up (right) arrow, else the down (left) one
        int key;
    } cases[] = {{1236, true, Qt::Key_Right}, {1236, false, Qt::Key_Left},
                 {1239, true, Qt::Key_Up},    {1239, false, Qt::Key_Down}};
    for (const auto& c : cases) {
        // Spin and key both start from the same camera, otherwise the second turn would add to the
        // first.
        View().SetViewingCondition(start);
        Spin(slider, c.spin, c.up);
        const std::vector<float> clicked = Matrix();
        EXPECT_NE(clicked, std::vector<float>(start.objectMatrix, start.objectMatrix + 16)) << c.key;
        View().SetViewingCondition(start);
        View().OnKeyDown(c.key, false);
        EXPECT_EQ(Matrix(), clicked) << c.key;
    }

    const QString range = QString::fromUtf8(kRealRangeMessage).arg(QStringLiteral("0.001"), QStringLiteral("359.999"));
    // Both values lie just outside the limits of 0.001 and 359.999. Each attempt must bring one
    // message and leave the matrix alone.
    for (const char* step : {"0", "360"}) {
        ASSERT_TRUE(Type(Edit(slider, 1175), QString::fromUtf8(step)));
        const std::vector<float> before = Matrix();
        EXPECT_EQ(Messages([&] { Spin(slider, 1236, true); }), QStringList(range)) << step;
        EXPECT_EQ(Matrix(), before) << step;
    }
}

TEST_F(ViewDialogs, AClippingPageStoresItsHalfSpaceAndReopensShowingTheSamePlane)
{
    auto* dialog = static_cast<CDialogUserDefinedPlaneClipping*>(Run(32807, CVesk3DView::TD_USERPLANECLIPPING));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(View().UserPlaneDialogOpen, 1);
    ASSERT_EQ(dialog->Tabs()->count(), 5);
    dialog->Tabs()->setCurrentIndex(2);
    QWidget* page = dialog->Tabs()->currentWidget();
    // Page index 2 edits plane 3. The pointer goes into the view's own array, so later comparisons
    // see the current coefficients.
    const double* plane = View().PlaneEquation[3];

    for (const auto& [id, text] : {std::pair{1157, "0"}, {1158, "0"}, {1159, "1"}})
        ASSERT_TRUE(Type(Edit(page, id), QString::fromUtf8(text)));
    // Typing applies nothing, and says nothing, while a coefficient is not a number yet.
    double typed[4];
    std::copy(plane, plane + 4, typed);
    // These are the stages of typing a number such as -.5. They must neither raise a message nor
    // alter the stored plane.
    for (const char* partial : {"-", "-.", "."})
        EXPECT_TRUE(Messages([&] { ASSERT_TRUE(Type(Edit(page, 1160), QString::fromUtf8(partial))); }).isEmpty());
    EXPECT_EQ(std::memcmp(plane, typed, sizeof typed), 0);
    EXPECT_EQ(View().PlaneOn[3], 0);
    ASSERT_TRUE(Type(Edit(page, 1160), QStringLiteral("5")));
    Click(page, 1135);  // 有効
    // The typed plane is z = 5. The normal is stored negated and the last term as typed, giving -z
    // + 5 >= 0, so the half below 5 stays. Inverting negates all four: z - 5 >= 0 keeps the upper
    // half.
    EXPECT_EQ(std::vector<double>(plane, plane + 4), (std::vector<double>{0, 0, -1, 5}));
    EXPECT_EQ(View().PlaneOn[3], 1);
    Click(page, 1139);  // 可視領域反転
    EXPECT_EQ(std::vector<double>(plane, plane + 4), (std::vector<double>{0, 0, 1, -5}));

    Click(dialog, 2);
    Flush();
    EXPECT_EQ(View().UserPlaneDialogOpen, 0);
    // Closing clears the dialog's flag but not the plane's own switch, so the plane is still on
    // when the dialog comes back.
    EXPECT_EQ(View().PlaneOn[3], 1);
    double kept[4];
    std::copy(plane, plane + 4, kept);

    dialog = static_cast<CDialogUserDefinedPlaneClipping*>(Run(32807, CVesk3DView::TD_USERPLANECLIPPING));
    EXPECT_EQ(View().UserPlaneDialogOpen, 1);
    page = dialog->Tabs()->widget(2);
    // The fields are derived from the stored (0, 0, 1, -5) by the same rule: the normal negated,
    // the last term as it is. -z = -5 is again z = 5, so the inversion box can start unchecked.
    EXPECT_EQ(Edit(page, 1159)->text(), QStringLiteral("-1"));
    EXPECT_EQ(Edit(page, 1160)->text(), QStringLiteral("-5"));
    EXPECT_FALSE(Find<QCheckBox>(page, 1139)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(page, 1135)->isChecked());
    Click(page, 1135);
    // Off and on again writes the plane from the fields, and the round trip must return the same
    // bytes.
    Click(page, 1135);  // applied unchanged
    EXPECT_EQ(std::memcmp(plane, kept, sizeof kept), 0);

    // The arrow and the Up key both add 1 to the last term, and as the plane is on, it reaches the
    // view at once.
    Spin(page, 1234, true);
    EXPECT_EQ(Edit(page, 1160)->text(), QStringLiteral("-4"));
    EXPECT_EQ(plane[3], -4);
    QTest::keyClick(Edit(page, 1160), Qt::Key_Up);
    EXPECT_EQ(plane[3], -3);
}

TEST_F(ViewDialogs, AnEnabledPlaneClipsTheModelOnlyWhileTheDialogIsOpen)
{
    // Texts, scales and the small axes are switched off so that a sampled pixel shows either the
    // cube or the background.
    for (int corner = 0; corner < COpenGLUtilView::kCornerCount; ++corner)
        View().SetRenderTextField(corner, false);
    for (int edge = 0; edge < 4; ++edge)
        View().SetRenderScale(edge, false);
    View().SubAxisPos = 0;
    ImportCube();  // 0 to 10 on every axis
    View().SetRotationCenter(TQvVector3f(5, 5, 5));
    Run(32783);  // 正面図: +Z up, the middle of the window at z = 5
    View().SetRenderingRate(10);
    // At 10 pixels a unit, z = 8 is sampled 30 pixels above the middle and z = 2 as far below. The
    // cube reaches 50 pixels from the middle, so the corner pixel gives the background.
    const auto drawnAt = [](double z) {
        const QImage image = View().CaptureImage();
        const QColor background = image.pixelColor(2, 2);
        return image.pixelColor(image.width() / 2, qRound(image.height() / 2.0 - (z - 5) * 10)) != background;
    };
    ASSERT_TRUE(drawnAt(8));
    ASSERT_TRUE(drawnAt(2));

    auto* dialog = static_cast<CDialogUserDefinedPlaneClipping*>(Run(32807, CVesk3DView::TD_USERPLANECLIPPING));
    dialog->Tabs()->setCurrentIndex(2);
    QWidget* page = dialog->Tabs()->currentWidget();
    for (const auto& [id, text] : {std::pair{1157, "0"}, {1158, "0"}, {1159, "1"}, {1160, "5"}})
        ASSERT_TRUE(Type(Edit(page, id), QString::fromUtf8(text)));
    Click(page, 1135);
    // The plane z = 5 keeps the lower half, so one sample goes and the other stays; checking both
    // tells clipping from an empty picture.
    EXPECT_FALSE(drawnAt(8));
    EXPECT_TRUE(drawnAt(2));

    dialog->close();
    EXPECT_TRUE(drawnAt(8));
}
