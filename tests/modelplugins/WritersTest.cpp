/*
 * Saves small models through the export plugins for four mesh formats and checks what is left on
 * disk, often by loading the file again with the matching import plugin. One parameterised suite
 * runs the same checks on each row of a writer table; the tests after it pin down a single
 * format's bytes, names or limits. A save answers 1 when it succeeds, 0 when it is cancelled and
 * -1 when it fails. The progress log and the noted save failure are shared between saves, so a
 * test resets them before the save whose entries it reads.
 */
#include "ModelPluginHarness.h"
#include "platform/SaveFailure.h"
#include "tests/app/FileSizeLimit.h"
#include "tests/platform/KeptCopiesScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

using Point = std::array<float, 3>;

// Two triangles in group A (normals given) and one in group B, as the
// program hands a model with the groups A then B over: records B, A.
TestModel TwoGroups()
{
    TestModel model;
    model.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0.5f, -2.25f, 3, 4};
    model.normals = {0, 0, 1, 0, 0, -1};
    // Each triangle takes six numbers, three vertex indices and then three normal indices, all
    // counted from 0. Triangle 1 is 1, 3, 2 with normal 1 at each corner, which the OBJ file shows
    // counted from 1 as "f 2//2 4//2 3//2".
    model.triangles = {0, 1, 2, 0, 0, 0, 1, 3, 2, 1, 1, 1, 2, 3, 4, 0, 1, 0};
    TestGroup b{"B", {2}};
    b.diffuse = {0, 0, 1, 1};
    TestGroup a{"A", {0, 1}};
    a.diffuse = {1, 0, 0, 1};
    a.ambient = {0.5f, 0.25f, 0, 1};
    a.specular = {0.125f, 0.125f, 0.125f, 1};
    a.shininess = 64;
    // The order matters to the index checks below: record 0 is B and record 1 is A, while a model
    // read back has "(NoName)" at 0, A at 1 and B at 2.
    model.groups = {b, a};
    return model;
}

// The corner positions of each triangle of the named group, in index order.
std::vector<std::array<Point, 3>> GroupTriangles(const TestModel& model, const std::string& name)
{
    // Positions are compared instead of vertex indices because a format may renumber or repeat
    // vertices. Records that share the name are joined in record order, and an unknown name gives
    // an empty list.
    std::vector<std::array<Point, 3>> out;
    for (const TestGroup& group : model.groups) {
        if (group.name != name)
            continue;
        for (std::int32_t t : group.indices) {
            auto c = model.Corners(t);
            out.push_back({model.Vertex(c[0]), model.Vertex(c[1]), model.Vertex(c[2])});
        }
    }
    return out;
}

// One writer with the reader that checks it. The two flags say what must survive a round trip, so
// a false flag leaves out a check and does not demand that the information is lost.
struct WriterRow {
    const char* writer;
    const char* reader;
    const char* extension;
    bool keepsGroups;
    bool keepsMaterials;
};

// A row added here runs through all the EveryWriter tests. The extension also decides in
// WritesMaterials() whether a second file is expected.
const WriterRow kWriters[] = {
    {"ObjExport", "ObjImport", ".obj", true, true},
    {"DxfExport", "DxfImport", ".dxf", true, false},
    {"GtsExport", "GtsImport", ".gts", false, false},
    {"3dsExport", "3dsImport", ".3ds", true, true},
};

