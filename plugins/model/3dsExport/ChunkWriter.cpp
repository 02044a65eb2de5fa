/*
 * Writes the file front to back without seeking, so each chunk's length is computed before its
 * contents. EditorLength sums the whole file first, then Write3dsFile writes all materials and
 * after them the objects, splitting large groups. The length formulas, the piece loop in
 * EditorLength and the writing code describe the same layout: a change to one needs the same
 * change in the others, or readers lose their place.
 */
#include "ChunkWriter.h"

#include "plugins/model/common/Progress.h"

#include <algorithm>
#include <limits>

namespace {

// The most triangles one object holds: its 3 vertices a triangle are
// counted and numbered in 16 bits.
constexpr std::uint32_t kMaxObjectTriangles = std::numeric_limits<std::uint16_t>::max() / 3;

// A group's object count: its triangles in pieces of at most
// kMaxObjectTriangles, and one (empty) object for a group without any.
std::uint32_t ObjectCount(const WorkGroup& group)
{
    // Rounds up: 50000 triangles at 21845 an object give 3 objects, of 21845, 21845 and 6310.
    return std::max<std::uint32_t>(1, (group.indexCount + kMaxObjectTriangles - 1) /
                                          kMaxObjectTriangles);
}

// Chunk lengths, header included, for a name of L bytes (the zero byte
// not counted) and an object of n triangles.
std::uint64_t MaterialLength(std::uint64_t L) { return L + 101; }
// The sum of header 6, name L + 1 and mesh chunk 46n + L + 31. The mesh chunk is in turn its
// header 6, the vertex list 36n + 8 and the face list 10n + L + 17.
std::uint64_t ObjectLength(std::uint64_t L, std::uint64_t n) { return 46 * n + 2 * L + 38; }

std::uint64_t EditorLength(WorkModel& work)
{
    std::uint64_t length = 6;
    for (const auto& group : work.groups) {
        std::uint64_t L = group->name.size();
        length += MaterialLength(L);
        std::uint32_t rest = group->indexCount;
        for (std::uint32_t piece = 0; piece < ObjectCount(*group); ++piece) {
            std::uint32_t n = std::min(rest, kMaxObjectTriangles);
            length += ObjectLength(L, n);
            rest -= n;
        }
    }
    return length;
}

void Header(OutputFile& file, std::uint16_t id, std::uint64_t length)
{
    // The cast loses nothing: Write3dsFile refuses a file whose outermost length passes 32 bits,
    // and every inner chunk is shorter.
    file.U16(id).U32(static_cast<std::uint32_t>(length));
}

void WriteColor(OutputFile& file, std::uint16_t id, const float* rgb)
{
    // 24 is this header and the inner chunk of 18, which is a header and three 4-byte floats.
    Header(file, id, 24);
    Header(file, 0x0010, 18);
    file.F32(rgb[0]).F32(rgb[1]).F32(rgb[2]);
}

void WriteMaterial(OutputFile& file, const WorkGroup& group, const WorkMaterial& material)
{
    std::uint64_t L = group.name.size();
    Header(file, 0xAFFF, MaterialLength(L));
    Header(file, 0xA000, L + 7);
    file.ZeroTerminated(group.name);
    WriteColor(file, 0xA010, material.ambient);
    WriteColor(file, 0xA020, material.diffuse);
    WriteColor(file, 0xA030, material.specular);
    Header(file, 0xA040, 16);
    Header(file, 0x0031, 10);
    // The shininess as a percentage of 128.
    file.F32(material.shininess * 0.0078125f * 100.0f);
}

// Writes one object of the `n` triangles at `indices`; false once cancelled.
// `calls` counts the progress calls over the whole file.
bool WriteObject(OutputFile& file, ProgressCallbackProc callback, WorkModel& work,
                 const WorkGroup& group, const std::int32_t* indices, std::uint32_t n,
                 std::uint64_t total, std::uint64_t& calls)
{
    std::uint64_t L = group.name.size();
    Header(file, 0x4000, ObjectLength(L, n));
    file.ZeroTerminated(group.name);
    Header(file, 0x4100, 46 * std::uint64_t{n} + L + 31);
    Header(file, 0x4110, 36 * std::uint64_t{n} + 8);
    // At most 3 * 21845 = 65535, the largest count 16 bits hold.
    file.U16(static_cast<std::uint16_t>(3 * n));
    for (std::uint32_t t = 0; t < n; ++t) {
        // Both loops count each triangle once, so half the calls is the progress in triangles: one
        // object of 10 triangles makes calls 0 to 19, reported as 0 to 9.
        if (!ReportProgress(callback, calls++ / 2, total))
            return false;
        for (int corner = 0; corner < 3; ++corner) {
            // Corners are written out per triangle, with no sharing of vertices, which is why the
            // face list can number them 3t, 3t + 1 and 3t + 2.
            const float* xyz = TriangleCorner(work, indices[t], corner);
            file.F32(xyz[0]).F32(xyz[1]).F32(xyz[2]);
        }
    }
    // Contains the 0x4130 chunk written below, whose L + 2n + 9 bytes are part of this length.
    Header(file, 0x4120, 10 * std::uint64_t{n} + L + 17);
    file.U16(static_cast<std::uint16_t>(n));
    for (std::uint32_t t = 0; t < n; ++t) {
        if (!ReportProgress(callback, calls++ / 2, total))
            return false;
        file.U16(static_cast<std::uint16_t>(3 * t)).U16(static_cast<std::uint16_t>(3 * t + 1));
        file.U16(static_cast<std::uint16_t>(3 * t + 2)).U16(7);
    }
    Header(file, 0x4130, L + 2 * std::uint64_t{n} + 9);
    file.ZeroTerminated(group.name);
    file.U16(static_cast<std::uint16_t>(n));
    for (std::uint32_t t = 0; t < n; ++t)
        file.U16(static_cast<std::uint16_t>(t));
    return true;
}

}  // namespace

int Write3dsFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work)
{
    std::uint64_t total = GroupedTriangleCount(work);
    if (work.groupCount == 0 || total == 0)
        return -1;
    std::uint64_t editor = EditorLength(work);
    // Tested before the first byte is written; editor + 6 is the length of the outermost chunk.
    if (editor + 6 > std::numeric_limits<std::uint32_t>::max())
        return -1;
    Header(file, 0x4D4D, editor + 6);
    Header(file, 0x3D3D, editor);
    for (std::size_t g = 0; g < work.groups.size(); ++g) {
        const WorkGroup& group = ListOrder(work, g);
        WriteMaterial(file, group, work.materials[group.materialIndex]);
    }
    std::uint64_t calls = 0;
    for (std::size_t g = 0; g < work.groups.size(); ++g) {
        const WorkGroup& group = ListOrder(work, g);
        std::uint32_t done = 0;
        for (std::uint32_t piece = 0; piece < ObjectCount(group); ++piece) {
            // An empty group still passes here once, with n = 0, matching the empty object
            // EditorLength counted.
            std::uint32_t n = std::min(group.indexCount - done, kMaxObjectTriangles);
            if (!WriteObject(file, callback, work, group, group.indices.data() + done, n, total,
                             calls))
                return 0;
            done += n;
        }
    }
    return 1;
}
