/*
 * Turns the working model into OBJ text and the matching MTL text. WriteObjFile emits vertices,
 * then normals, then faces group by group, and asks ReportProgress before each element whether to
 * go on. WriteMtlFile walks the groups through the same ListOrder and names each material after
 * its group, because that is the name the OBJ's usemtl lines refer to.
 */
#include "ObjWriter.h"

#include "plugins/model/common/Progress.h"

namespace {

void WritePoint(OutputFile& file, std::string_view keyword, const float* xyz)
{
    file.Text(keyword).Fixed(xyz[0]).Text(" ").Fixed(xyz[1]).Text(" ").Fixed(xyz[2]).LineEnd();
}

// `triangle` holds six 0-based indices, three vertices and then three normals. OBJ counts from 1,
// so index 0 is written as 1; widening first keeps the largest int32 from overflowing.
void WriteFace(OutputFile& file, const std::int32_t* triangle, bool withNormals)
{
    file.Text("f");
    for (int k = 0; k < 3; ++k) {
        file.Text(" ").Integer(std::int64_t{triangle[k]} + 1);
        if (withNormals)
            file.Text("//").Integer(std::int64_t{triangle[3 + k]} + 1);
    }
    file.LineEnd();
}

void WriteColor(OutputFile& file, std::string_view keyword, const float* rgb)
{
    WritePoint(file, keyword, rgb);
}

}  // namespace

int WriteObjFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work,
                 std::string_view mtlName)
{
    std::uint64_t total = GroupedTriangleCount(work);
    if (work.groupCount == 0 || total == 0)
        return -1;
    file.Text("mtllib ").Name(mtlName).LineEnd();
    for (std::uint32_t i = 0; i < work.vertexCount; ++i) {
        if (!ReportProgress(callback, i / 3, work.vertexCount))
            return 0;
        WritePoint(file, "v ", &work.vertices[3 * std::size_t{i}]);
    }
    for (std::uint32_t i = 0; i < work.normalCount; ++i) {
        // Normals take the middle third of the progress range: with 300 normals, i = 150 reports
        // (300 + 150) / 3 = 150 of 300.
        if (!ReportProgress(callback, (std::uint64_t{work.normalCount} + i) / 3, work.normalCount))
            return 0;
        WritePoint(file, "vn ", &work.normals[3 * std::size_t{i}]);
    }
    bool withNormals = work.normalCount > 0;
    // Counts faces across all groups, so the last third of the progress does not restart with each
    // group.
    std::uint64_t j = 0;
    for (std::size_t k = 0; k < work.groups.size(); ++k) {
        const WorkGroup& group = ListOrder(work, k);
        file.Text("g ").Name(group.name).LineEnd();
        file.Text("usemtl ").Name(group.name).LineEnd();
        for (std::uint32_t n = 0; n < group.indexCount; ++n, ++j) {
            if (!ReportProgress(callback, (2 * total + j) / 3, total))
                return 0;
            WriteFace(file, &work.triangles[6 * std::size_t(group.indices[n])], withNormals);
        }
    }
    return 1;
}

int WriteMtlFile(OutputFile& file, WorkModel& work)
{
    if (work.groupCount == 0)
        return -1;
    if (work.materialCount == 0)
        return 0;
    for (std::size_t k = 0; k < work.groups.size(); ++k) {
        const WorkGroup& group = ListOrder(work, k);
        // Groups that share a material each get their own copy of it, under their own name.
        const WorkMaterial& material = work.materials[group.materialIndex];
        file.Text("newmtl ").Name(group.name).LineEnd();
        WriteColor(file, "Ka ", material.ambient);
        WriteColor(file, "Kd ", material.diffuse);
        WriteColor(file, "Ks ", material.specular);
        // The file's 0 to 1000 from the 0 to 128 scale.
        file.Text("Ns ").Fixed(double{material.shininess} * 1000.0 * 0.0078125).LineEnd();
    }
    return 1;
}
