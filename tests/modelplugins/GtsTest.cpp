/*
 * Builds small text files, loads them through the GtsImport plug-in and checks the result code and
 * arrays that come back. A file holds three counts, then vertices, edges as pairs of vertices and
 * faces as triples of edges, numbered from 1. The tests cover how corners follow from edges, how
 * absent records are filled, what limits the counts, and when a load fails or is cancelled.
 */
#include "ModelPluginHarness.h"
#include "platform/MemoryBudget.h"

#include <gtest/gtest.h>

namespace {

using Triangle = std::array<std::int32_t, 3>;

const std::string kTriangleVertices = "0 0 0\n1 0 0\n0 1 0\n";

class GtsImportTest : public testing::Test {
protected:
    ModelPlugin reader{"GtsImport"};
    ScratchFolder folder;
};

}  // namespace

TEST_F(GtsImportTest, TrianglesFromTheFirstTwoEdgesOfEachFace)
{
    struct Row {
        std::string edges;
        Triangle corners;  // 0-based
    };
    // The corners are the far end of the first edge, the vertex it shares with the second, and the
    // far end of the second. In the first row edges 1 and 2 are vertices 0-1 and 0-2; they share
    // 0, which gives 1, 0, 2. Turning the edges round, as the third row does, changes nothing, and
    // commas and tabs separate numbers too.
    const Row rows[] = {
        {"1 2\n1 3\n2 3\n", {1, 0, 2}},
        {"1 2\n2 3\n3 1\n", {0, 1, 2}},
        {"2 1\n3 2\n1 3\n", {0, 1, 2}},
        {"2,1\n3,\t2\n1 3\n", {0, 1, 2}},
    };
    for (const Row& row : rows) {
        TestModel model;
        std::string text = "3 3 1\n" + kTriangleVertices + row.edges + "1 2 3\n";
        ASSERT_EQ(reader.Load(folder.Write("s.gts", text), model), 1) << row.edges;
        ASSERT_EQ(model.TriangleCount(), 1u);
        EXPECT_EQ(model.Corners(0), row.corners) << row.edges;
        EXPECT_EQ(model.NormalIndices(0), (Triangle{0, 0, 0}));
        ASSERT_EQ(model.groups.size(), 1u);
        EXPECT_EQ(model.groups[0].name, "(NoName)");
        EXPECT_EQ(model.groups[0].indices, (std::vector<std::int32_t>{0}));
    }
}

TEST_F(GtsImportTest, FewerRecordsThanTheHeaderStillLoad)
{
    TestModel model;
    // Two of three vertices are present, so the third becomes zeros. No edge or face is present
    // either, so both triangles have vertex 0 at each corner.
    ASSERT_EQ(reader.Load(folder.Write("short.gts", "3 3 2\n0 0 1\n1 0 1\n"), model), 1);
    EXPECT_EQ(model.vertices, (std::vector<float>{0, 0, 1, 1, 0, 1, 0, 0, 0}));
    ASSERT_EQ(model.TriangleCount(), 2u);
    EXPECT_EQ(model.Corners(1), (Triangle{0, 0, 0}));
    // A record with too few numbers ends the records; the unread face is
    // the first edge taken twice.
    std::string text = "3 3 1\n" + kTriangleVertices + "1 2\n2\n3 1\n1 2 3\n";
    ASSERT_EQ(reader.Load(folder.Write("stop.gts", text), model), 1);
    // Edge 1 joins vertices 0 and 1; taken twice it gives far end 1, shared vertex 0 and far end 1
    // again.
    EXPECT_EQ(model.Corners(0), (Triangle{1, 0, 1}));
}

