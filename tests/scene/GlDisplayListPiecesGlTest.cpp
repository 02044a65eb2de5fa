// Display lists made in pieces: whatever the piece size and however many
// pieces are compiled, a frame shows the pixels of the arrays drawn whole; a
// deferring frame compiles nothing, each step between frames no more pieces
// than it is given; a drop in the middle cancels the rest. Lists that the
// memory left does not hold, and pieces the driver makes no list for, are
// drawn from the arrays, with the same pixels, and wait no more.
#include "GlTestView.h"
#include "PieceSize.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Stand-ins for glGenLists: real names for the first g_namesLeft lists, then
// none, as a driver out of memory.
int g_namesLeft = 0;
GLuint FewListNames(GLsizei range)
{
    return g_namesLeft-- > 0 ? glGenLists(range) : 0;
}

// Ranges of every kind the scene draws, crossing each other so that the
// drawing order shows, with a colour per vertex: a long zigzag strip, lines,
// points, triangles, a strip of one segment and a loop (a kind never cut).
CGlVertexArrays MakeArrays()
{
    CGlVertexArrays arrays(3);
    std::uint8_t color[3] = {255, 40, 40};
    const auto vertex = [&](float x, float y) {
        color[1] = static_cast<std::uint8_t>(color[1] + 37);
        arrays.SetColor(color);
        arrays.Vertex(TQvVector3f(x, y, 0.0f));
    };
    arrays.BeginRange(GL_LINE_STRIP);
    for (int k = 0; k < 23; ++k)
        vertex(10.0f + 8.0f * float(k), k % 2 ? 180.0f : 20.0f);
    arrays.BeginRange(GL_LINES);
    for (int k = 0; k < 14; ++k)
        vertex(5.0f, 12.0f * float(k)), vertex(195.0f, 12.0f * float(k) + 30.0f);
    arrays.BeginRange(GL_POINTS);
    for (int k = 0; k < 9; ++k)
        vertex(20.0f + 19.0f * float(k), 100.0f);
    arrays.BeginRange(GL_TRIANGLES);
    for (int k = 0; k < 5; ++k) {
        const float x = 15.0f + 36.0f * float(k);
        vertex(x, 40.0f), vertex(x + 30.0f, 60.0f), vertex(x + 5.0f, 150.0f);
    }
    arrays.BeginRange(GL_LINE_STRIP);
    vertex(0.0f, 199.0f), vertex(199.0f, 1.0f);
    arrays.BeginRange(GL_LINE_LOOP);
    for (int k = 0; k < 5; ++k)
        vertex(100.0f + 60.0f * std::cos(1.3f * float(k)), 100.0f + 60.0f * std::sin(1.3f * float(k)));
    return arrays;
}

// Arrays of many pages: a grid of points, then a zigzag strip over it.
CGlVertexArrays MakeLargeArrays()
{
    CGlVertexArrays large(3);
    std::uint8_t color[3] = {90, 200, 30};
    large.BeginRange(GL_POINTS);
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            color[0] = static_cast<std::uint8_t>(x + y);
            large.SetColor(color);
            large.Vertex(TQvVector3f(float(x) + 0.5f, float(y) + 0.5f, 0.0f));
        }
    }
    large.BeginRange(GL_LINE_STRIP);
    for (int k = 0; k < 6000; ++k)
        large.Vertex(TQvVector3f(float(k % 200), k % 2 ? 199.0f : 121.0f, 0.0f));
    return large;
}

class PiecesTest : public ::testing::Test {
protected:
    PiecesTest() : m_arrays(MakeArrays())
    {
        m_reference = m_view.Paint([&] { Drawn([&] { m_arrays.Draw(); }); });
    }
    ~PiecesTest() override
    {
        CGlDisplayList::SetAvailableBytesForTest(std::nullopt);
        CGlDisplayList::SetNameGeneratorForTest(nullptr);
    }

