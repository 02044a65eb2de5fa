// Selection picking, rulers and corner texts in a real OpenGL context.
#include "scene/OpenGLUtilView.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A util view whose scene and pick pass are the test's, and which keeps the
// hits its pick handed over.
class PickTestView : public COpenGLUtilView {
public:
    // If left empty, the base class draws its own scene. A test that wants a blank picture must
    // therefore set a function that does nothing.
    std::function<void()> scene;
    std::function<void()> pickScene;
    std::vector<CPickInformation> lastHits;
    // Counts calls, also those with an empty hit list, so a pick that found nothing can be told
    // from one that was never handed over.
    int processed = 0;
    QPoint lastWindowPoint;
    // Off by default, so the base class neither reorders the hits nor sends a status message.
    bool keepDefaultProcessing = false;
    int menus = 0;

    void RenderScene() override
    {
        if (scene)
            scene();
        else
            COpenGLUtilView::RenderScene();
    }
    void RenderForPick() override
    {
        if (pickScene)
            pickScene();
        else
            COpenGLUtilView::RenderForPick();
    }
    void ProcessPickHits(std::vector<CPickInformation>& hits, int x, int y) override
    {
        ++processed;
        if (keepDefaultProcessing)
            COpenGLUtilView::ProcessPickHits(hits, x, y);
        // Copied after the base class has run, because it receives the list by reference and the
        // order it leaves is what one test checks.
        lastHits = hits;
        lastWindowPoint = QPoint(x, y);
    }

protected:
    // Replaces the real menu by a counter, so no popup can block the test.
    void contextMenuEvent(QContextMenuEvent*) override { ++menus; }
};

void Show(QWidget& widget, int w, int h)
{
    widget.resize(w, h);
    widget.show();
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper; the
    // calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

// A point at window pixel (wx, wy) (y up) of a 200 x 200 view at rate 10,
// under the names (7, 1024, 1, 0).
void DrawNamedPoint(float wx, float wy)
{
    // Replaces the top of the name stack, so the pick pass must have pushed an entry before. The
    // three names pushed after it are popped again, which leaves the depth as it was.
    glLoadName(7);
    glPushName(1024);
    glPushName(1);
    glPushName(0);
    glBegin(GL_POINTS);
    // Undoes the projection: pixel 60.5 becomes (60.5 - 100) / 10 = -3.95 and 140.5 becomes 4.05,
    // with the view's centre at the origin.
    glVertex3f((wx - 100.0f) / 10.0f, (wy - 100.0f) / 10.0f, 0.0f);
    glEnd();
    glPopName();
    glPopName();
    glPopName();
}

// The box is inclusive on all sides, as QRect::bottom() is top + height - 1. Anything that is not
// pure black counts as lit.
int LitPixels(const QImage& image, const QRect& box)
{
    int lit = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixelColor(x, y) != QColor(0, 0, 0))
                ++lit;
    return lit;
}

