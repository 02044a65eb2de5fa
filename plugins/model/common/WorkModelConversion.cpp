/*
 * Copies models between the working form and the exchange block, whose arrays sit in global memory
 * behind handles. Towards the block, one allocation call hands out the main arrays, a further call
 * per group hands out its name and index memory, and the block is unlocked once the copying ends
 * or a group fails. From the block, each array is locked only while it is copied, and the
 * triangles must be in place before the groups, because group entries are checked against them.
 */
#include "WorkModelConversion.h"

#include "Utf8Cut.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies `count` records of `recordBytes` from a block, locked only for the copy.
template <typename T>
bool CopyBlock(HGLOBAL handle, std::size_t count, std::vector<T>& out)
{
    out.resize(count);
    // An empty array needs no handle, so a null one passes here but fails below.
    if (count == 0)
        return true;
    const void* data = handle ? GlobalLock(handle) : nullptr;
    // GlobalSize can exceed the size asked for at allocation, so only a block too small for the
    // records is refused; the test keeps memcpy inside the block.
    if (!data || GlobalSize(handle) < count * sizeof(T)) {
        if (data)
            GlobalUnlock(handle);
        return false;
    }
    std::memcpy(out.data(), data, count * sizeof(T));
    GlobalUnlock(handle);
    return true;
}

void FillGroupRecord(const WorkModel& work, const WorkGroup& group, char* name,
                     std::int32_t* indices, PluginGroup& record)
{
    // At most 255 bytes are kept, so the terminator still fits in 256.
    std::string_view kept = CutAtCharacter(group.name, kNameBytes);
    std::memcpy(name, kept.data(), kept.size());
    name[kept.size()] = '\0';
    std::copy_n(group.indices.data(), group.indexCount, indices);
    // Without a valid material the record's colours and shininess stay as they were.
    if (work.materialCount == 0 || group.materialIndex >= work.materials.size())
        return;
    const WorkMaterial& material = work.materials[group.materialIndex];
    std::copy_n(material.ambient, 4, record.ambient);
    std::copy_n(material.diffuse, 4, record.diffuse);
    std::copy_n(material.specular, 4, record.specular);
    record.shininess = material.shininess;
}

// The name of a group record; empty when its block is missing.
std::string RecordName(const PluginGroup& record)
{
    const char* text = record.name ? static_cast<const char*>(GlobalLock(record.name)) : nullptr;
    if (!text)
        return {};
    // strnlen stops at kPluginNameBytes, so a name without a terminator is not read past that
    // length.
    std::string name(text, strnlen(text, kPluginNameBytes));
    GlobalUnlock(record.name);
    return name;
}

WorkMaterial RecordMaterial(const PluginGroup& record, const std::string& name)
{
    WorkMaterial material;
    material.name = name;
    std::copy_n(record.ambient, 4, material.ambient);
    std::copy_n(record.diffuse, 4, material.diffuse);
    std::copy_n(record.specular, 4, material.specular);
    material.shininess = record.shininess;
    return material;
}

// Appends the record's entries that name a live triangle.
bool AppendLiveEntries(const PluginGroup& record, const WorkModel& work, WorkGroup& group)
{
    std::vector<std::int32_t> entries;
    if (!CopyBlock(record.indices, record.indexCount, entries))
        return false;
    for (std::int32_t entry : entries) {
        // Both bounds are tested before the entry is used as an offset into the triangles.
        if (entry < 0 || static_cast<std::uint32_t>(entry) >= work.triangleCount)
            continue;
        const std::int32_t* corners = &work.triangles[std::size_t{6} * entry];
        if (corners[0] == -1 || corners[1] == -1 || corners[2] == -1)
            continue;  // a deleted triangle
        group.indices.push_back(entry);
    }
    // The group may already hold entries of an earlier record of the same name, so the count comes
    // from the whole vector.
    group.indexCount = static_cast<std::uint32_t>(group.indices.size());
    return true;
}

}  // namespace

int WorkModelToPluginModel(WorkModel& work, PluginModel* block)
{
    float* vertices;
    float* normals;
    std::int32_t* triangles;
    PluginGroup* groups;
    if (AllocPluginModel(block, work.vertexCount, &vertices, work.normalCount, &normals,
                         work.triangleCount, &triangles, work.groupCount, &groups) != 1)
        return -1;
    // The counts, not the vector sizes, limit the copies: a filling pass may store less than was
    // counted.
    std::copy_n(work.vertices.data(), std::size_t{3} * work.vertexCount, vertices);
    std::copy_n(work.normals.data(), std::size_t{3} * work.normalCount, normals);
    std::copy_n(work.triangles.data(), std::size_t{6} * work.triangleCount, triangles);
    // Records in the order the groups were made: list node k (newest
    // first) fills record groupCount - 1 - k.
    for (std::size_t r = 0; r < work.groups.size(); ++r) {
        const WorkGroup& group = *work.groups[r];
        char* name;
        std::int32_t* indices;
        if (InitPluginGroup(&groups[r], &name, group.indexCount, &indices) != 1) {
            UnlockPluginModel(block);
            return -1;
        }
        FillGroupRecord(work, group, name, indices, groups[r]);
    }
    UnlockPluginModel(block);
    return 1;
}

int PluginModelToWorkModel(const PluginModel* block, WorkModel& work)
{
    if (!block || block->vertexCount == 0)
        return -1;
    if (!CopyBlock(block->vertices, std::size_t{3} * block->vertexCount, work.vertices) ||
        !CopyBlock(block->normals, std::size_t{3} * block->normalCount, work.normals) ||
        !CopyBlock(block->triangles, std::size_t{6} * block->triangleCount, work.triangles))
        return -1;
    work.vertexCount = block->vertexCount;
    work.normalCount = block->normalCount;
    work.triangleCount = block->triangleCount;
    std::vector<PluginGroup> records;
    if (!CopyBlock(block->groups, block->groupCount, records))
        return -1;
    for (std::uint32_t i = 0; i < records.size(); ++i) {
        std::string name = RecordName(records[i]);
        // One material per record keeps slot and record numbers equal when `work` starts empty;
        // materialsByName is not filled here.
        work.materials.push_back(RecordMaterial(records[i], name));
        // Asked before FindOrAddGroup, which would make the group. Records "a", "b", "a" give
        // three materials but two groups, and "a" keeps material 0.
        bool known = FindGroup(work, name) != nullptr;
        WorkGroup& group = *FindOrAddGroup(work, name);
        if (!known)
            group.materialIndex = i;
        if (!AppendLiveEntries(records[i], work, group))
            return -1;
    }
    work.materialCount = static_cast<std::uint32_t>(work.materials.size());
    return 1;
}
