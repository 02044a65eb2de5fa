/*
 * Exercises the polygon union both end to end and stage by stage. MergePolygons and MergeRings
 * take whole inputs, while other tests build half-edges with BuildFromRings or
 * BuildFromPolygonsWithHoles, run FindIntersections on them and inspect the links, or hand-make
 * faces for ExtractPolygons. The stages share one HalfEdgeArrays object, which must be filled
 * before the sweep runs. Expected results come from hand-computed counts and areas, from a grid of
 * covered cells, or from a sum over vertical strips.
 */
#include "core/Geometry.h"
#include "core/PolygonUnion.h"
#include "core/SweepLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Counter-clockwise with y pointing up, provided x0 < x1 and y0 < y1; swapping one pair would turn
// the ring into a hole.
Ring Rect(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Works on its own copy. Reversing the order flips the sign of the area, which is how the tests
// make clockwise hole rings.
Ring Reversed(Ring ring)
{
    std::reverse(ring.begin(), ring.end());
    return ring;
}

double TotalArea(const std::vector<PolygonWithHoles>& polygons)
{
    double area = 0;
    for (const PolygonWithHoles& p : polygons)
        area += PolygonWithHolesArea(p);
    return area;
}

// Output orientation: outer rings counter-clockwise, holes clockwise.
void ExpectOriented(const std::vector<PolygonWithHoles>& polygons)
{
    for (const PolygonWithHoles& p : polygons) {
        EXPECT_GT(RingSignedArea(p.Outer), 0);
        for (const Ring& hole : p.Holes)
            EXPECT_LT(RingSignedArea(hole), 0);
    }
}

// Tries each start point of a against b, since a union may begin a ring at a different corner.
// Direction still counts, so a square does not match its reversed copy, and coordinates must be
// exactly equal. Two empty rings compare as different because no shift is tried.
bool SameRingUpToRotation(const Ring& a, const Ring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t shift = 0; shift < a.size(); ++shift) {
        bool same = true;
        for (size_t i = 0; i < a.size() && same; ++i) {
            const Point2f& p = a[(i + shift) % a.size()];
            same = p.x == b[i].x && p.y == b[i].y;
        }
        if (same)
            return true;
    }
    return false;
}

bool HasPoint(const Ring& ring, float x, float y)
{
    return std::any_of(ring.begin(), ring.end(),
                       [&](const Point2f& p) { return p.x == x && p.y == y; });
}

TEST(PolygonUnion, EmptyInputGivesEmptyOutput)
{
    // The output starts with a stale entry, so an empty result proves that it was cleared.
    std::vector<PolygonWithHoles> out(1);
    EXPECT_TRUE(MergePolygons({}, out));
    EXPECT_TRUE(out.empty());
    out.resize(1);
    EXPECT_TRUE(MergeRings({}, out));
    EXPECT_TRUE(out.empty());
}

TEST(PolygonUnion, OneSquareComesBackUnchangedFromBothEntryPoints)
{
    Ring square = Rect(0, 0, 2, 2);
    std::vector<PolygonWithHoles> fromPolygons, fromRings;
    ASSERT_TRUE(MergePolygons({{square, {}}}, fromPolygons));
    ASSERT_TRUE(MergeRings({square}, fromRings));
    for (const auto* out : {&fromPolygons, &fromRings}) {
        ASSERT_EQ(out->size(), 1u);
        EXPECT_TRUE(SameRingUpToRotation((*out)[0].Outer, square));
        EXPECT_TRUE((*out)[0].Holes.empty());
    }
}

// The hole count is summed over all result polygons, and the area is net of holes.
struct UnionCase {
    const char* name;
    std::vector<PolygonWithHoles> input;
    size_t polygons;
    size_t holes;
    float area;
};

