#include "core/PluginModelConversion.h"

#include "platform/CodePage.h"
#include "platform/LargeMemory.h"
#include "platform/LoadBudget.h"
#include "platform/TerminationRequest.h"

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
            data_ = static_cast<unsigned char*>(GlobalLock(handle));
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
    unsigned char* data() const { return data_; }

private:
    HGLOBAL handle_;
    unsigned char* data_ = nullptr;
    bool ok_ = false;
};

// A conversion's work in items (vertices checked, triangles read, group
// entries read, face normals made), reported to a progress function as
// per-mille once every kTerminationPollItems items. A stoppable conversion
// also looks at the termination request then.
class ConversionProgress {
public:
    ConversionProgress(ProgressCallbackProc report, std::uint64_t total, bool stoppable)
        : report_(report), total_(total), stoppable_(stoppable)
    {
    }

    // `items` more are done; false once the function answered 0 (the user
    // cancelled) or the program is asked to end: the conversion stops.
    bool Advance(std::uint64_t items)
    {
        done_ += items;
        if (stopped_)
            return false;
        const int perMille = total_ == 0 ? kPerMille : static_cast<int>(std::min(done_, total_) * kPerMille / total_);
        stopped_ = (stoppable_ && IsTerminationRequested()) || (report_ && report_(perMille, kPerMille) == 0);
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

    // Runs body(begin, end) over [0, count) in runs of at most
    // kTerminationPollItems, from the first run or, `backwards`, from the
    // last; false when body answered false or the conversion was stopped.
    template <class Body> bool ForEachRun(std::size_t count, bool backwards, Body&& body)
    {
        for (std::size_t done = 0; done < count;) {
            const std::size_t run = std::min(count - done, kTerminationPollItems);
            const std::size_t begin = backwards ? count - done - run : done;
            if (!body(begin, begin + run) || !Advance(run))
                return false;
            done += run;
        }
        return true;
    }

private:
    static constexpr int kPerMille = 1000;
    ProgressCallbackProc report_;  // null: nothing reported
    std::uint64_t total_;
    bool stoppable_;
    std::uint64_t done_ = 0;
    bool stopped_ = false;
};

// Face normals of the triangles [begin, end) into their places of the
// model's face normals, which hold (0, 0, 1) there.
void MakeFaceNormalsOf(CQvModel& model, std::size_t begin, std::size_t end)
{
    for (std::size_t t = begin; t < end; ++t) {
        CQvIndexedTriangle& triangle = model.Triangles[t];
        triangle.FaceNormal = static_cast<std::int32_t>(t);
        if (triangle.IsDeleted())
            continue;
        const TQvVector3f& v0 = model.Vertices[triangle.Vertex[0]];
        const TQvVector3f& v1 = model.Vertices[triangle.Vertex[1]];
        const TQvVector3f& v2 = model.Vertices[triangle.Vertex[2]];
        const TQvVector3f cross = Cross(v1 - v0, v2 - v1);
        if (cross == TQvVector3f(0, 0, 0))
            continue;
        TQvVector3f& n = model.FaceNormals[t];
        n = cross;
        n.Normalize();
    }
}

// Reads a plug-in's block into a model. When consuming, every memory block
// is freed as soon as it has been read, and its handle and count zeroed in
// the header, so that the block and the model are never both held whole.
class BlockReader {
public:
    BlockReader(PluginModel& header, bool consume, ProgressCallbackProc report, bool stoppable)
        : header_(header), consume_(consume), progress_(report, TotalItems(), stoppable)
    {
    }

