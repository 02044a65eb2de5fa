/*
 * Turns the XY projection of a triangle model into a raster of filled cells, then into outline
 * polygons. Either constructor fixes a cell size and origin index from the model's bounding box,
 * allocates the cells and fills every cell between the edges of each triangle that is not deleted,
 * reporting success through `ok`. GetOutlines then follows the borders between filled and empty
 * cells, one ring per border, and hands the simplified rings to MergeRings. Cell indices count
 * from the origin index, so grid lines lie at whole multiples of the cell size, not at the box
 * corner. A failed rasterisation frees the cells, and an empty map yields no outlines.
 */
#include "core/MonoMap.h"

#include "core/PolygonUnion.h"
#include "core/ProjectedOutline.h"
#include "core/QvModel.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Grid line indices beyond this are no longer exact in double.
constexpr double kMaxGridIndex = 4503599627370496.0; // 2^52

bool IsFiniteBox(const Point2f& min, const Point2f& max)
{
    return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(max.x) &&
           std::isfinite(max.y) && min.x <= max.x && min.y <= max.y;
}

bool IsGridIndex(double index)
{
    // The limit also keeps the pitch constructor's casts to a 64-bit integer in range; NaN and
    // infinity are refused.
    return std::isfinite(index) && std::fabs(index) <= kMaxGridIndex;
}

int SignOf(float from, float to)
{
    return to > from ? 1 : (to < from ? -1 : 0);
}

// Neighbour offsets of the four sides.
constexpr int kSideDx[4] = {0, 1, 0, -1};
constexpr int kSideDy[4] = {-1, 0, 1, 0};

} // namespace

void CQvMonoMap::RowSpans::Reset(std::uint32_t rows)
{
    // An untouched row has its first cell above its last, which is how FillTriangleCells
    // recognises and skips it.
    first.assign(rows, UINT32_MAX);
    last.assign(rows, 0);
}

CQvMonoMap::CQvMonoMap(const CQvModel* model, int divisionCount, bool& ok)
{
    ok = false;
    Point2f min, max;
    if (!model || divisionCount <= 1 || !GetModelBoundingBoxXY(model, min, max) ||
        !IsFiniteBox(min, max))
        return;
    // The box spans one cell fewer than the count, because the grid is aligned to multiples of the
    // cell size and the box may straddle one more. With 10 divisions and x from 0.5 to 9.5 the
    // cell size is 1, the origin index is 0 and the maximum falls in cell 9, the last column.
    float divisions = float(divisionCount - 1);
    cellSizeX_ = double((max.x - min.x) / divisions);
    cellSizeY_ = double((max.y - min.y) / divisions);
    // A flat box has no cell size to divide by.
    if (!(cellSizeX_ > 0) || !(cellSizeY_ > 0) || !std::isfinite(cellSizeX_) ||
        !std::isfinite(cellSizeY_))
        return;
    originIndexX_ = std::floor(double(min.x) / cellSizeX_);
    originIndexY_ = std::floor(double(min.y) / cellSizeY_);
    if (!IsGridIndex(originIndexX_) || !IsGridIndex(originIndexY_) ||
        !Allocate(divisionCount, divisionCount))
        return;
    ok = RasterizeAll(model);
}

CQvMonoMap::CQvMonoMap(const CQvModel* model, double pitch, bool& ok)
{
    ok = false;
    Point2f min, max;
    if (!model || !(pitch > 0) || !std::isfinite(pitch) ||
        !GetModelBoundingBoxXY(model, min, max) || !IsFiniteBox(min, max))
        return;
    cellSizeX_ = cellSizeY_ = pitch;
    // The column count follows from the cells holding the two extremes. For pitch 0.5 and x from
    // 0.75 to 2 the indices are 1 and 4, which gives 4 columns.
    double fx0 = std::floor(min.x / pitch), fy0 = std::floor(min.y / pitch);
    double fx1 = std::floor(max.x / pitch), fy1 = std::floor(max.y / pitch);
    if (!IsGridIndex(fx0) || !IsGridIndex(fy0) || !IsGridIndex(fx1) || !IsGridIndex(fy1))
        return;
    originIndexX_ = fx0;
    originIndexY_ = fy0;
    if (!Allocate(std::int64_t(fx1) - std::int64_t(fx0) + 1, std::int64_t(fy1) - std::int64_t(fy0) + 1))
        return;
    ok = RasterizeAll(model);
}

