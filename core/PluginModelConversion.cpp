#include "core/PluginModelConversion.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

namespace {

// Corner indices 3·t + c must fit an int32.
constexpr std::uint32_t kMaxTriangles = std::numeric_limits<std::int32_t>::max() / 3;
constexpr std::uint32_t kMaxIndexable = std::numeric_limits<std::int32_t>::max();

// A plug-in's block locked for reading for as long as this lives. Not ok
// when a non-zero count has no handle or a block too small for its records.
class LockedRecords {
public:
    LockedRecords(HGLOBAL handle, std::uint32_t count, std::size_t recordBytes) : handle_(handle)
    {
        if (count == 0) {
            ok_ = true;
        } else if (handle && GlobalSize(handle) / recordBytes >= count) {
            data_ = static_cast<const unsigned char*>(GlobalLock(handle));
            ok_ = data_ != nullptr;
        }
    }
    ~LockedRecords()
    {
        if (data_)
            GlobalUnlock(handle_);
    }
    LockedRecords(const LockedRecords&) = delete;
    LockedRecords& operator=(const LockedRecords&) = delete;

    bool ok() const { return ok_; }
    const unsigned char* data() const { return data_; }

private:
    HGLOBAL handle_;
    const unsigned char* data_ = nullptr;
    bool ok_ = false;
};

bool ReadPoints(HGLOBAL handle, std::uint32_t count, bool requireFinite, std::vector<TQvVector3f>& out)
{
    LockedRecords records(handle, count, kPluginVertexBytes);
    if (!records.ok())
        return false;
    out.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        float xyz[3];
        std::memcpy(xyz, records.data() + i * kPluginVertexBytes, sizeof xyz);
        if (requireFinite && !(std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2])))
            return false;
        out[i] = {xyz[0], xyz[1], xyz[2]};
    }
    return true;
}

// -1 or a valid index below `count`.
bool IsIndexOrNone(std::int32_t index, std::uint32_t count)
{
    return index == -1 || (index >= 0 && static_cast<std::uint32_t>(index) < count);
}

// Normal indices are checked only when the block has normals: readers of
// formats without normals hand over zeros, which are then not used.
bool ReadTriangles(const PluginModel& block, std::vector<CQvIndexedTriangle>& out)
{
    LockedRecords records(block.triangles, block.triangleCount, kPluginTriangleBytes);
    if (!records.ok())
        return false;
    out.assign(block.triangleCount, CQvIndexedTriangle());
    for (std::uint32_t t = 0; t < block.triangleCount; ++t) {
        std::int32_t v[6];
        std::memcpy(v, records.data() + t * kPluginTriangleBytes, sizeof v);
        for (int c = 0; c < 3; ++c) {
            if (!IsIndexOrNone(v[c], block.vertexCount))
                return false;
            if (block.normalCount > 0 && !IsIndexOrNone(v[3 + c], block.normalCount))
                return false;
        }
        if (v[0] == -1 || v[1] == -1 || v[2] == -1)
            continue;  // deleted: all seven stay -1
        CQvIndexedTriangle& triangle = out[t];
        std::copy(v, v + 3, triangle.Vertex);
        std::copy(v + 3, v + 6, triangle.Normal);
    }
    return true;
}

// " " for a missing name block; false for a name without its terminator.
bool ReadGroupName(HGLOBAL handle, std::u16string& name)
{
    const char* text = handle ? static_cast<const char*>(GlobalLock(handle)) : nullptr;
    if (!text) {
        name.assign(1, u' ');
        return true;
    }
    std::size_t size = std::min(GlobalSize(handle), kPluginNameBytes);
    std::size_t length = strnlen(text, size);
    if (length < size)
        name = AnsiToWide(std::string_view(text, length));
    GlobalUnlock(handle);
    return length < size;
}

// Keeps the entries that name a triangle: -1 and out-of-range entries are dropped.
bool ReadGroupIndices(const PluginGroup& record, std::uint32_t triangleCount, std::vector<std::int32_t>& out)
{
    LockedRecords records(record.indices, record.indexCount, kPluginIndexBytes);
    if (!records.ok())
        return false;
    out.reserve(record.indexCount);
    for (std::uint32_t i = 0; i < record.indexCount; ++i) {
        std::int32_t index;
        std::memcpy(&index, records.data() + i * kPluginIndexBytes, sizeof index);
        if (index >= 0 && static_cast<std::uint32_t>(index) < triangleCount)
            out.push_back(index);
    }
    return true;
}

bool ReadGroups(const PluginModel& block, CQvModel& model)
{
    LockedRecords records(block.groups, block.groupCount, sizeof(PluginGroup));
    if (!records.ok())
        return false;
    model.Groups.reserve(block.groupCount);
    for (std::uint32_t i = 0; i < block.groupCount; ++i) {
        PluginGroup record;
        std::memcpy(&record, records.data() + i * sizeof(PluginGroup), sizeof record);
        auto group = std::make_unique<CQvGroup>();
        if (!ReadGroupName(record.name, group->Name) ||
            !ReadGroupIndices(record, block.triangleCount, group->TriangleIndices))
            return false;
        std::copy(record.ambient, record.ambient + 4, group->Material.Ambient);
        std::copy(record.diffuse, record.diffuse + 4, group->Material.Diffuse);
        std::copy(record.specular, record.specular + 4, group->Material.Specular);
        group->Material.Shininess = record.shininess;
        group->Owner = &model;
        model.Groups.push_back(std::move(group));
    }
    return true;
}

}  // namespace