// gtest builds a new fixture for each test and row, so no files carry over from one to the next.
// GetParam() can be used in the member initialisers because gtest sets the parameter before it
// constructs the fixture.
class EveryWriter : public testing::TestWithParam<WriterRow> {
protected:
    ModelPlugin writer{GetParam().writer};
    ModelPlugin reader{GetParam().reader};
    ScratchFolder folder;
    std::string Target() const { return folder.Path(std::string("m") + GetParam().extension); }
    // This is a different question from keepsMaterials: 3DS keeps materials too, but inside its
    // single file, so just the OBJ row has a second file to look after.
    bool WritesMaterials() const { return std::string(GetParam().extension) == ".obj"; }
    // The names a save to Target() writes: the OBJ writer's material file too.
    std::vector<std::string> TargetNames() const
    {
        // The material file has to stay last, since the lastInPlace case below picks the final
        // name of this list.
        std::vector<std::string> names{std::string("m") + GetParam().extension};
        if (WritesMaterials())
            names.push_back("m.mtl");
        return names;
    }
    // Old files at every target name, mode 0640; their names and bytes.
    std::map<std::string, std::string> WriteOldFiles() const
    {
        std::map<std::string, std::string> old;
        for (const std::string& name : TargetNames()) {
            // The bytes contain the file's own name, so two old files put back under each other's
            // names would be noticed. Mode 0640 differs from the 0644 a new file gets under the
            // common umask 022.
            old[name] = "old " + name + "\r\n";
            ::chmod(folder.Write(name, old[name]).c_str(), 0640);
        }
        return old;
    }
    // The file at Target() reads back with every triangle, and with A's
    // material where the format keeps materials in a file of their own.
    void ExpectTargetReadsBackWhole() const
    {
        TestModel back;
        // A failing ASSERT leaves just this helper and not the calling test, so callers make this
        // their last step.
        ASSERT_EQ(reader.Load(Target(), back), 1);
        EXPECT_EQ(back.TriangleCount(), 3u);
        if (WritesMaterials()) {
            // Index 1 is A on both sides: behind B in TwoGroups(), and behind "(NoName)" in the
            // model read back. Equal colours show that the model file refers to its material file
            // by the name it was saved under.
            EXPECT_EQ(back.groups[1].diffuse, TwoGroups().groups[1].diffuse);
        }
    }
    std::map<std::string, std::string> FilesNow() const
    {
        // The whole folder is read and not just the target names, so a leftover temporary file
        // becomes an extra key and makes a comparison with the old files fail.
        std::map<std::string, std::string> files;
        for (const std::string& name : EntriesOf(folder.Path("")))
            files[name] = ScratchFolder::Read(folder.Path(name));
        return files;
    }
};

}  // namespace

TEST_P(EveryWriter, RoundTripKeepsTrianglesGroupsAndMaterials)
{
    const WriterRow& row = GetParam();
    TestModel original = TwoGroups();
    ASSERT_EQ(writer.Save(Target(), original), 1);
    TestModel back;
    ASSERT_EQ(reader.Load(Target(), back), 1);
    if (!row.keepsGroups) {
        // One group, the model's groups in their order.
        std::vector<std::array<Point, 3>> all = GroupTriangles(original, "A");
        // A's two triangles come before B's one, although the records are stored as B, A.
        for (const auto& t : GroupTriangles(original, "B"))
            all.push_back(t);
        EXPECT_EQ(GroupTriangles(back, "(NoName)"), all);
        return;
    }
    // The reader puts its own "(NoName)" group first even though no triangle was saved under that
    // name, which shifts A to index 1 and B to index 2.
    EXPECT_EQ(back.GroupNames(), (std::vector<std::string>{"(NoName)", "A", "B"}));
    for (const char* name : {"A", "B"})
        EXPECT_EQ(GroupTriangles(back, name), GroupTriangles(original, name)) << name;
    if (!row.keepsMaterials)
        return;
    const TestGroup& a = back.groups[1];
    EXPECT_EQ(a.diffuse, original.groups[1].diffuse);
    EXPECT_EQ(a.ambient, original.groups[1].ambient);
    EXPECT_EQ(a.specular, original.groups[1].specular);
    // The formats store a scaled value, 500 in the OBJ material file and 50 percent in 3DS, so the
    // reader has to undo the writer's scaling to get back to exactly 64.
    EXPECT_EQ(a.shininess, 64.0f);
    EXPECT_EQ(back.groups[2].diffuse, original.groups[0].diffuse);
}