// The union's shape by counts and area; outer rings counter-clockwise,
// holes clockwise.
TEST(PolygonUnion, CasesByPolygonsHolesAndArea)
{
    const Ring hole13 = Reversed(Rect(1, 1, 3, 3));
    // Areas follow from whole squares: the overlapping pair gives 4 + 4 - 1 = 7, the island case
    // 36 - 16 + 4 = 24, and the four bars a 5 by 5 square less its 3 by 3 middle, 16.
    const UnionCase cases[] = {
        {"square with a square hole", {{Rect(0, 0, 4, 4), {hole13}}}, 1, 1, 12},
        {"two overlapping squares", {{Rect(0, 0, 2, 2), {}}, {Rect(1, 1, 3, 3), {}}}, 1, 0, 7},
        {"squares sharing an edge", {{Rect(0, 0, 1, 1), {}}, {Rect(1, 0, 2, 1), {}}}, 1, 0, 2},
        {"square filling a hole", {{Rect(0, 0, 4, 4), {hole13}}, {Rect(1, 1, 3, 3), {}}}, 1, 0, 16},
        {"island inside a hole",
         {{Rect(0, 0, 6, 6), {Reversed(Rect(1, 1, 5, 5))}}, {Rect(2, 2, 4, 4), {}}},
         2,
         1,
         24},
        {"four bars whose overlap leaves a hole",
         {{Rect(0, 0, 5, 1), {}},
          {Rect(4, 0, 5, 5), {}},
          {Rect(0, 4, 5, 5), {}},
          {Rect(0, 0, 1, 5), {}}},
         1,
         1,
         16},
        // Covered through vertex labels: no edge of the big square touches it.
        {"polygon with a hole inside a square",
         {{Rect(0, 0, 10, 10), {}}, {Rect(2, 2, 8, 8), {Reversed(Rect(4, 4, 6, 6))}}},
         1,
         0,
         100},
    };
    for (const UnionCase& c : cases) {
        std::vector<PolygonWithHoles> out;
        ASSERT_TRUE(MergePolygons(c.input, out)) << c.name;
        EXPECT_EQ(out.size(), c.polygons) << c.name;
        size_t holes = 0;
        for (const PolygonWithHoles& p : out)
            holes += p.Holes.size();
        EXPECT_EQ(holes, c.holes) << c.name;
        EXPECT_FLOAT_EQ(float(TotalArea(out)), c.area) << c.name;
        ExpectOriented(out);
    }
}

TEST(PolygonUnion, HoleRingComesOutClockwiseAsGiven)
{
    std::vector<PolygonWithHoles> out;
    // A flat list of rings carries no nesting, so the clockwise direction of the second ring is
    // what marks it as a hole.
    ASSERT_TRUE(MergeRings({Rect(0, 0, 4, 4), Reversed(Rect(1, 1, 3, 3))}, out));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].Holes.size(), 1u);
    EXPECT_TRUE(SameRingUpToRotation(out[0].Holes[0], Reversed(Rect(1, 1, 3, 3))));
}

TEST(PolygonUnion, OverlappingSquaresRunThroughTheCrossings)
{
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(MergePolygons({{Rect(0, 0, 2, 2), {}}, {Rect(1, 1, 3, 3), {}}}, out));
    ASSERT_EQ(out.size(), 1u);
    // Neither point is a corner of an input square; both exist only if the crossings were computed
    // and linked into the outline.
    EXPECT_TRUE(HasPoint(out[0].Outer, 2, 1));
    EXPECT_TRUE(HasPoint(out[0].Outer, 1, 2));
}

TEST(PolygonUnion, SharedEdgeKeepsItsEndPointsOnTheStraightSide)
{
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(MergeRings({Rect(0, 0, 1, 1), Rect(1, 0, 2, 1)}, out));
    ASSERT_EQ(out.size(), 1u);
    // Four corners of the 2 by 1 rectangle plus the two ends of the vanished edge; collinear
    // points are not merged away.
    EXPECT_EQ(out[0].Outer.size(), 6u);
    EXPECT_TRUE(HasPoint(out[0].Outer, 1, 0));
    EXPECT_TRUE(HasPoint(out[0].Outer, 1, 1));
}