TEST(PickViewGl, PickFindsWhatIsDrawnWithinHalfTheRegion)
{
    PickTestView view;
    view.pickScene = [] { DrawNamedPoint(60.5f, 140.5f); };
    Show(view, 200, 200);
    // Window (60.5, 140.5) is client (60, 59) with y down.
    const struct {
        // Offsets of 4 pixels must hit and offsets of 7 must miss, in both directions on both
        // axes, which places the edge of the region between them.
        int x, y, hits;
    } cases[] = {{60, 59, 1}, {64, 59, 1}, {56, 59, 1}, {60, 55, 1}, {60, 63, 1},
                 {67, 59, 0}, {53, 59, 0}, {60, 52, 0}, {60, 66, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(view.Pick(c.x, c.y), c.hits) << c.x << "," << c.y;
        ASSERT_EQ(view.lastHits.size(), static_cast<std::size_t>(c.hits));
        // The y handed over is height minus client y, so row 59 arrives as 141.
        EXPECT_EQ(view.lastWindowPoint, QPoint(c.x, 200 - c.y));
    }
    // The last row of the table missed, so the pick is repeated to have a hit whose names can be
    // read.
    view.Pick(60, 59);
    ASSERT_EQ(view.lastHits.size(), 1u);
    const CPickInformation& hit = view.lastHits[0];
    ASSERT_EQ(hit.nameCount, 4u);
    EXPECT_EQ(hit.names[0], 7u);
    EXPECT_EQ(hit.names[1], 1024u);
    EXPECT_EQ(hit.names[2], 1u);
    EXPECT_EQ(hit.names[3], 0u);
}

TEST(PickViewGl, OverflowingTheSelectionBufferPicksNothing)
{
    PickTestView view;
    view.pickScene = [] {
        // A hit record holds the name count, two depths and the names, here 4 entries. 20000 hits
        // need 80000 entries. Loading a new name for each point keeps them from merging into one
        // record.
        for (GLuint i = 0; i < 20000; ++i) {  // 4 entries a hit: more than 65,536
            glLoadName(i);
            glBegin(GL_POINTS);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glEnd();
        }
    };
    Show(view, 200, 200);
    EXPECT_EQ(view.Pick(100, 100), -1);
    // The -1 must end the pick before any processing, since the records of an overflowed buffer
    // are incomplete.
    EXPECT_EQ(view.processed, 0);
}

TEST(PickViewGl, DemonstrationCubeReportsItsFacesNearestFirst)
{
    PickTestView view;
    // The base class's processing is wanted here, as it sorts the hits and sends the status text.
    view.keepDefaultProcessing = true;
    QSignalSpy status(&view, &COpenGLPickView::statusMessage);
    Show(view, 200, 200);
    EXPECT_GT(view.Pick(100, 100), 0);
    ASSERT_EQ(status.count(), 1);
    const QString text = status.front().front().toString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("ピックヒット要素数 = "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[6914]"))) << text.toStdString();
    // Checked with the view's own comparison, so it is the order by depth that counts, whatever
    // the number of hits.
    bool sorted = std::is_sorted(view.lastHits.begin(), view.lastHits.end(),
                                 COpenGLPickView::ComparePickInformationDepth);
    EXPECT_TRUE(sorted);
    EXPECT_EQ(view.Pick(5, 5), 0);  // beside the cube
}

TEST(PickViewGl, RightClickPicksAndNothingHitLeavesTheMenu)
{
    PickTestView view;
    Show(view, 200, 200);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(100, 100));
    // A hit uses up the right click, so no menu follows.
    EXPECT_EQ(view.processed, 1);
    EXPECT_FALSE(view.lastHits.empty());
    EXPECT_EQ(view.menus, 0);
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(5, 5));  // beside the cube
    // The pick ran again and handed over an empty list; only then does the menu event get through.
    EXPECT_EQ(view.processed, 2);
    EXPECT_TRUE(view.lastHits.empty());
    EXPECT_EQ(view.menus, 1);
}

TEST(UtilViewGl, BottomAndRightRulersDrawCentredWithTicks)
{
    PickTestView view;
    view.scene = [&view] { view.RenderScale(); };
    // The corner texts would add lit pixels to the boxes counted below.
    for (int corner = 0; corner < 4; ++corner)
        view.SetRenderTextField(corner, false);
    Show(view, 1000, 800);
    const QImage image = view.grabFramebuffer();
    const QColor ruler(192, 192, 192);
    // Bottom: x 100 to 900 at y = 770 (client rows), ticks every 100 pixels up to y 760.
    auto rowHas = [&](int x, int y) {
        // A line that runs between two pixel rows may be drawn in either, so both are accepted.
        return image.pixelColor(x, y) == ruler || image.pixelColor(x, y - 1) == ruler;
    };
    EXPECT_TRUE(rowHas(150, 770));
    EXPECT_TRUE(rowHas(850, 770));
    EXPECT_FALSE(rowHas(60, 770));
    EXPECT_FALSE(rowHas(950, 770));
    // The box covers rows 762 to 767 and ends above the ruler line, so only a tick can light it.
    EXPECT_GT(LitPixels(image, QRect(498, 762, 4, 6)), 0);   // a tick at x 500
    EXPECT_EQ(LitPixels(image, QRect(540, 760, 20, 8)), 0);  // none between ticks
    // Right ruler: L = 60, x = 970 from y 100 to 700.
    EXPECT_GT(LitPixels(image, QRect(968, 200, 4, 1)), 0);
    EXPECT_EQ(LitPixels(image, QRect(968, 60, 4, 20)), 0);
    // No top or left ruler; labels below the bottom line.
    EXPECT_EQ(LitPixels(image, QRect(100, 25, 800, 10)), 0);
    EXPECT_EQ(LitPixels(image, QRect(25, 100, 10, 600)), 0);
    EXPECT_GT(LitPixels(image, QRect(95, 772, 30, 25)), 0);   // "0"
    // The line is 800 pixels long, which at rate 10 makes 80 units.
    EXPECT_GT(LitPixels(image, QRect(895, 772, 40, 25)), 0);  // "80"
}

