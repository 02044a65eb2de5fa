// Tool paths drawn from vertex arrays against the same strips and points
// drawn a vertex at a time: the frames match pixel for pixel in every colour
// scheme and state, through the lists (compiled at once or in pieces between
// frames) and without them, and every pixel drawn is one that selection hits.
#include "GlTestView.h"
#include "PieceSize.h"
#include "SceneFixture.h"
#include "platform/TerminationRequest.h"
#include "scene/RenderingObjectToolPath.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The strips as glBegin/glEnd blocks, a call per vertex: the reference.
class ImmediateStrips {
public:
    ImmediateStrips(const std::uint8_t (*table)[3], bool colored) : m_table(table), m_colored(colored) {}
    void BeginStrip(int colorClass)
    {
        glBegin(GL_LINE_STRIP);
        if (m_colored && m_table && colorClass != CRenderingObjectToolPath::kNoColorClass)
            glColor3ubv(m_table[colorClass]);
    }
    void Vertex(const TQvVector3f& p) { glVertex3fv(&p.x); }
    void EndStrip() { glEnd(); }

private:
    const std::uint8_t (*m_table)[3];
    bool m_colored;
};

struct ImmediatePoints {
    void Point(std::uint32_t, const TQvVector3f& p) { glVertex3fv(&p.x); }
};

// Colour table bytes of the path's scheme, read through its public colours.
struct ColorTable {
    std::uint8_t rows[8][3] = {};
    const std::uint8_t (*Rows(const CRenderingObjectToolPath& path))[3]
    {
        const int mode = path.GetLineColorMode();
        if (mode < LCM_CODE || mode > LCM_LENGTH)
            return nullptr;
        for (int i = 0; i < 8; ++i) {
            const ColorValue c = mode == LCM_CODE     ? (i < 4 ? path.GetLineColorCode(i) : 0)
                                 : mode == LCM_FEEDRATE ? path.GetLineColorFeedrate(i)
                                                        : path.GetLineColorLength(i);
            SplitColorValue(c, rows[i]);
        }
        return rows;
    }
};

// A walk of a few hundred codes over the view: rapid and cutting moves of many
// feeds and lengths, arcs, lines without motion, long zigzag runs (strips of
// many vertices) between runs of alternating codes (strips of two), crossing
// each other so that the drawing order shows.
void WriteProgram(CQvNcCodePtrArray& codes)
{
    NcProgramBuilder build(codes);
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % bound;
    };
    const float feeds[] = {30, 70, 300, 800, 3000, 12000, 20000};
    build.NoMotion();
    for (int i = 0; i < 260; ++i) {
        const TQvVector3f to(10.0f + float(next(180)), 10.0f + float(next(180)), float(next(20)));
        const float feed = feeds[next(7)];
        switch (next(10)) {
        case 0:
        case 1:
        case 2:
            build.Line(NCM_G01, to, feed);
            break;
        case 3:
        case 4:
            build.Line(NCM_G00, to, feed);
            break;
        case 5:
            build.NoMotion();
            break;
        case 6:
            build.QuarterArc(to * 0.1f + TQvVector3f(90, 90, 0), feed);
            break;
        default:
            for (int k = 0; k < 40; ++k)
                build.Line(NCM_G01, to + TQvVector3f(float(k % 2) * 9.0f, float(k) * 0.5f, 0), 3000);
            break;
        }
    }
}

class ToolPathArraysTest : public SceneTest {
protected:
    ToolPathArraysTest() : m_path(*m_manager->GetToolPathDefault())
    {
        WriteProgram(m_path.GetCodes());
        m_path.ResetCodeRange();
        m_path.SetDrawStart(0);
        m_manager->ToolPathRenderPoint = 1;
        m_manager->ToolPathRenderLabel = 1;
        m_path.SetPointSize(2.0f);
    }

