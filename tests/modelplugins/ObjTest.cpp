/*
 * Loads OBJ text through the ObjImport plug-in and compares groups, corner and normal indices,
 * materials and progress calls. Some tests read a fixture; the others write their text, and any
 * material files, to a scratch folder first. Numbers in the text count from 1, or back from the
 * end when negative, while the model's indices count from 0. Group 0 is "(NoName)" in the models
 * whose names are checked, so the first named group is at index 1.
 */
#include "ModelPluginHarness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Triangle = std::array<std::int32_t, 3>;
using Rgba = std::array<float, 4>;

// Five vertices and nine normals, then the line under test.
const std::string kPoints =
    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 2 2 0\n"
    "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
    "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";

// Puts a carriage return before each line feed. The input must have plain line feeds, or the
// returns would double.
std::string ToCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

class ObjImportTest : public testing::Test {
protected:
    ModelPlugin reader{"ObjImport"};
    ScratchFolder folder;
};

}  // namespace

TEST_F(ObjImportTest, GroupsInFileOrderWithTheirMaterials)
{
    TestModel model;
    ASSERT_EQ(reader.Load(FixturePath("groups.obj"), model), 1);
    EXPECT_EQ(model.GroupNames(), (std::vector<std::string>{"(NoName)", "B", "A"}));
    // Five vertices and two normals, at three floats each.
    EXPECT_EQ(model.vertices.size(), 15u);
    EXPECT_EQ(model.normals.size(), 6u);
    ASSERT_EQ(model.TriangleCount(), 6u);
    EXPECT_EQ(model.groups[0].indices, (std::vector<std::int32_t>{0}));
    // Triangle 5 comes after A's triangle 4 but belongs to B: naming a group again adds to its
    // record instead of starting another.
    EXPECT_EQ(model.groups[1].indices, (std::vector<std::int32_t>{1, 2, 3, 5}));
    EXPECT_EQ(model.groups[2].indices, (std::vector<std::int32_t>{4}));
    // The five-corner face is a fan about its first vertex.
    EXPECT_EQ(model.Corners(1), (Triangle{0, 1, 2}));
    EXPECT_EQ(model.Corners(2), (Triangle{0, 2, 3}));
    EXPECT_EQ(model.Corners(3), (Triangle{0, 3, 4}));
    EXPECT_EQ(model.NormalIndices(3), (Triangle{0, 1, 0}));
    EXPECT_EQ(model.NormalIndices(4), (Triangle{1, 0, 1}));
    // Slot 0 keeps the colour before the first material; the second
    // "usemtl" of B decides; "Ns 500" is 64 and "Ni" changes nothing.
    EXPECT_EQ(model.groups[0].ambient, (Rgba{0.1f, 0.1f, 0.1f, 1.0f}));
    EXPECT_EQ(model.groups[1].diffuse, (Rgba{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(model.groups[1].ambient, (Rgba{0.0f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(model.groups[2].diffuse, (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(model.groups[2].specular, (Rgba{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(model.groups[2].shininess, 64.0f);
}

TEST_F(ObjImportTest, FaceNumbers)
{
    struct Row {
        std::string face;
        int result;
        std::vector<Triangle> corners;
        std::vector<Triangle> normals;
    };
    // With five vertices and nine normals, -3 is vertex 5 - 3 = 2 and normal -9 is 9 - 9 = 0. The
    // middle number of a corner is not checked, so 99 passes. A corner with no normal part gets
    // index 0, but an empty one after two slashes gets -1. Two corners make a triangle that
    // repeats the second. A number that is 0, beyond either end or too large fails the load, as
    // does a face without corners.
    const Row rows[] = {
        {"f 1 2 3 4 5", 1, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"f 1/4/7 2/5/8 3/6/9", 1, {{0, 1, 2}}, {{6, 7, 8}}},
        {"f 1//1 2 3", 1, {{0, 1, 2}}, {{0, 0, 0}}},
        {"f 1// 2//2 3//3", 1, {{0, 1, 2}}, {{-1, 1, 2}}},
        {"f 1/1 2/2 3/3", 1, {{0, 1, 2}}, {{0, 0, 0}}},
        {"f -3 -2 -1", 1, {{2, 3, 4}}, {{0, 0, 0}}},
        {"f -1//-9 -2//-1 -3//-2", 1, {{4, 3, 2}}, {{0, 8, 7}}},
        {"f 1,2,3", 1, {{0, 1, 2}}, {{0, 0, 0}}},
        {"f 1 2", 1, {{0, 1, 1}}, {{0, 0, 0}}},
        {"f 1/99/1 2/99/1 3/99/1", 1, {{0, 1, 2}}, {{0, 0, 0}}},
        {"f 0 1 2", -1, {}, {}},
        {"f 1 2 6", -1, {}, {}},
        {"f -6 1 2", -1, {}, {}},
        {"f 1//10 2//1 3//1", -1, {}, {}},
        {"f 1//-10 2//1 3//1", -1, {}, {}},
        {"f 99999999999999999999 1 2", -1, {}, {}},
        {"f", -1, {}, {}},
    };
    for (const Row& row : rows) {
        TestModel model;
        std::string path = folder.Write("face.obj", kPoints + row.face + "\n");
        ASSERT_EQ(reader.Load(path, model), row.result) << row.face;
        // Rows that fail have no triangles to compare.
        if (row.result != 1)
            continue;
        // ASSERT stops here on a wrong count, before the loop could index past the triangles.
        ASSERT_EQ(model.TriangleCount(), row.corners.size()) << row.face;
        for (std::size_t t = 0; t < row.corners.size(); ++t) {
            EXPECT_EQ(model.Corners(t), row.corners[t]) << row.face;
            EXPECT_EQ(model.NormalIndices(t), row.normals[t]) << row.face;
        }
    }
}

TEST_F(ObjImportTest, FileWithoutNormalsHandsOverZeroNormalIndices)
{
    TestModel model;
    // The faces ask for normal 5 and the file has none. That gives index 0, whereas a number
    // beyond the normals of a file that has some fails the load.
    std::string path = folder.Write("plain.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//5 2//5 3//5\n");
    ASSERT_EQ(reader.Load(path, model), 1);
    EXPECT_TRUE(model.normals.empty());
    EXPECT_EQ(model.NormalIndices(0), (Triangle{0, 0, 0}));
}

TEST_F(ObjImportTest, FormatErrorsAndEmptyFiles)
{
    // The face in the first file is good, so the "vp" line alone makes the load fail. The others
    // lack triangles, vertices or both.
    const std::pair<std::string, std::string> files[] = {
        {"parameter vertex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvp 0.5\nf 1 2 3\n"},
        {"no triangle", "v 0 0 0\nv 1 0 0\n"},
        {"no vertex", "g A\n"},
        {"empty", ""},
    };
    for (const auto& [what, text] : files) {
        TestModel model;
        EXPECT_EQ(reader.Load(folder.Write("bad.obj", text), model), -1) << what;
    }
}

TEST_F(ObjImportTest, LongLinesAreReadAsSeveralAndCutOnWholeCharacters)
{
    // 255 bytes: "g ", 251 x and the first two bytes of a three-byte character.
    std::string name = std::string(251, 'x') + "\xE3\x81\x82" + std::string(44, 'y');
    // The group line is 300 bytes long. Its first piece ends inside the three-byte character, so
    // the name drops the two bytes it has of it and keeps the 251 x. The other 45 bytes are read
    // as a line of their own and add no group.
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng " + name + "\nf 1 2 3\n";
    TestModel model;
    ASSERT_EQ(reader.Load(folder.Write("long.obj", text), model), 1);
    ASSERT_EQ(model.groups.size(), 2u);
    EXPECT_EQ(model.groups[1].name, std::string(251, 'x'));
    EXPECT_EQ(model.groups[1].indices.size(), 1u);
}

TEST_F(ObjImportTest, LineEndsDoNotChangeTheModelOrTheProgress)
{
    std::string text;
    for (int i = 0; i < 12000; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    text += "g A\nf 1 2 3\nf 4 5 6\n";
    TestModel lf;
    TestModel crlf;
    ProgressLog::Reset();
    ASSERT_EQ(reader.Load(folder.Write("lf.obj", text), lf, ProgressLog::Callback), 1);
    // This has to be a copy, because the next Reset clears the static list.
    auto lfCalls = ProgressLog::calls;
    ProgressLog::Reset();
    ASSERT_EQ(reader.Load(folder.Write("crlf.obj", ToCrLf(text)), crlf, ProgressLog::Callback), 1);
    EXPECT_EQ(ProgressLog::calls, lfCalls);
    // The text has 12000 vertex lines, one group and two faces, 12003 in all; the total reported
    // is one more.
    EXPECT_EQ(lfCalls, (std::vector<std::pair<int, int>>{{0, 12004}, {10000, 12004}}));
    EXPECT_EQ(crlf.vertices, lf.vertices);
    EXPECT_EQ(crlf.triangles, lf.triangles);
    EXPECT_EQ(crlf.GroupNames(), lf.GroupNames());
}

TEST_F(ObjImportTest, CancelAtTheFirstCallHandsOverNothing)
{
    ProgressLog::Reset(0);
    TestModel model;
    EXPECT_EQ(reader.Load(FixturePath("groups.obj"), model, ProgressLog::Callback), 0);
    // The total is already known at the first call, and no call follows the cancel.
    EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{{0, 21}}));
}

TEST_F(ObjImportTest, MaterialFileRelativeToTheObjFolderAndOnlyWhenRegular)
{
    std::filesystem::create_directories(folder.Path("obj"));
    std::filesystem::create_directories(folder.Path("mtl"));
    folder.Write("mtl/x.mtl", "newmtl m\nKd 0 1 0\n");
    // Opening a pipe that nobody writes to normally blocks, so a reader that opened it without
    // checking the file type would hang here.
    ASSERT_EQ(mkfifo(folder.Path("obj/fifo.mtl").c_str(), 0600), 0);
    std::string faces = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng m\nusemtl m\nf 1 2 3\n";
    // Only the first line names a regular file that exists. The pipe, the missing file and the
    // folder leave the default diffuse of 0.8, and the load still succeeds.
    const std::pair<std::string, Rgba> cases[] = {
        {"mtllib ../mtl/x.mtl\n", {0.0f, 1.0f, 0.0f, 1.0f}},
        {"mtllib fifo.mtl\n", {0.8f, 0.8f, 0.8f, 1.0f}},
        {"mtllib missing.mtl\n", {0.8f, 0.8f, 0.8f, 1.0f}},
        {"mtllib ../mtl\n", {0.8f, 0.8f, 0.8f, 1.0f}},
    };
    for (const auto& [line, diffuse] : cases) {
        TestModel model;
        ASSERT_EQ(reader.Load(folder.Write("obj/m.obj", line + faces), model), 1) << line;
        EXPECT_EQ(model.groups[1].diffuse, diffuse) << line;
    }
}

TEST_F(ObjImportTest, EachMaterialFileReplacesTheTableOfTheOneBefore)
{
    // Both files define m but only a.mtl defines n, so n shows whether a later file replaces the
    // table or adds to it.
    folder.Write("a.mtl", "newmtl m\nKd 0 1 0\nnewmtl n\nKd 1 0 0\n");
    folder.Write("b.mtl", "newmtl m\nKd 0 0 1\n");
    std::string faces = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng m\nusemtl m\nf 1 2 3\ng n\nusemtl n\nf 1 2 3\n";
    const Rgba green{0, 1, 0, 1}, blue{0, 0, 1, 1}, red{1, 0, 0, 1}, none{0.8f, 0.8f, 0.8f, 1};
    struct Row {
        std::string lines;
        Rgba m;
        Rgba n;
    };
    // Reading b.mtl after a.mtl turns m blue and loses n, which falls back to the default. Naming
    // a.mtl again brings both back, so a file is not skipped for having been read before. A
    // missing file or a folder leaves the table as it was.
    const Row rows[] = {
        {"mtllib a.mtl\nmtllib b.mtl\nmtllib a.mtl\n", green, red},
        {"mtllib a.mtl\nmtllib b.mtl\n", blue, none},
        {"mtllib a.mtl\nmtllib missing.mtl\n", green, red},
        {"mtllib b.mtl\nmtllib .\n", blue, none},
    };
    for (const Row& row : rows) {
        TestModel model;
        ASSERT_EQ(reader.Load(folder.Write("m.obj", row.lines + faces), model), 1) << row.lines;
        ASSERT_EQ(model.GroupNames(), (std::vector<std::string>{"(NoName)", "m", "n"}));
        EXPECT_EQ(model.groups[1].diffuse, row.m) << row.lines;
        EXPECT_EQ(model.groups[2].diffuse, row.n) << row.lines;
    }
}
