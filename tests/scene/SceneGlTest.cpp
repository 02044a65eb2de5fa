// Scene objects drawn in a real context: the names they push for selection,
// their colours on screen and the life of their display lists.
#include "GlTestView.h"
#include "SceneFixture.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/RenderingObjectToolPath.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<GLuint>;

// For places where several elements overlap: the order and number of the other hits do not matter,
// but the wanted name stack must match in full.
bool Contains(const std::vector<Names>& hits, const Names& names)
{
    return std::find(hits.begin(), hits.end(), names) != hits.end();
}

// qRgb sets the alpha byte to 255. It is masked off here and in PixelAt, so colours compare by
// red, green and blue alone.
QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b) & 0xFFFFFF;
}

// OpenGL counts window rows from the bottom, QImage from the top: in an image 200 rows high,
// window row 20 is image row 179.
QRgb PixelAt(const QImage& image, int x, int windowY)
{
    return image.pixel(x, image.height() - 1 - windowY) & 0xFFFFFF;
}

// A tool path copied from the template, moved into the view: a G01 line from
// (20, 100) to (180, 100) at F100, then a G02 quarter arc down to (220, 60).
class DrawnToolPathTest : public SceneTest {
protected:
    DrawnToolPathTest() : m_path(*m_manager->GetToolPathDefault())
    {
        // Half-pixel coordinates put the lines on pixel centres.
        m_path.SetMachiningStartPoint({20.5f, 100.5f, 0});
        NcProgramBuilder(m_path.GetCodes()).Line(NCM_G01, {180.5f, 100.5f, 0}, 100.0f).QuarterArc({180.5f, 60.5f, 0});
        m_path.ResetCodeRange();
    }

    void Draw() { m_path.Draw(DM_RENDER, false); }

    CGlTestView m_view;
    CRenderingObjectToolPath m_path;
};

}  // namespace

TEST_F(SceneTest, AxisPushesItsNamesForSelection)
{
    CGlTestView view;
    CRenderingObjectAxis& axis = *m_manager->GetMainAxis();
    axis.SetLength(100.0f);
    m_picks->SetPickFilter(0xE00, 1, 0, 0);
    const auto draw = [&] {
        glPushName(0);  // the main axis is drawn under the name 0
        axis.Draw(DM_SELECT, false);
        glPopName();
    };
    // The middle of the X line; no point is drawn while "AxisRenderPoint" is off.
    std::vector<Names> hits = view.Select(50, 0, 6, draw);
    // Comparing the whole list also proves that nothing else was hit, while a search for one stack
    // would let extra hits pass.
    EXPECT_EQ(hits, (std::vector<Names>{{0, ROT_AXIS, PEK_LINE, 1}}));
    m_manager->AxisRenderPoint = 1;
    // x = 100 is the end of the axis, where its end point and its line both lie under the cursor.
    hits = view.Select(100, 0, 6, draw);
    EXPECT_TRUE(Contains(hits, {0, ROT_AXIS, PEK_POINT, 1}));
    EXPECT_TRUE(Contains(hits, {0, ROT_AXIS, PEK_LINE, 1}));
    // The corner axis never offers points.
    m_manager->GetSubAxis()->SetLength(100.0f);
    // Drawn without an outer name, so the stack starts with the object type. The place is the end
    // of the Y axis and the point switch is still on, yet the line is the only hit.
    hits = view.Select(0, 100, 6, [&] { m_manager->GetSubAxis()->Draw(DM_SELECT, false); });
    EXPECT_EQ(hits, (std::vector<Names>{{ROT_AXIS, PEK_LINE, 2}}));
    // A filter of points only shows them even with the switch off, and draws no lines.
    m_manager->AxisRenderPoint = 0;
    m_picks->SetPickFilter(PEK_POINT, 1, 1, 0);  // "要素上任意点ピック" widens it to 7
    m_picks->EnablePickPointOnElement = 0;
    // The filter is set again because the widening took place when it was set the first time, with
    // the option still on.
    m_picks->SetPickFilter(PEK_POINT, 1, 1, 0);
    hits = view.Select(100, 0, 6, draw);
    EXPECT_EQ(hits, (std::vector<Names>{{0, ROT_AXIS, PEK_POINT, 1}}));
}

