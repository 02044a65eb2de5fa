/*
 * Checks how Windows global memory blocks are allocated, locked, unlocked and freed for a model
 * and its groups. AllocPluginModel fills the header and allocates the arrays, InitPluginGroup then
 * fills one entry of the group array, and FreePluginModel releases both levels. Results are read
 * back through GlobalSize and the lock count, so the handles are tested as well as the return
 * codes, 1 for success and -1 for a missing required argument.
 */
#include "core/PluginModel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lock count sits in the low byte of the flags. An invalid handle sets a flag outside that
// byte, so it also reads as 0.
unsigned LockCount(HGLOBAL handle) { return GlobalFlags(handle) & GMEM_LOCKCOUNT; }

}  // namespace

TEST(PluginModel, AllocLocksTheGivenBlocksOnly)
{
    PluginModel block;
    // Garbage in the struct exposes a field that is left unwritten, which zeroed memory would
    // hide.
    std::memset(&block, 0x5A, sizeof block);
    float* vertices = reinterpret_cast<float*>(1);
    float* normals = reinterpret_cast<float*>(1);
    std::int32_t* triangles = nullptr;
    PluginGroup* groups = nullptr;
    ASSERT_EQ(AllocPluginModel(&block, 4, &vertices, 0, &normals, 2, &triangles, 3, nullptr), 1);
    EXPECT_EQ(block.vertexCount, 4u);
    EXPECT_EQ(block.normalCount, 0u);
    EXPECT_EQ(block.normals, nullptr);
    EXPECT_EQ(normals, nullptr);
    EXPECT_EQ(GlobalSize(block.vertices), 4 * kPluginVertexBytes);
    EXPECT_EQ(GlobalSize(block.triangles), 2 * kPluginTriangleBytes);
    EXPECT_EQ(GlobalSize(block.groups), 3 * sizeof(PluginGroup));
    EXPECT_EQ(LockCount(block.vertices), 1u);
    EXPECT_EQ(LockCount(block.groups), 0u);
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices[11], 0.0f);  // zero-filled
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(FreePluginModel(&block), 1);

    // vertices still holds the address from the first call, so the null check below proves that
    // outputs are cleared on failure too.
    EXPECT_EQ(AllocPluginModel(nullptr, 1, &vertices, 0, nullptr, 0, nullptr, 1, &groups), -1);
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(groups, nullptr);
}

TEST(PluginModel, InitGroupNamesItNoNameWithTheDefaultMaterial)
{
    PluginGroup group;
    std::memset(&group, 0x5A, sizeof group);
    char* name = nullptr;
    std::int32_t* indices = nullptr;
    ASSERT_EQ(InitPluginGroup(&group, &name, 5, &indices), 1);
    EXPECT_STREQ(name, "(NoName)");
    EXPECT_EQ(GlobalSize(group.name), kPluginNameBytes);
    EXPECT_EQ(group.indexCount, 5u);
    EXPECT_EQ(GlobalSize(group.indices), 5 * kPluginIndexBytes);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(group.ambient[0], 0.2f);
    EXPECT_EQ(group.diffuse[2], 0.8f);
    EXPECT_EQ(group.specular[1], 0.0f);
    EXPECT_EQ(group.specular[3], 1.0f);
    EXPECT_EQ(group.shininess, 0.0f);
    // No model owns this group, so its blocks are freed by hand before the next call overwrites
    // the handles. GlobalFree returns null on success.
    EXPECT_EQ(GlobalFree(group.name), nullptr);
    EXPECT_EQ(GlobalFree(group.indices), nullptr);

    ASSERT_EQ(InitPluginGroup(&group, &name, 0, nullptr), 1);
    EXPECT_EQ(group.indices, nullptr);
    EXPECT_EQ(GlobalFree(group.name), nullptr);
    EXPECT_EQ(InitPluginGroup(&group, nullptr, 0, &indices), -1);
    EXPECT_EQ(InitPluginGroup(nullptr, &name, 0, &indices), -1);
}

TEST(PluginModel, UnlockBringsEveryLockCountToZero)
{
    PluginModel block{};
    float* vertices;
    PluginGroup* groups;
    ASSERT_EQ(AllocPluginModel(&block, 3, &vertices, 0, nullptr, 0, nullptr, 2, &groups), 1);
    char* name;
    std::int32_t* indices;
    ASSERT_EQ(InitPluginGroup(&groups[0], &name, 2, &indices), 1);
    ASSERT_EQ(InitPluginGroup(&groups[1], &name, 0, nullptr), 1);
    // The second lock raises the vertex block's count to 2, so a single GlobalUnlock would leave
    // it at 1.
    GlobalLock(block.vertices);
    GlobalLock(groups[0].name);
    ASSERT_EQ(UnlockPluginModel(&block), 1);
    EXPECT_EQ(LockCount(block.vertices), 0u);
    EXPECT_EQ(LockCount(block.groups), 0u);
    EXPECT_EQ(LockCount(groups[0].name), 0u);
    EXPECT_EQ(LockCount(groups[0].indices), 0u);
    EXPECT_EQ(LockCount(groups[1].name), 0u);
    EXPECT_EQ(UnlockPluginModel(nullptr), -1);
    EXPECT_EQ(FreePluginModel(&block), 1);
}

TEST(PluginModel, FreeIsSafeOnZeroedFreedAndBrokenBlocks)
{
    PluginModel block{};
    EXPECT_EQ(FreePluginModel(&block), 1);
    EXPECT_EQ(FreePluginModel(nullptr), -1);

    PluginGroup* groups;
    ASSERT_EQ(AllocPluginModel(&block, 1, nullptr, 1, nullptr, 1, nullptr, 1, &groups), 1);
    char* name;
    ASSERT_EQ(InitPluginGroup(&groups[0], &name, 3, nullptr), 1);
    // The handles are copied first because freeing clears the header and releases the array that
    // holds the name handle.
    HGLOBAL nameBlock = groups[0].name;
    HGLOBAL groupBlock = block.groups;
    EXPECT_EQ(FreePluginModel(&block), 1);
    EXPECT_EQ(block.vertexCount + block.normalCount + block.triangleCount + block.groupCount, 0u);
    EXPECT_EQ(block.vertices, nullptr);
    EXPECT_EQ(block.groups, nullptr);
    EXPECT_EQ(GlobalSize(nameBlock), 0u);  // freed
    EXPECT_EQ(GlobalSize(groupBlock), 0u);
    EXPECT_EQ(FreePluginModel(&block), 1);

    // A plug-in's broken header: a count without a block, a group array shorter than its count.
    PluginModel broken{};
    broken.vertexCount = 3;
    broken.groupCount = 1000;
    // One zeroed group stands against a count of 1000: walking by the count alone would run 999
    // entries past the block.
    broken.groups = GlobalAlloc(GHND, sizeof(PluginGroup));
    EXPECT_EQ(FreePluginModel(&broken), 1);
    EXPECT_EQ(broken.groups, nullptr);
    EXPECT_EQ(broken.groupCount, 0u);
}