    bool Read(CQvModel& model)
    {
        const PluginModel& b = header_;
        if (b.vertexCount > kMaxIndexable || b.normalCount > kMaxIndexable || b.triangleCount > kMaxTriangles)
            return false;
        if (!progress_.Advance(0) || !ReadPoints(header_.vertices, header_.vertexCount, true, model.Vertices) ||
            !ReadPoints(header_.normals, header_.normalCount, false, model.VertexNormals) ||
            !ReadTriangles(model.Triangles) || !ReadGroups(model))
            return false;
        TakeFromLoadBudget(sizeof(TQvVector3f) * std::uint64_t{triangleCount_});
        model.FaceNormals.assign(model.Triangles.size(), TQvVector3f(0.0f, 0.0f, 1.0f));
        return progress_.ForEachRun(model.Triangles.size(), false, [&model](std::size_t begin, std::size_t end) {
            MakeFaceNormalsOf(model, begin, end);
            return true;
        });
    }

    // True when the conversion stopped for a cancel or the end of the program.
    bool Stopped() const { return progress_.Stopped(); }

private:
    // Every item the conversion goes through: each vertex and triangle once,
    // each group entry, each triangle again for its face normal.
    std::uint64_t TotalItems() const
    {
        std::uint64_t items = std::uint64_t{header_.vertexCount} + 2 * std::uint64_t{header_.triangleCount};
        LockedRecords records(header_.groups, header_.groupCount, sizeof(PluginGroup));
        for (std::uint32_t i = 0; records.data() && i < header_.groupCount; ++i) {
            PluginGroup record;
            std::memcpy(&record, records.data() + std::size_t{i} * sizeof(PluginGroup), sizeof record);
            items += record.indexCount;
        }
        return items;
    }

    void Consumed(HGLOBAL& handle, std::uint32_t& count)
    {
        if (!consume_)
            return;
        if (handle)
            GlobalFree(handle);
        handle = nullptr;
        count = 0;
    }

    // A block of exactly `count` records of the list's element, taken out of
    // the header when consuming (its handle zeroed, the count left for
    // Consumed): its data can become the list without a copy. nullptr when
    // not consuming or the block is not such.
    void* TakeRecords(HGLOBAL& handle, std::uint32_t count, std::size_t recordBytes)
    {
        if (!consume_ || count == 0 || !handle || GlobalSize(handle) != std::size_t{count} * recordBytes)
            return nullptr;
        void* data = GlobalTakeData(handle, nullptr);
        if (data)
            handle = nullptr;
        return data;
    }

    // The records hold float x, y, z as TQvVector3f does: taken over or
    // copied whole, then checked.
    bool ReadPoints(HGLOBAL& handle, std::uint32_t& count, bool requireFinite, TQvPointList& out)
    {
        static_assert(sizeof(TQvVector3f) == kPluginVertexBytes);
        if (void* data = TakeRecords(handle, count, kPluginVertexBytes)) {
            AdoptListStorage(out, data, count);
        } else {
            LockedRecords records(handle, count, kPluginVertexBytes);
            if (!records.ok())
                return false;
            TakeFromLoadBudget(std::uint64_t{count} * sizeof(TQvVector3f));
            out.resize(count);
            if (count)
                std::memcpy(out.data(), records.data(), std::size_t{count} * kPluginVertexBytes);
        }
        if (requireFinite && !progress_.ForEachRun(out.size(), false, [&out](std::size_t begin, std::size_t end) {
                return AllFinite(out.data() + begin, out.data() + end);
            }))
            return false;
        Consumed(handle, count);
        return true;
    }

    static bool AllFinite(const TQvVector3f* begin, const TQvVector3f* end)
    {
        // Bitwise on purpose: no branch per point, so the loop vectorises.
        int finite = 1;
        for (const TQvVector3f* p = begin; p != end; ++p)
            finite &= int(std::isfinite(p->x)) & int(std::isfinite(p->y)) & int(std::isfinite(p->z));
        return finite != 0;
    }

    // -1 or a valid index below `count`.
    static bool IsIndexOrNone(std::int32_t index, std::uint32_t count)
    {
        return index == -1 || (index >= 0 && static_cast<std::uint32_t>(index) < count);
    }

