/*
 * Checks the DXF reader on text built in memory and on the fixture layers.dxf. Dxf turns code and
 * value pairs into lines, and FaceWithCodes puts chosen corner codes into one 3DFACE, with values
 * that tell corner and axis apart. TrianglePoints follows the indices back to points, so faces are
 * compared by position whatever order their codes came in. A load gives 1 for a model, -1 for a
 * broken or faceless file and 0 when cancelled.
 */
#include "ModelPluginHarness.h"

#include <gtest/gtest.h>

namespace {

using Point = std::array<float, 3>;

// DXF text from (code, value) pairs, lines ending in CR LF.
std::string Dxf(const std::vector<std::pair<int, std::string>>& groups)
{
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\r\n" + value + "\r\n";
    return text;
}

// An ENTITIES section holding one 3DFACE whose corner values come in the
// given order of codes (value = the code's corner and axis as a number).
std::string FaceWithCodes(const std::vector<int>& codes)
{
    std::vector<std::pair<int, std::string>> groups = {
        {0, "SECTION"}, {2, "ENTITIES"}, {0, "3DFACE"}, {8, "F"}};
    // The last digit of a code is the corner and the first is the axis: 23 becomes 3 * 10 + 2 =
    // 32, the second coordinate of corner 3. Different codes give different values, so a swapped
    // corner or axis changes the result.
    for (int code : codes)
        groups.emplace_back(code, std::to_string(code % 10 * 10 + code / 10));
    groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return Dxf(groups);
}

// The corner a value of FaceWithCodes stands for: corner k holds (10k+1, 10k+2, 10k+3).
Point Corner(int k)
{
    return {10.0f * k + 1, 10.0f * k + 2, 10.0f * k + 3};
}

std::vector<std::array<Point, 3>> TrianglePoints(const TestModel& model)
{
    std::vector<std::array<Point, 3>> out;
    for (std::size_t t = 0; t < model.TriangleCount(); ++t) {
        auto c = model.Corners(t);
        out.push_back({model.Vertex(c[0]), model.Vertex(c[1]), model.Vertex(c[2])});
    }
    return out;
}

class DxfImportTest : public testing::Test {
protected:
    ModelPlugin reader{"DxfImport"};
    ScratchFolder folder;
};

}  // namespace

TEST_F(DxfImportTest, LayersBlocksAndFacesWithoutALayerCode)
{
    TestModel model;
    ASSERT_EQ(reader.Load(FixturePath("layers.dxf"), model), 1);
    EXPECT_EQ(model.GroupNames(),
              (std::vector<std::string>{"(NoName)", "L1", "L2", "Empty", "L9", "L3"}));
    // The list is flat, three floats a point. The four-cornered face takes points 9 to 12 and the
    // last face 13 to 15, which makes 16.
    EXPECT_EQ(model.vertices.size(), 3u * 16);
    EXPECT_TRUE(model.normals.empty());
    ASSERT_EQ(model.TriangleCount(), 6u);
    // Entry g lists the triangle numbers of group g. Groups do not follow triangle order: triangle
    // 0 belongs to "Empty", the fourth group. Together the lists name each of the six triangles
    // once.
    const std::vector<std::vector<std::int32_t>> indices = {{}, {3, 4}, {}, {0}, {1, 2}, {5}};
    for (std::size_t g = 0; g < indices.size(); ++g)
        EXPECT_EQ(model.groups[g].indices, indices[g]) << model.groups[g].name;
    // A distinct fourth corner adds (0, 2, 3); an equal one adds nothing.
    EXPECT_EQ(model.Corners(3), (std::array<std::int32_t, 3>{9, 10, 11}));
    EXPECT_EQ(model.Corners(4), (std::array<std::int32_t, 3>{9, 11, 12}));
    EXPECT_EQ(model.Vertex(12), (Point{0, 2, 1}));
    EXPECT_EQ(model.Corners(5), (std::array<std::int32_t, 3>{13, 14, 15}));
    // The block's face is taken once, in block coordinates.
    EXPECT_EQ(model.Vertex(0), (Point{0, 0, 5}));
}

