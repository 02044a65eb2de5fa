// The main view: corner texts, the settings through a stop and a start, the
// fitting of the camera, the corner axis's place, the paint order on screen
// and the command-line open after one paint.
#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/VersionString.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/QvNcCodeLine.h"
#include "scene/DisplayObject.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/SettingsProfile.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

CVesk3DApp& App() { return *CVesk3DApp::Instance(); }

// Fixture that runs the whole application around a test. Start and Stop may be called several
// times in one test, so settings can be followed from one run into the next.
class View : public ::testing::Test {
protected:
    // Returns only once the view is visible, since the tests read its size and pixels straight
    // afterwards. A failed ASSERT leaves this helper, not the test that called it.
    void Start()
    {
        ASSERT_TRUE(App().InitInstance());
        ASSERT_TRUE(WaitFor([this] { return ViewOf().isVisible(); }));
    }
    // The frame is closed before the instance exits. Once both calls are done, the tests expect
    // the settings to be stored.
    void Stop()
    {
        App().MainFrame()->close();
        App().ExitInstance();
    }
    // Some tests stop the application themselves and some never start it, so the frame pointer
    // decides whether a stop is still due.
    void TearDown() override
    {
        if (App().MainFrame())
            Stop();
    }
    // Looked up afresh on each call. A reference taken before Stop must not be used after the next
    // Start.
    CVesk3DView& ViewOf() { return *App().MainFrame()->GetActiveView(); }

    // A tool path of one cutting line from the origin to `end`, in the tree.
    static void AddToolPath(const TQvVector3f& end)
    {
        CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
        // Copying the default tool path gives the new one the current default settings, leaving
        // the default itself unchanged.
        auto* path = new CRenderingObjectToolPath(*manager->GetToolPathDefault());
        path->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, end));
        // Called after the push, so that the range is reset with the new line already in the list.
        path->ResetCodeRange();
        manager->Tree->InsertObject(path, nullptr);
    }
};

// The colour at window pixel (x, y) of the view's last frame.
QColor PixelAt(CVesk3DView& view, int x, int y)
{
    // Every call grabs a whole image for one pixel. The scanning loops below test their flag
    // first, so they stop grabbing after the first hit.
    return view.grabFramebuffer().pixelColor(x, y);
}

// The limits of IsRed and IsBlack leave a gap between them: (255, 0, 0) is red, while a blended
// (100, 0, 0) is neither.
bool IsRed(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool IsBlack(const QColor& c) { return c.red() < 16 && c.green() < 16 && c.blue() < 16; }

}  // namespace

TEST_F(View, CornersShowKeysMouseAndVersion)
{
    Start();
    // A corner without text reads as an empty string, so the checks below fail normally instead of
    // reading an empty optional.
    const auto text = [this](int corner) { return ViewOf().GetTextField(corner).GetText().value_or(QString()); };
    EXPECT_TRUE(text(0).startsWith(QStringLiteral(" F5　　　　 ：回転中心設定\n")));
    EXPECT_TRUE(text(0).endsWith(QStringLiteral(" Ctrl+X　　 ：右面図\n")));
    // The text ends with a newline, so 16 newlines mean 16 lines of keys.
    EXPECT_EQ(text(0).count(u'\n'), 16);
    EXPECT_TRUE(text(1).startsWith(QStringLiteral(" 左ボタンドラッグ　：回転\n")));
    EXPECT_EQ(text(1).count(u'\n'), 6);
    EXPECT_EQ(text(3), GetVersionString());
}