    // The seven indices of the triangle of a record (v0, v1, v2, n0, n1,
    // n2), the face normal -1; false when an index is out of range. Normal
    // indices are checked only when the block has normals: readers of
    // formats without normals hand over zeros, which are then not used. A -1
    // vertex index makes a deleted triangle.
    bool ToTriangle(const std::int32_t v[6], std::int32_t out[7]) const
    {
        bool valid = true;
        for (int c = 0; c < 3; ++c)
            valid &= IsIndexOrNone(v[c], vertexCount_) && (normalCount_ == 0 || IsIndexOrNone(v[3 + c], normalCount_));
        const bool deleted = v[0] == -1 || v[1] == -1 || v[2] == -1;
        for (int k = 0; k < 6; ++k)
            out[k] = deleted ? -1 : v[k];
        out[6] = -1;
        return valid;
    }

    bool ReadTriangles(TQvTriangleList& out)
    {
        // A triangle grows by a face-normal index, whether its record is
        // widened in place or copied (which takes the record's bytes too).
        TakeFromLoadBudget(std::uint64_t{triangleCount_} * (sizeof(CQvIndexedTriangle) - kPluginTriangleBytes));
        void* data = TakeRecords(header_.triangles, triangleCount_, kPluginTriangleBytes);
        if (!(data ? WidenTriangles(data, out) : CopyTriangles(out)))
            return false;
        Consumed(header_.triangles, header_.triangleCount);
        return true;
    }

    // The triangle records widened in their own storage into the model's
    // triangles, from the last to the first, so that no record is
    // overwritten before it is read.
    bool WidenTriangles(void* data, TQvTriangleList& out)
    {
        static_assert(sizeof(CQvIndexedTriangle) > kPluginTriangleBytes);
        const std::size_t count = triangleCount_;
        auto* bytes = static_cast<unsigned char*>(
            GrowListStorage(data, count * kPluginTriangleBytes, count * sizeof(CQvIndexedTriangle)));
        if (!bytes) {
            FreeListStorage(data, count * kPluginTriangleBytes);
            throw std::bad_alloc();
        }
        static_assert(sizeof(CQvIndexedTriangle) == 7 * sizeof(std::int32_t));
        const bool widened = progress_.ForEachRun(count, true, [this, bytes](std::size_t begin, std::size_t end) {
            for (std::size_t t = end; t-- > begin;) {
                std::int32_t v[6];
                std::memcpy(v, bytes + t * kPluginTriangleBytes, sizeof v);
                std::int32_t indices[7];
                if (!ToTriangle(v, indices))
                    return false;
                std::memcpy(bytes + t * sizeof(CQvIndexedTriangle), indices, sizeof indices);
            }
            return true;
        });
        if (!widened) {
            FreeListStorage(bytes, count * sizeof(CQvIndexedTriangle));
            return false;
        }
        AdoptListStorage(out, bytes, count);
        return true;
    }

    bool CopyTriangles(TQvTriangleList& out)
    {
        LockedRecords records(header_.triangles, triangleCount_, kPluginTriangleBytes);
        if (!records.ok())
            return false;
        TakeFromLoadBudget(std::uint64_t{triangleCount_} * kPluginTriangleBytes);
        out.reserve(triangleCount_);
        return progress_.ForEachRun(triangleCount_, false, [this, &records, &out](std::size_t begin, std::size_t end) {
            for (std::size_t t = begin; t < end; ++t) {
                std::int32_t v[6];
                std::memcpy(v, records.data() + t * kPluginTriangleBytes, sizeof v);
                std::int32_t indices[7];
                const bool valid = ToTriangle(v, indices);
                CQvIndexedTriangle& triangle = out.emplace_back();
                std::copy(indices, indices + 3, triangle.Vertex);
                std::copy(indices + 3, indices + 6, triangle.Normal);
                if (!valid)
                    return false;
            }
            return true;
        });
    }