TEST(PolygonUnion, EmptyOuterRingStandsForThePlaneOutsideItsHoles)
{
    std::vector<PolygonWithHoles> out;
    // The hole goes in clockwise, and the same square is expected back as a counter-clockwise
    // outer ring.
    ASSERT_TRUE(UnionPolygonsWithHoles({{{}, {Reversed(Rect(0, 0, 1, 1))}}}, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(SameRingUpToRotation(out[0].Outer, Rect(0, 0, 1, 1)));
}

TEST(PolygonUnion, DegenerateRingsFailWithEmptyOutput)
{
    // The first ring has too few points to enclose anything. The second has four equal points, so
    // a check on the point count alone would let it through.
    const std::vector<Ring> cases = {
        {{0, 0}, {1, 0}},
        {{1, 1}, {1, 1}, {1, 1}, {1, 1}},
    };
    for (const Ring& ring : cases) {
        std::vector<PolygonWithHoles> out(1);
        // One bad ring fails the whole call: the valid square beside it must not appear in the
        // output.
        EXPECT_FALSE(MergeRings({Rect(5, 5, 6, 6), ring}, out));
        EXPECT_TRUE(out.empty());
        out.resize(1);
        EXPECT_FALSE(MergePolygons({{ring, {}}}, out));
        EXPECT_TRUE(out.empty());
    }
}

// A row of separate squares chains each hole under its left neighbour in the
// first pass: deep hole trees must not exhaust the stack.
TEST(PolygonUnion, LongRowOfSquaresNeedsNoRecursion)
{
    std::vector<Ring> rings;
    for (int i = 0; i < 5000; ++i)
        rings.push_back(Rect(2.0f * i, 0, 2.0f * i + 1, 1));
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(MergeRings(rings, out));
    EXPECT_EQ(out.size(), 5000u);
}

// Random rectangles on a small integer grid, against a count of covered cells.
TEST(PolygonUnion, RandomRectanglesMatchTheCoveredCells)
{
    // The fixed seed, with plain remainders instead of a library distribution, gives the same
    // rectangles on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        constexpr int kGrid = 12;
        bool covered[kGrid][kGrid] = {};
        std::vector<PolygonWithHoles> input;
        int count = 1 + int(random() % 8);
        for (int k = 0; k < count; ++k) {
            // x0 lies in 0..10 and x1 in x0 + 1..11, so no rectangle is empty. At x0 = 10 the
            // divisor below is 1, the smallest it can get, and x1 is 11.
            int x0 = int(random() % (kGrid - 1)), y0 = int(random() % (kGrid - 1));
            int x1 = x0 + 1 + int(random() % (kGrid - x0 - 1)),
                y1 = y0 + 1 + int(random() % (kGrid - y0 - 1));
            PolygonWithHoles p{Rect(float(x0), float(y0), float(x1), float(y1)), {}};
            // The hole is inset by one cell on each side, so a side of 3 leaves a hole 1 wide;
            // anything smaller would give an empty one.
            bool withHole = x1 - x0 >= 3 && y1 - y0 >= 3 && random() % 2;
            if (withHole)
                p.Holes.push_back(
                    Reversed(Rect(float(x0 + 1), float(y0 + 1), float(x1 - 1), float(y1 - 1))));
            // Cell (x, y) is the unit square with that lower-left corner. With a hole only the
            // border cells count, so a 3 by 3 rectangle covers 8 cells.
            for (int x = x0; x < x1; ++x)
                for (int y = y0; y < y1; ++y)
                    if (!withHole || x == x0 || y == y0 || x == x1 - 1 || y == y1 - 1)
                        covered[x][y] = true;
            input.push_back(std::move(p));
        }
        int cells = 0;
        for (auto& column : covered)
            cells += int(std::count(std::begin(column), std::end(column), true));
        std::vector<PolygonWithHoles> out;
        ASSERT_TRUE(MergePolygons(input, out)) << "round " << round;
        EXPECT_FLOAT_EQ(TotalArea(out), float(cells)) << "round " << round;
        ExpectOriented(out);
    }
}

// A closed chain of half-edges through the points (no twins: only the
// cycle's origins and next links are read when rings are extracted).
THeHalfEdge* AddCycle(HalfEdgeArrays& arrays, const Ring& points)
{
    std::vector<THeHalfEdge*> cycle;
    for (const Point2f& p : points)
        cycle.push_back(
            arrays.NewHalfEdge(arrays.NewVertex(p.x, p.y), arrays.NewEdge(), {}, nullptr));
    // Linking needs a second pass because each half-edge points at a neighbour that must already
    // exist. The remainder joins the last one to the first.
    for (size_t i = 0; i < cycle.size(); ++i) {
        cycle[i]->next = cycle[(i + 1) % cycle.size()];
        cycle[(i + 1) % cycle.size()]->previous = cycle[i];
    }
    return cycle.front();
}

// An empty outer ring would stand for the whole plane outside the holes.
TEST(PolygonUnion, BoundedFaceWithDegenerateOuterRingIsDropped)
{
    HalfEdgeArrays arrays;
    THeFace& face = arrays.resultFaces.emplace_back();
    // Two points enclose no area, while the hole added next is a proper ring. Extraction must
    // still succeed and drop the face along with its hole.
    face.outer = AddCycle(arrays, {{0, 0}, {4, 0}});
    face.inner.push_back(AddCycle(arrays, Reversed(Rect(1, 1, 2, 2))));
    std::vector<PolygonWithHoles> out(1);
    ASSERT_TRUE(ExtractPolygons(arrays, out));
    EXPECT_TRUE(out.empty());
}

TEST(PolygonUnion, BrokenCycleFailsInsteadOfLooping)
{
    HalfEdgeArrays arrays;
    THeHalfEdge* first = AddCycle(arrays, Rect(0, 0, 1, 1));
    // The fourth half-edge now leads to the second, so a walk runs 1, 2, 3, 4, 2, 3, 4 and so on.
    // Waiting for the start to come round again would never end.
    first->next->next->next->next = first->next;  // never returns to the first
    arrays.resultFaces.emplace_back().outer = first;
    std::vector<PolygonWithHoles> out;
    EXPECT_FALSE(ExtractPolygons(arrays, out));
}

// An edge has one half-edge starting at each end, so this counts the live edges that meet at
// exactly this point.
size_t LiveHalfEdgesAt(const HalfEdgeArrays& arrays, float x, float y)
{
    return size_t(std::count_if(
        arrays.halfEdges.begin(), arrays.halfEdges.end(),
        [&](const THeHalfEdge& h) { return !h.dead && h.origin->x == x && h.origin->y == y; }));
}

TEST(SweepLine, EmptyEdgeArrayChangesNothing)
{
    HalfEdgeArrays arrays;
    EXPECT_TRUE(FindIntersections(arrays));
    EXPECT_TRUE(arrays.vertices.empty());
}

TEST(SweepLine, CrossingDiagonalsMeetInOneVertex)
{
    HalfEdgeArrays arrays;
    ASSERT_TRUE(BuildFromRings({{{0, 0}, {2, 2}, {1, 3}}, {{2, 0}, {1, 3}, {0, 2}}}, arrays));
    ASSERT_TRUE(FindIntersections(arrays));
    const THeHalfEdge* leaving = nullptr;
    // Whichever half-edge is found last will do, because the walk below goes full circle around
    // the vertex.
    for (const THeHalfEdge& h : arrays.halfEdges)
        if (!h.dead && h.origin->x == 1 && h.origin->y == 1)
            leaving = &h;
    ASSERT_NE(leaving, nullptr);
    size_t fan = 0;
    const THeHalfEdge* e = leaving;
    do {
        ++fan;
        // The twin runs into the vertex and its next leaves it again, which turns to the
        // neighbouring edge. Two edges split at (1, 1) give four, and the limit of 10 ends the
        // walk if the links are wrong.
        e = e->twin->next;
    } while (e != leaving && fan < 10);
    EXPECT_EQ(fan, 4u);
}

TEST(SweepLine, PointWithinTheToleranceSplitsTheEdge)
{
    struct Case {
        float x;
        size_t halfEdgesAtPoint;
    };
    // The wall passes through x = 0 at height 0, so x is practically the distance to it. The
    // wedge's corner alone has 2 half-edges leaving; splitting the wall there adds 2 more. The two
    // values bracket the tolerance.
    for (Case c : {Case{0.00017f, 4}, Case{0.00019f, 2}}) {
        HalfEdgeArrays arrays;
        // A slightly slanted wall through (0, 0): the point lies within its x range.
        Ring wall = {{-0.001f, -1}, {0.001f, 1}, {-1, 1}, {-1, -1}};
        Ring wedge = {{c.x, 0}, {1, -0.5f}, {1, 0.5f}};
        ASSERT_TRUE(BuildFromRings({wall, wedge}, arrays));
        ASSERT_TRUE(FindIntersections(arrays));
        EXPECT_EQ(LiveHalfEdgesAt(arrays, c.x, 0), c.halfEdgesAtPoint) << c.x;
    }
}

TEST(SweepLine, SharedEdgeLeavesOneLivePairWithBothLabels)
{
    HalfEdgeArrays arrays;
    ASSERT_TRUE(
        BuildFromPolygonsWithHoles({{Rect(0, 0, 1, 1), {}}, {Rect(1, 0, 2, 1), {}}}, arrays));
    ASSERT_TRUE(FindIntersections(arrays));
    size_t dead = 0;
    for (const THeHalfEdge& h : arrays.halfEdges) {
        if (!h.dead)
            continue;
        ++dead;
        // A dropped half-edge must name a live replacement directly, not another dead one. The
        // survivor carries a label from each square, and the dead pair accounts for the count of 2
        // below.
        ASSERT_NE(h.survivor, nullptr);
        EXPECT_FALSE(h.survivor->dead);
        EXPECT_EQ(h.survivor->labels.size(), 2u);
    }
    EXPECT_EQ(dead, 2u);
}

// Many edges leaving one point: keys are handed out (and renumbered) without
// losing an edge; the union of the fan is the whole disc sector.
TEST(SweepLine, WideFanKeepsEveryEdge)
{
    std::vector<PolygonWithHoles> input;
    constexpr int kBlades = 400;
    for (int i = 0; i < kBlades; ++i) {
        // The upper end of one blade and the lower end of the next come from the same expression,
        // so they are bit-identical and neighbours share a side exactly. Together the blades form
        // a triangle of base 2 and height 1, area 1.
        float y0 = -1.0f + 2.0f * float(i) / kBlades, y1 = -1.0f + 2.0f * float(i + 1) / kBlades;
        input.push_back({{{0, 0}, {-1, y1}, {-1, y0}}, {}});
    }
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(MergePolygons(input, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(TotalArea(out), 1.0, 1e-5);
}

// Each rectangle's top-left corner enters the status between the wall and
// the previous rectangle's left edge, so the key gap shrinks threefold per
// rectangle until the status is renumbered; no edge may be lost on the way.
TEST(SweepLine, NestedInsertionsRenumberWithoutLosingAnEdge)
{
    struct Box {
        float x0, x1, top;
    };
    // Two tall walls enclose the rest. The 60 boxes step left by 0.5 and down by 1, from 50..80
    // with top 100 to 20.5..50.5 with top 41, so they stay clear of both walls.
    std::vector<Box> boxes = {{-10, 0, 200}, {90, 100, 200}};
    for (int k = 0; k < 60; ++k)
        boxes.push_back({50 - 0.5f * k, 80 - 0.5f * k, 100.0f - k});
    std::vector<PolygonWithHoles> input;
    std::vector<float> breaks;
    for (const Box& b : boxes) {
        input.push_back({Rect(b.x0, 0, b.x1, b.top), {}});
        breaks.push_back(b.x0);
        breaks.push_back(b.x1);
    }
    std::sort(breaks.begin(), breaks.end());
    double expected = 0;
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        // Each box stands on y = 0, so between two neighbouring breaks the union is as high as the
        // tallest box there. Testing the middle avoids ties at the edges; between 0 and 20.5 no
        // box matches and the height stays 0.
        float mid = (breaks[i] + breaks[i + 1]) / 2, height = 0;
        for (const Box& b : boxes)
            if (b.x0 < mid && mid < b.x1)
                height = std::max(height, b.top);
        expected += double(breaks[i + 1] - breaks[i]) * height;
    }
    std::vector<PolygonWithHoles> out;
    ASSERT_TRUE(MergePolygons(input, out));
    EXPECT_NEAR(TotalArea(out), expected, 1e-3);
    ExpectOriented(out);
}

// Enough objects to pass from heap chunks into mapped ones: every object
// keeps its address and its place in creation order, also after a move.
TEST(HeArena, KeepsAddressesAndOrderAcrossChunks)
{
    // Dividing 8 MiB by the object size keeps the total storage the same if the vertex type grows
    // or shrinks.
    constexpr size_t kCount = (size_t(8) << 20) / sizeof(THeVertex);
    HeArena<THeVertex> arena;
    std::vector<THeVertex*> made;
    for (size_t i = 0; i < kCount; ++i) {
        THeVertex& v = arena.emplace_back();
        EXPECT_TRUE(v.labels.empty());
        v.index = std::uint32_t(i);
        made.push_back(&v);
    }
    HeArena<THeVertex> moved = std::move(arena);
    // Reading the source after the move is deliberate: it must be left empty, with the objects now
    // reached through the new owner at their old addresses.
    EXPECT_TRUE(arena.empty());
    ASSERT_EQ(moved.size(), kCount);
    size_t i = 0;
    for (THeVertex& v : moved) {
        ASSERT_EQ(&v, made[i]) << i;
        ASSERT_EQ(v.index, i);
        ++i;
    }
    // The checks in the loop would also pass if iteration stopped early, so the number of visited
    // objects is compared as well.
    EXPECT_EQ(i, kCount);
}

}  // namespace