TEST_F(SceneTest, AxisLinePickPointLiesOnItsAxis)
{
    CGlTestView view;
    CRenderingObjectAxis& axis = *m_manager->GetMainAxis();
    axis.SetLength(100.0f);
    CPickInformation hit;
    const std::uint32_t names[4] = {0, ROT_AXIS, PEK_LINE, 2};
    hit.SetHit(4, 0, 0, names);
    TQvVector3f point;
    // The matrices and the viewport map one pixel to one unit. Window position (3, 40) therefore
    // lies 3 units beside the Y axis, and the nearest point on the axis is (0, 40, 0).
    view.WithContext([&] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 200, 0, 200, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glViewport(0, 0, 200, 200);
        ASSERT_TRUE(axis.GetPickPoint(hit, point, 3, 40));
    });
    EXPECT_EQ(point, TQvVector3f(0, 40, 0));
}

TEST_F(SceneTest, AxisDrawsItsColoursAndLabelsThroughLists)
{
    CGlTestView view;
    CRenderingObjectAxis& axis = *m_manager->GetMainAxis();
    axis.SetLength(150.0f);
    m_manager->AxisRenderPoint = 1;
    QImage image = view.Paint([&] {
        glTranslatef(20.5f, 20.5f, 0);
        axis.Draw(DM_RENDER, false);
    });
    EXPECT_EQ(PixelAt(image, 100, 20), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(image, 20, 100), Rgb(0, 255, 0));
    // Row 21 is one above the line, so it is lit only if the end point is drawn wider than the
    // line.
    EXPECT_EQ(PixelAt(image, 170, 21), Rgb(255, 0, 0));   // the X end point, 3 pixels wide
    EXPECT_EQ(PixelAt(image, 20, 20), Rgb(0, 0, 255));    // the Z end point hides the origin
    EXPECT_GT(CountLitPixels(image, 170, 0, 200, 200 - 21), 0);  // the label "X(150)" above the X end
    const GLuint lines = axis.GetDisplayList(DL_LINES);
    EXPECT_NE(lines, 0u);
    // Setting the same length again keeps the list; a different length drops the lines and the
    // points, since both depend on it.
    axis.SetLength(150.0f);
    EXPECT_EQ(axis.GetDisplayList(DL_LINES), lines);
    axis.SetLength(120.0f);
    EXPECT_EQ(axis.GetDisplayList(DL_LINES), 0u);
    EXPECT_EQ(axis.GetDisplayList(DL_POINTS), 0u);
    image = view.Paint([&] {
        // The setter ran outside a paint, where it could only give the list up. By the time this
        // code runs in the next paint, the list itself has been deleted.
        EXPECT_EQ(glIsList(lines), GL_FALSE);
        glTranslatef(20.5f, 20.5f, 0);
        axis.Draw(DM_RENDER, false);
    });
    // The X axis now ends at 20 + 120 = 140: column 160 is back to the background and column 130
    // is still red.
    EXPECT_EQ(PixelAt(image, 160, 20), 0u);
    EXPECT_EQ(PixelAt(image, 130, 20), Rgb(255, 0, 0));
}

TEST_F(SceneTest, AListTheDriverMakesNoNameForIsDrawnDirectlyAndDeferredOnlyOnce)
{
    CGlTestView view;
    CRenderingObjectAxis& axis = *m_manager->GetMainAxis();
    axis.SetLength(150.0f);
    m_manager->AxisRenderPoint = 1;
    bool frameAskedForAnother = false;
    // Paints one frame with deferring switched on and notes whether it asked for a further frame
    // to build its lists.
    const auto frame = [&] {
        return view.Paint([&] {
            CGlDisplayList::BeginDeferringFrame();
            glTranslatef(20.5f, 20.5f, 0);
            axis.Draw(DM_RENDER, false);
            frameAskedForAnother = CGlDisplayList::EndDeferringFrame();
        });
    };
    // The first frame only defers the lists and the second builds them, so it is the second that
    // serves as the reference image.
    frame();
    const QImage withLists = frame();
    ASSERT_NE(axis.GetDisplayList(DL_LINES), 0u);
    axis.DeleteDisplayLists(DL_ALL);
    // Returns 0 as glGenLists does when it fails. The destructor restores the real generator at
    // the end of the test, or later tests would get no lists either.
    struct NoNames {
        NoNames() { CGlDisplayList::SetNameGeneratorForTest([](GLsizei) { return GLuint{0}; }); }
        ~NoNames() { CGlDisplayList::SetNameGeneratorForTest(nullptr); }
    } noNames;
    // The first frame defers the lists; the next finds no name and draws
    // directly, and so do all later ones without asking for more frames.
    EXPECT_TRUE(frame() == withLists);
    EXPECT_TRUE(frameAskedForAnother);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(frame() == withLists) << k;
        // Asking again in every frame would keep the view repainting without end, since a name
        // never arrives.
        EXPECT_FALSE(frameAskedForAnother) << k;
    }
    EXPECT_EQ(axis.GetDisplayList(DL_LINES), 0u);
}