TEST_F(DxfImportTest, TrianglesComeFromTheFacesOwnCorners)
{
    const std::array<Point, 3> first = {Corner(0), Corner(1), Corner(2)};
    // Four corners are split along the diagonal from corner 0 to corner 2, so both triangles share
    // those two points.
    const std::array<Point, 3> second = {Corner(0), Corner(2), Corner(3)};
    struct Row {
        const char* what;
        std::vector<int> codes;
        std::vector<std::array<Point, 3>> triangles;
    };
    // The order of the codes must not matter, only which corners are given. Codes repeated after a
    // complete face add no triangle. The last row has a fourth corner but no third, so nothing can
    // be formed and the load fails.
    const Row rows[] = {
        {"corner by corner", {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}, {first, second}},
        {"axis by axis", {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}, {first, second}},
        {"fourth before third", {10, 20, 30, 11, 21, 31, 13, 23, 33, 12, 22, 32}, {first, second}},
        {"codes again after the face is complete",
         {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 10, 33, 12},
         {first, second}},
        {"three corners", {10, 20, 30, 11, 21, 31, 12, 22, 32}, {first}},
        {"no third corner", {10, 20, 30, 11, 21, 31, 13, 23, 33}, {}},
    };
    for (const Row& row : rows) {
        TestModel model;
        int expected = row.triangles.empty() ? -1 : 1;
        ASSERT_EQ(reader.Load(folder.Write("f.dxf", FaceWithCodes(row.codes)), model), expected)
            << row.what;
        EXPECT_EQ(TrianglePoints(model), row.triangles) << row.what;
        // One triangle uses three points and two use four, so points are triangles + 2, giving 9
        // or 12 floats. The last factor turns the count into 0 for a failed load.
        EXPECT_EQ(model.vertices.size(), 3 * (row.triangles.size() + 2) * !row.triangles.empty())
            << row.what;
    }
}

TEST_F(DxfImportTest, BrokenFilesFail)
{
    // This face is valid by itself; the load at the end of the test proves it, so the -1 of the
    // files that contain it comes from what surrounds it.
    std::string face = Dxf({{0, "3DFACE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"},
                            {31, "0"}, {12, "0"}, {22, "1"}, {32, "0"}});
    std::string open = Dxf({{0, "SECTION"}, {2, "ENTITIES"}});
    std::string close = Dxf({{0, "ENDSEC"}, {0, "EOF"}});
    const std::pair<const char*, std::string> files[] = {
        {"no EOF", open + face + Dxf({{0, "ENDSEC"}})},
        {"ends inside a section", open + face},
        {"negative code", open + face + Dxf({{-1, "x"}}) + close},
        {"code without value", open + face + "0\r\n"},
        {"no face", open + close},
        {"empty", ""},
    };
    for (const auto& [what, text] : files) {
        TestModel model;
        EXPECT_EQ(reader.Load(folder.Write("bad.dxf", text), model), -1) << what;
    }
    TestModel model;
    EXPECT_EQ(reader.Load(folder.Write("good.dxf", open + face + close), model), 1);
}

TEST_F(DxfImportTest, LongValueLineDoesNoHarm)
{
    std::string text = Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "MTEXT"}, {1, std::string(300, 'm')},
                            {0, "3DFACE"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"},
                            {31, "0"}, {12, "0"}, {22, "1"}, {32, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
    TestModel model;
    int result = reader.Load(folder.Write("long.dxf", text), model);
    // Both outcomes pass: the test asks that the load comes back with a definite result, not that
    // a 300-character value is accepted.
    EXPECT_TRUE(result == 1 || result == -1);
}

TEST_F(DxfImportTest, ProgressCountsGroupsAndCancelStops)
{
    ProgressLog::Reset();
    TestModel model;
    ASSERT_EQ(reader.Load(FixturePath("layers.dxf"), model, ProgressLog::Callback), 1);
    ASSERT_EQ(ProgressLog::calls.size(), 1u);
    EXPECT_EQ(ProgressLog::calls[0].first, 0);
    int total = ProgressLog::calls[0].second;
    // The exact total depends on the fixture, so just a lower bound is set here; the cancelled run
    // below must then report the same total.
    EXPECT_GT(total, 100);
    ProgressLog::Reset(0);
    EXPECT_EQ(reader.Load(FixturePath("layers.dxf"), model, ProgressLog::Callback), 0);
    EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{{0, total}}));
}