TEST_F(GtsImportTest, HeaderCountsBeyondTheFileFillTheMissingRecords)
{
    TestModel model;
    std::string text = "100 100 100\n" + kTriangleVertices + "1 2\n2 3\n3 1\n1 2 3\n";
    ASSERT_EQ(reader.Load(folder.Write("hundred.gts", text), model), 1);
    std::vector<float> vertices(300, 0.0f);
    // These are the x of vertex 1 and the y of vertex 2, the only coordinates in the file that are
    // not zero.
    vertices[3] = 1.0f;
    vertices[7] = 1.0f;
    EXPECT_EQ(model.vertices, vertices);
    // The counts say which lines are which: the first edge, two numbers, is
    // read as a vertex with too few and ends the records. Every face is
    // missing: edges 1 and 1, and edge 1 is missing too.
    ASSERT_EQ(model.TriangleCount(), 100u);
    for (std::size_t t = 0; t < 100; ++t)
        EXPECT_EQ(model.Corners(t), (Triangle{0, 0, 0})) << t;
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(model.groups[0].indices.size(), 100u);
    EXPECT_EQ(model.groups[0].indices.back(), 99);
}

TEST_F(GtsImportTest, CountsAreBoundByTheMemoryOneLoadMayTake)
{
    // 12 bytes a vertex, 8 an edge and 40 a face, against a budget of 1 MiB.
    FileLoadBudgetOverride budget(1 << 20);
    const std::string triangle = kTriangleVertices + "1 2\n2 3\n3 1\n1 2 3\n";
    // The budget is 1,048,576 bytes: 87000 vertices take 1,044,000 and fit, 88000 take 1,056,000
    // and do not. The face and edge rows lie on either side of it in the same way. The last row
    // needs more bytes than 32 bits can count.
    const struct {
        std::string header;
        int result;
        std::size_t vertices;
    } cases[] = {
        {"87000 3 1", 1, 87000},
        {"3 3 26000", 1, 3},
        {"3 130000 1", 1, 3},
        {"88000 3 1", -1, 0},
        {"3 3 27000", -1, 0},
        {"3 132000 1", -1, 0},
        {"2000000000 1 1", -1, 0},
        {"2147483647 2147483647 2147483647", -1, 0},
    };
    for (const auto& c : cases) {
        TestModel model;
        EXPECT_EQ(reader.Load(folder.Write("big.gts", c.header + "\n" + triangle), model), c.result) << c.header;
        EXPECT_EQ(model.vertices.size(), 3 * c.vertices) << c.header;
    }
}

TEST_F(GtsImportTest, HeaderCountsBeyondWhatTheFileCanHoldFailBeforeAnythingIsMade)
{
    // A budget that refuses none of these headers: only the file's size may.
    FileLoadBudgetOverride budget(std::uint64_t{4} << 30);
    const std::string triangle = kTriangleVertices + "1 2\n2 3\n3 1\n1 2 3\n";
    // The tables may take 64 bytes a file byte and 64 MiB more: 12 a vertex,
    // 8 an edge, 40 a face. The header "3 3 N" has 7 digits of N here.
    const std::uint64_t fileBytes = std::string("3 3 1234567\n").size() + triangle.size();
    // The file has 48 bytes, so the limit is 3072 + 67,108,864 = 67,111,936. Less 60 for three
    // vertices and three edges, that leaves 67,111,876, or 1,677,796 faces.
    const std::uint32_t mostFaces =
        static_cast<std::uint32_t>((64 * fileBytes + (std::uint64_t{64} << 20) - 3 * 12 - 3 * 8) / 40);
    // Another number of digits would change the file's size and with it the limit just worked out.
    ASSERT_EQ(std::to_string(mostFaces).size(), 7u);
    TestModel model;
    const std::string within = "3 3 " + std::to_string(mostFaces) + "\n" + triangle;
    ASSERT_EQ(reader.Load(folder.Write("cut.gts", within), model), 1);
    ASSERT_EQ(model.TriangleCount(), mostFaces);
    EXPECT_EQ(model.Corners(0), (Triangle{0, 1, 2}));
    // Only the first face is in the file; the last is filled in from edge 1 taken twice.
    EXPECT_EQ(model.Corners(mostFaces - 1), (Triangle{1, 0, 1}));
    const std::string beyond = "3 3 " + std::to_string(mostFaces + 1) + "\n" + triangle;
    EXPECT_EQ(reader.Load(folder.Write("cut.gts", beyond), model), -1);
    // Fifty million faces (2 GB) from a dozen bytes.
    EXPECT_EQ(reader.Load(folder.Write("tiny.gts", "1 1 50000000\n"), model), -1);
}

