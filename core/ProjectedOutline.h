// The outline of a triangle model seen from above (+z): the region of the XY
// plane its triangles cover, traced on a raster (CQvMonoMap) and united into
// polygons with counter-clockwise outer rings and clockwise holes.
#pragma once

#include "core/PolygonWithHoles.h"
#include "platform/VeskPlatform.h"

#include <vector>

class CQvModel;

// By a division count: n × n cells over the model's XY box. False for a null
// model, n below 2, a box of zero width or height, a non-finite coordinate,
// a grid too large, or a failed union. A model without live triangles gives
// true with an empty outline. out is emptied first except for a null model.
VESK_API bool TraceProjectedOutlineByCount(const CQvModel* model, int divisionCount,
                                           std::vector<PolygonWithHoles>& out);
// By a pitch: square cells on a grid anchored at multiples of the pitch (a
// flat box gives one row or column of cells). False for a pitch that is not
// positive, otherwise as above.
VESK_API bool TraceProjectedOutlineByPitch(const CQvModel* model, std::vector<PolygonWithHoles>& out,
                                           double pitch);

// The XY box of the vertices of the model's triangles (indices of -1
// skipped). False for a null model or one without triangles; when every
// index is -1 the box keeps its start values (min at the largest float, max
// at its negative).
VESK_API bool GetModelBoundingBoxXY(const CQvModel* model, Point2f& min, Point2f& max);
