/*
 * Checks how a model's triangles, seen along Z, become polygons made of grid cells. A test fills a
 * CQvModel through the Add helpers, then either builds a CQvMonoMap and looks at its cells and
 * rings, or traces the outline by pitch or by count and measures the polygons. Many shapes use a
 * pitch of 1, so that an area is simply the number of filled cells. The traced result must also
 * replace whatever the output vector held before, on failure as well as for an empty outline.
 */
#include "core/Geometry.h"
#include "core/MonoMap.h"
#include "core/ProjectedOutline.h"
#include "core/QvModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Appends three vertices of its own and one triangle over them. Corners are not shared between
// triangles, and indices already in the model stay valid.
void AddTriangle(CQvModel& model, float x0, float y0, float x1, float y1, float x2, float y2)
{
    // Taken before the vertices are added: with 3 in the model, the new triangle gets 3, 4 and 5.
    int base = int(model.Vertices.size());
    model.Vertices.push_back({x0, y0, 0});
    model.Vertices.push_back({x1, y1, 0});
    model.Vertices.push_back({x2, y2, 0});
    CQvIndexedTriangle t;
    for (int c = 0; c < 3; ++c)
        t.Vertex[c] = base + c;
    model.Triangles.push_back(t);
}

// A small triangle inside cell (i, j) of the unit grid: fills that cell alone.
void AddCellTriangle(CQvModel& model, int i, int j)
{
    // Corners stay a quarter cell away from the grid lines, so rounding cannot push one into a
    // neighbour: cell (2, 3) gets x 2.25 to 2.75 and y 3.25 to 3.75.
    AddTriangle(model, i + 0.25f, j + 0.25f, i + 0.75f, j + 0.25f, i + 0.5f, j + 0.75f);
}

void AddSquare(CQvModel& model, float x0, float y0, float x1, float y1)
{
    // Both halves run counterclockwise as long as x0 < x1 and y0 < y1.
    AddTriangle(model, x0, y0, x1, y0, x1, y1);
    AddTriangle(model, x0, y0, x1, y1, x0, y1);
}

double TotalArea(const std::vector<PolygonWithHoles>& polygons)
{
    double area = 0;
    for (const PolygonWithHoles& p : polygons)
        area += PolygonWithHolesArea(p);
    return area;
}

// Compares exactly and by position, so the same loop started at another corner or run the other
// way round does not match.
bool SameRing(const Ring& ring, const Ring& expected)
{
    if (ring.size() != expected.size())
        return false;
    for (size_t i = 0; i < ring.size(); ++i)
        if (ring[i].x != expected[i].x || ring[i].y != expected[i].y)
            return false;
    return true;
}

// A 6 × 6 block of cells without the four cells whose indices are 2 or 3.
void AddPerforatedBlock(CQvModel& model)
{
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            if (!((i == 2 || i == 3) && (j == 2 || j == 3)))
                AddCellTriangle(model, i, j);
}