void MakeFaceNormals(CQvModel& model)
{
    model.FaceNormals.assign(model.Triangles.size(), TQvVector3f(0, 0, 1));
    for (std::size_t t = 0; t < model.Triangles.size(); ++t) {
        CQvIndexedTriangle& triangle = model.Triangles[t];
        triangle.FaceNormal = static_cast<std::int32_t>(t);
        if (triangle.IsDeleted())
            continue;
        const TQvVector3f& v0 = model.Vertices[triangle.Vertex[0]];
        const TQvVector3f& v1 = model.Vertices[triangle.Vertex[1]];
        const TQvVector3f& v2 = model.Vertices[triangle.Vertex[2]];
        TQvVector3f n = Cross(v1 - v0, v2 - v1);
        if (n == TQvVector3f(0, 0, 0))
            continue;
        n.Normalize();
        model.FaceNormals[t] = n;
    }
}

namespace {

bool ConvertBlock(const PluginModel& block, CQvModel& model)
{
    if (block.vertexCount > kMaxIndexable || block.normalCount > kMaxIndexable || block.triangleCount > kMaxTriangles)
        return false;
    if (!ReadPoints(block.vertices, block.vertexCount, true, model.Vertices) ||
        !ReadPoints(block.normals, block.normalCount, false, model.VertexNormals) ||
        !ReadTriangles(block, model.Triangles) || !ReadGroups(block, model))
        return false;
    MakeFaceNormals(model);
    return true;
}

void EmptyModel(CQvModel& model)
{
    model.Groups.clear();
    model.Triangles.clear();
    model.FaceNormals.clear();
    model.EdgePairing.clear();
    model.VertexNormals.clear();
    model.Vertices.clear();
}

// The name in the system code page, cut to at most 255 bytes at a character boundary.
void CopyGroupName(const std::u16string& name, char* out)
{
    std::string text = WideToAnsi(name);
    std::size_t length = std::min(text.size(), kPluginNameBytes - 1);
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

void CopyMaterial(const CQvMaterial& material, PluginGroup& record)
{
    std::copy(material.Ambient, material.Ambient + 4, record.ambient);
    std::copy(material.Diffuse, material.Diffuse + 4, record.diffuse);
    std::copy(material.Specular, material.Specular + 4, record.specular);
    record.shininess = material.Shininess;
}

bool FillBlock(const CQvModel& model, PluginModel& block)
{
    float* vertices;
    float* normals;
    std::int32_t* triangles;
    PluginGroup* groups;
    const auto groupCount = static_cast<std::uint32_t>(model.Groups.size());
    if (AllocPluginModel(&block, static_cast<std::uint32_t>(model.Vertices.size()), &vertices,
                         static_cast<std::uint32_t>(model.VertexNormals.size()), &normals,
                         static_cast<std::uint32_t>(model.Triangles.size()), &triangles, groupCount, &groups) != 1)
        return false;
    for (const TQvVector3f& v : model.Vertices) {
        *vertices++ = v.x;
        *vertices++ = v.y;
        *vertices++ = v.z;
    }
    for (const TQvVector3f& n : model.VertexNormals) {
        *normals++ = n.x;
        *normals++ = n.y;
        *normals++ = n.z;
    }
    for (const CQvIndexedTriangle& triangle : model.Triangles) {
        triangles = std::copy(triangle.Vertex, triangle.Vertex + 3, triangles);
        triangles = std::copy(triangle.Normal, triangle.Normal + 3, triangles);
    }
    for (std::uint32_t k = 0; k < groupCount; ++k) {
        const CQvGroup& group = *model.Groups[k];
        PluginGroup& record = groups[groupCount - 1 - k];
        char* name;
        std::int32_t* indices;
        if (InitPluginGroup(&record, &name, static_cast<std::uint32_t>(group.TriangleIndices.size()), &indices) != 1)
            return false;
        CopyGroupName(group.Name, name);
        std::copy(group.TriangleIndices.begin(), group.TriangleIndices.end(), indices);
        CopyMaterial(group.Material, record);
    }
    UnlockPluginModel(&block);
    return true;
}

bool FitsPluginCounts(const CQvModel& model)
{
    constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    return model.Vertices.size() <= limit && model.VertexNormals.size() <= limit && model.Triangles.size() <= limit &&
           model.Groups.size() <= limit;
}

}  // namespace

int PluginModelToModel(const PluginModel* block, CQvModel* model)
{
    if (!block || !model || block->vertexCount == 0)
        return -1;
    try {
        if (ConvertBlock(*block, *model))
            return 1;
    } catch (const std::bad_alloc&) {
    }
    EmptyModel(*model);
    return -1;
}

int ModelToPluginModel(const CQvModel* model, PluginModel* block)
{
    if (!model || !block || !FitsPluginCounts(*model))
        return -1;
    try {
        return FillBlock(*model, *block) ? 1 : -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

char* WideToAnsiAlloc(const char16_t* text)
{
    try {
        std::string bytes = text ? WideToAnsi(text) : std::string();
        auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (copy)
            std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