    // Draws `arrays` from now on.
    void UseArrays(CGlVertexArrays arrays)
    {
        m_arrays = std::move(arrays);
        m_reference = m_view.Paint([&] { Drawn([&] { m_arrays.Draw(); }); });
    }

    // Wide lines and points, so that a missing or doubled end shows.
    static void Drawn(const std::function<void()>& draw)
    {
        glLineWidth(3.0f);
        glPointSize(4.0f);
        draw();
    }

    // A frame as the view paints it.
    QImage DeferringFrame()
    {
        return m_view.Paint([&] {
            CGlDisplayList::BeginDeferringFrame();
            Drawn([&] { m_pieces.Draw(); });
            CGlDisplayList::EndDeferringFrame();
        });
    }

    // A frame that compiles every piece it can first.
    QImage CompilingFrame()
    {
        return m_view.Paint([&] { Drawn([&] { m_pieces.Draw(); }); });
    }

    // A step between frames: true when pieces are left.
    bool Step(unsigned pieces)
    {
        bool left = false;
        m_view.WithContext([&] { left = CGlDisplayListPieces::CompilePending(pieces); });
        return left;
    }

    // Steps until every piece is compiled, each compiling one to `perStep`
    // pieces, each followed by a frame with the reference's pixels; returns
    // their count.
    int CompileOverSteps(unsigned perStep, const std::string& what)
    {
        int steps = 0;
        bool left = true;
        while (left && steps < 1000) {
            const std::size_t before = m_pieces.CompiledCount();
            left = Step(perStep);
            ++steps;
            const std::size_t now = m_pieces.CompiledCount();
            EXPECT_GE(now, before + 1) << what;
            EXPECT_LE(now, before + perStep) << what;
            EXPECT_EQ(left, now < m_pieces.PieceCount()) << what;
            EXPECT_TRUE(DeferringFrame() == m_reference) << what << ", step " << steps;
        }
        return steps;
    }

    CGlTestView m_view;
    CGlVertexArrays m_arrays;
    CGlDisplayListPieces m_pieces;
    QImage m_reference;
};

}  // namespace

TEST_F(PiecesTest, PiecesCompiledBetweenFramesDrawThePixelsOfTheWholeArrays)
{
    const std::size_t vertices = m_arrays.VertexCount();
    const struct {
        std::size_t pieceVertices;
        unsigned perStep;
    } cases[] = {{1, 3}, {2, 1}, {3, 4}, {5, 2}, {16, 1}, {40, 2}, {vertices, 1}};
    for (const auto& c : cases) {
        const PieceSize size(c.pieceVertices);
        const std::string what = "pieces of " + std::to_string(c.pieceVertices);
        m_pieces.SetArrays(m_arrays);
        // Only the loop (5 vertices) is never cut; a piece holds at least
        // one whole primitive (a triangle at most).
        EXPECT_GE(m_pieces.PieceCount(), (vertices - 5) / std::max<std::size_t>(c.pieceVertices, 3)) << what;
        EXPECT_EQ(m_pieces.PieceCount() == 1, c.pieceVertices == vertices) << what;
        // A frame compiles nothing and leaves the pieces waiting.
        EXPECT_TRUE(DeferringFrame() == m_reference) << what;
        EXPECT_EQ(m_pieces.CompiledCount(), 0u) << what;
        EXPECT_TRUE(CGlDisplayListPieces::IsAnyPending()) << what;
        const int steps = CompileOverSteps(c.perStep, what);
        EXPECT_EQ(std::size_t(steps), (m_pieces.PieceCount() + c.perStep - 1) / c.perStep) << what;
        // Compiled: the arrays go, the lists alone draw the same frame.
        EXPECT_FALSE(m_pieces.HasArrays()) << what;
        EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending()) << what;
        EXPECT_TRUE(DeferringFrame() == m_reference) << what;
        m_pieces.Drop();
    }
}

