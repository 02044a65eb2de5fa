/*
 * Checks the conversion between a plug-in's block, whose arrays sit in global memory behind
 * handles, and the program's own model. A test writes the contents as plain lists, Fill turns them
 * into an unlocked block, and the block is then either read by PluginModelToModel, which leaves it
 * whole, or consumed by TakePluginModel, which frees its memory on success, refusal and cancel
 * alike. The two results are held against each other, and handles must be noted before a take
 * because it clears the header. The way back, from model to block, has its own rules for group
 * order, names and face normals. The progress test shares a global script and the program-wide
 * termination request, so both are reset for every case.
 */
#include "core/PluginModelConversion.h"

#include "platform/CodePage.h"
#include "platform/LoadBudget.h"
#include "platform/TerminationRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

struct GroupContents {
    std::string name;
    std::vector<std::int32_t> indices;
};

// The lists are flat, and Fill derives the counts from their sizes by dividing by 3, 3 and 6, so a
// list must hold whole records.
struct BlockContents {
    std::vector<float> vertices;      // x, y, z per vertex
    std::vector<float> normals;       // x, y, z per normal
    std::vector<std::int32_t> triangles;  // v0, v1, v2, n0, n1, n2 per triangle
    std::vector<GroupContents> groups;
};

// A block as a reader plug-in hands it over: unlocked, freed at the end of the test.
struct OwnedBlock {
    // Zeroed handles and counts let the destructor run on a block that was never filled, and again
    // on one that TakePluginModel has already emptied.
    PluginModel block{};
    ~OwnedBlock() { FreePluginModel(&block); }
};

// Returns nothing because ASSERT macros need a void function. A failed one leaves only Fill, and
// the calling test goes on.
void Fill(OwnedBlock& owned, const BlockContents& contents)
{
    float* vertices;
    float* normals;
    std::int32_t* triangles;
    PluginGroup* groups;
    // The allocation hands out pointers into locked blocks. They may be written only until
    // UnlockPluginModel at the end.
    ASSERT_EQ(AllocPluginModel(&owned.block, static_cast<std::uint32_t>(contents.vertices.size() / 3), &vertices,
                               static_cast<std::uint32_t>(contents.normals.size() / 3), &normals,
                               static_cast<std::uint32_t>(contents.triangles.size() / 6), &triangles,
                               static_cast<std::uint32_t>(contents.groups.size()), &groups),
              1);
    std::copy(contents.vertices.begin(), contents.vertices.end(), vertices);
    std::copy(contents.normals.begin(), contents.normals.end(), normals);
    std::copy(contents.triangles.begin(), contents.triangles.end(), triangles);
    for (std::size_t g = 0; g < contents.groups.size(); ++g) {
        char* name;
        std::int32_t* indices;
        const GroupContents& group = contents.groups[g];
        ASSERT_EQ(InitPluginGroup(&groups[g], &name, static_cast<std::uint32_t>(group.indices.size()), &indices), 1);
        // The name block has a fixed size and the copy is not bounded, so test names must be
        // short.
        std::strcpy(name, group.name.c_str());
        std::copy(group.indices.begin(), group.indices.end(), indices);
        // Gives each group its own colour, 0 for the first and 0.1 for the second, so that swapped
        // groups show in a comparison.
        groups[g].diffuse[0] = 0.1f * static_cast<float>(g);
    }
    ASSERT_EQ(UnlockPluginModel(&owned.block), 1);
}

