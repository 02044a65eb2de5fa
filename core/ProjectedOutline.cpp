/*
 * Turns a triangle model into its outline in the XY plane and measures its XY box. Both trace
 * entry points share one template, which builds a raster map from the model and asks it for the
 * outlines. The box function works on its own and reads only the triangles and vertices.
 */
#include "core/ProjectedOutline.h"

#include "core/MonoMap.h"
#include "core/QvModel.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>

namespace {

bool HasLiveTriangle(const CQvModel& model)
{
    return std::any_of(model.Triangles.begin(), model.Triangles.end(),
                       [](const CQvIndexedTriangle& t) { return !t.IsDeleted(); });
}

// The type of resolution picks the CQvMonoMap constructor: an int is a division count, a double a
// pitch. Keep the callers' argument types, as a conversion would change the meaning.
template <typename Resolution>
bool TraceProjectedOutline(const CQvModel* model, std::vector<PolygonWithHoles>& out,
                           Resolution resolution)
{
    if (!model)
        return false;
    out.clear();
    // Deleted triangles cover nothing; without a live one the box is empty.
    if (!HasLiveTriangle(*model))
        return true;
    try {
        // The constructor reports failure through ok, so the outlines are asked for only once it
        // is true.
        bool ok = false;
        auto map = std::make_unique<CQvMonoMap>(model, resolution, ok);
        return ok && map->GetOutlines(out);
    } catch (const std::bad_alloc&) {
        // Memory may run out with some polygons already stored; a failed trace must not leave
        // them.
        out.clear();
        return false;
    }
}

} // namespace

bool TraceProjectedOutlineByCount(const CQvModel* model, int divisionCount,
                                  std::vector<PolygonWithHoles>& out)
{
    return TraceProjectedOutline(model, out, divisionCount);
}

bool TraceProjectedOutlineByPitch(const CQvModel* model, std::vector<PolygonWithHoles>& out,
                                  double pitch)
{
    return TraceProjectedOutline(model, out, pitch);
}

bool GetModelBoundingBoxXY(const CQvModel* model, Point2f& min, Point2f& max)
{
    // The inverted start lets the first vertex replace both corners: (2, 5) then (4, 1) gives min
    // (2, 1), max (4, 5).
    min = {FLT_MAX, FLT_MAX};
    max = {-FLT_MAX, -FLT_MAX};
    if (!model || model->Triangles.empty())
        return false;
    for (const CQvIndexedTriangle& t : model->Triangles) {
        for (int index : t.Vertex) {
            // Indices are tested one by one, so a deleted triangle {3, -1, 7} still adds vertices
            // 3 and 7.
            if (index == -1)
                continue;
            const TQvVector3f& v = model->Vertices[size_t(index)];
            min.x = std::min(min.x, v.x);
            min.y = std::min(min.y, v.y);
            max.x = std::max(max.x, v.x);
            max.y = std::max(max.y, v.y);
        }
    }
    return true;
}