TEST_F(View, SettingsWrittenAtTheStopAreReadAtTheNextStart)
{
    // Stored values from an earlier run would hide the defaults checked just below.
    QSettings().clear();
    Start();
    CVesk3DView& view = ViewOf();
    EXPECT_EQ(view.SubAxisPos, 3);
    EXPECT_EQ(view.NcExtensions, (QStringList{".nc", ".ncd"}));
    view.SubAxisPos = 2;
    // The three buttons get three different modes, so a mix-up of their keys would show after the
    // restart.
    view.TrackingMode_MouseButton[0] = 3;
    view.TrackingMode_MouseButton[1] = 1;
    view.TrackingMode_MouseButton[2] = 2;
    view.CalcProjectionTerritoryGridSize = 0.25;
    view.CalcProjectionTerritoryDivisionCount = 500;
    view.CalcProjectionTerritorySpecifiedGridSize = 1;
    view.AnyExtNcFile = 1;
    view.ShowCodeListAfterImport = 1;
    view.InitialDir = QStringLiteral("/tmp/加工 データ");
    view.NcExtensions = {".NC", ".tap"};
    CManagerRenderingObject::GetInstance()->AxisRenderPoint = 1;
    CManagerPickObject::GetInstance()->SelectedColor[0] = 7;
    Stop();

    QSettings settings;
    // Reals are stored as text with six decimals. 0.25 is exact in binary, so it can be compared
    // with EXPECT_EQ after the round trip.
    EXPECT_EQ(settings.value(QStringLiteral("Vesk3DView/CalcProjectionTerritoryGridSize")).toString(),
              QStringLiteral("0.250000"));
    // The extension list is stored as one filter string: each entry gets a leading asterisk,
    // entries are joined by semicolons, and upper case is kept.
    EXPECT_EQ(settings.value(QStringLiteral("Vesk3DView/NcFileFilter")).toString(), QStringLiteral("*.NC;*.tap"));

    // The next start reads over whatever the objects hold.
    CManagerRenderingObject::GetInstance()->AxisRenderPoint = 0;
    // The managers are reached without the view and keep their values over a stop. Without these
    // other values, the checks after the restart would pass even if nothing were read.
    CManagerPickObject::GetInstance()->SelectedColor[0] = 255;
    Start();
    CVesk3DView& again = ViewOf();
    EXPECT_EQ(again.SubAxisPos, 2);
    EXPECT_EQ(again.TrackingMode_MouseButton[0], 3);
    EXPECT_EQ(again.TrackingMode_MouseButton[1], 1);
    EXPECT_EQ(again.TrackingMode_MouseButton[2], 2);
    EXPECT_EQ(again.CalcProjectionTerritoryGridSize, 0.25);
    EXPECT_EQ(again.CalcProjectionTerritoryDivisionCount, 500);
    EXPECT_EQ(again.CalcProjectionTerritorySpecifiedGridSize, 1);
    EXPECT_EQ(again.AnyExtNcFile, 1);
    EXPECT_EQ(again.ShowCodeListAfterImport, 1);
    EXPECT_EQ(again.InitialDir, QStringLiteral("/tmp/加工 データ"));
    EXPECT_EQ(again.NcExtensions, (QStringList{".NC", ".tap"}));
    EXPECT_EQ(CManagerRenderingObject::GetInstance()->AxisRenderPoint, 1);
    EXPECT_EQ(CManagerPickObject::GetInstance()->SelectedColor[0], 7);
    Stop();
    QSettings().clear();
}

TEST_F(View, AnEmptyNcFileFilterKeepsTheBuiltInExtensions)
{
    QSettings().clear();
    Start();
    ViewOf().NcExtensions.clear();
    Stop();
    EXPECT_EQ(QSettings().value(QStringLiteral("Vesk3DView/NcFileFilter")).toString(), QString());
    Start();
    // An empty stored filter counts as no choice, so the list falls back to the built-in pair
    // instead of staying empty.
    EXPECT_EQ(ViewOf().NcExtensions, (QStringList{".nc", ".ncd"}));
    Stop();
    QSettings().clear();
}

TEST_F(View, NcCheckEntriesExistBeforeTheirReferenceValuesAreRead)
{
    std::vector<NcCodeCheckEntry>& entries =
        CManagerRenderingObject::GetInstance()->GetToolPathDefault()->GetCheckEntries();
    // The list belongs to the default tool path, not to the view, so it can be read before the
    // start and after the stop. New entries are expected behind the ones already there.
    const std::size_t before = entries.size();
    Start();
    const std::vector<PluginNcCheckRecord>& checks = ViewOf().Plugins().NcChecks();
    ASSERT_EQ(checks.size(), 5u);
    ASSERT_EQ(entries.size(), before + checks.size());
    // The size serves as "not found yet"; the loop replaces it with the index of the first check
    // that has a label.
    std::size_t withValue = checks.size();
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const NcCodeCheckEntry& entry = entries[before + i];
        EXPECT_EQ(entry.CheckName, checks[i].name);
        EXPECT_EQ(entry.ReferenceValueName, checks[i].label);
        EXPECT_EQ(entry.CheckNcCode, checks[i].CheckNcCode);
        EXPECT_FALSE(entry.Checked);
        if (withValue == checks.size() && !checks[i].label.isEmpty())
            withValue = i;
    }
    ASSERT_LT(withValue, checks.size());
    // Name and value are copied out before Stop, because checks refers to data reached through the
    // running view. The settings key is the check name, an underscore and the label.
    const QString valueName = checks[withValue].name + QLatin1Char('_') + checks[withValue].label;
    // The offset of 2.5 tells a value read from the settings apart from the built-in reference.
    const double stored = checks[withValue].defaultReference + 2.5;
    Stop();
    EXPECT_TRUE(entries.empty());  // no entry outlives the modules it points into

    CSettingsProfile(QStringLiteral("RenderingObjectToolPath-ToolPathDefault")).WriteReal(valueName, stored);
    const std::size_t second = entries.size();
    Start();
    ASSERT_GT(entries.size(), second + withValue);
    // This holds only if the start adds the entries first and reads their values afterwards; a
    // value read earlier would find no entry to go to.
    EXPECT_FLOAT_EQ(entries[second + withValue].ReferenceValue, stored);
}

