// Every reader draws what it allocates from the load's budget: its work
// model (the OBJ, DXF and 3DS readers, before they fill it), its own tables
// (GTS) and the blocks it asks the host for; one byte short of that, the
// load fails cleanly.
#include "ModelPluginHarness.h"

#include <gtest/gtest.h>

namespace {

std::uint64_t IndexCount(const TestModel& model)
{
    std::uint64_t count = 0;
    for (const TestGroup& group : model.groups)
        count += group.indices.size();
    return count;
}

// The exchange block's bytes: the arrays, and a record and a 256-byte name
// a group.
std::uint64_t BlockBytes(const TestModel& model)
{
    return sizeof(float) * (model.vertices.size() + model.normals.size()) +
           sizeof(std::int32_t) * (model.triangles.size() + IndexCount(model)) +
           (sizeof(PluginGroup) + kPluginNameBytes) * model.groups.size();
}

// The work model's arrays: those of the block without the group records.
std::uint64_t WorkModelBytes(const TestModel& model)
{
    return sizeof(float) * (model.vertices.size() + model.normals.size()) +
           sizeof(std::int32_t) * (model.triangles.size() + IndexCount(model));
}

struct Reader {
    const char* plugin;
    const char* file;
    bool workModel;
};

class ReaderUnderABudget : public testing::TestWithParam<Reader> {
protected:
    // The file of the case: a fixture, or the bracket written by a writer.
    std::string File()
    {
        const std::string name = GetParam().file;
        if (name != "bracket.gts" && name != "bracket.3ds")
            return FixturePath(name);
        TestModel bracket;
        EXPECT_EQ(ModelPlugin("StlImport").Load(FixturePath("bracket.stl"), bracket), 1);
        const std::string path = folder.Path(name);
        const char* writer = name == "bracket.gts" ? "GtsExport" : "3dsExport";
        EXPECT_EQ(ModelPlugin(writer).Save(path, bracket), 1);
        return path;
    }

    ScratchFolder folder;
};

}  // namespace

TEST_P(ReaderUnderABudget, DrawsAllItAllocatesAndFailsCleanlyOneByteShort)
{
    const ModelPlugin reader(GetParam().plugin);
    const std::string path = File();
    constexpr std::uint64_t kPlenty = std::uint64_t{1} << 40;
    LoadBudget plenty(kPlenty);
    TestModel model;
    ASSERT_EQ(reader.Load(path, model, nullptr, &plenty), 1);
    const std::uint64_t taken = kPlenty - plenty.Left();
    std::uint64_t least = BlockBytes(model);
    if (GetParam().workModel)
        least += WorkModelBytes(model);
    EXPECT_GE(taken, least);

    LoadBudget exact(taken);
    TestModel again;
    EXPECT_EQ(reader.Load(path, again, nullptr, &exact), 1);
    EXPECT_EQ(again.vertices, model.vertices);
    LoadBudget oneShort(taken - 1);
    TestModel none;
    EXPECT_EQ(reader.Load(path, none, nullptr, &oneShort), -1);
    EXPECT_TRUE(none.vertices.empty());
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderUnderABudget,
                         testing::Values(Reader{"ObjImport", "groups.obj", true},
                                         Reader{"DxfImport", "layers.dxf", true},
                                         Reader{"3dsImport", "bracket.3ds", true},
                                         Reader{"StlImport", "bracket.stl", false},
                                         Reader{"GtsImport", "bracket.gts", false}),
                         [](const testing::TestParamInfo<Reader>& info) { return std::string(info.param.plugin); });