    // The reference: the same attributes, a vertex at a time, and the label.
    void DrawImmediately()
    {
        ColorTable table;
        glPushAttrib(GL_ENABLE_BIT);
        glLineWidth(m_path.GetLineWidth());
        m_path.ApplyLineColor();
        ImmediateStrips strips(table.Rows(m_path), m_path.GetState() == ROS_NORMAL);
        m_path.PlanLineStrips(strips);
        glPointSize(m_path.GetPointSize());
        m_path.ApplyPointColor();
        ImmediatePoints points;
        glBegin(GL_POINTS);
        m_path.PlanPoints(points);
        glEnd();
        glPopAttrib();
        m_path.DrawLabel(DM_RENDER);
    }

    void ExpectSameFrames(const char* what)
    {
        const QImage reference = m_view.Paint([&] { DrawImmediately(); });
        EXPECT_GT(CountLitPixels(reference, 0, 0, reference.width(), reference.height()), 2000) << what;
        // Twice: the frame that compiles the lists, then one that replays them.
        for (int frame = 0; frame < 2; ++frame) {
            const QImage image = m_view.Paint([&] { m_path.Draw(DM_RENDER, false); });
            EXPECT_TRUE(image == reference) << what << ", frame " << frame;
        }
    }

    // Pieces of the lines and points lists compiled.
    std::size_t CompiledPieces() const
    {
        return m_path.GetDisplayListPieces(DL_LINES).first + m_path.GetDisplayListPieces(DL_POINTS).first;
    }

    QImage DeferringFrame()
    {
        return m_view.Paint([&] {
            CGlDisplayList::BeginDeferringFrame();
            m_path.Draw(DM_RENDER, false);
            CGlDisplayList::EndDeferringFrame();
        });
    }

    // The frame that builds the arrays, then steps between frames until both
    // lists are compiled, each within `perStep` pieces and followed by a
    // frame with the reference's pixels; returns the count of steps.
    int ExpectSameFramesWhileCompiling(const QImage& reference, unsigned perStep, const char* what)
    {
        EXPECT_TRUE(DeferringFrame() == reference) << what;
        EXPECT_EQ(CompiledPieces(), 0u) << what;
        int steps = 0;
        while (CGlDisplayListPieces::IsAnyPending() && steps < 1000) {
            const std::size_t before = CompiledPieces();
            m_view.WithContext([&] { CGlDisplayListPieces::CompilePending(perStep); });
            ++steps;
            EXPECT_LE(CompiledPieces(), before + perStep) << what << ", step " << steps;
            EXPECT_TRUE(DeferringFrame() == reference) << what << ", step " << steps;
        }
        EXPECT_EQ(m_path.GetDisplayListPieces(DL_LINES).first, m_path.GetDisplayListPieces(DL_LINES).second);
        EXPECT_EQ(m_path.GetDisplayListPieces(DL_POINTS).first, m_path.GetDisplayListPieces(DL_POINTS).second);
        return steps;
    }

    std::uint32_t FirstWithoutMotionAfter(std::uint32_t from) const
    {
        std::uint32_t i = from;
        while (i < m_path.GetCodeCount() && m_path.GetCodes()[i]->GetType() != NCT_NONE)
            ++i;
        return i;
    }

    CGlTestView m_view;
    CRenderingObjectToolPath m_path;
};

}  // namespace