TEST_F(PiecesTest, AFrameThatDoesNotDeferCompilesEveryPieceAtOnce)
{
    const PieceSize size(4);
    m_pieces.SetArrays(m_arrays);
    const QImage image = CompilingFrame();
    EXPECT_TRUE(m_pieces.IsComplete());
    EXPECT_GT(m_pieces.PieceCount(), 10u);
    EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending());
    EXPECT_TRUE(image == m_reference);
}

TEST_F(PiecesTest, ADropInTheMiddleCancelsTheRestAndANewCutCompilesCleanly)
{
    const PieceSize size(6);
    m_pieces.SetArrays(m_arrays);
    Step(2);
    Step(2);
    ASSERT_EQ(m_pieces.CompiledCount(), 4u);
    const unsigned droppedBefore = CGlDisplayList::DroppedCount();
    m_pieces.Drop();
    EXPECT_EQ(CGlDisplayList::DroppedCount(), droppedBefore + 4);
    EXPECT_FALSE(m_pieces.HasArrays());
    EXPECT_EQ(m_pieces.PieceCount(), 0u);
    EXPECT_EQ(m_pieces.Name(), 0u);
    // Nothing is left to compile or to draw.
    EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending());
    EXPECT_FALSE(Step(2));
    const QImage empty = DeferringFrame();
    EXPECT_EQ(CountLitPixels(empty, 0, 0, empty.width(), empty.height()), 0);
    m_pieces.SetArrays(m_arrays);
    CompileOverSteps(2, "after the drop");
    EXPECT_TRUE(m_pieces.IsComplete());
    EXPECT_EQ(CGlDisplayList::DroppedCount(), 0u);  // the dropped ones went at a paint
}

TEST_F(PiecesTest, ListsWaitingForPiecesCompileInTheOrderTheyWereCut)
{
    const PieceSize size(20);
    CGlDisplayListPieces later;
    m_pieces.SetArrays(m_arrays);
    later.SetArrays(m_arrays);
    while (!m_pieces.IsComplete()) {
        EXPECT_EQ(later.CompiledCount(), 0u);
        ASSERT_TRUE(Step(1));
    }
    EXPECT_FALSE(Step(unsigned(later.PieceCount())));
    EXPECT_TRUE(later.IsComplete());
}

TEST_F(PiecesTest, TheVerticesOfCompiledPiecesGoWhileTheRestStillDraws)
{
    UseArrays(MakeLargeArrays());
    const PieceSize size(1499);  // borders off the pages
    m_pieces.SetArrays(m_arrays);
    CompileOverSteps(1, "many pages");
    EXPECT_TRUE(m_pieces.IsComplete());
}

TEST_F(PiecesTest, ArraysCutInAContextThatWentCountAsNone)
{
    const PieceSize size(6);
    m_pieces.SetArrays(m_arrays);
    Step(3);
    CGlDisplayList::ForgetContext();
    EXPECT_FALSE(m_pieces.HasArrays());
    EXPECT_FALSE(m_pieces.IsComplete());
    EXPECT_EQ(m_pieces.CompiledCount(), 0u);
    // Nothing is compiled from them; they wait no more.
    EXPECT_FALSE(Step(3));
    EXPECT_EQ(m_pieces.CompiledCount(), 0u);
    m_pieces.SetArrays(m_arrays);
    CompileOverSteps(3, "in the new context");
}

namespace {

// Arrays of the given ranges (kind, vertices), positions only.
CGlVertexArrays RangesOf(std::initializer_list<std::pair<GLenum, int>> ranges)
{
    CGlVertexArrays arrays;
    for (const auto& [primitive, count] : ranges) {
        arrays.BeginRange(primitive);
        for (int k = 0; k < count; ++k)
            arrays.Vertex(TQvVector3f(float(k), 0.0f, 0.0f));
    }
    return arrays;
}

}  // namespace

