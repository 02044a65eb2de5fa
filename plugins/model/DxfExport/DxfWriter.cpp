/*
 * Walks the groups in list order and writes each triangle as a 3DFACE record inside one ENTITIES
 * section, with WriteCorner adding the coordinates. A model without grouped triangles fails before
 * any text is written, while a cancel stops between two records and leaves the section unclosed.
 */
#include "DxfWriter.h"

#include "plugins/model/common/Progress.h"

namespace {

// Corner k's coordinates under the codes 1k, 2k and 3k.
void WriteCorner(OutputFile& file, int k, const float* xyz)
{
    for (int axis = 0; axis < 3; ++axis) {
        // The y of corner 2, for example, gets code 10 * 2 + 2 = 22.
        file.Text("\t").Integer(10 * (axis + 1) + k).LineEnd();
        file.Fixed(xyz[axis]).LineEnd();
    }
}

}  // namespace

int WriteDxfFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work)
{
    std::uint64_t total = GroupedTriangleCount(work);
    if (total == 0)
        return -1;
    file.Text("\t0\r\nSECTION\r\n\t2\r\nENTITIES\r\n");
    std::uint64_t k = 0;
    for (std::size_t g = 0; g < work.groups.size(); ++g) {
        const WorkGroup& group = ListOrder(work, g);
        for (std::uint32_t n = 0; n < group.indexCount; ++n, ++k) {
            if (!ReportProgress(callback, k, total))
                return 0;
            std::int32_t triangle = group.indices[n];
            file.Text("\t0\r\n3DFACE\r\n\t8\r\n").Name(group.name).LineEnd();
            // The third corner again as the fourth: a triangle.
            for (int corner = 0; corner < 4; ++corner)
                WriteCorner(file, corner, TriangleCorner(work, triangle, corner < 3 ? corner : 2));
            file.Text("\t62\r\n0\r\n");
        }
    }
    file.Text("\t0\r\nENDSEC\r\n\t0\r\nEOF\r\n");
    return 1;
}