TEST_F(DrawnToolPathTest, SelectionNamesOfMovesAndPoints)
{
    m_manager->ToolPathRenderPoint = 1;
    m_picks->SetPickFilter(0x800, 1, 0, 0);
    const GLuint id = static_cast<GLuint>(m_path.GetObjectId());
    const auto draw = [&] {
        glPushName(id);
        m_path.Draw(DM_SELECT, false);
        glPopName();
    };
    EXPECT_EQ(m_view.Select(100, 100, 4, draw), (std::vector<Names>{{id, ROT_TOOLPATH, PEK_LINE, 0}}));
    const std::vector<Names> start = m_view.Select(20, 100, 4, draw);
    EXPECT_TRUE(Contains(start, {id, ROT_TOOLPATH, PEK_POINT, 2}));  // the start point: element `count`
    const auto& arc = static_cast<const CQvNcCodeArc*>(m_path.GetCodes()[1])->Points;
    // n points make n segments, because segment 0 starts at the arc's start point, which is not
    // among them. The last segment is therefore size - 1.
    const GLuint lastSegment = static_cast<GLuint>(arc.size() - 1);
    const TQvVector3f& last = arc.back();
    const std::vector<Names> end = m_view.Select(static_cast<int>(last.x), static_cast<int>(last.y), 4, draw);
    EXPECT_TRUE(Contains(end, {id, ROT_TOOLPATH, PEK_POINT, 1}));
    // A hit on an arc carries the segment as a fifth name; the straight move above has four.
    EXPECT_TRUE(Contains(end, {id, ROT_TOOLPATH, PEK_LINE, 1, lastSegment}));
}

TEST_F(DrawnToolPathTest, ArcSegmentZeroStartsAtTheArcsStartPoint)
{
    const auto& arc = static_cast<const CQvNcCodeArc*>(m_path.GetCodes()[1])->Points;
    CPickInformation hit;
    // Segment 0 runs from the end of the line, (180.5, 100.5, 0), to the first point of the arc's
    // polyline.
    const std::uint32_t names[5] = {1, ROT_TOOLPATH, PEK_LINE, 1, 0};
    hit.SetHit(5, 0, 0, names);
    TQvVector3f point;
    m_view.WithContext([&] {
        glViewport(0, 0, 200, 200);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 200, 0, 200, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Beyond the segment's far end, then before its near end: clamped.
        ASSERT_TRUE(m_path.GetPickPoint(hit, point, 300, 0));
        EXPECT_EQ(point, arc[0]);
        ASSERT_TRUE(m_path.GetPickPoint(hit, point, 0, 0));
        EXPECT_EQ(point, TQvVector3f(180.5f, 100.5f, 0));
    });
}

TEST_F(DrawnToolPathTest, SingleColourAndColourByFeedrate)
{
    m_path.SetLineColorMode(LCM_SINGLE);
    QImage image = m_view.Paint([&] { Draw(); });
    EXPECT_EQ(PixelAt(image, 100, 100), Rgb(192, 192, 192));
    m_path.SetLineColorMode(LCM_FEEDRATE);
    image = m_view.Paint([&] { Draw(); });
    EXPECT_EQ(PixelAt(image, 100, 100), Rgb(255, 255, 0));  // F100: class 2
    // The list made by the paint before holds the old colour, so the new one appears only if the
    // setter drops that list.
    m_path.SetLineColorFeedrate(2, MakeColorValue(10, 20, 30));
    image = m_view.Paint([&] { Draw(); });
    EXPECT_EQ(PixelAt(image, 100, 100), Rgb(10, 20, 30));
    // The selection colour replaces the class colour, whatever the colour mode.
    m_path.SetState(ROS_SELECTED);
    image = m_view.Paint([&] { Draw(); });
    EXPECT_EQ(PixelAt(image, 100, 100), Rgb(255, 128, 255));
}