TEST(PiecesCut, EveryPieceIsFilledUpToItsSizeWhereAPrimitiveEnds)
{
    const struct {
        const char* what;
        std::size_t pieceVertices;
        CGlVertexArrays arrays;
        std::size_t pieces;
    } cases[] = {
        {"points over the borders", 10, RangesOf({{GL_POINTS, 6}, {GL_POINTS, 6}, {GL_POINTS, 6}}), 2},
        {"lines cut after a pair", 8, RangesOf({{GL_LINES, 6}, {GL_LINES, 6}, {GL_LINES, 4}}), 2},
        {"a strip goes on from its cut", 6, RangesOf({{GL_POINTS, 4}, {GL_LINE_STRIP, 8}}), 3},
        {"no triangle in the room left", 6, RangesOf({{GL_POINTS, 4}, {GL_TRIANGLES, 6}}), 2},
        {"a loop is never cut", 6, RangesOf({{GL_POINTS, 4}, {GL_LINE_LOOP, 9}, {GL_POINTS, 2}}), 3},
    };
    for (const auto& c : cases) {
        const PieceSize size(c.pieceVertices);
        CGlDisplayListPieces pieces;
        pieces.SetArrays(c.arrays);
        EXPECT_EQ(pieces.PieceCount(), c.pieces) << c.what;
    }
}

TEST(PiecesCut, PiecesAreSizedByTheBytesAListKeepsOfTheirVertices)
{
    ASSERT_EQ(CGlDisplayListPieces::PieceVertices(), 0u);
    const struct {
        const char* what;
        GLenum primitive;
        int colorSize;
        bool normals;
        std::size_t pieces;  // of 20,000 vertices
    } cases[] = {
        {"lines, positions", GL_LINES, 0, false, 3},
        {"lines with colours", GL_LINES, 3, false, 5},
        {"lines with colours and normals", GL_LINES, 4, true, 8},
        {"triangles with normals", GL_TRIANGLES, 0, true, 2},
        {"triangles with colours and normals", GL_TRIANGLES, 4, true, 2},
    };
    for (const auto& c : cases) {
        CGlVertexArrays arrays(c.colorSize, c.normals);
        arrays.BeginRange(c.primitive);
        for (int k = 0; k < 20000; ++k)
            arrays.Vertex(TQvVector3f(float(k), 0.0f, 0.0f));
        CGlDisplayListPieces pieces;
        pieces.SetArrays(std::move(arrays));
        EXPECT_EQ(pieces.PieceCount(), c.pieces) << c.what;
    }
}

TEST_F(PiecesTest, ListsThatTheMemoryLeftDoesNotHoldAreNotMadeAndTheArraysDrawTheFrame)
{
    // One piece, so that the lists' vertices are the arrays'.
    const PieceSize size(m_arrays.VertexCount());
    const std::uint64_t need = CGlDisplayListPieces::kDriverFrameReserveBytes +
                               m_arrays.VertexCount() * CGlDisplayListPieces::kListBytesPerVertex;
    const struct {
        std::uint64_t available;
        bool compiled;
    } cases[] = {{0, false}, {need - 1, false}, {need, true}};
    for (const auto& c : cases) {
        const std::string what = "room " + std::to_string(c.available) + " for " + std::to_string(need);
        CGlDisplayList::SetAvailableBytesForTest(c.available);
        m_pieces.SetArrays(m_arrays);
        EXPECT_TRUE(DeferringFrame() == m_reference) << what;
        EXPECT_FALSE(Step(10)) << what;
        EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending()) << what;
        EXPECT_EQ(m_pieces.IsComplete(), c.compiled) << what;
        EXPECT_EQ(m_pieces.HasArrays(), !c.compiled) << what;
        EXPECT_TRUE(DeferringFrame() == m_reference) << what;
        // A frame that compiles what it can does not try again.
        EXPECT_TRUE(CompilingFrame() == m_reference) << what;
        EXPECT_EQ(m_pieces.CompiledCount(), c.compiled ? 1u : 0u) << what;
        m_pieces.Drop();
    }
}