TEST(MonoMap, PerforatedBlockTracesItsTwoRingsCornerByCorner)
{
    CQvModel model;
    AddPerforatedBlock(model);
    bool ok = false;
    CQvMonoMap map(&model, 1.0, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(map.CountX(), 6u);
    EXPECT_EQ(map.CountY(), 6u);
    // One zeroed mark for each of the 6 × 6 cells.
    CQvMonoMap::VisitedMarks visited(36, 0);
    std::vector<Ring> rings;
    ASSERT_TRUE(map.TraceAllBoundaries(visited, rings));
    ASSERT_EQ(rings.size(), 2u);
    // The outer ring runs counterclockwise and the hole clockwise. Each has five points for four
    // corners because a ring keeps its first and last point even on a straight side: (0, 1) here,
    // (3, 2) in the hole.
    EXPECT_TRUE(SameRing(rings[0], {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 1}}));
    EXPECT_TRUE(SameRing(rings[1], {{3, 2}, {2, 2}, {2, 4}, {4, 4}, {4, 2}}));

    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(TraceProjectedOutlineByPitch(&model, out, 1.0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Holes.size(), 1u);
    // 36 cells less the 4 of the hole.
    EXPECT_FLOAT_EQ(PolygonWithHolesArea(out[0]), 32);
}

// The box is 2 wide, but x from 0.5 to 2.5 meets the cells 0, 1 and 2 of a grid with lines at
// whole numbers. A grid starting at the box's own corner would need only two columns.
TEST(MonoMap, PitchGridIsAnchoredAtMultiplesOfThePitch)
{
    CQvModel model;
    AddTriangle(model, 0.5f, 0.5f, 2.5f, 0.5f, 1.5f, 0.7f);
    bool ok = false;
    CQvMonoMap map(&model, 1.0, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(map.CountX(), 3u);
    EXPECT_EQ(map.CountY(), 1u);
    EXPECT_EQ(map.OriginX(), 0.0);
}

TEST(MonoMap, CountGridHasNByNCellsOfTheBoxShape)
{
    CQvModel model;
    AddTriangle(model, 0, 0, 9, 0, 0, 3);
    bool ok = false;
    CQvMonoMap map(&model, 10, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(map.CountX(), 10u);
    EXPECT_EQ(map.CountY(), 10u);
    // The box side is divided by one less than the count: 9 / (10 - 1) = 1.
    EXPECT_DOUBLE_EQ(map.CellSizeX(), 1.0);
    // Divided as floats and then widened; a third computed in double would differ by more than the
    // comparison allows.
    EXPECT_DOUBLE_EQ(map.CellSizeY(), double(3.0f / 9.0f));
}

TEST(MonoMap, TriangleInOneCellGivesThatSquare)
{
    CQvModel model;
    AddTriangle(model, 2.2f, 3.2f, 2.8f, 3.2f, 2.5f, 3.9f);
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(TraceProjectedOutlineByPitch(&model, out, 1.0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].Holes.empty());
    EXPECT_FLOAT_EQ(PolygonWithHolesArea(out[0]), 1);
    EXPECT_EQ(out[0].Outer.size(), 4u);
}

TEST(MonoMap, TriangleInOneColumnFillsTheRunBetweenItsCells)
{
    CQvModel model;
    // The corners lie in the cells (0, 0) and (0, 4) only; the rows 1 to 3 between them must be
    // filled too.
    AddTriangle(model, 0.2f, 0.5f, 0.8f, 0.5f, 0.5f, 4.5f);
    AddCellTriangle(model, 3, 0); // widens the grid so the column is not the whole map
    bool ok = false;
    CQvMonoMap map(&model, 1.0, ok);
    ASSERT_TRUE(ok);
    for (std::uint32_t y = 0; y < 5; ++y)
        EXPECT_TRUE(map.IsFilled(0, y)) << y;
    EXPECT_FALSE(map.IsFilled(1, 0));
}

// The two cells share just the point (1, 1). Cells join across an edge, not across a corner, so
// each gives its own square of area 1.
TEST(MonoMap, CellsTouchingAtACornerMakeTwoPolygons)
{
    CQvModel model;
    AddCellTriangle(model, 0, 0);
    AddCellTriangle(model, 1, 1);
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(TraceProjectedOutlineByPitch(&model, out, 1.0));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(float(TotalArea(out)), 2);
}

// Vertices at the upper edge of the box can round onto the cell past the last.
TEST(MonoMap, UpperEdgeVertexStaysInsideTheGrid)
{
    CQvModel model;
    AddSquare(model, 59.29878616333008f, 0, 91.09668731689453f, 31.79790115356445f);
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(TraceProjectedOutlineByCount(&model, 1000, out));
    ASSERT_EQ(out.size(), 1u);
    double exact = (91.09668731689453 - 59.29878616333008) * 31.79790115356445;
    EXPECT_GE(TotalArea(out), exact - 1e-3);
    // Whole cells are traced, so the area may grow but not shrink. A cell is about 31.8 / 999 =
    // 0.032 wide, and a band of that width along the 127 of the square's edge adds about 4.
    EXPECT_LE(TotalArea(out), exact + 8);
}

// A small model far from the origin puts the grid's first line index beyond
// 32 bits: 512 / 2^-22 = 2^31.
TEST(MonoMap, GridIndexBeyond32BitsStillTraces)
{
    CQvModel model;
    // Floats near 512 are 2^-14 apart, so 512 + 2^-12 is still exact. With a count of 1025 the
    // cell is 2^-12 / 1024 = 2^-22, the same as the pitch of the second call.
    const float side = std::ldexp(1.0f, -12);
    AddSquare(model, 512, 512, 512 + side, 512 + side);
    std::vector<PolygonWithHoles> byCount, byPitch;
    ASSERT_TRUE(TraceProjectedOutlineByCount(&model, 1025, byCount));
    ASSERT_TRUE(TraceProjectedOutlineByPitch(&model, byPitch, std::ldexp(1.0, -22)));
    for (const auto* out : {&byCount, &byPitch}) {
        ASSERT_EQ(out->size(), 1u);
        EXPECT_NEAR(TotalArea(*out), double(side) * side, 1e-3 * side * side);
    }
}

TEST(ProjectedOutline, HostileAndDegenerateInputsFailCleanly)
{
    CQvModel square;
    AddSquare(square, 0, 0, 1, 1);
    CQvModel wall; // vertical in XY: zero width
    AddTriangle(wall, 2, 0, 2, 5, 2, 3);
    CQvModel withNan;
    AddSquare(withNan, 0, 0, 1, 1);
    AddTriangle(withNan, 0, 0, std::numeric_limits<float>::quiet_NaN(), 1, 1, 0);
    CQvModel withInfinity;
    AddTriangle(withInfinity, 0, 0, std::numeric_limits<float>::infinity(), 1, 1, 0);
    CQvModel metre;
    AddSquare(metre, 0, 0, 1000, 1000);

    // byPitch chooses the call; the number that call does not take is a filler 0.
    struct Case {
        const char* name;
        const CQvModel* model;
        bool byPitch;
        int count;
        double pitch;
    };
    const Case failing[] = {
        {"count 0", &square, false, 0, 0},
        {"count 1", &square, false, 1, 0},
        {"pitch 0", &square, true, 0, 0},
        {"negative pitch", &square, true, 0, -1},
        {"NaN pitch", &square, true, 0, std::nan("")},
        {"flat box by count", &wall, false, 100, 0},
        {"NaN vertex", &withNan, false, 100, 0},
        {"NaN vertex by pitch", &withNan, true, 0, 0.1},
        {"infinite vertex", &withInfinity, false, 100, 0},
        {"grid above the cap", &metre, true, 0, 1e-6},
        {"count above the cap", &square, false, 20000, 0},
    };
    for (const Case& c : failing) {
        // Starts with one polygon, so that the check for an empty result proves the failing call
        // cleared it.
        std::vector<PolygonWithHoles> out(1);
        bool ok = c.byPitch ? TraceProjectedOutlineByPitch(c.model, out, c.pitch)
                            : TraceProjectedOutlineByCount(c.model, c.count, out);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    std::vector<PolygonWithHoles> out;
    EXPECT_FALSE(TraceProjectedOutlineByCount(nullptr, 100, out));
    EXPECT_FALSE(TraceProjectedOutlineByPitch(nullptr, out, 1.0));
}

TEST(ProjectedOutline, ModelsWithoutLiveTrianglesGiveAnEmptyOutline)
{
    CQvModel empty;
    CQvModel deleted;
    AddSquare(deleted, 0, 0, 1, 1);
    // A default triangle stands for a deleted one; its vertices stay in the model but must not
    // count.
    for (CQvIndexedTriangle& t : deleted.Triangles)
        t = CQvIndexedTriangle();
    for (const CQvModel* model : {&empty, &deleted}) {
        std::vector<PolygonWithHoles> out(1);
        EXPECT_TRUE(TraceProjectedOutlineByCount(model, 100, out));
        EXPECT_TRUE(out.empty());
        // Filled again, as the call before has emptied it.
        out.resize(1);
        EXPECT_TRUE(TraceProjectedOutlineByPitch(model, out, 0.5));
        EXPECT_TRUE(out.empty());
    }
}

// Zero width fails by count, where the cell size comes from the box, but works by pitch: y from
// 0.5 to 4.5 meets the rows 0 to 4, five cells of area 1.
TEST(ProjectedOutline, FlatBoxByPitchIsOneColumnOfCells)
{
    CQvModel wall;
    AddTriangle(wall, 2.5f, 0.5f, 2.5f, 4.5f, 2.5f, 3);
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(TraceProjectedOutlineByPitch(&wall, out, 1.0));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(PolygonWithHolesArea(out[0]), 5);
}

TEST(ProjectedOutline, BoundingBoxSkipsMissingCornersAndKeepsStartValuesWhenAllAreMissing)
{
    CQvModel model;
    AddTriangle(model, -1, 2, 3, -4, 5, 6);
    Point2f min, max;
    ASSERT_TRUE(GetModelBoundingBoxXY(&model, min, max));
    EXPECT_EQ(min.x, -1);
    EXPECT_EQ(min.y, -4);
    EXPECT_EQ(max.x, 5);
    EXPECT_EQ(max.y, 6);
    model.Triangles[0] = CQvIndexedTriangle();
    // Still true, because the model has a triangle, yet no corner was measured: the box comes back
    // inverted, with min above max. A caller has to expect this besides the false of an empty
    // model.
    ASSERT_TRUE(GetModelBoundingBoxXY(&model, min, max));
    EXPECT_EQ(min.x, std::numeric_limits<float>::max());
    EXPECT_EQ(max.y, -std::numeric_limits<float>::max());
    CQvModel empty;
    EXPECT_FALSE(GetModelBoundingBoxXY(&empty, min, max));
    EXPECT_FALSE(GetModelBoundingBoxXY(nullptr, min, max));
}

// Random cell sets: the union of the traced rings covers exactly the cells.
TEST(ProjectedOutline, RandomCellsGiveTheirOwnArea)
{
    // The fixed seed gives the same 40 cell sets on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        CQvModel model;
        int filled = 0;
        for (int j = 0; j < 14; ++j) {
            for (int i = 0; i < 14; ++i) {
                if (random() % 100 < 55) {
                    AddCellTriangle(model, i, j);
                    ++filled;
                }
            }
        }
        std::vector<PolygonWithHoles> out;
        ASSERT_TRUE(TraceProjectedOutlineByPitch(&model, out, 1.0)) << "round " << round;
        EXPECT_FLOAT_EQ(float(TotalArea(out)), float(filled)) << "round " << round;
        for (const PolygonWithHoles& p : out) {
            // The sign tells the direction: outer rings are counterclockwise, holes clockwise.
            EXPECT_GT(RingSignedArea(p.Outer), 0);
            for (const Ring& hole : p.Holes)
                EXPECT_LT(RingSignedArea(hole), 0);
        }
    }
}

TEST(SimplifyOutline, DropsStraightRunsButKeepsEndsAndReversals)
{
    Ring empty;
    EXPECT_FALSE(SimplifyOutline(empty));
    Ring ring = {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}};
    ASSERT_TRUE(SimplifyOutline(ring));
    // (1, 0) and (1, 1) lie on straight runs and go; the equal first and last points both stay.
    EXPECT_TRUE(SameRing(ring, {{0, 1}, {0, 0}, {2, 0}, {2, 1}, {0, 1}}));
    Ring spike = {{0, 0}, {2, 0}, {-1, 0}, {1, 1}}; // turns back past its start
    ASSERT_TRUE(SimplifyOutline(spike));
    // (2, 0) is in line with its neighbours, but the path turns back there; dropping it would lose
    // the reach to x = 2.
    EXPECT_EQ(spike.size(), 4u);
}

} // namespace