TEST_P(EveryWriter, DeletedTrianglesAndSharedNamesLoseNothingElse)
{
    TestModel model = TwoGroups();
    // Triangle 1 deleted; a -1 entry; a second record named "B".
    std::fill(model.triangles.begin() + 6, model.triangles.begin() + 12, -1);
    // Three triangles remain: 2 and 0 through the two B records and 0 through A. Triangle 0
    // belongs to two groups and is written for both, while the deleted triangle 1 and the -1 entry
    // are skipped without failing the save.
    model.groups = {{"B", {2, -1}}, {"A", {0, 1}}, {"B", {0}}};
    ASSERT_EQ(writer.Save(Target(), model), 1);
    TestModel back;
    ASSERT_EQ(reader.Load(Target(), back), 1);
    EXPECT_EQ(back.TriangleCount(), 3u);
    if (GetParam().keepsGroups) {
        EXPECT_EQ(GroupTriangles(back, "A").size(), 1u);
        EXPECT_EQ(GroupTriangles(back, "B").size(), 2u);
    }
}

TEST_P(EveryWriter, WriteErrorIsReported)
{
    // On Linux /dev/full can be opened, but each write to it fails for lack of space. The error
    // may show up as late as the flush of buffered output, and the save must still answer -1.
    std::filesystem::create_symlink("/dev/full", Target());
    EXPECT_EQ(writer.Save(Target(), TwoGroups()), -1);
}

// Old files replaced, or written in place where they have a second name
// (every one, or the last only: for OBJ the material file alone, so that one
// file is replaced and the other written in place).
TEST_P(EveryWriter, AFailedOrCancelledSaveKeepsTheOldFilesAndLeavesNothing)
{
    // A cancelAt of -1 lets the save run on, so the first case can end just through the 64 byte
    // limit and the second just through the cancel.
    struct Case { const char* name; rlim_t sizeLimit; int cancelAt; int result; };
    const Case cases[] = {
        {"write fails", 64, -1, -1},
        {"cancelled", RLIM_INFINITY, 1, 0},
    };
    enum class Old { none, replaced, inPlace, lastInPlace };
    // The second names live in a folder of their own so that FilesNow() does not count them. Hard
    // links require both folders to be on the same file system.
    const ScratchFolder elsewhere;
    const KeptCopiesScope copies;
    for (const Case& c : cases) {
        for (Old oldFiles : {Old::none, Old::replaced, Old::inPlace, Old::lastInPlace}) {
            // The number in a failure message is the position in the enum, so "cancelled 3" means
            // lastInPlace.
            const std::string name = c.name + std::string(" ") + std::to_string(static_cast<int>(oldFiles));
            const std::map<std::string, std::string> old =
                oldFiles != Old::none ? WriteOldFiles() : std::map<std::string, std::string>{};
            const std::vector<std::string> names = TargetNames();
            // For OBJ the names are m.obj and m.mtl, and lastInPlace links just m.mtl. For the
            // formats with one file the last name is also the first, so lastInPlace repeats
            // inPlace.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (oldFiles == Old::inPlace || (oldFiles == Old::lastInPlace && i + 1 == names.size()))
                    std::filesystem::create_hard_link(folder.Path(names[i]), elsewhere.Path(names[i]));
            ProgressLog::Reset(c.cancelAt);
            {
                // The inner block confines the size limit to the save, so that it is gone before
                // the checks below and the files of the next round.
                const FileSizeLimit limit(c.sizeLimit);
                EXPECT_EQ(writer.Save(Target(), TwoGroups(), ProgressLog::Callback), c.result) << name;
            }
            // Without old files the map is empty, so the folder must be empty again as well.
            // Otherwise names and bytes must match, which also rules out a finished m.obj beside
            // an old m.mtl.
            EXPECT_EQ(FilesNow(), old) << name;
            for (const auto& [file, bytes] : old)
                EXPECT_EQ(ModeOf(folder.Path(file)), 0640u) << name << " " << file;
            // A hard link shares its bytes with the target, so a save that wrote in place and did
            // not put the old bytes back would show here too.
            for (const std::string& file : EntriesOf(elsewhere.Path("")))
                EXPECT_EQ(ScratchFolder::Read(elsewhere.Path(file)), old.at(file)) << name << " " << file;
            // Copies kept while a file is written in place must be gone once the old bytes are
            // back.
            EXPECT_TRUE(copies.Entries().empty()) << name;
            // The next round creates the same names again, and create_hard_link throws if its new
            // name exists. Removing a file that is not there is no error, which covers the rounds
            // without old files or links.
            for (const std::string& file : names) {
                std::filesystem::remove(folder.Path(file));
                std::filesystem::remove(elsewhere.Path(file));
            }
        }
    }
}

