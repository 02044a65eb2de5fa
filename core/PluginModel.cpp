/*
 * Builds, unlocks and frees the block of movable memory that carries a triangle model across the
 * plug-in interface. AllocPluginModel makes the four arrays and hands them out locked, and
 * InitPluginGroup then gives each group record its own name and index blocks. Once the data is
 * written, UnlockPluginModel takes off the locks, after which the pointers handed out must no
 * longer be used. FreePluginModel ends the block's life. Both of these reach the names and indices
 * through handles stored in the group array, so that array is dealt with last.
 */
#include "core/PluginModel.h"

#include <algorithm>
#include <cstring>

namespace {

// A zero-filled block of `count` records; nullptr for a zero count or when the memory is not there.
HGLOBAL AllocRecords(std::uint32_t count, std::size_t recordBytes)
{
    return count == 0 ? nullptr : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, count * recordBytes);
}

// With a null handle, *out stays as it was, so callers set it to nullptr beforehand.
template <typename T>
void LockInto(HGLOBAL handle, T** out)
{
    if (out && handle)
        *out = static_cast<T*>(GlobalLock(handle));
}

// Nulling the handle makes a second call on it do nothing.
void FreeHandle(HGLOBAL& handle)
{
    if (handle)
        GlobalFree(handle);
    handle = nullptr;
}

void UnlockCompletely(HGLOBAL handle)
{
    if (!handle || GlobalSize(handle) == 0)
        return;
    // The lock count is read once, before the first unlock: a block locked three times gets
    // exactly three unlocks.
    for (unsigned locks = GlobalFlags(handle) & GMEM_LOCKCOUNT; locks > 0; --locks)
        GlobalUnlock(handle);
}

// The group records, locked once more; `count` is the group count, cut to
// what the block really holds (a plug-in's block may be short or missing).
PluginGroup* LockGroups(const PluginModel& block, std::uint32_t& count)
{
    count = 0;
    auto* groups = block.groups ? static_cast<PluginGroup*>(GlobalLock(block.groups)) : nullptr;
    // A block of 200 bytes with 80-byte records and a groupCount of 5 gives min(5, 2) = 2.
    if (groups)
        count = static_cast<std::uint32_t>(
            std::min<std::size_t>(block.groupCount, GlobalSize(block.groups) / sizeof(PluginGroup)));
    return groups;
}

void SetDefaultMaterial(PluginGroup& group)
{
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::copy(ambient, ambient + 4, group.ambient);
    std::copy(diffuse, diffuse + 4, group.diffuse);
    std::copy(specular, specular + 4, group.specular);
    group.shininess = 0.0f;
}

}  // namespace

int AllocPluginModel(PluginModel* block, std::uint32_t vertexCount, float** vertices, std::uint32_t normalCount,
                     float** normals, std::uint32_t triangleCount, std::int32_t** triangles, std::uint32_t groupCount,
                     PluginGroup** groups)
{
    // Cleared before any return, so a failed call or a zero count leaves the caller with null
    // pointers.
    for (float** out : {vertices, normals})
        if (out)
            *out = nullptr;
    if (triangles)
        *triangles = nullptr;
    if (groups)
        *groups = nullptr;
    if (!block)
        return -1;
    // Built in a local and copied over *block on success; handles *block held before are
    // overwritten, not freed.
    PluginModel made{vertexCount, AllocRecords(vertexCount, kPluginVertexBytes),
                     normalCount, AllocRecords(normalCount, kPluginVertexBytes),
                     triangleCount, AllocRecords(triangleCount, kPluginTriangleBytes),
                     groupCount, AllocRecords(groupCount, sizeof(PluginGroup))};
    // AllocRecords also returns null for a zero count, so a null handle means failure only where
    // the count is not zero.
    if ((vertexCount && !made.vertices) || (normalCount && !made.normals) || (triangleCount && !made.triangles) ||
        (groupCount && !made.groups)) {
        FreeHandle(made.vertices);
        FreeHandle(made.normals);
        FreeHandle(made.triangles);
        FreeHandle(made.groups);
        *block = PluginModel{};
        return -1;
    }
    *block = made;
    LockInto(block->vertices, vertices);
    LockInto(block->normals, normals);
    LockInto(block->triangles, triangles);
    LockInto(block->groups, groups);
    return 1;
}

int InitPluginGroup(PluginGroup* group, char** name, std::uint32_t indexCount, std::int32_t** indices)
{
    if (name)
        *name = nullptr;
    if (indices)
        *indices = nullptr;
    if (!group || !name)
        return -1;
    *group = PluginGroup{};
    HGLOBAL nameBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPluginNameBytes);
    HGLOBAL indexBlock = AllocRecords(indexCount, kPluginIndexBytes);
    if (!nameBlock || (indexCount && !indexBlock)) {
        FreeHandle(nameBlock);
        FreeHandle(indexBlock);
        return -1;
    }
    // The handles enter the record only when both blocks exist, so after a failed allocation the
    // zeroed record holds nothing to free.
    group->name = nameBlock;
    group->indexCount = indexCount;
    group->indices = indexBlock;
    LockInto(nameBlock, name);
    std::strcpy(*name, "(NoName)");
    LockInto(indexBlock, indices);
    SetDefaultMaterial(*group);
    return 1;
}

int UnlockPluginModel(PluginModel* block)
{
    if (!block)
        return -1;
    UnlockCompletely(block->vertices);
    UnlockCompletely(block->normals);
    UnlockCompletely(block->triangles);
    std::uint32_t count;
    if (PluginGroup* groups = LockGroups(*block, count)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            UnlockCompletely(groups[i].name);
            UnlockCompletely(groups[i].indices);
        }
    }
    // This also removes the lock LockGroups added above.
    UnlockCompletely(block->groups);
    return 1;
}

int FreePluginModel(PluginModel* block)
{
    if (!block)
        return -1;
    FreeHandle(block->vertices);
    block->vertexCount = 0;
    FreeHandle(block->normals);
    block->normalCount = 0;
    FreeHandle(block->triangles);
    block->triangleCount = 0;
    std::uint32_t count;
    // The names and indices must go before the group array, which holds the only handles to them
    // used here.
    if (PluginGroup* groups = LockGroups(*block, count)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            FreeHandle(groups[i].name);
            FreeHandle(groups[i].indices);
            groups[i].indexCount = 0;
        }
    }
    FreeHandle(block->groups);
    block->groupCount = 0;
    return 1;
}
