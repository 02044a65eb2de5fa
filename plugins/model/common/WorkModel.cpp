/*
 * Builds the working model in two passes. A reader's counting pass raises the counts,
 * PrepareFillPass turns them into zero-filled arrays and sets them back to 0, and the Append
 * functions then write in place and count up again, refusing what does not fit. The name maps
 * answer lookups of groups and materials and must stay in step with the vectors they index.
 */
#include "WorkModel.h"

#include "platform/LoadBudget.h"

#include <limits>

WorkGroup* FindGroup(WorkModel& model, std::string_view name)
{
    auto it = model.groupsByName.find(name);
    return it == model.groupsByName.end() ? nullptr : it->second;
}

WorkGroup* FindOrAddGroup(WorkModel& model, std::string_view name)
{
    if (WorkGroup* group = FindGroup(model, name))
        return group;
    auto group = std::make_unique<WorkGroup>();
    group->name = name;
    WorkGroup* added = group.get();
    model.groups.push_back(std::move(group));
    // The map's raw pointer survives growth of model.groups, because the vector moves only the
    // unique_ptr and not the group it owns.
    model.groupsByName.emplace(added->name, added);
    ++model.groupCount;
    return added;
}

void NameMaterial(WorkModel& model, std::uint32_t slot, std::string name)
{
    std::optional<std::string>& current = model.materials[slot].name;
    // The old name leaves the index only if it points to this slot: with slots 0 and 1 both named
    // "a", renaming slot 1 keeps "a" at 0.
    if (current) {
        auto it = model.materialsByName.find(*current);
        if (it != model.materialsByName.end() && it->second == slot)
            model.materialsByName.erase(it);
    }
    current = std::move(name);
    model.materialsByName.emplace(*current, slot);  // an earlier slot of the name stays first
}

void IndexMaterialNames(WorkModel& model)
{
    model.materialsByName.clear();
    for (std::uint32_t slot = 0; slot < model.materials.size(); ++slot) {
        if (model.materials[slot].name)
            model.materialsByName.emplace(*model.materials[slot].name, slot);
    }
}

std::uint32_t FindMaterial(const WorkModel& model, std::string_view name)
{
    auto it = model.materialsByName.find(name);
    return it == model.materialsByName.end() ? 0 : it->second;
}

namespace {

// What the arrays of the counts take.
std::uint64_t FillPassBytes(const WorkModel& model)
{
    // Three vertices, three normals and one triangle in one group take 72 + 24 + 4 = 100 bytes.
    // The products are formed in 64 bits, since they can pass 32.
    std::uint64_t bytes = 3 * sizeof(float) * (std::uint64_t{model.vertexCount} + model.normalCount) +
                          6 * sizeof(std::int32_t) * std::uint64_t{model.triangleCount};
    for (const auto& group : model.groups)
        bytes += sizeof(std::int32_t) * std::uint64_t{group->indexCount};
    return bytes;
}

}  // namespace

bool PrepareFillPass(WorkModel& model)
{
    constexpr std::uint32_t maxIndexable = std::numeric_limits<std::int32_t>::max();
    // The budget is asked last, so a model refused for its counts takes nothing from it.
    if (model.vertexCount == 0 || model.triangleCount == 0 ||
        model.vertexCount > maxIndexable || model.normalCount > maxIndexable ||
        model.triangleCount > maxIndexable || !TryTakeFromLoadBudget(FillPassBytes(model)))
        return false;
    model.vertices.assign(std::size_t{3} * model.vertexCount, 0.0f);
    model.normals.assign(std::size_t{3} * model.normalCount, 0.0f);
    model.triangles.assign(std::size_t{6} * model.triangleCount, 0);
    for (auto& group : model.groups) {
        group->indices.assign(group->indexCount, 0);
        // indices.size() now holds the limit that AppendTriangle tests this count against.
        group->indexCount = 0;
    }
    model.vertexCount = model.normalCount = model.triangleCount = 0;
    return true;
}

namespace {

bool AppendPoint(std::vector<float>& points, std::uint32_t& count, float x, float y, float z)
{
    // With two vertices counted the array holds 6 floats, so a third append needs 9 and is
    // refused.
    std::size_t at = std::size_t{3} * count;
    if (at + 3 > points.size())
        return false;
    points[at] = x;
    points[at + 1] = y;
    points[at + 2] = z;
    ++count;
    return true;
}

}  // namespace

bool AppendVertex(WorkModel& model, float x, float y, float z)
{
    return AppendPoint(model.vertices, model.vertexCount, x, y, z);
}

bool AppendNormal(WorkModel& model, float x, float y, float z)
{
    return AppendPoint(model.normals, model.normalCount, x, y, z);
}

bool AppendTriangle(WorkModel& model, WorkGroup& group, const std::int32_t (&corners)[6])
{
    // Both limits are tested before the first write, so a refusal leaves the model and the group
    // as they were.
    std::size_t at = std::size_t{6} * model.triangleCount;
    if (at + 6 > model.triangles.size() || group.indexCount >= group.indices.size())
        return false;
    for (int i = 0; i < 6; ++i)
        model.triangles[at + i] = corners[i];
    group.indices[group.indexCount++] = static_cast<std::int32_t>(model.triangleCount++);
    return true;
}

std::uint64_t GroupedTriangleCount(const WorkModel& model)
{
    std::uint64_t count = 0;
    for (const auto& group : model.groups)
        count += group->indexCount;
    return count;
}