TEST_P(EveryWriter, ASaveOverOldFilesReplacesThemAndKeepsTheirMode)
{
    const std::map<std::string, std::string> old = WriteOldFiles();
    ASSERT_EQ(writer.Save(Target(), TwoGroups()), 1);
    const std::map<std::string, std::string> now = FilesNow();
    // Equal counts, together with the lookup of each old name below, mean that the save left no
    // additional file behind.
    ASSERT_EQ(now.size(), old.size());
    for (const auto& [name, bytes] : old) {
        EXPECT_NE(now.at(name), bytes) << name;
        EXPECT_EQ(ModeOf(folder.Path(name)), 0640u) << name;
    }
    ExpectTargetReadsBackWhole();
}

TEST_P(EveryWriter, ALinkedTargetStaysALinkAndItsFileIsReplaced)
{
    const std::string real = folder.Write(std::string("real") + GetParam().extension, "old");
    // The link holds a bare file name, which is resolved from the link's own folder, so m.obj
    // leads to real.obj beside it.
    std::filesystem::create_symlink(std::filesystem::path(real).filename(), Target());
    ASSERT_EQ(writer.Save(Target(), TwoGroups()), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(Target()));
    EXPECT_NE(ScratchFolder::Read(real), "old");
    // The material file is named after the link, as the model file names it.
    ExpectTargetReadsBackWhole();
}

TEST_P(EveryWriter, NothingToWrite)
{
    TestModel model = TwoGroups();
    // Three ways of having nothing to save follow: groups without triangles, no groups, and
    // triangles without vertices. Each must answer -1, since a 1 would report an empty model as
    // saved.
    for (TestGroup& group : model.groups)
        group.indices.clear();
    EXPECT_EQ(writer.Save(Target(), model), -1);
    model.groups.clear();
    EXPECT_EQ(writer.Save(Target(), model), -1);
    model = TwoGroups();
    model.vertices.clear();
    EXPECT_EQ(writer.Save(Target(), model), -1);
}

TEST_P(EveryWriter, CancelStopsWriting)
{
    // The cancelling call is counted from 0: call 0 lets the save continue and call 1 stops it, so
    // exactly two calls are logged. A third would mean that the writer went on after the cancel.
    ProgressLog::Reset(1);
    EXPECT_EQ(writer.Save(Target(), TwoGroups(), ProgressLog::Callback), 0);
    EXPECT_EQ(ProgressLog::calls.size(), 2u);
}

// The row's writer becomes the last part of the test name, as in
// ModelPlugins/EveryWriter.CancelStopsWriting/P3dsExport, which is what a test filter has to
// match.
INSTANTIATE_TEST_SUITE_P(ModelPlugins, EveryWriter, testing::ValuesIn(kWriters),
                         [](const testing::TestParamInfo<WriterRow>& info) {
                             return std::string("P") + info.param.writer;
                         });