TEST(ViewFitting, RateFitsTheShorterSideAndIsWholeAboveOne)
{
    // The rate is the shorter side, 300, divided by the diagonal. 300 / 1000 stays 0.3, but 300 /
    // 7 = 42.86 is cut to 42 because it is above one. The last two cases hit the limits: 3e7
    // becomes 1e7 and 3e-7 becomes 0.001.
    const std::tuple<double, float> cases[] = {{1000, 0.3f}, {7, 42.0f}, {300, 1.0f}, {1e-5, 1e7f}, {1e9, 0.001f}};
    for (const auto& [diagonal, rate] : cases)
        EXPECT_FLOAT_EQ(CVesk3DView::FittingRenderingRate(400, 300, diagonal, 0.001f, 1e7f), rate) << diagonal;
}

TEST(ViewFitting, CornerAxisSitsInItsCorner)
{
    // Offsets count from the centre of a 400 x 300 window. 165 is half the width less 35;
    // vertically, 115 is half the height less 35 and 125 is half less 25. Numbers outside the four
    // corners give no offset.
    const std::tuple<int, QPointF> cases[] = {
        {1, {-165, 115}}, {2, {-165, -125}}, {3, {165, 115}}, {4, {165, -125}}, {7, {0, 0}}, {-1, {0, 0}},
    };
    for (const auto& [corner, offset] : cases)
        EXPECT_EQ(CVesk3DView::SubAxisOffset(corner, 400, 300, 20, 10), offset) << corner;
}

TEST_F(View, WithoutCheckedObjectsNothingIsFitted)
{
    Start();
    CVesk3DView& view = ViewOf();
    const float rate = view.GetRenderingRate();
    // -1 marks that there is nothing to measure. Each fitting call must then return false, and the
    // rate must stay as it was.
    EXPECT_EQ(view.GetObjectsDiagonal(), -1);
    EXPECT_FALSE(view.FitRenderingRate());
    EXPECT_FALSE(view.SetRenderingCenterToObjects());
    EXPECT_FALSE(view.SetRotationCenterToObjects());
    EXPECT_FALSE(view.FitDepthRange());
    EXPECT_EQ(view.GetRenderingRate(), rate);
}

TEST_F(View, PaintShowsTheAxisAndTheToolPath)
{
    Start();
    CVesk3DView& view = ViewOf();
    ASSERT_TRUE(NextFrame(view));
    const int cx = view.GetClientWidth() / 2;
    const int cy = view.GetClientHeight() / 2;
    // +X of the main axis runs right from the window centre in red.
    bool red = false;
    // A few rows around the centre are scanned, as the thin axis line may be rasterised a pixel
    // off.
    for (int y = cy - 2; y <= cy + 2; ++y)
        red = red || IsRed(PixelAt(view, cx + 40, y));
    EXPECT_TRUE(red);
    // This spot lies on the later tool path, so it must be black first for the check after the
    // insertion to mean anything.
    EXPECT_TRUE(IsBlack(PixelAt(view, cx + 50, cy - 100)));

    AddToolPath(TQvVector3f(10, 20, 0));  // up and right at 10 pixels per unit
    ASSERT_TRUE(NextFrame(view));
    bool drawn = false;
    // The path ends 100 pixels right and 200 up, so its midpoint is at (cx + 50, cy - 100). Three
    // pixels of slack on each side allow for rasterisation.
    for (int x = cx + 47; x <= cx + 53; ++x)
        drawn = drawn || !IsBlack(PixelAt(view, x, cy - 100));
    EXPECT_TRUE(drawn);

    // Unchecking the item hides the path without removing it from the tree. Now all seven pixels
    // must be black, not just one.
    CTreeCtrlRenderingObject::SetCheck(CManagerRenderingObject::GetInstance()->Tree->topLevelItem(0), false);
    ASSERT_TRUE(NextFrame(view));
    for (int x = cx + 47; x <= cx + 53; ++x)
        EXPECT_TRUE(IsBlack(PixelAt(view, x, cy - 100))) << x;
}