TEST_F(GtsImportTest, MoreFacesThanTwoThirdsOfTheEdges)
{
    TestModel model;
    // Five faces all name the single edge, so the face count is not held to what a closed surface
    // with that many edges could have.
    std::string text = "3 1 5\n" + kTriangleVertices + "1 2\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n";
    ASSERT_EQ(reader.Load(folder.Write("many.gts", text), model), 1);
    EXPECT_EQ(model.TriangleCount(), 5u);
}

TEST_F(GtsImportTest, CrLfLinesReadAsLfLines)
{
    const std::string lf = "3 3 1\n" + kTriangleVertices + "1 2\n2 3\n3 1\n1 2 3\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TestModel fromLf;
    TestModel fromCrLf;
    ASSERT_EQ(reader.Load(folder.Write("lf.gts", lf), fromLf), 1);
    ASSERT_EQ(reader.Load(folder.Write("crlf.gts", crlf), fromCrLf), 1);
    EXPECT_EQ(fromCrLf.vertices, fromLf.vertices);
    EXPECT_EQ(fromCrLf.triangles, fromLf.triangles);
}

TEST_F(GtsImportTest, BadHeadersAndNumbersOutOfRangeFail)
{
    const std::string triangle = kTriangleVertices + "1 2\n2 3\n3 1\n1 2 3\n";
    // A number that is present but out of range fails the load, whereas an absent record is filled
    // in. With three vertices and three edges, the numbers 0, 9, 7 and -2 name nothing.
    const std::pair<const char*, std::string> files[] = {
        {"comment first", "# surface\n3 3 1\n" + triangle},
        {"two counts", "3 3\n" + triangle},
        {"zero count", "3 0 1\n" + triangle},
        {"negative count", "-5 3 1\n" + triangle},
        {"count beyond 64 bits", "99999999999999999999999 3 1\n" + triangle},
        {"edge with vertex 0", "3 3 1\n" + kTriangleVertices + "0 1\n2 3\n3 1\n1 2 3\n"},
        {"edge past the vertices", "3 3 1\n" + kTriangleVertices + "1 9\n2 3\n3 1\n1 2 3\n"},
        {"face edge past the edges", "3 3 1\n" + kTriangleVertices + "1 2\n2 3\n3 1\n1 2 7\n"},
        {"face edge negative", "3 3 1\n" + kTriangleVertices + "1 2\n2 3\n3 1\n1 -2 3\n"},
        {"empty", ""},
    };
    for (const auto& [what, text] : files) {
        TestModel model;
        EXPECT_EQ(reader.Load(folder.Write("bad.gts", text), model), -1) << what;
    }
}

TEST_F(GtsImportTest, ProgressCountsLinesAndCancelFreesEverything)
{
    std::string text = "12000 1 1\n";
    for (int i = 0; i < 12000; ++i)
        text += std::to_string(i) + " 0 0\n";
    text += "1 2\n1 1 1\n";
    std::string path = folder.Write("p.gts", text);
    TestModel model;
    ProgressLog::Reset();
    ASSERT_EQ(reader.Load(path, model, ProgressLog::Callback), 1);
    EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{{0, 12003}, {10000, 12003}}));
    // Cancels at the second call, when thousands of vertices have already been read.
    ProgressLog::Reset(1);
    EXPECT_EQ(reader.Load(path, model, ProgressLog::Callback), 0);
}