TEST(ObjExport, ExactBytesOfBothFiles)
{
    ModelPlugin writer("ObjExport");
    ScratchFolder folder;
    // The log starts empty and nothing is cancelled. Ten calls are expected, one for each of 5
    // vertices, 2 normals and 3 faces, and each stage brings its own total. The divisions drop the
    // remainder: vertex 3 gives 3 / 3 = 1, and the last face gives (6 + 2) / 3 = 2.
    ProgressLog::Reset();
    ASSERT_EQ(writer.Save(folder.Path("m.obj"), TwoGroups(), ProgressLog::Callback), 1);
    // Vertices and normals are written once and shared by all faces, whose indices count from 1.
    // B's triangle 2, 3, 4 with normals 0, 1, 0 therefore becomes "3//1 4//2 5//1".
    EXPECT_EQ(ScratchFolder::Read(folder.Path("m.obj")),
              "mtllib m.mtl\r\n"
              "v 0.000000 0.000000 0.000000\r\nv 1.000000 0.000000 0.000000\r\n"
              "v 0.000000 1.000000 0.000000\r\nv 1.000000 1.000000 0.500000\r\n"
              "v -2.250000 3.000000 4.000000\r\n"
              "vn 0.000000 0.000000 1.000000\r\nvn 0.000000 0.000000 -1.000000\r\n"
              "g A\r\nusemtl A\r\nf 1//1 2//1 3//1\r\nf 2//2 4//2 3//2\r\n"
              "g B\r\nusemtl B\r\nf 3//1 4//2 5//1\r\n");
    // A's shininess 64 is written as Ns 500. TwoGroups() gives B nothing but a diffuse colour, so
    // B's other lines show what is written for values the model does not set.
    EXPECT_EQ(ScratchFolder::Read(folder.Path("m.mtl")),
              "newmtl A\r\nKa 0.500000 0.250000 0.000000\r\nKd 1.000000 0.000000 0.000000\r\n"
              "Ks 0.125000 0.125000 0.125000\r\nNs 500.000000\r\n"
              "newmtl B\r\nKa 0.200000 0.200000 0.200000\r\nKd 0.000000 0.000000 1.000000\r\n"
              "Ks 0.000000 0.000000 0.000000\r\nNs 0.000000\r\n");
    // Vertices (i / 3, 5), normals ((2 + i) / 3, 2), faces ((2T + j) / 3, T).
    EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{
                                      {0, 5}, {0, 5}, {0, 5}, {1, 5}, {1, 5}, {0, 2}, {1, 2},
                                      {2, 3}, {2, 3}, {2, 3}}));
}

// The failure is noted with the file that failed, for the program's message.
TEST(ObjExport, AFileThatCannotBeMadeKeepsTheOldModelAndIsNamed)
{
    ModelPlugin writer("ObjExport");
    for (const char* folderName : {"m.mtl", "m.obj"}) {
        ScratchFolder folder;
        const std::string obj = folder.Path("m.obj");
        const std::string mtl = folder.Path("m.mtl");
        // A folder under the file's name keeps a file from being made there, so each round makes
        // one of the two files fail while the other already exists with old bytes.
        std::filesystem::create_directory(folder.Path(folderName));
        const std::string old = folder.Write(folderName == std::string("m.mtl") ? "m.obj" : "m.mtl", "old");
        ClearSaveFailure();
        EXPECT_EQ(writer.Save(obj, TwoGroups()), -1);
        EXPECT_EQ(LastSaveFailure().file, folder.Path(folderName));
        EXPECT_EQ(ScratchFolder::Read(old), "old");
        // Both names were there before the save, one as a folder and one as a file, so any further
        // entry would be a leftover.
        EXPECT_EQ(EntriesOf(folder.Path("")), (std::set<std::string>{"m.mtl", "m.obj"}));
    }
}

// A model file that would be its own material file is refused before
// anything is written: its name ends in "mtl" (any case: a file system
// blind to case takes it for the material file), or the material file's
// name reaches the model file through a link or is a second name of it.
TEST(ObjExport, AModelFileThatWouldBeItsOwnMaterialFileIsRefusedUnwritten)
{
    ModelPlugin writer("ObjExport");
    // The setup fills a new folder before the save, and the target is a name inside that folder.
    struct Case { const char* name; const char* target; std::function<void(const ScratchFolder&)> setup; };
    // The material file takes the model file's name with the extension .mtl, so x.obj goes with
    // x.mtl. In each case below both names lead to one file, and writing the materials would
    // destroy the model or the other way round.
    const Case cases[] = {
        {"new .mtl", "x.mtl", [](const ScratchFolder&) {}},
        {"new .MTL", "x.MTL", [](const ScratchFolder&) {}},
        {"old .Mtl", "x.Mtl", [](const ScratchFolder& f) { f.Write("x.Mtl", "old"); }},
        {"material file a link to the model file", "x.obj",
         [](const ScratchFolder& f) {
             f.Write("x.obj", "old");
             std::filesystem::create_symlink("x.obj", f.Path("x.mtl"));
         }},
        {"model file a link to its material file", "x.obj",
         [](const ScratchFolder& f) {
             f.Write("x.mtl", "old");
             std::filesystem::create_symlink("x.mtl", f.Path("x.obj"));
         }},
        {"material file a second name of the model file", "x.obj",
         [](const ScratchFolder& f) {
             f.Write("x.obj", "old");
             std::filesystem::create_hard_link(f.Path("x.obj"), f.Path("x.mtl"));
         }},
        {"material file a dangling link to the new model file", "x.obj",
         [](const ScratchFolder& f) { std::filesystem::create_symlink("x.obj", f.Path("x.mtl")); }},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        c.setup(folder);
        // Names and bytes are compared before and after, so neither a new file nor a changed old
        // one goes unnoticed. For a new x.mtl both maps must be empty.
        std::map<std::string, std::string> before;
        for (const std::string& name : EntriesOf(folder.Path("")))
            before[name] = ScratchFolder::Read(folder.Path(name));
        const KeptCopiesScope copies;
        ClearSaveFailure();
        EXPECT_EQ(writer.Save(folder.Path(c.target), TwoGroups()), -1) << c.name;
        // The failure names the file the user asked for, not the material file derived from it.
        EXPECT_EQ(LastSaveFailure().file, folder.Path(c.target)) << c.name;
        std::map<std::string, std::string> after;
        for (const std::string& name : EntriesOf(folder.Path("")))
            after[name] = ScratchFolder::Read(folder.Path(name));
        EXPECT_EQ(after, before) << c.name;
        EXPECT_TRUE(copies.Entries().empty()) << c.name;
    }
}