    // " " for a missing name block; false for a name without its terminator.
    static bool ReadGroupName(HGLOBAL handle, std::u16string& name)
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
    bool ReadGroupIndices(const PluginGroup& record, std::vector<std::int32_t>& out)
    {
        LockedRecords records(record.indices, record.indexCount, kPluginIndexBytes);
        if (!records.ok())
            return false;
        TakeFromLoadBudget(std::uint64_t{record.indexCount} * sizeof(std::int32_t));
        ReserveInHugePages(out, record.indexCount);
        const auto copy = [this, &records, &out](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                std::int32_t index;
                std::memcpy(&index, records.data() + i * kPluginIndexBytes, sizeof index);
                if (index >= 0 && static_cast<std::uint32_t>(index) < triangleCount_)
                    out.push_back(index);
            }
            return true;
        };
        return progress_.ForEachRun(record.indexCount, false, copy);
    }

    bool ReadGroups(CQvModel& model)
    {
        {
            LockedRecords records(header_.groups, header_.groupCount, sizeof(PluginGroup));
            if (!records.ok())
                return false;
            model.Groups.reserve(header_.groupCount);
            for (std::uint32_t i = 0; i < header_.groupCount; ++i) {
                unsigned char* at = records.data() + std::size_t{i} * sizeof(PluginGroup);
                PluginGroup record;
                std::memcpy(&record, at, sizeof record);
                auto group = std::make_unique<CQvGroup>();
                if (!ReadGroupName(record.name, group->Name) || !ReadGroupIndices(record, group->TriangleIndices))
                    return false;
                std::copy(record.ambient, record.ambient + 4, group->Material.Ambient);
                std::copy(record.diffuse, record.diffuse + 4, group->Material.Diffuse);
                std::copy(record.specular, record.specular + 4, group->Material.Specular);
                group->Material.Shininess = record.shininess;
                group->Owner = &model;
                model.Groups.push_back(std::move(group));
                if (consume_) {
                    std::uint32_t names = 1;
                    Consumed(record.name, names);
                    Consumed(record.indices, record.indexCount);
                    std::memcpy(at, &record, sizeof record);
                }
            }
        }
        Consumed(header_.groups, header_.groupCount);
        return true;
    }

    PluginModel& header_;
    bool consume_;
    ConversionProgress progress_;
    // The counts as the block gave them, kept while the blocks are consumed.
    const std::uint32_t vertexCount_ = header_.vertexCount;
    const std::uint32_t normalCount_ = header_.normalCount;
    const std::uint32_t triangleCount_ = header_.triangleCount;
};

void EmptyModel(CQvModel& model)
{
    model.Groups.clear();
    model.Triangles.clear();
    model.FaceNormals.clear();
    model.EdgePairing.clear();
    model.VertexNormals.clear();
    model.Vertices.clear();
}

// Made, stopped (a cancel or, when `stoppable`, the end of the program),
// refused, or no memory (the load's budget spent or an allocation failed).
int ConvertBlock(PluginModel& header, CQvModel& model, bool consume, ProgressCallbackProc report, bool stoppable)
{
    int result = kPluginModelRefused;
    try {
        BlockReader reader(header, consume, report, stoppable);
        if (reader.Read(model))
            return kPluginModelMade;
        result = reader.Stopped() ? kPluginModelStopped : kPluginModelRefused;
    } catch (const std::bad_alloc&) {
        result = kPluginModelNoMemory;
    }
    EmptyModel(model);
    return result;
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

void MakeFaceNormals(CQvModel& model)
{
    model.FaceNormals.assign(model.Triangles.size(), TQvVector3f(0.0f, 0.0f, 1.0f));
    MakeFaceNormalsOf(model, 0, model.Triangles.size());
}

int PluginModelToModel(const PluginModel* block, CQvModel* model)
{
    if (!block || !model || block->vertexCount == 0)
        return kPluginModelRefused;
    PluginModel header = *block;
    return ConvertBlock(header, *model, false, nullptr, false);
}

int TakePluginModel(PluginModel* block, CQvModel* model, ProgressCallbackProc progress)
{
    if (!block)
        return kPluginModelRefused;
    const int result = model && block->vertexCount != 0 ? ConvertBlock(*block, *model, true, progress, true)
                                                        : kPluginModelRefused;
    FreePluginModel(block);
    return result;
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