// Two triangles of a unit square in z = 0 and one group over both.
BlockContents SquareContents()
{
    // Both triangles run counter-clockwise seen from +Z: 0, 1, 2 and 0, 2, 3. All corners share
    // the single normal 0.
    return {{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
            {0, 0, 1},
            {0, 1, 2, 0, 0, 0, 0, 2, 3, 0, 0, 0},
            {{"square", {0, 1}}}};
}

// GHND clears the memory, so a replacement block holds zeros and differs from the original in its
// size and contents.
HGLOBAL BlockOfBytes(std::size_t bytes) { return GlobalAlloc(GHND, bytes); }

void Replace(HGLOBAL& handle, HGLOBAL replacement)
{
    // The old block is freed here because nothing else would hold its handle afterwards. The
    // replacement then belongs to the block and is freed with it.
    GlobalFree(handle);
    handle = replacement;
}

template <typename T>
void WriteAt(HGLOBAL handle, std::size_t index, T value)
{
    // The index counts elements of T, not bytes: index 8 in the triangle block is 6 + 2, the third
    // vertex of the second triangle.
    static_cast<T*>(GlobalLock(handle))[index] = value;
    GlobalUnlock(handle);
}

PluginGroup& FirstGroupRecord(PluginModel& block)
{
    auto* groups = static_cast<PluginGroup*>(GlobalLock(block.groups));
    GlobalUnlock(block.groups);  // blocks never move; the record stays addressable
    return groups[0];
}

void ExpectVector(const TQvVector3f& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

std::unique_ptr<CQvGroup> MakeGroup(std::u16string name, std::vector<std::int32_t> indices, float shininess)
{
    auto group = std::make_unique<CQvGroup>();
    group->Name = std::move(name);
    group->TriangleIndices = std::move(indices);
    group->Material.Shininess = shininess;
    return group;
}

}  // namespace

TEST(PluginModelConversion, SquareBlockBecomesModelWithFaceNormals)
{
    OwnedBlock owned;
    Fill(owned, SquareContents());
    CQvModel model;
    ASSERT_EQ(PluginModelToModel(&owned.block, &model), 1);
    ASSERT_EQ(model.Vertices.size(), 4u);
    // Vertex 2 has different X and Z, so an exchange of those axes would show.
    ExpectVector(model.Vertices[2], 1, 1, 0);
    ASSERT_EQ(model.VertexNormals.size(), 1u);
    ASSERT_EQ(model.Triangles.size(), 2u);
    EXPECT_EQ(model.Triangles[1].Vertex[2], 3);
    EXPECT_EQ(model.Triangles[1].Normal[0], 0);
    ASSERT_EQ(model.FaceNormals.size(), 2u);
    for (int t = 0; t < 2; ++t) {
        // Every triangle gets a face normal of its own at its own index, even where two lie in one
        // plane and the normals are equal.
        EXPECT_EQ(model.Triangles[t].FaceNormal, t);
        ExpectVector(model.FaceNormals[t], 0, 0, 1);
    }
    ASSERT_EQ(model.Groups.size(), 1u);
    EXPECT_EQ(model.Groups[0]->Name, u"square");
    // The group points back at the model it is in, so this is the address of the caller's object.
    EXPECT_EQ(model.Groups[0]->Owner, &model);
    EXPECT_EQ(model.Groups[0]->TriangleIndices, (std::vector<std::int32_t>{0, 1}));
    // The conversion does not pair edges; the list stays empty.
    EXPECT_TRUE(model.EdgePairing.empty());
    // The conversion leaves the plug-in's blocks unlocked for FreePluginModel.
    EXPECT_EQ(GlobalFlags(owned.block.vertices) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFlags(owned.block.groups) & GMEM_LOCKCOUNT, 0u);
}

TEST(PluginModelConversion, FaceNormalTable)
{
    // The vertices are (0,0,0), (2,0,0), (0,2,0) and (4,0,0). For 0, 1, 2 the cross product
    // (2,0,0) × (0,2,0) is (0,0,4), scaled to length 1; the reverse order turns its sign. Equal or
    // collinear corners give a zero vector, which has no direction, and so does a missing vertex
    // have no corner to use: these rows expect (0,0,1) in place of a division by zero.
    struct Row {
        const char* what;
        std::int32_t v[3];
        float expected[3];
    } rows[] = {
        {"counter-clockwise", {0, 1, 2}, {0, 0, 1}},
        {"clockwise", {0, 2, 1}, {0, 0, -1}},
        {"all three vertices equal", {0, 0, 0}, {0, 0, 1}},
        {"collinear", {0, 1, 3}, {0, 0, 1}},
        {"a -1 vertex index", {0, -1, 2}, {0, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OwnedBlock owned;
        Fill(owned, {{0, 0, 0, 2, 0, 0, 0, 2, 0, 4, 0, 0}, {}, {row.v[0], row.v[1], row.v[2], 0, 0, 0}, {}});
        CQvModel model;
        ASSERT_EQ(PluginModelToModel(&owned.block, &model), 1);
        ExpectVector(model.FaceNormals[0], row.expected[0], row.expected[1], row.expected[2]);
        // A triangle that comes in deleted still keeps its place in the list of face normals.
        EXPECT_EQ(model.Triangles[0].FaceNormal, 0);
    }
}

TEST(PluginModelConversion, TriangleWithAMinusOneVertexComesInDeleted)
{
    OwnedBlock owned;
    Fill(owned, {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1}, {0, -1, 2, 0, 0, 0}, {}});
    CQvModel model;
    ASSERT_EQ(PluginModelToModel(&owned.block, &model), 1);
    const CQvIndexedTriangle& triangle = model.Triangles[0];
    // One missing vertex is enough: the two good vertices and the good normals are set to -1 as
    // well, so no half-valid triangle remains.
    EXPECT_TRUE(triangle.IsDeleted());
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(triangle.Vertex[c], -1);
        EXPECT_EQ(triangle.Normal[c], -1);
    }
}

TEST(PluginModelConversion, BlockWithOnlyVerticesAndBlockWithoutNormals)
{
    OwnedBlock verticesOnly;
    // A single vertex is enough for a valid block; triangles, normals and groups may be absent.
    Fill(verticesOnly, {{1, 2, 3}, {}, {}, {}});
    CQvModel model;
    ASSERT_EQ(PluginModelToModel(&verticesOnly.block, &model), 1);
    EXPECT_EQ(model.Vertices.size(), 1u);
    EXPECT_TRUE(model.Triangles.empty());
    EXPECT_TRUE(model.Groups.empty());

    // Readers of formats without normals hand over zero normal indices.
    BlockContents contents = SquareContents();
    // The triangles still say normal 0 although there are no normals now. That is accepted only
    // because the normal count is zero; with one normal present, an index of 1 is refused.
    contents.normals.clear();
    OwnedBlock noNormals;
    Fill(noNormals, contents);
    CQvModel square;
    ASSERT_EQ(PluginModelToModel(&noNormals.block, &square), 1);
    EXPECT_TRUE(square.VertexNormals.empty());
    EXPECT_EQ(square.Triangles.size(), 2u);
}

TEST(PluginModelConversion, GroupEntriesOutOfRangeAreDroppedAndMissingNameIsASpace)
{
    BlockContents contents = SquareContents();
    // With two triangles only 0 and 1 are valid, so {1, 0} is left, in the order given. A bad
    // entry here costs only itself, unlike a bad vertex index, which refuses the block.
    contents.groups[0].indices = {1, -1, 2, 0, 1000, -7};
    OwnedBlock owned;
    Fill(owned, contents);
    PluginGroup& record = FirstGroupRecord(owned.block);
    GlobalFree(record.name);
    // The handle is cleared after the free so that the block's destructor does not free it a
    // second time.
    record.name = nullptr;
    CQvModel model;
    ASSERT_EQ(PluginModelToModel(&owned.block, &model), 1);
    EXPECT_EQ(model.Groups[0]->TriangleIndices, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(model.Groups[0]->Name, u" ");
}

TEST(PluginModelConversion, HostileBlocksAreRefused)
{
    using Mutation = std::function<void(PluginModel&)>;
    // Each row spoils one thing in the square's block of 4 vertices, 1 normal, 2 triangles and 1
    // group. Counts are also the first invalid index, so vertex 4 and normal 1 are the nearest
    // misses, and below zero only -1 is allowed for a vertex. The short blocks lack little: 47
    // bytes where 4 × 12 are needed, 44 where 2 × 24 are. Elements 4 and 11 of the vertices are
    // the Y of vertex 1 and the Z of vertex 3.
    struct Row {
        const char* what;
        Mutation mutate;
    } rows[] = {
        {"vertex index equal to the vertex count", [](PluginModel& b) { WriteAt<std::int32_t>(b.triangles, 1, 4); }},
        {"vertex index -2", [](PluginModel& b) { WriteAt<std::int32_t>(b.triangles, 8, -2); }},
        {"normal index equal to the normal count", [](PluginModel& b) { WriteAt<std::int32_t>(b.triangles, 10, 1); }},
        {"normal index -5", [](PluginModel& b) { WriteAt<std::int32_t>(b.triangles, 3, -5); }},
        {"vertex block missing", [](PluginModel& b) { Replace(b.vertices, nullptr); }},
        {"vertex block short", [](PluginModel& b) { Replace(b.vertices, BlockOfBytes(4 * 12 - 1)); }},
        {"normal block missing", [](PluginModel& b) { Replace(b.normals, nullptr); }},
        {"triangle block short", [](PluginModel& b) { Replace(b.triangles, BlockOfBytes(24 + 20)); }},
        {"triangle count beyond the block", [](PluginModel& b) { b.triangleCount = 3; }},
        {"group array short", [](PluginModel& b) { Replace(b.groups, BlockOfBytes(sizeof(PluginGroup) - 1)); }},
        {"group index block missing",
         [](PluginModel& b) {
             PluginGroup& record = FirstGroupRecord(b);
             Replace(record.indices, nullptr);
         }},
        {"group index block short", [](PluginModel& b) { FirstGroupRecord(b).indexCount = 3; }},
        {"name without terminator",
         [](PluginModel& b) {
             HGLOBAL name = FirstGroupRecord(b).name;
             // Fills the whole name block, so that a search for the terminator would run past its
             // end.
             std::memset(GlobalLock(name), 'x', kPluginNameBytes);
             GlobalUnlock(name);
         }},
        {"name block of no bytes", [](PluginModel& b) { Replace(FirstGroupRecord(b).name, BlockOfBytes(0)); }},
        {"NaN coordinate",
         [](PluginModel& b) { WriteAt<float>(b.vertices, 4, std::numeric_limits<float>::quiet_NaN()); }},
        {"infinite coordinate",
         [](PluginModel& b) { WriteAt<float>(b.vertices, 11, -std::numeric_limits<float>::infinity()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OwnedBlock owned;
        Fill(owned, SquareContents());
        // Done after Fill, so the block was valid until this one change and the refusal can have
        // no other cause.
        row.mutate(owned.block);
        CQvModel model;
        EXPECT_EQ(PluginModelToModel(&owned.block, &model), -1);
        // A refusal must not leave the part that was converted before the fault was found.
        EXPECT_TRUE(model.Vertices.empty());
        EXPECT_TRUE(model.Triangles.empty());
        EXPECT_TRUE(model.Groups.empty());
        // Taken, the refused block is freed all the same.
        CQvModel taken;
        // The reading conversion has left the block as it was, so the same spoiled block can be
        // tried again here.
        EXPECT_EQ(TakePluginModel(&owned.block, &taken), -1);
        EXPECT_TRUE(taken.Vertices.empty());
        EXPECT_TRUE(taken.Groups.empty());
        EXPECT_EQ(owned.block.vertices, nullptr);
        EXPECT_EQ(owned.block.groups, nullptr);
    }
}

// A model taken from a block against the one converted from its copy.
void ExpectSameModel(const CQvModel& taken, const CQvModel& model)
{
    EXPECT_EQ(taken.Vertices, model.Vertices);
    EXPECT_EQ(taken.VertexNormals, model.VertexNormals);
    EXPECT_EQ(taken.FaceNormals, model.FaceNormals);
    // A stop and not a mere failure, because the memory comparison below uses the one size for
    // both lists.
    ASSERT_EQ(taken.Triangles.size(), model.Triangles.size());
    // Compares the records as raw memory, so the vertex, normal and face-normal indices are all
    // covered at once.
    EXPECT_EQ(std::memcmp(taken.Triangles.data(), model.Triangles.data(),
                          model.Triangles.size() * sizeof(CQvIndexedTriangle)),
              0);
    ASSERT_EQ(taken.Groups.size(), model.Groups.size());
    for (std::size_t g = 0; g < model.Groups.size(); ++g) {
        EXPECT_EQ(taken.Groups[g]->Name, model.Groups[g]->Name);
        EXPECT_EQ(taken.Groups[g]->TriangleIndices, model.Groups[g]->TriangleIndices);
        EXPECT_EQ(taken.Groups[g]->Material.Diffuse[0], model.Groups[g]->Material.Diffuse[0]);
        // The owner must be the taken model itself; it is the one field that has to differ between
        // the two.
        EXPECT_EQ(taken.Groups[g]->Owner, &taken);
    }
}

// The handles of a filled block, to see that they are freed.
std::vector<HGLOBAL> HandlesOf(PluginModel& block)
{
    std::vector<HGLOBAL> handles{block.vertices, block.normals, block.triangles, block.groups};
    auto* groups = static_cast<PluginGroup*>(GlobalLock(block.groups));
    for (std::uint32_t g = 0; g < block.groupCount; ++g) {
        handles.push_back(groups[g].name);
        handles.push_back(groups[g].indices);
    }
    GlobalUnlock(block.groups);
    return handles;
}

TEST(PluginModelConversion, TakingABlockMakesTheSameModelAndFreesEveryBlock)
{
    BlockContents contents = SquareContents();
    // Entry 7 is out of range, so the taking conversion must drop it just as the reading one does.
    contents.groups.push_back({"second", {1, 7, 0}});
    OwnedBlock converted, takenBlock;
    Fill(converted, contents);
    Fill(takenBlock, contents);
    // Four handles for the arrays and two for each of the two groups, eight in all.
    const std::vector<HGLOBAL> handles = HandlesOf(takenBlock.block);
    CQvModel model, taken;
    ASSERT_EQ(PluginModelToModel(&converted.block, &model), 1);
    ASSERT_EQ(TakePluginModel(&takenBlock.block, &taken), 1);
    ExpectSameModel(taken, model);
    EXPECT_EQ(taken.Groups.size(), 2u);
    // A freed handle has the size 0, so this proves the release of each block without touching its
    // memory.
    for (HGLOBAL handle : handles)
        EXPECT_EQ(GlobalSize(handle), 0u);
    const PluginModel& header = takenBlock.block;
    // Counts left standing beside null handles would describe arrays that are gone.
    for (std::uint32_t count : {header.vertexCount, header.normalCount, header.triangleCount, header.groupCount})
        EXPECT_EQ(count, 0u);
    for (HGLOBAL handle : {header.vertices, header.normals, header.triangles, header.groups})
        EXPECT_EQ(handle, nullptr);
    // The block the program only read is still whole.
    EXPECT_NE(GlobalSize(converted.block.vertices), 0u);
}

// A soup of model size (its vertex, normal and triangle blocks each larger
// than a huge page), whose lists the taking conversion takes over: the
// triangles are widened in their block's own storage.
BlockContents LargeSoup(std::uint32_t triangles)
{
    // For 250000 triangles the vertex block has 9,000,000 bytes, the normal block 3,000,000 and
    // the triangle block 6,000,000.
    BlockContents contents;
    // Triangles share no vertices: triangle t uses 3t, 3t + 1 and 3t + 2, and normal t at all
    // corners. The values differ from one triangle to the next, so a shifted record shows. At
    // least six triangles are needed, since number 5 is changed below.
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const auto f = static_cast<float>(t);
        contents.vertices.insert(contents.vertices.end(), {f, 0, 0, f, 1, 0, f + 1, 0, 1});
        contents.normals.insert(contents.normals.end(), {0, 0, 1});
        const auto v = static_cast<std::int32_t>(3 * t), n = static_cast<std::int32_t>(t);
        contents.triangles.insert(contents.triangles.end(), {v, v + 1, v + 2, n, n, n});
    }
    // One triangle comes in deleted.
    contents.triangles[6 * 5 + 1] = -1;
    // The group names the first, the deleted and the last triangle; a deleted one is still a valid
    // entry.
    contents.groups.push_back({"soup", {0, 5, static_cast<std::int32_t>(triangles - 1)}});
    return contents;
}

TEST(PluginModelConversion, TakingALargeBlockMakesTheSameModel)
{
    constexpr std::uint32_t kTriangles = 250000;
    const BlockContents contents = LargeSoup(kTriangles);
    OwnedBlock converted, takenBlock;
    Fill(converted, contents);
    Fill(takenBlock, contents);
    CQvModel model, taken;
    ASSERT_EQ(PluginModelToModel(&converted.block, &model), 1);
    ASSERT_EQ(TakePluginModel(&takenBlock.block, &taken), 1);
    ExpectSameModel(taken, model);
    ASSERT_EQ(taken.Triangles.size(), kTriangles);
    // Deleting has to work on the record while it is being widened in place.
    EXPECT_TRUE(taken.Triangles[5].IsDeleted());
    EXPECT_EQ(taken.Triangles[5].Normal[0], -1);
    // A widened record is larger than the one it comes from, so writing in the wrong order would
    // destroy records not yet read. The last triangle coming through with its own index shows that
    // this did not happen.
    EXPECT_EQ(taken.Triangles[kTriangles - 1].Normal[2], static_cast<std::int32_t>(kTriangles - 1));
}

TEST(PluginModelConversion, TakingALargeBlockWithABadIndexRefusesIt)
{
    BlockContents contents = LargeSoup(250000);
    // The size counts floats, three for each vertex, so 2,250,000 is far beyond the 750,000
    // vertices. The bad index sits in triangle 1000, so it is met in the midst of good ones.
    contents.triangles[6 * 1000 + 2] = static_cast<std::int32_t>(contents.vertices.size());
    OwnedBlock owned;
    Fill(owned, contents);
    CQvModel model;
    EXPECT_EQ(TakePluginModel(&owned.block, &model), -1);
    EXPECT_TRUE(model.Vertices.empty());
    EXPECT_TRUE(model.Triangles.empty());
    EXPECT_EQ(owned.block.triangles, nullptr);
}

// Under a load's budget the taking conversion counts what it adds to the
// block (a face-normal index a triangle, the face normals, the group entries
// and the normals, whose block is too small to be taken over and is copied),
// not the vertex and triangle blocks it takes over. One byte less, and it
// answers that the memory is not there, with the model empty and every block
// freed.
TEST(PluginModelConversion, TakingABlockCountsWhatItAddsNotWhatItTakesOver)
{
    constexpr std::uint32_t kTriangles = 250000;
    const BlockContents contents = LargeSoup(kTriangles);
    // With four-byte indices this is 3,000,000 for the normals, 1,000,000 for the added index,
    // 3,000,000 for the face normals and 12 for the three group entries: 7,000,012 bytes.
    const std::uint64_t added = sizeof(TQvVector3f) * (contents.normals.size() / 3) +
                                (sizeof(CQvIndexedTriangle) - kPluginTriangleBytes) * kTriangles +
                                sizeof(TQvVector3f) * kTriangles +
                                sizeof(std::int32_t) * contents.groups[0].indices.size();
    const std::uint64_t blocks = sizeof(float) * (contents.vertices.size() + contents.normals.size()) +
                                 sizeof(std::int32_t) * contents.triangles.size();
    // Keeps the test meaningful: the blocks hold 18,000,000 bytes, more than twice the budget, so
    // counting them too would make the exact budget fail.
    ASSERT_LT(2 * added, blocks);
    for (const std::uint64_t budgetBytes : {added - 1, added}) {
        OwnedBlock owned;
        Fill(owned, contents);
        const std::vector<HGLOBAL> handles = HandlesOf(owned.block);
        CQvModel model;
        LoadBudget budget(budgetBytes);
        // Opened after Fill, so that the budget is in force for the conversion and not while the
        // block is built. It ends with the loop pass.
        const LoadBudget::Scope scope(&budget);
        if (budgetBytes < added) {
            EXPECT_EQ(TakePluginModel(&owned.block, &model), kPluginModelNoMemory);
            EXPECT_TRUE(model.Vertices.empty());
            EXPECT_TRUE(model.Triangles.empty());
            EXPECT_TRUE(model.Groups.empty());
        } else {
            EXPECT_EQ(TakePluginModel(&owned.block, &model), kPluginModelMade);
            EXPECT_EQ(model.Triangles.size(), kTriangles);
            // Nothing left over means that the expected sum is exact and not just large enough.
            EXPECT_EQ(budget.Left(), 0u);
        }
        for (HGLOBAL handle : handles)
            EXPECT_EQ(GlobalSize(handle), 0u);
    }
}

TEST(PluginModelConversion, TakingANullOrVertexlessBlockFreesIt)
{
    CQvModel model;
    EXPECT_EQ(TakePluginModel(nullptr, &model), -1);
    OwnedBlock owned;
    Fill(owned, SquareContents());
    // Noted beforehand, because the header no longer holds the handle after the call.
    const HGLOBAL vertices = owned.block.vertices;
    // With no model to fill the call fails, yet the block has been handed over and is freed.
    EXPECT_EQ(TakePluginModel(&owned.block, nullptr), -1);
    EXPECT_EQ(GlobalSize(vertices), 0u);
    EXPECT_EQ(owned.block.vertices, nullptr);
}

TEST(PluginModelConversion, NullAndEmptyBlocksAreRefused)
{
    CQvModel model;
    OwnedBlock empty;
    // The block has no vertices, and at least one is required.
    EXPECT_EQ(PluginModelToModel(&empty.block, &model), -1);
    EXPECT_EQ(PluginModelToModel(nullptr, &model), -1);
    EXPECT_EQ(PluginModelToModel(&empty.block, nullptr), -1);
    EXPECT_EQ(ModelToPluginModel(nullptr, &empty.block), -1);
    EXPECT_EQ(ModelToPluginModel(&model, nullptr), -1);
}

// Model -> block -> model is not an identity: the block lists the groups in
// reverse, and the face normals are computed again.
TEST(PluginModelConversion, RoundTripReversesGroupsAndRecomputesFaceNormals)
{
    CQvModel model;
    model.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    model.VertexNormals = {{0, 0, 1}, {1, 0, 0}};
    // New triangles start out deleted, with -1 in their indices, so only the ones assigned below
    // are real.
    model.Triangles.resize(3);
    // The face-normal index 2 is wrong on purpose: the block has no place for it, and it must come
    // back as 0.
    model.Triangles[0] = {{0, 2, 1}, {0, 0, 0}, 2};
    model.Triangles[1] = {{0, 1, 3}, {1, 1, 1}, 0};
    // Triangle 2 stays deleted.
    model.FaceNormals = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    // The shininess numbers the groups 1, 2 and 3 in model order, so the reversed order can be
    // read off the block.
    model.Groups.push_back(MakeGroup(u"A", {0}, 1));
    model.Groups.push_back(MakeGroup(u"B", {1, 2}, 2));
    model.Groups.push_back(MakeGroup(u"部品", {0, 1}, 3));

    OwnedBlock owned;
    ASSERT_EQ(ModelToPluginModel(&model, &owned.block), 1);
    PluginModel& block = owned.block;
    EXPECT_EQ(block.vertexCount, 4u);
    EXPECT_EQ(block.normalCount, 2u);
    EXPECT_EQ(block.triangleCount, 3u);
    ASSERT_EQ(block.groupCount, 3u);
    EXPECT_EQ(GlobalFlags(block.vertices) & GMEM_LOCKCOUNT, 0u);
    auto* groups = static_cast<PluginGroup*>(GlobalLock(block.groups));
    const char* expectedNames[] = {"部品", "B", "A"};
    for (int i = 0; i < 3; ++i) {
        // Checked before the test takes its own lock on the name, which would raise the count.
        EXPECT_EQ(GlobalFlags(groups[i].name) & GMEM_LOCKCOUNT, 0u);
        EXPECT_STREQ(static_cast<const char*>(GlobalLock(groups[i].name)), expectedNames[i]);
        GlobalUnlock(groups[i].name);
        EXPECT_EQ(groups[i].shininess, static_cast<float>(3 - i));
    }
    GlobalUnlock(block.groups);
    auto* triangles = static_cast<const std::int32_t*>(GlobalLock(block.triangles));
    // Three triangles of six indices each make 18 values. The deleted triangle is written out as
    // six times -1, so the others keep their numbers.
    EXPECT_EQ((std::vector<std::int32_t>(triangles, triangles + 18)),
              (std::vector<std::int32_t>{0, 2, 1, 0, 0, 0, 0, 1, 3, 1, 1, 1, -1, -1, -1, -1, -1, -1}));
    GlobalUnlock(block.triangles);

    CQvModel back;
    ASSERT_EQ(PluginModelToModel(&block, &back), 1);
    EXPECT_EQ(back.Vertices, model.Vertices);
    EXPECT_EQ(back.VertexNormals, model.VertexNormals);
    ASSERT_EQ(back.Groups.size(), 3u);
    // Reading a block keeps its group order, so the reversal made on the way out remains in the
    // model that comes back.
    EXPECT_EQ(back.Groups[0]->Name, u"部品");
    EXPECT_EQ(back.Groups[2]->Name, u"A");
    EXPECT_EQ(back.Groups[1]->TriangleIndices, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(back.Groups[0]->Material.Shininess, 3.0f);
    // Triangle 0 runs 0, 2, 1, and (0,1,0) × (1,0,0) = (0,0,-1). Triangle 1 gives (1,0,0) ×
    // (0,0,1) = (0,-1,0). The deleted one gets the default, and none of the old nines is left.
    ExpectVector(back.FaceNormals[0], 0, 0, -1);
    ExpectVector(back.FaceNormals[1], 0, -1, 0);
    ExpectVector(back.FaceNormals[2], 0, 0, 1);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(back.Triangles[t].FaceNormal, t);
    EXPECT_TRUE(back.Triangles[2].IsDeleted());
}

TEST(PluginModelConversion, LongNamesAreCutAtACharacterBoundary)
{
    // A name takes at most 255 bytes before its terminator, and these characters need three bytes
    // each. After one 'a', 84 of them reach 253 and another would make 256, so two bytes stay
    // unused; 85 alone fill 255 exactly and are not cut.
    struct Row {
        std::u16string name;
        std::size_t expectedBytes;
    } rows[] = {
        {std::u16string(300, u'a'), 255},
        {u"a" + std::u16string(300, u'部'), 1 + 84 * 3},  // a cut at 255 bytes would split a character
        {std::u16string(85, u'品'), 255},
    };
    for (const Row& row : rows) {
        CQvModel model;
        model.Vertices = {{0, 0, 0}};
        model.Groups.push_back(MakeGroup(row.name, {}, 0));
        OwnedBlock owned;
        ASSERT_EQ(ModelToPluginModel(&model, &owned.block), 1);
        auto* groups = static_cast<PluginGroup*>(GlobalLock(owned.block.groups));
        const char* name = static_cast<const char*>(GlobalLock(groups[0].name));
        // Copied while the block is still locked, so the checks do not depend on the order of the
        // unlocks.
        std::string written(name);
        EXPECT_EQ(written.size(), row.expectedBytes);
        EXPECT_TRUE(IsValidUtf8(written));
        // Turned back, the text must be the beginning of the original, so the name is cut but not
        // changed.
        EXPECT_EQ(AnsiToWide(written), row.name.substr(0, AnsiToWide(written).size()));
        GlobalUnlock(groups[0].name);
        GlobalUnlock(owned.block.groups);
    }
}

TEST(PluginModelConversion, WideToAnsiAllocSizesForTheRealEncoding)
{
    // A null text gives an allocated empty string and not null, so the caller can use and free the
    // result in the same way.
    char* empty = WideToAnsiAlloc(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    std::free(empty);

    // Three bytes per UTF-16 unit: a buffer of 2 × (length + 1) would overflow.
    const char16_t* path = u"/tmp/部品図面データ.stl";
    char* copy = WideToAnsiAlloc(path);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "/tmp/部品図面データ.stl");
    std::free(copy);
}

namespace {

// What a taking conversion reported to its progress function, and when that
// answered 0 or asked the program to end (counting the reports from 1; 0:
// never).
struct ProgressScript {
    std::vector<std::pair<int, int>> reports;
    std::size_t cancelAt = 0;
    std::size_t endAt = 0;
};
// The progress function has no user pointer, so the test passes its instructions in and gets the
// reports back through this object.
ProgressScript g_script;

int VESK_CALL ScriptedProgress(int current, int total)
{
    // Recorded first, so the size is this report's number, starting at 1, and a 0 in the script
    // matches none.
    g_script.reports.emplace_back(current, total);
    // The answer is still 1 here, so the conversion can stop only by noticing the termination
    // request itself.
    if (g_script.reports.size() == g_script.endAt)
        RequestTermination();
    return g_script.reports.size() == g_script.cancelAt ? 0 : 1;
}

}  // namespace

TEST(PluginModelConversion, TakingABlockReportsItsProgressAndStopsOnACancelOrTheEndOfTheProgram)
{
    constexpr std::uint32_t kTriangles = 40000;
    const BlockContents contents = LargeSoup(kTriangles);
    const struct {
        const char* what;
        std::size_t cancelAt;
        std::size_t endAt;
        bool endBefore;  // asked to end before the conversion starts
        int result;
    } cases[] = {
        {"left to run", 0, 0, false, 1},
        {"cancelled at the second report", 2, 0, false, 0},
        {"asked to end at the second report", 0, 2, false, 0},
        {"asked to end before it starts", 0, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedBlock owned;
        Fill(owned, contents);
        // Clears the reports of the case before and sets the new stopping points together.
        g_script = {{}, c.cancelAt, c.endAt};
        if (c.endBefore)
            RequestTermination();
        CQvModel model;
        EXPECT_EQ(TakePluginModel(&owned.block, &model, &ScriptedProgress), c.result);
        // The request holds for the whole program. It is withdrawn before the checks, so that a
        // failed ASSERT cannot leave it standing for later tests.
        ClearTerminationRequest();
        const std::vector<std::pair<int, int>>& reports = g_script.reports;
        for (std::size_t k = 0; k < reports.size(); ++k) {
            // Progress is given in thousandths of the work, whatever the number of triangles.
            EXPECT_EQ(reports[k].second, 1000);
            EXPECT_GE(reports[k].first, k > 0 ? reports[k - 1].first : 0);
        }
        // The block is gone in all four cases, also when the conversion was stopped before it
        // began.
        EXPECT_EQ(owned.block.vertices, nullptr);
        EXPECT_EQ(owned.block.triangles, nullptr);
        if (c.result == 1) {
            // Must stop the test when too few came, since front and back need a list that is not
            // empty.
            ASSERT_GE(reports.size(), 3u);
            EXPECT_EQ(reports.front().first, 0);
            EXPECT_EQ(reports.back().first, 1000);
            EXPECT_EQ(model.Triangles.size(), kTriangles);
            EXPECT_EQ(model.FaceNormals.size(), kTriangles);
            continue;
        }
        // No report after the one that stopped it.
        EXPECT_EQ(reports.size(), std::max(c.cancelAt, c.endAt));
        EXPECT_TRUE(model.Vertices.empty());
        EXPECT_TRUE(model.Triangles.empty());
        EXPECT_TRUE(model.FaceNormals.empty());
        EXPECT_TRUE(model.Groups.empty());
    }
}