TEST(ObjExport, NamesWithLineBreaksKeepTheFileWellFormed)
{
    ModelPlugin writer("ObjExport");
    ModelPlugin reader("ObjImport");
    ScratchFolder folder;
    TestModel model = TwoGroups();
    // A raw line break would end the "g" and "usemtl" lines early and leave "lines" as a statement
    // of its own. Each of the two characters becomes an underscore, which gives "two__lines".
    model.groups[1].name = "two\r\nlines";
    ASSERT_EQ(writer.Save(folder.Path("m.obj"), model), 1);
    TestModel back;
    ASSERT_EQ(reader.Load(folder.Path("m.obj"), back), 1);
    EXPECT_EQ(back.GroupNames(), (std::vector<std::string>{"(NoName)", "two__lines", "B"}));
    // The colour is found just when the material file and the model file replace the characters in
    // the same way.
    EXPECT_EQ(back.groups[1].diffuse, model.groups[1].diffuse);
}

TEST(DxfExport, ExactBytesOfOneTriangle)
{
    ModelPlugin writer("DxfExport");
    ScratchFolder folder;
    TestModel model;
    // Nine different values make a swapped corner or axis visible in the expected bytes.
    model.vertices = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    model.triangles = {0, 1, 2, 0, 0, 0};
    model.groups = {{"A\nB", {0}}};
    ASSERT_EQ(writer.Save(folder.Path("m.dxf"), model), 1);
    // A 3DFACE has four corners, so the third one is repeated under the codes 13, 23 and 33. The
    // line break in the group name becomes an underscore, because a DXF value ends with its line.
    EXPECT_EQ(ScratchFolder::Read(folder.Path("m.dxf")),
              "\t0\r\nSECTION\r\n\t2\r\nENTITIES\r\n\t0\r\n3DFACE\r\n\t8\r\nA_B\r\n"
              "\t10\r\n1.000000\r\n\t20\r\n2.000000\r\n\t30\r\n3.000000\r\n"
              "\t11\r\n4.000000\r\n\t21\r\n5.000000\r\n\t31\r\n6.000000\r\n"
              "\t12\r\n7.000000\r\n\t22\r\n8.000000\r\n\t32\r\n9.000000\r\n"
              "\t13\r\n7.000000\r\n\t23\r\n8.000000\r\n\t33\r\n9.000000\r\n"
              "\t62\r\n0\r\n\t0\r\nENDSEC\r\n\t0\r\nEOF\r\n");
}