void CQvMonoMap::Free()
{
    cells_ = {};
    countX_ = countY_ = 0;
}

bool CQvMonoMap::Allocate(std::int64_t countX, std::int64_t countY)
{
    // Each count is bounded before the two are multiplied, so the product is formed only from
    // values of at most kMaxCells.
    if (countX < 1 || countY < 1 || std::uint64_t(countX) > kMaxCells ||
        std::uint64_t(countY) > kMaxCells || std::uint64_t(countX) * std::uint64_t(countY) > kMaxCells)
        return false;
    try {
        cells_.assign(size_t(countX) * size_t(countY), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The counts are set only once the cells exist, so a failed allocation does not leave
    // dimensions without storage.
    countX_ = std::uint32_t(countX);
    countY_ = std::uint32_t(countY);
    return true;
}

bool CQvMonoMap::RasterizeAll(const CQvModel* model)
{
    try {
        for (size_t t = 0; t < model->Triangles.size(); ++t) {
            if (!RasterizeTriangle(model, t)) {
                // One refused triangle discards the whole map, so no partly filled raster is left
                // to be outlined.
                Free();
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        Free();
        return false;
    }
    return true;
}

bool CQvMonoMap::RasterizeTriangle(const CQvModel* model, size_t triangle)
{
    if (cells_.empty() || countX_ == 0 || countY_ == 0)
        return false;
    const CQvIndexedTriangle& tri = model->Triangles[triangle];
    if (tri.IsDeleted())
        return true;
    CornerCells cells;
    std::uint32_t* xs = cells.x;
    std::uint32_t* ys = cells.y;
    for (int c = 0; c < 3; ++c) {
        const TQvVector3f& v = model->Vertices[size_t(tri.Vertex[c])];
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return false;
        CellOf(v.x, v.y, xs[c], ys[c]);
    }
    auto [xmin, xmax] = std::minmax({xs[0], xs[1], xs[2]});
    auto [ymin, ymax] = std::minmax({ys[0], ys[1], ys[2]});
    // A triangle within one column or one row covers exactly the cells between its extremes. Both
    // cases must be handled here, as FillTriangleCells refuses fewer than two columns or rows.
    if (xmin == xmax) {
        for (std::uint32_t y = ymin; y <= ymax; ++y)
            Fill(xmin, y);
        return true;
    }
    if (ymin == ymax) {
        std::fill_n(cells_.begin() + std::ptrdiff_t(Index(xmin, ymin)), xmax - xmin + 1, 1);
        return true;
    }
    return FillTriangleCells(model, triangle, cells, xmax - xmin + 1, ymin, ymax - ymin + 1);
}

// The edge cells of the triangle, then every cell of a row between its
// first and last edge cell.
bool CQvMonoMap::FillTriangleCells(const CQvModel* model, size_t triangle, const CornerCells& cells,
                                   std::uint32_t nx, std::uint32_t y0, std::uint32_t ny)
{
    if (nx < 2 || ny < 2)
        return false;
    const CQvIndexedTriangle& tri = model->Triangles[triangle];
    if (tri.IsDeleted())
        return true;
    // The spans are indexed by row relative to y0 and must be reset before the three edges are
    // marked, since the same member serves each triangle. A triangle is convex, so one first and
    // one last cell describe a row completely.
    spans_.Reset(ny);
    for (int c = 0; c < 3; ++c)
        MarkEdgeCells(model, tri, cells, c, (c + 1) % 3, y0, spans_);
    for (std::uint32_t row = 0; row < ny; ++row) {
        if (spans_.first[row] > spans_.last[row])
            continue;
        auto begin = cells_.begin() + std::ptrdiff_t(Index(spans_.first[row], y0 + row));
        std::fill_n(begin, spans_.last[row] - spans_.first[row] + 1, 1);
    }
    return true;
}

// Cell-by-cell walk along the segment from A to B (a grid traversal); a tie
// between the next x and the next y grid line steps in x.
void CQvMonoMap::MarkEdgeCells(const CQvModel* model, const CQvIndexedTriangle& tri,
                               const CornerCells& cells, int a, int b, std::uint32_t y0,
                               RowSpans& spans) const
{
    const TQvVector3f& pa = model->Vertices[size_t(tri.Vertex[a])];
    const TQvVector3f& pb = model->Vertices[size_t(tri.Vertex[b])];
    std::uint32_t ax = cells.x[a], ay = cells.y[a], bx = cells.x[b], by = cells.y[b];
    int sx = SignOf(pa.x, pb.x), sy = SignOf(pa.y, pb.y);
    double dx = double(std::fabs(pb.x - pa.x)), dy = double(std::fabs(pb.y - pa.y));
    auto mark = [&] { spans.Mark(ax, ay - y0); };
    // An axis-parallel edge would divide by zero below, so it is walked along its one changing
    // axis. Adding a sign of -1 as unsigned wraps around and lowers the index by one.
    if (dx == 0 || dy == 0) {
        mark();
        while (dx == 0 ? ay != by : ax != bx) {
            if (dx == 0)
                ay += std::uint32_t(sy);
            else
                ax += std::uint32_t(sx);
            mark();
        }
        return;
    }
    double x0 = ax * cellSizeX_ + OriginX();
    double yLow = ay * cellSizeY_ + OriginY();
    // tX and tY are the fractions of the segment, 0 at A and 1 at B, at which it meets the next x
    // and y grid line. With cell size 1, from (0.5, 0.5) to (2.5, 1.5), tX is 0.25 with step 0.5
    // and tY is 0.5 with step 1, so the walk marks (0,0), (1,0), (1,1) and (2,1). It stops when
    // the next step would leave B's column or row.
    double tX = sx > 0 ? (x0 + cellSizeX_ - pa.x) / dx : (pa.x - x0) / dx;
    double tY = sy > 0 ? (yLow + cellSizeY_ - pa.y) / dy : (pa.y - yLow) / dy;
    double stepX = cellSizeX_ / dx, stepY = cellSizeY_ / dy;
    for (;;) {
        mark();
        if (tY >= tX) {
            if (ax == bx)
                break;
            ax += std::uint32_t(sx);
            tX += stepX;
        } else {
            if (ay == by)
                break;
            ay += std::uint32_t(sy);
            tY += stepY;
        }
    }
}

Point2f CQvMonoMap::StartCorner(std::uint32_t x, std::uint32_t y, int side) const
{
    // Sides 0 to 3 face low y, high x, high y and low x, and each starts where the previous one
    // ends, counter-clockwise around the cell. Corners are computed from the grid index, not
    // accumulated along the contour, so cells sharing a corner get identical floats.
    double gx = originIndexX_ + x + (side == 1 || side == 2 ? 1 : 0);
    double gy = originIndexY_ + y + (side == 2 || side == 3 ? 1 : 0);
    return {float(gx * cellSizeX_), float(gy * cellSizeY_)};
}

bool CQvMonoMap::GetOutlines(std::vector<PolygonWithHoles>& out) const
{
    if (cells_.empty() || countX_ == 0 || countY_ == 0)
        return false;
    try {
        // One byte per cell, with bit `side` set once that side belongs to a ring.
        VisitedMarks visited(cells_.size(), 0);
        std::vector<Ring> rings;
        if (!TraceAllBoundaries(visited, rings))
            return false;
        return MergeRings(rings, out);
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
}

bool CQvMonoMap::TraceAllBoundaries(VisitedMarks& visited, std::vector<Ring>& rings) const
{
    if (cells_.empty() || countX_ == 0 || countY_ == 0 || visited.size() != cells_.size())
        return false;
    for (std::uint32_t y = 0; y < countY_; ++y) {
        for (std::uint32_t x = 0; x < countX_; ++x) {
            if (!IsFilled(x, y))
                continue;
            // Only boundary sides are ever traced, so only they need marks.
            for (int side = 0; side < 4; ++side) {
                // Skipping marked sides gives each border a single ring. Filled cells stay on the
                // left of the walk, so outer borders run counter-clockwise and the borders of
                // holes clockwise.
                if (!IsBoundarySide(x, y, side) || (visited[Index(x, y)] & (1u << side)))
                    continue;
                if (!TraceBoundary(x, y, side, visited, rings.emplace_back()))
                    return false;
            }
        }
    }
    return true;
}

bool CQvMonoMap::TraceBoundary(std::uint32_t x, std::uint32_t y, int side, VisitedMarks& visited,
                               Ring& ring) const
{
    if (x >= countX_ || y >= countY_ || !IsFilled(x, y) || !IsBoundarySide(x, y, side))
        return false;
    // Each boundary side is used once, so a contour has at most 4 per cell.
    std::uint64_t bound = std::uint64_t(cells_.size()) * 4;
    std::uint32_t cx = x, cy = y;
    int cs = side;
    for (std::uint64_t step = 0; step <= bound; ++step) {
        ring.push_back(StartCorner(cx, cy, cs));
        visited[Index(cx, cy)] |= std::uint8_t(1u << cs);
        if (!NextBoundaryStep(cx, cy, cs, cx, cy, cs))
            return false;
        // The test comes before the starting corner would be added again, so the ring is closed
        // implicitly, without a repeated point. The side must match too, since a contour can pass
        // through the same cell several times.
        if (cx == x && cy == y && cs == side)
            return SimplifyOutline(ring);
    }
    return false;
}

bool CQvMonoMap::NextBoundaryStep(std::uint32_t x, std::uint32_t y, int side, std::uint32_t& nextX,
                                  std::uint32_t& nextY, int& nextSide) const
{
    if (x >= countX_ || y >= countY_ || side < 0 || side > 3 || !IsFilled(x, y) ||
        !IsBoundarySide(x, y, side))
        return false;
    // From side 0 of cell (2,3) the looks are side 1 of (2,3), side 0 of (3,3) and side 3 of
    // (3,2). Each move crosses a side that is not a boundary, so it enters a filled cell. Because
    // the left turn is tried first, cells touching only at a corner are not joined there.
    int d = (side + 1) % 4;
    std::uint32_t cx = x, cy = y;
    // Turn left when possible, else straight on, else right: at most three looks.
    for (int look = 0; look < 4; ++look) {
        if (IsBoundarySide(cx, cy, d)) {
            nextX = cx;
            nextY = cy;
            nextSide = d;
            return true;
        }
        cx = std::uint32_t(std::int64_t(cx) + kSideDx[d]);
        cy = std::uint32_t(std::int64_t(cy) + kSideDy[d]);
        d = (d + 3) % 4;
    }
    return false;
}

bool SimplifyOutline(Ring& ring)
{
    if (ring.empty())
        return false;
    Ring kept{ring.front()};
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        const Point2f& last = kept.back();
        const Point2f& p = ring[i];
        const Point2f& q = ring[i + 1];
        float ux = q.x - last.x, uy = q.y - last.y;
        float wx = p.x - last.x, wy = p.y - last.y;
        float cross = uy * wx - ux * wy;
        // A point is dropped only when it lies exactly on the line from the last kept point to the
        // next one and not behind the former; a reversal is kept. The corners (0,0), (1,0), (2,0),
        // (2,1), (1,1), (0,1) reduce to the four of the rectangle. The ring's first and last
        // points stay even on a straight run.
        if (cross != 0 || ux * wx + uy * wy < 0)
            kept.push_back(p);
    }
    if (ring.size() > 1)
        kept.push_back(ring.back());
    ring = std::move(kept);
    return true;
}
