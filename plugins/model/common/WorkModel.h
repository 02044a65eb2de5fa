// The plug-ins' working model: vertices, normals, triangles, materials and
// named groups, held by value inside one LoadModel or SaveModel call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct WorkMaterial {
    std::optional<std::string> name;  // nothing: a slot that no name matches
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;  // 0 to 128
};

struct WorkGroup {
    std::string name;
    // Triangle indices stored so far; `indices` is sized to what the
    // reader's first pass counted, so indexCount <= indices.size().
    std::uint32_t indexCount = 0;
    std::vector<std::int32_t> indices;
    std::uint32_t materialIndex = 0;  // < materialCount whenever materials exist
};

struct WorkModel {
    // Counts of what is stored; each array is sized to what the first pass
    // counted (3 floats a vertex or normal, 6 indices a triangle: three
    // vertex indices, then three normal indices), so a count never passes
    // its array.
    std::uint32_t vertexCount = 0;
    std::vector<float> vertices;
    std::uint32_t normalCount = 0;
    std::vector<float> normals;
    std::uint32_t triangleCount = 0;
    std::vector<std::int32_t> triangles;
    std::uint32_t materialCount = 0;
    std::vector<WorkMaterial> materials;
    // Groups in the order they were made, names unique (byte for byte).
    // The newest comes first wherever the groups are walked as a list
    // (`ListOrder`), so the list runs from the last group made to the first.
    std::uint32_t groupCount = 0;
    std::vector<std::unique_ptr<WorkGroup>> groups;

    // Name -> group, so that finding a group costs the same for many groups.
    struct NameHash : std::hash<std::string_view> {
        using is_transparent = void;
    };
    std::unordered_map<std::string, WorkGroup*, NameHash, std::equal_to<>> groupsByName;
    // Name -> the first material slot of that name, for the readers that
    // find materials by name (see NameMaterial).
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> materialsByName;
};

// The group named `name`, or null.
WorkGroup* FindGroup(WorkModel& model, std::string_view name);
// The group named `name`, made (empty, material 0) when there is none.
WorkGroup* FindOrAddGroup(WorkModel& model, std::string_view name);

// Names material slot `slot`, keeping the name index exact: slots are
// named in slot order, and only the last slot named so far is renamed.
void NameMaterial(WorkModel& model, std::uint32_t slot, std::string name);
// Indexes the names of a whole new material table.
void IndexMaterialNames(WorkModel& model);
// The first slot named `name`; 0 when none is.
std::uint32_t FindMaterial(const WorkModel& model, std::string_view name);

// The group at list position k (0: the newest group).
inline WorkGroup& ListOrder(WorkModel& model, std::size_t k)
{
    return *model.groups[model.groups.size() - 1 - k];
}

// After a reader's counting pass: false when nothing can be made (no
// vertex, no triangle, or more than int32 indices can address) or when the
// arrays of the counts do not fit in the load's budget (LoadBudget.h), which
// they are taken from; otherwise sizes every array to the counts
// (zero-filled) and sets the counts to 0, so that the filling pass counts
// what it stores.
bool PrepareFillPass(WorkModel& model);

// Appends one vertex (or normal); false when the counting pass did not count it.
bool AppendVertex(WorkModel& model, float x, float y, float z);
bool AppendNormal(WorkModel& model, float x, float y, float z);
// Appends a triangle (three vertex indices, three normal indices) and its
// index to `group`; false when the counting pass did not count it.
bool AppendTriangle(WorkModel& model, WorkGroup& group, const std::int32_t (&corners)[6]);

// The number of triangle indices in all groups: what the writers write.
std::uint64_t GroupedTriangleCount(const WorkModel& model);

// The position (x, y, z) of corner 0, 1 or 2 of a triangle.
inline const float* TriangleCorner(const WorkModel& model, std::int32_t triangle, int corner)
{
    return &model.vertices[std::size_t{3} *
                           static_cast<std::uint32_t>(model.triangles[std::size_t{6} * triangle + corner])];
}