TEST(GtsExport, ExactBytesOfTwoTriangles)
{
    ModelPlugin writer("GtsExport");
    ScratchFolder folder;
    TestModel model;
    model.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5f, 0.5f, 1};
    model.triangles = {0, 1, 2, 0, 0, 0, 1, 3, 2, 0, 0, 0};
    model.groups = {{"A", {1, 0}}};
    ASSERT_EQ(writer.Save(folder.Path("m.gts"), model), 1);
    // Triangle 1 comes first because the group lists 1, 0. Vertices are not shared: 2 triangles
    // give 6 vertices and 6 edges. Edges name vertices and faces name edges, both counted from 1,
    // so the second face "4 5 6" uses the edges "4 5", "5 6" and "6 4".
    EXPECT_EQ(ScratchFolder::Read(folder.Path("m.gts")),
              "6 6 2\n"
              "1.000000 0.000000 0.000000\n0.500000 0.500000 1.000000\n"
              "0.000000 1.000000 0.000000\n"
              "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
              "0.000000 1.000000 0.000000\n"
              "1 2\n2 3\n3 1\n4 5\n5 6\n6 4\n"
              "1 2 3\n4 5 6\n");
}

// The GTS library's own checker reads a written file and counts what its
// header announces; skipped where libgts-bin is not installed.
TEST(GtsExport, TheGtsLibraryReadsAWrittenFile)
{
#ifndef VESK_GTSCHECK
    GTEST_SKIP() << "gtscheck (libgts-bin) is not installed";
#else
    ModelPlugin writer("GtsExport");
    ScratchFolder folder;
    ASSERT_EQ(writer.Save(folder.Path("m.gts"), TwoGroups()), 1);
    // The checker reads the model from standard input. Joining its error stream to the output
    // brings its report into the pipe whichever stream it uses.
    std::string command = std::string(VESK_GTSCHECK) + " -v < '" + folder.Path("m.gts") + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[512];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        output.append(chunk, n);
    // pclose waits for the command and returns its exit status, so 0 means that the checker
    // accepted the file.
    EXPECT_EQ(pclose(pipe), 0) << output;
    // Three triangles with corners and edges of their own give 3 * 3 = 9 of each.
    EXPECT_NE(output.find("# vertices: 9 edges: 9 faces: 3\n"), std::string::npos) << output;
#endif
}

TEST(ThreeDsExport, ChunkLengthsAndShininessPercentage)
{
    ModelPlugin writer("3dsExport");
    ScratchFolder folder;
    ASSERT_EQ(writer.Save(folder.Path("m.3ds"), TwoGroups()), 1);
    std::string bytes = ScratchFolder::Read(folder.Path("m.3ds"));
    // Reads four bytes, lowest first, as 3DS stores its numbers. The cast to unsigned char keeps a
    // byte above 127 from being extended with its sign and spoiling the higher bits.
    auto u32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    // A chunk is a two byte id, a four byte length that includes this header, and its content. The
    // first chunk spans the file, and the second starts at byte 6 and fills the rest, so its
    // length at byte 8 is the file size less 6.
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u32(8), bytes.size() - 6);
    // The first material is A's: its shininess 64 as the float percentage 50.
    std::size_t percent = bytes.find(U16(0x0031) + U32(10));
    ASSERT_NE(percent, std::string::npos);
    // The float follows the six byte header, which makes the chunk length of 10 searched for
    // above.
    EXPECT_EQ(bytes.substr(percent + 6, 4), F32(50));
}