TEST(UtilViewGl, CornerTextsDrawInTheirCorners)
{
    PickTestView view;
    // Set but doing nothing: an empty function would bring back the base class's scene and light
    // the middle of the picture.
    view.scene = [] {};
    for (int corner = 0; corner < 4; ++corner) {
        view.SetUserDefinedText(corner, QStringLiteral("AB"));
        view.SetUserDefinedTextField(corner, true);
    }
    Show(view, 400, 300);
    const QImage image = view.grabFramebuffer();
    EXPECT_GT(LitPixels(image, QRect(0, 0, 40, 40)), 0);        // left top
    EXPECT_GT(LitPixels(image, QRect(200, 0, 40, 40)), 0);      // right top: from the centre line
    EXPECT_GT(LitPixels(image, QRect(0, 260, 40, 40)), 0);      // left bottom
    EXPECT_GT(LitPixels(image, QRect(200, 260, 40, 40)), 0);    // right bottom
    // Together with the next check this looks at the middle of both halves, so text reaching out
    // of its corner would show.
    EXPECT_EQ(LitPixels(image, QRect(60, 60, 120, 180)), 0);
    EXPECT_EQ(LitPixels(image, QRect(260, 60, 120, 180)), 0);
    EXPECT_EQ(image.pixelColor(QPoint(0, 0)).isValid(), true);

    // Switches off one corner, whose box was lit in the first picture, so the empty box is due to
    // this call.
    view.SetRenderTextField(COGLJTextField::TFP_LEFTTOP, false);
    EXPECT_EQ(LitPixels(view.grabFramebuffer(), QRect(0, 0, 40, 40)), 0);
}

TEST(UtilViewGl, LeftBottomFieldReportsTheFrame)
{
    PickTestView view;
    view.scene = [] {};
    Show(view, 400, 300);
    // The field is filled while a frame is drawn, so one has to be rendered before the text is
    // read.
    view.grabFramebuffer();
    const std::optional<QString>& text = view.GetTextField(COGLJTextField::TFP_LEFTBOTTOM).GetText();
    ASSERT_TRUE(text.has_value());
    // Only the beginning and the end are compared, because the drawing time between them differs
    // from run to run.
    EXPECT_TRUE(text->startsWith(QStringLiteral("描画倍率：  10.0000[倍]\n描画所要時間："))) << text->toStdString();
    EXPECT_TRUE(text->endsWith(QStringLiteral("画面サイズ　：  400 x  300 =  120000 [dot]\n"))) << text->toStdString();
}

TEST(UtilViewGl, RestoringASlotSetsTheCamera)
{
    PickTestView view;
    view.scene = [] {};
    Show(view, 400, 300);
    ViewingCondition slot;
    slot.renderingRate = 20.0f;
    slot.renderingCenter = TQvVector3f(5, 0, 0);
    view.SetViewingCondition(slot);
    // glGetDoublev reads from the current context. No frame is drawn after the slot is set, so the
    // matrices must already hold its values.
    view.makeCurrent();
    GLdouble projection[16], modelView[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_NEAR(projection[0], 2.0 / 20.0, 1e-7);  // 400 pixels show 20 units
    // Matrices are stored by column, so element 12 is the x translation; centring on x = 5 moves
    // the scene by -5.
    EXPECT_NEAR(modelView[12], -5.0, 1e-6);
    // Going back to a default slot must undo both changes above, the rate of 20 and the centre at
    // (5, 0, 0).
    view.SetViewingCondition(view.GetViewingConditionSlot(4));  // untouched: identity, origin, 10
    EXPECT_EQ(view.GetRenderingRate(), 10.0f);
    EXPECT_EQ(view.GetRenderingCenter(), TQvVector3f());
}

}  // namespace