TEST_F(PiecesTest, ListsCompiledInOneStepShareTheMemoryLeft)
{
    const PieceSize size(m_arrays.VertexCount());
    const std::uint64_t need = m_arrays.VertexCount() * CGlDisplayListPieces::kListBytesPerVertex;
    for (const std::uint64_t lists : {1, 2}) {
        CGlDisplayList::SetAvailableBytesForTest(CGlDisplayListPieces::kDriverFrameReserveBytes + lists * need + need / 2);
        CGlDisplayListPieces later;
        m_pieces.SetArrays(m_arrays);
        later.SetArrays(m_arrays);
        EXPECT_FALSE(Step(2)) << lists;
        EXPECT_TRUE(m_pieces.IsComplete()) << lists;
        EXPECT_EQ(later.IsComplete(), lists == 2) << lists;
        EXPECT_EQ(later.HasArrays(), lists == 1) << lists;
        m_pieces.Drop();
    }
}

TEST_F(PiecesTest, AListAsksForRoomOnceInAStepNotForEachPiece)
{
    const std::uint64_t need = m_arrays.VertexCount() * CGlDisplayListPieces::kListBytesPerVertex;
    CGlDisplayList::SetAvailableBytesForTest(CGlDisplayListPieces::kDriverFrameReserveBytes + need + need / 2);
    const PieceSize size(16);
    m_pieces.SetArrays(m_arrays);
    ASSERT_GT(m_pieces.PieceCount(), 2u);
    EXPECT_FALSE(Step(100));
    EXPECT_TRUE(m_pieces.IsComplete());
}

TEST_F(PiecesTest, AListStoppedMidwayByTheMemoryLeftDrawsItsMissingPiecesFromTheArrays)
{
    UseArrays(MakeLargeArrays());
    const PieceSize size(1499);
    m_pieces.SetArrays(m_arrays);
    ASSERT_TRUE(Step(3));
    // The next step finds no room: the pieces compiled keep their lists.
    CGlDisplayList::SetAvailableBytesForTest(0);
    EXPECT_FALSE(Step(3));
    EXPECT_EQ(m_pieces.CompiledCount(), 3u);
    EXPECT_TRUE(m_pieces.HasArrays());
    EXPECT_TRUE(DeferringFrame() == m_reference);
    EXPECT_TRUE(CompilingFrame() == m_reference);
    EXPECT_EQ(m_pieces.CompiledCount(), 3u);
}

TEST_F(PiecesTest, APieceTheDriverMakesNoListForEndsTheCompileAndDrawsFromTheArrays)
{
    UseArrays(MakeLargeArrays());
    const PieceSize size(1499);
    CGlDisplayList::SetNameGeneratorForTest(FewListNames);
    for (const int names : {0, 1, 3}) {
        const std::string what = std::to_string(names) + " names";
        g_namesLeft = names;
        m_pieces.SetArrays(m_arrays);
        ASSERT_GT(m_pieces.PieceCount(), std::size_t(names + 1)) << what;
        // Every step compiles one piece until the driver makes no list.
        int steps = 0;
        while (Step(1) && steps < 100)
            ++steps;
        ASSERT_EQ(steps, names) << what;
        EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending()) << what;
        EXPECT_EQ(m_pieces.CompiledCount(), std::size_t(names)) << what;
        EXPECT_TRUE(m_pieces.HasArrays()) << what;
        // The vertices from the failed piece on are still there.
        EXPECT_TRUE(DeferringFrame() == m_reference) << what;
        EXPECT_TRUE(CompilingFrame() == m_reference) << what;
        m_pieces.Drop();
    }
}

TEST_F(PiecesTest, AFrameThatDoesNotDeferEndsWhenTheDriverMakesNoLists)
{
    const PieceSize size(4);
    CGlDisplayList::SetNameGeneratorForTest(FewListNames);
    g_namesLeft = 2;
    m_pieces.SetArrays(m_arrays);
    EXPECT_TRUE(CompilingFrame() == m_reference);
    EXPECT_EQ(m_pieces.CompiledCount(), 2u);
    EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending());
}
