/*
 * Checks the geometry functions on inputs small enough to work out by hand: ring areas, nearest
 * points, normals, matrices and pairs of planes. Each test builds its own data and shares no state
 * with the others. Several outputs are seeded with values such as -1 or 9, so that a refused call
 * can be shown to leave them alone. Matrices are row-major with the translation in elements 3, 7
 * and 11, and a plane holds the points where ax + by + cz = d.
 */
#include "core/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The corners are listed counter-clockwise with y pointing up. Reversing the list flips the sign
// of the area and also moves the start to (x0, y0 + size).
Ring Square(float x0, float y0, float size, bool counterClockwise)
{
    Ring ring{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (!counterClockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// The tolerance is absolute and applies to each coordinate separately, so callers working with
// large or single-precision coordinates have to pass a wider one.
void ExpectPoint(const Point3d& actual, const Point3d& expected, double tolerance = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Geometry, SafeSqrtOfTinyNegativeIsZero)
{
    // A plain square root of a negative number is NaN, which would fail this comparison, so the
    // rounding residue has to be clamped to zero first.
    EXPECT_EQ(SafeSqrt(-1e-12), 0.0);
    EXPECT_EQ(SafeSqrt(4.0), 2.0);
}

TEST(Geometry, RingSignedAreaFollowsOrientation)
{
    // Two points enclose nothing, so the area is zero rather than an error.
    EXPECT_EQ(RingSignedArea({{0, 0}, {1, 1}}), 0.0f);
    EXPECT_EQ(RingSignedArea(Square(0, 0, 1, true)), 1.0f);
    EXPECT_EQ(RingSignedArea(Square(0, 0, 1, false)), -1.0f);
    // Repeating the first point at the end adds an edge of zero length, which must not change the
    // area. The offset (3, 5) shows that the position does not matter either.
    Ring closed = Square(3, 5, 1, true);
    closed.push_back(closed.front());
    EXPECT_EQ(RingSignedArea(closed), 1.0f);
}

TEST(Geometry, HolesSubtractOnlyWhenClockwise)
{
    // Signed areas are added up: the clockwise hole gives 4 - 1 = 3, while the counter-clockwise
    // one below gives 4 + 1 = 5.
    PolygonWithHoles polygon{Square(0, 0, 2, true), {Square(0.5f, 0.5f, 1, false)}};
    EXPECT_EQ(PolygonWithHolesArea(polygon), 3.0f);
    polygon.Holes[0] = Square(0.5f, 0.5f, 1, true);
    EXPECT_EQ(PolygonWithHolesArea(polygon), 5.0f);
}

TEST(Geometry, NearestPointOnSegment)
{
    double distance = -1;
    Point3d nearest{7, 7, 7};
    // The foot of the perpendicular is at x = 5, beyond the end of the segment, so it is clamped
    // to (2, 0, 0). The offset (3, 1, 0) then has length sqrt(10).
    ASSERT_TRUE(NearestPointOnSegment({5, 1, 0}, {0, 0, 0}, {2, 0, 0}, distance, nearest));
    ExpectPoint(nearest, {2, 0, 0});
    EXPECT_DOUBLE_EQ(distance, std::sqrt(10.0));
    ASSERT_TRUE(NearestPointOnSegment({1, 3, 0}, {0, 0, 0}, {2, 0, 0}, distance, nearest));
    ExpectPoint(nearest, {1, 0, 0});
    EXPECT_DOUBLE_EQ(distance, 3.0);
    // Seeded again because the calls above wrote to it. A segment of zero length is refused and
    // must leave the distance as it was.
    distance = -1;
    EXPECT_FALSE(NearestPointOnSegment({1, 3, 0}, {1, 1, 1}, {1, 1, 1}, distance, nearest));
    EXPECT_EQ(distance, -1);
}

TEST(Geometry, NearestPointOnTriangleTable)
{
    // A right triangle with legs of 4 in the plane z = 0, followed by two triangles whose equal
    // vertices reduce them to a segment and to a single point.
    const Point3d flat[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    const Point3d segment[3] = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}};
    const Point3d point[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    struct Row {
        const char* what;
        // Points to the first of three vertices in one of the arrays above.
        const Point3d* triangle;
        Point3d p;
        Point3d nearest;
        double distance;
    } rows[] = {
        {"above the inside", flat, {1, 1, 5}, {1, 1, 0}, 5.0},
        {"below the inside", flat, {1, 1, -2}, {1, 1, 0}, 2.0},
        {"beside an edge", flat, {2, -3, 0}, {2, 0, 0}, 3.0},
        {"beside an edge, raised", flat, {2, -3, 4}, {2, 0, 0}, 5.0},
        {"nearest a corner", flat, {-1, -1, 0}, {0, 0, 0}, std::sqrt(2.0)},
        {"two equal vertices: a segment", segment, {3, 1, 0}, {2, 0, 0}, std::sqrt(2.0)},
        {"three equal vertices: a point", point, {1, 1, 4}, {1, 1, 1}, 3.0},
    };
    // The raised row combines both offsets: from (2, -3, 4) the nearest point is (2, 0, 0), at
    // sqrt(9 + 16) = 5.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        double distance = -1;
        Point3d nearest;
        ASSERT_TRUE(GetNearestPointOnTriangle(row.p, row.triangle, distance, nearest));
        ExpectPoint(nearest, row.nearest);
        EXPECT_NEAR(distance, row.distance, 1e-12);
    }
    // Three different vertices on one line are refused, unlike the equal vertices in the table,
    // and neither output may change.
    const Point3d collinear[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    double distance = -1;
    Point3d nearest{9, 9, 9};
    EXPECT_FALSE(GetNearestPointOnTriangle({1, 1, 1}, collinear, distance, nearest));
    EXPECT_EQ(distance, -1);
    ExpectPoint(nearest, {9, 9, 9});
}

TEST(Geometry, TriangleNormalOfZeroAreaStaysZero)
{
    const Point3d ccw[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    Point3d normal;
    // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4), which is scaled to
    // length 1.
    ExpectPoint(CalcTriangleNormal(ccw, normal), {0, 0, 1});
    // Here the cross product is zero, and dividing it by its own length would give NaN instead of
    // the expected zero vector.
    const Point3d collinear[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    ExpectPoint(CalcTriangleNormal(collinear, normal), {0, 0, 0});
}

TEST(Geometry, MatricesIdentityProductAndAliasing)
{
    EXPECT_FALSE(SetIdentityMatrix4f(nullptr));
    Matrix4f identity;
    ASSERT_TRUE(SetIdentityMatrix4f(&identity));
    // Elements 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, which are the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0f : 0.0f);

    Matrix4d translate{{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}};
    Matrix4d scale{{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}};
    Matrix4d product;
    EXPECT_FALSE(MultiplyMatrix4d(&translate, &scale, nullptr));
    // The right-hand factor acts first: (1, 1, 1) becomes (2, 2, 2) and then (3, 4, 5). The
    // opposite order would give (4, 6, 8).
    ASSERT_TRUE(MultiplyMatrix4d(&translate, &scale, &product));
    std::vector<TQvVector3f> points{{1, 1, 1}};
    ASSERT_TRUE(TransformPoints(points, &product));  // scale first, then translate
    EXPECT_EQ(points[0], TQvVector3f(3, 4, 5));
    // The output is also the left factor, so the multiplication must not read elements it has
    // already overwritten. The earlier product serves as the expected result.
    ASSERT_TRUE(MultiplyMatrix4d(&translate, &scale, &translate));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(translate.m[i], product.m[i]);
    std::vector<TQvVector3f> none;
    // An empty list is a success with nothing to do, whereas a missing matrix is a failure.
    EXPECT_TRUE(TransformPoints(none, &product));
    EXPECT_FALSE(TransformPoints(points, nullptr));
}

// The check runs the arithmetic of TransformPoints: it fails exactly when a
// finite point would leave the float range, and writes nothing.
TEST(Geometry, TransformKeepsPointsFiniteAsTransformPointsWouldWrite)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The largest float is about 3.4028e38, so a factor of 1e38 keeps 3.4 in range and pushes 4
    // out of it.
    const Matrix4d scale{{1e38, 0, 0, 0, 0, 1e38, 0, 0, 0, 0, 1e38, 0, 0, 0, 0, 1}};
    // Adding 3e38 leaves room for 0.4028234e38, but 0.5e38 ends at 3.5e38 and overflows.
    const Matrix4d shift{{1, 0, 0, 3e38, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const Matrix4d nanShift{{1, 0, 0, 0, 0, 1, 0, std::nan(""), 0, 0, 1, 0, 0, 0, 0, 1}};
    // The largest float plus half its last place rounds up to infinity; just below, down to the largest float.
    const Matrix4d toHalfPast{{1, 0, 0, 0x1.ffffffp+127, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    // This is the double directly below toHalfPast, so the two matrices sit on either side of the
    // rounding boundary.
    const Matrix4d belowHalfPast{{1, 0, 0, 0x1.fffffefffffffp+127, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    const struct {
        const char* name;
        const Matrix4d* matrix;
        std::vector<TQvVector3f> points;
        bool kept;
    } cases[] = {
        {"scale stays in range", &scale, {{1, -3.4f, 0}}, true},
        {"scale overflows", &scale, {{1, 0, 0}, {0, 0, 4}}, false},
        {"shift ends just below the largest float", &shift, {{0.4028234e38f, 0, 0}}, true},
        {"shift overflows", &shift, {{0.5e38f, 0, 0}}, false},
        {"a point not finite before is no failure", &shift, {{nan, 0, 0}, {0, inf, 0}}, true},
        {"a NaN in the matrix", &nanShift, {{0, 0, 0}}, false},
        {"rounds up to infinity", &toHalfPast, {{0, 0, 0}}, false},
        {"rounds down to the largest float", &belowHalfPast, {{0, 0, 0}}, true},
        {"no points", &scale, {}, true},
        {"no matrix", nullptr, {{0, 0, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TransformKeepsPointsFinite(c.points, c.matrix), c.kept);
        // Without a matrix there is no transformed result to compare with, so the prediction alone
        // is checked.
        if (!c.matrix)
            continue;
        // TransformPoints works in place. The copy keeps c.points as the input, which is needed
        // below to tell which points were finite before.
        std::vector<TQvVector3f> written = c.points;
        TransformPoints(written, c.matrix);
        // Starting from true makes an empty list count as kept, and points that were not finite
        // beforehand are skipped.
        bool finite = true;
        for (std::size_t i = 0; i < written.size(); ++i)
            if (std::isfinite(c.points[i].x) && std::isfinite(c.points[i].y) && std::isfinite(c.points[i].z))
                finite = finite && std::isfinite(written[i].x) && std::isfinite(written[i].y)
                         && std::isfinite(written[i].z);
        EXPECT_EQ(finite, c.kept);
    }
}

TEST(Geometry, RotationsSnapToExactTerms)
{
    Matrix4d quarter;
    // The axis has length 5, so it must be normalized. The cosine of pi / 2 in double is about
    // 6e-17, yet the exact comparison below demands 0.
    ASSERT_TRUE(MakeRotationMatrix4d({0, 0, 5}, &quarter, std::numbers::pi / 2));
    const double expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(quarter.m[i], expected[i]) << i;
    Matrix4d sixth;
    // The computed cosine of pi / 3 is one rounding step away from 0.5, so this also passes only
    // if the term is snapped.
    ASSERT_TRUE(MakeRotationMatrix4d({0, 0, 1}, &sixth, std::numbers::pi / 3));
    EXPECT_EQ(sixth.m[0], 0.5);
    EXPECT_EQ(sixth.m[5], 0.5);
    // An axis of zero length gives no direction to rotate about. The 42 shows that the matrix is
    // not touched in that case.
    Matrix4d untouched{{42}};
    EXPECT_FALSE(MakeRotationMatrix4d({0, 0, 0}, &untouched, 1.0));
    EXPECT_EQ(untouched.m[0], 42);
    EXPECT_FALSE(MakeRotationMatrix4d({0, 0, 1}, nullptr, 1.0));
}

TEST(Geometry, BisectorPlane)
{
    Plane4d plane;
    // The unit normal points from the first point to the second, and the midpoint (1, 0, 0) gives
    // d = 1. Two equal points have no such normal and are refused.
    ASSERT_TRUE(MakeBisectorPlane({0, 0, 0}, {2, 0, 0}, plane));
    EXPECT_EQ(plane.a, 1);
    EXPECT_EQ(plane.b, 0);
    EXPECT_EQ(plane.c, 0);
    EXPECT_EQ(plane.d, 1);
    EXPECT_FALSE(MakeBisectorPlane({1, 2, 3}, {1, 2, 3}, plane));
}

TEST(Geometry, IntersectPlanesOfAxisPlanesAndParallels)
{
    Point3d direction, point{9, 9, 9};
    // The planes z = 0 and x = 0 meet in the y axis. Either sign of the direction is accepted, but
    // the point has to be the origin.
    ASSERT_TRUE(IntersectPlanes({0, 0, 1, 0}, {1, 0, 0, 0}, direction, point));
    EXPECT_EQ(direction.x, 0);
    EXPECT_NE(direction.y, 0);
    EXPECT_EQ(direction.z, 0);
    ExpectPoint(point, {0, 0, 0});
    point = {9, 9, 9};
    // The planes z = 0 and 2z = 5 are parallel although their coefficients differ, so the test
    // must not depend on the normals' lengths.
    EXPECT_FALSE(IntersectPlanes({0, 0, 1, 0}, {0, 0, 2, 5}, direction, point));
    ExpectPoint(point, {9, 9, 9});
}

// Each row's line must lie on both planes, whichever axis is largest. The
// last row is a circle through three points in a vertical plane: the two
// bisector planes meet along a nearly horizontal line whose z direction is
// rounding residue.
TEST(Geometry, IntersectPlanesPointLiesOnBothPlanes)
{
    Plane4d bisector1, bisector2;
    // The three points lie 10 away from (100, 200, 50). Both planes use the second point, so their
    // common line is equally far from all three and passes through that centre.
    ASSERT_TRUE(MakeBisectorPlane({92.02690124511719, 205.97982788085938, 49.18061447143555},
                                  {103.96366882324219, 197.02725219726562, 41.31368637084961}, bisector1));
    ASSERT_TRUE(MakeBisectorPlane({103.96366882324219, 197.02725219726562, 41.31368637084961},
                                  {103.79270935058594, 197.1554718017578, 58.80477523803711}, bisector2));
    struct Row {
        Plane4d p1, p2;
    } rows[] = {
        {{0, 0, 1, 2}, {0, 1, 0, 3}},   // along x
        {{1, 0, 0, 2}, {0, 0, 1, -1}},  // along y
        {{1, 0, 0, 2}, {0, 1, 0, 5}},   // along z
        {{0.6, 0.8, 0, 10}, {0.3, -0.2, 0.9, 4}},
        {bisector1, bisector2},
    };
    for (const Row& row : rows) {
        Point3d direction, point;
        ASSERT_TRUE(IntersectPlanes(row.p1, row.p2, direction, point));
        // Lying on a plane means a zero residual. Checking both planes catches a point that solves
        // just one of the two equations.
        for (const Plane4d& plane : {row.p1, row.p2})
            EXPECT_NEAR(plane.a * point.x + plane.b * point.y + plane.c * point.z, plane.d, 1e-9);
    }
    // The circle's centre is where the line meets the points' own plane.
    Point3d direction, point;
    ASSERT_TRUE(IntersectPlanes(bisector1, bisector2, direction, point));
    double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // Projects the known centre onto the line. Dividing by the squared length makes this right for
    // a direction that is not of unit length.
    double t = ((100 - point.x) * direction.x + (200 - point.y) * direction.y + (50 - point.z) * direction.z) /
               (length * length);
    ExpectPoint({point.x + t * direction.x, point.y + t * direction.y, point.z + t * direction.z}, {100, 200, 50},
                1e-3);
    // A point on the line may still be uselessly far away, as happens after dividing by the tiny z
    // direction. The centre's own sum is 350, so the bound is generous.
    EXPECT_LT(std::fabs(point.x) + std::fabs(point.y) + std::fabs(point.z), 1e4);
}