TEST_F(View, UserPlanesClipTheTreeOnlyWhileTheirDialogIsOpenAndNeverTheAxis)
{
    Start();
    CVesk3DView& view = ViewOf();
    AddToolPath(TQvVector3f(10, 20, 0));
    const int cx = view.GetClientWidth() / 2;
    const int cy = view.GetClientHeight() / 2;
    const auto pathShown = [&] {
        bool drawn = false;
        for (int x = cx + 47; x <= cx + 53; ++x)
            drawn = drawn || !IsBlack(PixelAt(view, x, cy - 100));
        return drawn;
    };
    const auto axisShown = [&] {
        bool red = false;
        for (int y = cy - 2; y <= cy + 2; ++y)
            red = red || IsRed(PixelAt(view, cx + 40, y));
        return red;
    };
    // Plane 1 keeps x <= 0 only.
    view.PlaneOn[1] = 1;
    // With -1 as its x factor the plane cuts away the side where x is positive, which holds both
    // the path and the sampled piece of the axis.
    view.PlaneEquation[1][0] = -1;
    ASSERT_TRUE(NextFrame(view));
    // The plane is already on here, yet the path still shows because the dialog flag is not set.
    EXPECT_TRUE(pathShown());
    view.UserPlaneDialogOpen = 1;
    ASSERT_TRUE(NextFrame(view));
    EXPECT_FALSE(pathShown());
    EXPECT_TRUE(axisShown());
    view.UserPlaneDialogOpen = 0;
    view.PlaneEquation[1][0] = 1;
    view.PlaneOn[1] = 0;
}

TEST_F(View, OverlaysAreDrawnInTheirColourUntilThePicksAreReset)
{
    Start();
    CVesk3DView& view = ViewOf();
    // A large point surely covers the sampled pixel, which is compared for an exact colour.
    CManagerTemporaryObject::GetInstance()->PointSize = 9;
    CManagerTemporaryObject::GetInstance()->GetList().Append(std::make_unique<CDisplayObject>(TQvVector3f(5, 5, 0)));
    ASSERT_TRUE(NextFrame(view));
    // The point (5, 5) lands 50 pixels right of and 50 above the centre, at 10 pixels per unit.
    const int x = view.GetClientWidth() / 2 + 50;
    const int y = view.GetClientHeight() / 2 - 50;
    const std::uint8_t* color = CManagerTemporaryObject::GetInstance()->DisplayObjectColor;
    EXPECT_EQ(PixelAt(view, x, y), QColor(color[0], color[1], color[2]));
    CManagerPickObject::GetInstance()->ResetPick();
    ASSERT_TRUE(NextFrame(view));
    EXPECT_TRUE(IsBlack(PixelAt(view, x, y)));
    // The manager is shared by all tests, so the size is set back.
    CManagerTemporaryObject::GetInstance()->PointSize = 5;
}

TEST_F(View, CommandLineOpensAfterTheContextAndOnePaint)
{
    // The application object is shared, and an earlier test may have left this flag set.
    App().ViewReady = false;
    Start();
    CVesk3DView& view = ViewOf();
    // A 30-40 line has a diagonal of 50, which puts the far distance 500 beyond the near one.
    AddToolPath(TQvVector3f(30, 40, 0));
    int frames = 0;
    QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&] { ++frames; });
    view.PostOpenCommandLine();
    // A far distance other than 1000 shows that the fitting has run, so this is the sign that the
    // open is done.
    ASSERT_TRUE(WaitFor([&] { return view.GetFarClip() != 1000.0f; }));
    EXPECT_TRUE(App().ViewReady);
    EXPECT_GE(frames, 1);
    // The far distance follows the objects: the near one plus ten diagonals.
    const double diagonal = view.GetObjectsDiagonal();
    EXPECT_GE(diagonal, 50.0);
    EXPECT_FLOAT_EQ(view.GetFarClip(), static_cast<float>(view.GetNearClip() + 10 * diagonal));
}

TEST(ViewCommandLine, WaitsForAContextMadeLate)
{
    CVesk3DApp::Instance()->ViewReady = false;
    CVesk3DView view;
    view.resize(200, 150);
    view.PostOpenCommandLine();
    // The condition never holds, so this just lets events run for 200 ms. The view is still hidden
    // and has no context, so the request must stay waiting.
    WaitFor([] { return false; }, 200);
    EXPECT_FALSE(view.IsOpenGLReady());
    EXPECT_FALSE(CVesk3DApp::Instance()->ViewReady);
    view.show();
    EXPECT_TRUE(WaitFor([] { return CVesk3DApp::Instance()->ViewReady; }));
}

TEST(ViewCommandLine, StopsAskingAfterAWhileAndResumesWithTheFirstContext)
{
    CVesk3DApp::Instance()->ViewReady = false;
    CVesk3DView view;
    view.resize(200, 150);
    view.PostOpenCommandLine();
    // Waits past the view's own limit, so that its repeated asking has ended before the checks.
    WaitFor([] { return false; }, CVesk3DView::kCommandLineWaitMs + 300);
    // No message is left queued or pending: nothing happens until the context comes.
    QApplication::sendPostedEvents();
    EXPECT_FALSE(CVesk3DApp::Instance()->ViewReady);
    // Showing the view creates its context, and that alone must take up the request again; it is
    // not posted a second time.
    view.show();
    EXPECT_TRUE(WaitFor([] { return CVesk3DApp::Instance()->ViewReady; }));
}