TEST_F(ToolPathArraysTest, ArraysDrawTheFramesOfImmediateDrawing)
{
    const float feedBorders[7] = {50, 100, 500, 1000, 5000, 10000, 15000};
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"by G code", [&] { m_path.SetLineColorMode(LCM_CODE); }},
        {"single colour", [&] { m_path.SetLineColorMode(LCM_SINGLE); }},
        {"by feed, class 3 hidden",
         [&] {
             m_path.SetLineColorMode(LCM_FEEDRATE);
             m_path.SetFeedrateColorThresholds(feedBorders);
             m_path.SetFeedrateColorFlags(0xF7);
         }},
        {"by length", [&] { m_path.SetLineColorMode(LCM_LENGTH); }},
        {"a range from a line without motion",
         [&] {
             m_path.SetDrawStart(FirstWithoutMotionAfter(1));
             m_path.SetDrawEnd(m_path.GetDrawStart() + 400);
         }},
        {"selected", [&] { m_path.SetState(ROS_SELECTED); }},
        {"highlighted, by G code", [&] { m_path.SetState(ROS_HIGHLIGHTED), m_path.SetLineColorMode(LCM_CODE); }},
        {"normal without lists",
         [&] {
             m_path.SetState(ROS_NORMAL);
             m_manager->ToolPathUseDisplayListLine = 0;
             m_manager->ToolPathUseDisplayListPoint = 0;
         }},
    };
    for (const auto& c : cases) {
        c.set();
        ExpectSameFrames(c.what);
        // What a drawing asks for before it builds its arrays covers them.
        EXPECT_GE(m_path.ArraysBytes(DL_LINES), m_path.LineArrays().ByteSize()) << c.what;
        EXPECT_GE(m_path.ArraysBytes(DL_POINTS), m_path.PointArrays().ByteSize()) << c.what;
    }
}

TEST_F(ToolPathArraysTest, EveryPixelDrawnIsOneThatSelectionHits)
{
    m_path.SetLineColorMode(LCM_CODE);
    m_manager->ToolPathRenderLabel = 0;  // text is not picked
    m_picks->SetPickFilter(0x800, 1, 0, 0);
    const QImage image = m_view.Paint([&] { m_path.Draw(DM_RENDER, false); });
    const auto lit = [&image](int x, int y) { return (image.pixel(x, image.height() - 1 - y) & 0xFFFFFF) != 0; };
    const auto litNear = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < image.width() && y + dy < image.height() &&
                    lit(x + dx, y + dy))
                    return true;
        return false;
    };
    const auto select = [&] { m_path.Draw(DM_SELECT, false); };
    int checked = 0;
    for (int y = 3; y < image.height() - 3; y += 17) {
        for (int x = 3; x < image.width() - 3; x += 17) {
            // A pixel is hit by a 3-pixel pick box around its corner; a pick
            // box hits nothing when no pixel near it is drawn.
            if (lit(x, y)) {
                EXPECT_FALSE(m_view.Select(x, y, 3, select).empty()) << x << ", " << y;
                ++checked;
            } else if (!litNear(x, y)) {
                EXPECT_TRUE(m_view.Select(x, y, 3, select).empty()) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(checked, 15);
}

TEST_F(ToolPathArraysTest, ListsCompiledInPiecesBetweenFramesDrawTheFramesOfImmediateDrawing)
{
    const PieceSize size(64);
    m_path.SetLineColorMode(LCM_CODE);
    const QImage byCode = m_view.Paint([&] { DrawImmediately(); });
    const int steps = ExpectSameFramesWhileCompiling(byCode, 3, "by G code");
    const std::size_t pieces =
        m_path.GetDisplayListPieces(DL_LINES).second + m_path.GetDisplayListPieces(DL_POINTS).second;
    EXPECT_GT(pieces, 30u);
    EXPECT_EQ(std::size_t(steps), (pieces + 2) / 3);

    // A colour change in the middle drops every piece made so far; the
    // pieces of the new colours compile from the start.
    m_path.SetLineColorMode(LCM_LENGTH);
    const QImage byLength = m_view.Paint([&] { DrawImmediately(); });
    m_path.SetLineColorMode(LCM_CODE);
    DeferringFrame();
    m_view.WithContext([&] { CGlDisplayListPieces::CompilePending(9); });
    ASSERT_EQ(CompiledPieces(), 9u);
    m_path.SetLineColorMode(LCM_LENGTH);
    EXPECT_EQ(CGlDisplayList::DroppedCount(), 9u);
    EXPECT_EQ(m_path.GetDisplayListPieces(DL_LINES), (std::pair<std::size_t, std::size_t>(0, 0)));
    EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending());
    ExpectSameFramesWhileCompiling(byLength, 3, "by length after a drop");
}

// A frame that builds the arrays once the program is asked to end stops at
// once: neither lines nor points are drawn and nothing of their arrays or
// lists is kept, whether the frame defers compiling, compiles at once or
// draws without lists. The request withdrawn, the next frame draws them whole.
TEST_F(ToolPathArraysTest, ABuildThatSeesTheTerminationRequestDrawsAndKeepsNothing)
{
    m_manager->ToolPathRenderLabel = 0;
    m_path.SetLineColorMode(LCM_CODE);
    const QImage reference = m_view.Paint([&] { DrawImmediately(); });
    const auto whole = [&] { return m_view.Paint([&] { m_path.Draw(DM_RENDER, false); }); };
    const struct {
        const char* what;
        std::function<QImage()> frame;
        bool lists;
    } cases[] = {
        {"a frame that defers compiling", [&] { return DeferringFrame(); }, true},
        {"a frame that compiles at once", whole, true},
        {"without lists", whole, false},
    };
    const std::pair<std::size_t, std::size_t> none(0, 0);
    for (const auto& c : cases) {
        m_manager->ToolPathUseDisplayListLine = c.lists;
        m_manager->ToolPathUseDisplayListPoint = c.lists;
        m_path.DeleteDisplayLists(DL_ALL);
        RequestTermination();
        const QImage stopped = c.frame();
        ClearTerminationRequest();
        EXPECT_EQ(CountLitPixels(stopped, 0, 0, stopped.width(), stopped.height()), 0) << c.what;
        EXPECT_EQ(m_path.GetDisplayListPieces(DL_LINES), none) << c.what;
        EXPECT_EQ(m_path.GetDisplayListPieces(DL_POINTS), none) << c.what;
        EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending()) << c.what;
        EXPECT_TRUE(whole() == reference) << c.what;
    }
}

