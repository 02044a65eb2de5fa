// CQvMonoMap: a one-bit raster of a model's projection onto the XY plane,
// and the tracing of its filled cells into outline rings.
//
// Cells: cell (i, j) covers x from origin x + i·(cell size x) to the next
// grid line, likewise in y. A cell is filled when an edge of a projected
// triangle passes through it or when it lies, in its row, between two such
// cells of the same triangle, so the outline never lies inside the exact
// projection.
//
// Sides of a cell, numbered counter-clockwise: 0 bottom (towards y-1),
// 1 right (x+1), 2 top (y+1), 3 left (x-1). Boundary rings run
// counter-clockwise around filled regions and clockwise around holes (the
// filled cells always on the left); filled regions are 4-connected.
#pragma once

#include "core/PolygonWithHoles.h"
#include "platform/VeskPlatform.h"

#include <cstdint>
#include <vector>

class CQvModel;
struct CQvIndexedTriangle;

class VESK_API CQvMonoMap {
public:
    // Grids above this many cells are refused: the callers pass unchecked
    // settings, and the map and its visited marks take two bytes per cell.
    static constexpr std::uint64_t kMaxCells = std::uint64_t(1) << 28;

    // n × n cells over the model's XY box (cell size box / (n - 1)). ok is
    // false for a null model, n below 2, a box of zero width or height, a
    // non-finite coordinate or a grid above kMaxCells.
    CQvMonoMap(const CQvModel* model, int divisionCount, bool& ok);
    // Square cells of the pitch on a grid anchored at multiples of it.
    CQvMonoMap(const CQvModel* model, double pitch, bool& ok);
    virtual ~CQvMonoMap() = default;

    // Releases the cells; both counts become 0.
    void Free();

    // Marks the cells of one triangle; false when the map has no cells or a
    // corner is not finite. Deleted triangles mark nothing.
    bool RasterizeTriangle(const CQvModel* model, size_t triangle);
    // The outline of the filled cells, as polygons with holes.
    bool GetOutlines(std::vector<PolygonWithHoles>& out) const;

    // Visited marks: one byte per cell, bit 1 << side set once that side is used.
    using VisitedMarks = std::vector<std::uint8_t>;
    bool TraceAllBoundaries(VisitedMarks& visited, std::vector<Ring>& rings) const;
    bool TraceBoundary(std::uint32_t x, std::uint32_t y, int side, VisitedMarks& visited,
                       Ring& ring) const;
    // The next boundary side counter-clockwise along the contour; false when
    // the given side is no boundary side.
    bool NextBoundaryStep(std::uint32_t x, std::uint32_t y, int side, std::uint32_t& nextX,
                          std::uint32_t& nextY, int& nextSide) const;

    bool IsFilled(std::uint32_t x, std::uint32_t y) const { return cells_[Index(x, y)] != 0; }
    std::uint32_t CountX() const { return countX_; }
    std::uint32_t CountY() const { return countY_; }
    double CellSizeX() const { return cellSizeX_; }
    double CellSizeY() const { return cellSizeY_; }
    double OriginX() const { return originIndexX_ * cellSizeX_; }
    double OriginY() const { return originIndexY_ * cellSizeY_; }

private:
    // Per-row x range of the edge cells of one triangle: the row is filled
    // between them. Rows are relative to the triangle's first y cell.
    struct RowSpans {
        std::vector<std::uint32_t> first, last;
        void Reset(std::uint32_t rows);
        void Mark(std::uint32_t x, std::uint32_t row)
        {
            if (x < first[row])
                first[row] = x;
            if (x > last[row])
                last[row] = x;
        }
    };

    // The cells of a triangle's three corners.
    struct CornerCells {
        std::uint32_t x[3], y[3];
    };

    bool Allocate(std::int64_t countX, std::int64_t countY);
    bool RasterizeAll(const CQvModel* model);
    // Over the triangle's cell box of nx × ny cells from row y0; false when
    // either count is below 2.
    bool FillTriangleCells(const CQvModel* model, size_t triangle, const CornerCells& cells,
                           std::uint32_t nx, std::uint32_t y0, std::uint32_t ny);
    // Marks the cells that the edge from corner a to corner b passes through.
    void MarkEdgeCells(const CQvModel* model, const CQvIndexedTriangle& triangle,
                       const CornerCells& cells, int a, int b, std::uint32_t y0,
                       RowSpans& spans) const;
    // Truncates toward zero into [0, count - 1]: a vertex at the upper edge
    // of the box can round onto the cell past the last one.
    static std::uint32_t ClampCellIndex(double v, std::uint32_t count)
    {
        if (!(v >= 1))
            return 0;
        return v >= double(count) ? count - 1 : std::uint32_t(v);
    }
    void CellOf(float x, float y, std::uint32_t& i, std::uint32_t& j) const
    {
        i = ClampCellIndex((double(x) - OriginX()) / cellSizeX_, countX_);
        j = ClampCellIndex((double(y) - OriginY()) / cellSizeY_, countY_);
    }
    void Fill(std::uint32_t x, std::uint32_t y) { cells_[Index(x, y)] = 1; }
    // A side of a filled cell whose neighbour is outside the map or empty.
    bool IsBoundarySide(std::uint32_t x, std::uint32_t y, int side) const
    {
        switch (side) {
        case 0: return y == 0 || !IsFilled(x, y - 1);
        case 1: return x + 1 == countX_ || !IsFilled(x + 1, y);
        case 2: return y + 1 == countY_ || !IsFilled(x, y + 1);
        default: return x == 0 || !IsFilled(x - 1, y);
        }
    }
    Point2f StartCorner(std::uint32_t x, std::uint32_t y, int side) const;
    size_t Index(std::uint32_t x, std::uint32_t y) const { return size_t(y) * countX_ + x; }

    double cellSizeX_ = 0;
    double cellSizeY_ = 0;
    // One byte per cell, 0 empty, 1 filled; rows of constant y are contiguous.
    std::vector<std::uint8_t> cells_;
    std::uint32_t countX_ = 0;
    std::uint32_t countY_ = 0;
    // The grid line index of cell (0, 0): every grid line's coordinate is
    // (index) × (cell size), one formula per line, so neighbouring cells
    // share their corners exactly.
    double originIndexX_ = 0;
    double originIndexY_ = 0;
    RowSpans spans_;
};

// Drops the points of a ring that lie on a straight run between their
// neighbours (reversals are kept); the first and last points always stay.
// False for an empty ring.
VESK_API bool SimplifyOutline(Ring& ring);