TEST_F(DrawnToolPathTest, ListsAreMadeOnceInNormalDrawingAndDroppedBySetters)
{
    m_path.SetState(ROS_HIGHLIGHTED);
    m_view.Paint([&] { Draw(); });
    EXPECT_EQ(m_path.GetDisplayList(DL_LINES), 0u);  // picked states draw without lists
    m_path.SetState(ROS_NORMAL);
    m_manager->ToolPathUseDisplayListLine = 0;
    m_view.Paint([&] { Draw(); });
    EXPECT_EQ(m_path.GetDisplayList(DL_LINES), 0u);
    m_manager->ToolPathUseDisplayListLine = 1;
    m_view.Paint([&] { Draw(); });
    const GLuint list = m_path.GetDisplayList(DL_LINES);
    ASSERT_NE(list, 0u);
    // A second drawing must reuse the list: the name is still the same after Draw.
    m_view.Paint([&] {
        Draw();
        EXPECT_EQ(m_path.GetDisplayList(DL_LINES), list);
    });
    // Class 1 is the G01 class of the code mode, so the straight line has to turn white in the
    // next paint.
    m_path.SetLineColorCode(1, MakeColorValue(255, 255, 255));
    EXPECT_EQ(m_path.GetDisplayList(DL_LINES), 0u);
    const QImage image = m_view.Paint([&] {
        // Checked before Draw, because the new list may be given the same name as the deleted one.
        EXPECT_EQ(glIsList(list), GL_FALSE);
        Draw();
    });
    EXPECT_NE(m_path.GetDisplayList(DL_LINES), 0u);
    EXPECT_EQ(PixelAt(image, 100, 100), Rgb(255, 255, 255));
}

TEST_F(DrawnToolPathTest, ListsOfAClosedToolPathGoAtTheNextPaint)
{
    // The copy has no codes, so it gets a program of its own; without one there would be no list
    // to follow.
    auto closed = std::make_unique<CRenderingObjectToolPath>(m_path);
    NcProgramBuilder(closed->GetCodes()).Line(NCM_G01, {50, 50, 0});
    closed->ResetCodeRange();
    m_view.Paint([&] { closed->Draw(DM_RENDER, false); });
    const GLuint list = closed->GetDisplayList(DL_LINES);
    ASSERT_NE(list, 0u);
    // Destroyed outside a paint, while its list still exists. The list has to be remembered beyond
    // the object's life and deleted when the next paint begins.
    closed.reset();
    m_view.Paint([&] { EXPECT_EQ(glIsList(list), GL_FALSE); });
}

TEST_F(SceneTest, OverlaysShareOneColourAndAnEmptyListSetsNone)
{
    CGlTestView view;
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{{10, 50, 0}, {190, 50, 0}}));
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(TQvVector3f(100, 150, 0)));
    const QImage image = view.Paint([&] { m_overlays->Draw(); });
    EXPECT_EQ(PixelAt(image, 100, 50), Rgb(255, 128, 0));
    EXPECT_EQ(PixelAt(image, 100, 150), Rgb(255, 128, 0));
    m_overlays->GetList().RemoveAll();
    // Sets a colour and a point size of its own and reads both back after drawing an empty overlay
    // list: with nothing to draw, neither may change.
    view.Paint([&] {
        glColor3ub(1, 2, 3);
        glPointSize(2.0f);
        m_overlays->Draw();
        GLfloat color[4];
        GLfloat size = 0;
        glGetFloatv(GL_CURRENT_COLOR, color);
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_FLOAT_EQ(color[0], 1.0f / 255.0f);
        EXPECT_EQ(size, 2.0f);
    });
}

TEST_F(SceneTest, ClearingATextOverlayDropsItsTextList)
{
    CGlTestView view;
    auto text = std::make_unique<COGLJTextWithPos>(QString(), 10.0f, 0, TQvVector3f(20, 150, 0));
    text->SetText(QString::fromUtf8("測定点"));
    // Ownership moves into the overlay list below; this plain pointer stays valid until RemoveAll,
    // so the list name has to be read before that.
    COGLJTextWithPos* shown = text.get();
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(std::move(text)));
    const QImage image = view.Paint([&] { m_overlays->Draw(); });
    EXPECT_GT(CountLitPixels(image, 20, 50, 200, 80), 0);  // hanging below its position
    const GLuint list = shown->GetDisplayList();
    ASSERT_NE(list, 0u);
    m_overlays->GetList().RemoveAll();
    // The text's list is now waiting for deletion, as no context is current here; the paint that
    // follows deletes it.
    EXPECT_EQ(CGlDisplayList::DroppedCount(), 1u);
    view.Paint([&] { EXPECT_EQ(glIsList(list), GL_FALSE); });
}