// A load's reservation counts the line arrays with the same pass that builds
// them, which stops once the program is asked to end: the reservation then
// answers at once, setting nothing aside and letting nothing escape to the
// load that asked.
TEST_F(ToolPathArraysTest, AReservationThatSeesTheTerminationRequestSetsNothingAside)
{
    m_path.SetLineColorMode(LCM_CODE);
    RequestTermination();
    bool reserved = false;
    EXPECT_NO_THROW(reserved = m_path.ReserveDrawing());
    ClearTerminationRequest();
    EXPECT_TRUE(reserved);
    EXPECT_EQ(m_path.GetDrawingReservation(), 0u);
    ASSERT_TRUE(m_path.ReserveDrawing());
    EXPECT_GT(m_path.GetDrawingReservation(), 0u);
}

// Once the program is asked to end, a frame that draws pieces from the arrays
// stops between two calls, while a piece compiled meanwhile is compiled whole.
TEST_F(ToolPathArraysTest, DrawingFromTheArraysStopsOnTheTerminationRequestAndCompilingDoesNot)
{
    const PieceSize size(64);
    m_manager->ToolPathRenderLabel = 0;
    m_path.SetLineColorMode(LCM_CODE);
    const QImage reference = m_view.Paint([&] { DrawImmediately(); });
    ASSERT_TRUE(DeferringFrame() == reference);
    ASSERT_EQ(CompiledPieces(), 0u);
    RequestTermination();
    const QImage stopped = DeferringFrame();
    for (int steps = 0; CGlDisplayListPieces::IsAnyPending() && steps < 1000; ++steps)
        m_view.WithContext([&] { CGlDisplayListPieces::CompilePending(16); });
    ClearTerminationRequest();
    EXPECT_EQ(CountLitPixels(stopped, 0, 0, stopped.width(), stopped.height()), 0);
    EXPECT_EQ(m_path.GetDisplayListPieces(DL_LINES).first, m_path.GetDisplayListPieces(DL_LINES).second);
    EXPECT_TRUE(DeferringFrame() == reference);
}
