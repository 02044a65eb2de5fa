/*
 * Flattens the groups into one triangle list and walks it three times, for vertices, edges and
 * faces, after a header with the three counts. Nothing is shared between triangles, so every
 * number follows from a triangle's position in the list, and all three loops must keep that same
 * order.
 */
#include "GtsWriter.h"

#include "plugins/model/common/Progress.h"

#include <vector>

namespace {

// The grouped triangles in writing order: groups in list order, each
// group's indices in order.
std::vector<std::int32_t> TrianglesInOrder(WorkModel& work)
{
    std::vector<std::int32_t> order;
    order.reserve(GroupedTriangleCount(work));
    for (std::size_t g = 0; g < work.groups.size(); ++g) {
        const WorkGroup& group = ListOrder(work, g);
        // Takes indexCount entries, not the whole vector, to match the count reserved above.
        order.insert(order.end(), group.indices.begin(), group.indices.begin() + group.indexCount);
    }
    return order;
}

void WriteNumbers(OutputFile& file, std::initializer_list<std::int64_t> numbers)
{
    const char* separator = "";
    for (std::int64_t n : numbers) {
        file.Text(separator).Integer(n);
        separator = " ";
    }
    file.LineEnd();
}

}  // namespace

int WriteGtsFile(OutputFile& file, ProgressCallbackProc callback, WorkModel& work)
{
    std::vector<std::int32_t> triangles = TrianglesInOrder(work);
    std::int64_t total = static_cast<std::int64_t>(triangles.size());
    if (total == 0)
        return -1;
    // LF: the GTS library's own reader, the format's reference, refuses CR LF.
    file.EndLinesWithLf();
    WriteNumbers(file, {3 * total, 3 * total, total});
    for (std::int64_t k = 0; k < total; ++k) {
        // The loops split the progress range in thirds: with 300 triangles they report 0 to 99,
        // 100 to 199 and 200 to 299.
        if (!ReportProgress(callback, k / 3, total))
            return 0;
        for (int corner = 0; corner < 3; ++corner) {
            const float* xyz = TriangleCorner(work, triangles[k], corner);
            file.Fixed(xyz[0]).Text(" ").Fixed(xyz[1]).Text(" ").Fixed(xyz[2]).LineEnd();
        }
    }
    for (std::int64_t k = 0; k < total; ++k) {
        if (!ReportProgress(callback, (total + k) / 3, total))
            return 0;
        // GTS numbers from 1: triangle k = 1 has vertices 4, 5, 6 and edges 4-5, 5-6, 6-4, which
        // are themselves edges 4, 5, 6.
        WriteNumbers(file, {3 * k + 1, 3 * k + 2});
        WriteNumbers(file, {3 * k + 2, 3 * k + 3});
        WriteNumbers(file, {3 * k + 3, 3 * k + 1});
    }
    for (std::int64_t k = 0; k < total; ++k) {
        if (!ReportProgress(callback, (2 * total + k) / 3, total))
            return 0;
        WriteNumbers(file, {3 * k + 1, 3 * k + 2, 3 * k + 3});
    }
    return 1;
}