TEST(ThreeDsExport, LargeGroupIsSplitIntoObjectsThatReadBackAsOne)
{
    ModelPlugin writer("3dsExport");
    ModelPlugin reader("3dsImport");
    ScratchFolder folder;
    TestModel model;
    model.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    TestGroup big{"Big", {}};
    // 3DS counts vertices in 16 bits and each triangle brings three of its own. 21845 triangles
    // need 65535 vertices and just fit; one more needs 65538 and forces a second object.
    constexpr int kTriangles = 21846;
    for (int t = 0; t < kTriangles; ++t) {
        model.triangles.insert(model.triangles.end(), {0, 1, 2, 0, 0, 0});
        big.indices.push_back(t);
    }
    model.groups = {big};
    ASSERT_EQ(writer.Save(folder.Path("big.3ds"), model), 1);
    std::string bytes = ScratchFolder::Read(folder.Path("big.3ds"));
    std::size_t first = bytes.find(U16(0x4000));
    ASSERT_NE(first, std::string::npos);
    // The second object holds the one remaining triangle: 36 bytes of vertices, 8 for the face and
    // 2 for its material entry make 46. The three letters of "Big" occur twice, as object and as
    // material name, and headers, counts and name ends add 38, for a length of 90.
    EXPECT_NE(bytes.find(U16(0x4000) + U32(46 * 1 + 2 * 3 + 38)), std::string::npos);
    TestModel back;
    ASSERT_EQ(reader.Load(folder.Path("big.3ds"), back), 1);
    EXPECT_EQ(back.GroupNames(), (std::vector<std::string>{"(NoName)", "Big"}));
    EXPECT_EQ(back.groups[1].indices.size(), static_cast<std::size_t>(kTriangles));
    // Nine floats for each triangle confirm that corners are not merged on the way back, although
    // all the triangles lie on the same three points.
    EXPECT_EQ(back.vertices.size(), 9u * kTriangles);
}

TEST(ThreeDsExport, GroupNamedNoNameReadsBackWithTheDefaultMaterial)
{
    ModelPlugin writer("3dsExport");
    ModelPlugin reader("3dsImport");
    ScratchFolder folder;
    TestModel model = TwoGroups();
    // Record 1 is A, so its two triangles are expected in the reader's own first group, with that
    // group's grey in place of A's red. No second "(NoName)" may appear, and B moves up to index
    // 1.
    model.groups[1].name = "(NoName)";
    ASSERT_EQ(writer.Save(folder.Path("m.3ds"), model), 1);
    TestModel back;
    ASSERT_EQ(reader.Load(folder.Path("m.3ds"), back), 1);
    ASSERT_EQ(back.GroupNames(), (std::vector<std::string>{"(NoName)", "B"}));
    EXPECT_EQ(back.groups[0].indices.size(), 2u);
    EXPECT_EQ(back.groups[0].diffuse, (std::array<float, 4>{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(back.groups[1].diffuse, model.groups[0].diffuse);
}

TEST(GtsExport, NumbersAreTheBytesOfPercentF)
{
    ModelPlugin writer("GtsExport");
    ScratchFolder folder;
    TestModel model;
    // The values probe the edges of six decimals: 0.0078125 lies exactly between 0.007812 and
    // 0.007813, -0.0 keeps its sign, 1e-7 prints as zero, and 3.4e38 needs 39 digits before the
    // point.
    model.vertices = {0.0078125f, -0.0078125f, -0.0f, 1e-7f,  2.5e-6f,   123456.789f,
                      3.4e38f,    -1e-45f,     0.1f,  1e12f,  999999.9f, -7.25f};
    model.triangles = {0, 1, 2, 0, 0, 0, 3, 2, 1, 0, 0, 0};
    model.groups = {{"A", {0}}};
    ASSERT_EQ(writer.Save(folder.Path("n.gts"), model), 1);
    std::string expected = "3 3 1\n";
    for (int v = 0; v < 3; ++v) {
        // The longest number, 3.4e38, takes 46 characters with its decimals, so three numbers fit
        // into 200 with room to spare.
        char line[200];
        std::snprintf(line, sizeof line, "%f %f %f\n", double{model.vertices[3 * v]},
                      double{model.vertices[3 * v + 1]}, double{model.vertices[3 * v + 2]});
        expected += line;
    }
    std::string written = ScratchFolder::Read(folder.Path("n.gts"));
    EXPECT_EQ(written.substr(0, expected.size()), expected);
    // Triangle 1 starts at vertex 3, whose floats 9 to 11 were not part of the first save. Just
    // the header and this first vertex line are compared.
    model.groups = {{"A", {1}}};
    ASSERT_EQ(writer.Save(folder.Path("n.gts"), model), 1);
    written = ScratchFolder::Read(folder.Path("n.gts"));
    char line[200];
    std::snprintf(line, sizeof line, "3 3 1\n%f %f %f\n", double{model.vertices[9]},
                  double{model.vertices[10]}, double{model.vertices[11]});
    EXPECT_EQ(written.substr(0, std::strlen(line)), line);
}
