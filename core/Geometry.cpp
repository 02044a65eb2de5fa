/*
 * Calculates areas, nearest points, normals, rotations and planes in double precision, so that
 * float input loses little before a result is narrowed. The nearest point on a triangle is found
 * by projecting onto its plane, clamping the projection against the edges and, where it lies
 * outside, falling back to the segment search. Moving points and checking beforehand that they
 * stay finite share one image formula, so both see the same values. Degenerate input is detected
 * by comparing with exactly zero, not with a tolerance.
 */
#include "core/Geometry.h"

#include <cmath>
#include <limits>

namespace {

// Sines and cosines within 2^-23 of 1, 0.5 and 0 (either sign) become exact.
double SnapRotationTerm(double v)
{
    // In double, cos(pi/2) is about 6e-17 and becomes 0 below, and cos(pi/3) is 0.5000000000000001
    // and becomes 0.5. A NaN fails every test and is returned as it is.
    if (v > 0.9999998807907104)
        return 1.0;
    if (v < -0.9999998807907104)
        return -1.0;
    if (v > 0.49999988079071045 && v < 0.5000001192092896)
        return 0.5;
    if (v > -0.5000001192092896 && v < -0.49999988079071045)
        return -0.5;
    if (v > -1.1920928955078125e-7 && v < 1.1920928955078125e-7)
        return 0.0;
    return v;
}

// The image of a point in double, before TransformPoints narrows it.
Point3d ImageOf(const double* m, const TQvVector3f& point)
{
    const double x = point.x, y = point.y, z = point.z;
    return {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
            m[8] * x + m[9] * y + m[10] * z + m[11]};
}

// The least magnitude that narrows to an infinite float (round to nearest,
// ties to even): the largest float plus half its unit in the last place.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// 1 when the image narrows to three finite floats, else 0 (NaN compares
// false). Compares instead of narrowing, and without a branch per point.
int ImageNarrowsFinite(const double* m, const TQvVector3f& point)
{
    const Point3d image = ImageOf(m, point);
    return int(std::fabs(image.x) < kFloatOverflow) & int(std::fabs(image.y) < kFloatOverflow)
           & int(std::fabs(image.z) < kFloatOverflow);
}

// 1 when all three components are finite: an infinity exceeds the largest float and a NaN compares
// false.
int IsFinite(const TQvVector3f& v)
{
    constexpr float kMax = std::numeric_limits<float>::max();
    return int(std::fabs(v.x) <= kMax) & int(std::fabs(v.y) <= kMax) & int(std::fabs(v.z) <= kMax);
}

}  // namespace

double SafeSqrt(double v) { return v < 0.0 ? 0.0 : std::sqrt(v); }

double Length(const Point3d& v) { return SafeSqrt(Dot(v, v)); }

Point3d Normalized(const Point3d& v)
{
    double length = Length(v);
    // The length is also 0 when the squares underflow, as for components of 1e-200; such a vector
    // is scaled up but does not reach unit length.
    return length == 0.0 ? v * 8388608.0 : Point3d{v.x / length, v.y / length, v.z / length};
}

double Cosine(double angle) { return std::cos(angle); }

float RingSignedArea(const Ring& ring)
{
    if (ring.size() < 3)
        return 0.0f;
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const Point2f& p = ring[i];
        const Point2f& q = ring[(i + 1) % ring.size()];
        // A repeated point, such as a closing copy of the first, spans no area.
        if (p.x == q.x && p.y == q.y)
            continue;
        // Widening before the multiplication keeps each product of two floats exact. For (0,0),
        // (2,0), (2,1), (0,1) the terms are 0, 2, 2, 0, and half their sum is the area 2.
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(sum * 0.5);
}

float PolygonWithHolesArea(const PolygonWithHoles& polygon)
{
    float area = RingSignedArea(polygon.Outer);
    for (const Ring& hole : polygon.Holes)
        area += RingSignedArea(hole);
    return area;
}

bool NearestPointOnSegment(const Point3d& p, const Point3d& a, const Point3d& b, double& distance,
                           Point3d& nearest)
{
    Point3d d = b - a;
    double length2 = Dot(d, d);
    if (length2 == 0.0)
        return false;
    // Position of the foot of p along the segment, 0 at a and 1 at b. With a at the origin, b =
    // (4,0,0) and p = (6,3,0), t is 24/16 = 1.5, so b is the nearest point.
    double t = Dot(p - a, d) / length2;
    nearest = t <= 0.0 ? a : t >= 1.0 ? b : a + d * t;
    distance = Length(nearest - p);
    return true;
}

Point3d& CalcTriangleNormal(const Point3d triangle[3], Point3d& normal)
{
    normal = Normalized(Cross(triangle[1] - triangle[0], triangle[2] - triangle[1]));
    return normal;
}

bool ClampPointToTriangle(const Point3d triangle[3], const Point3d& p, double& distance, Point3d& point)
{
    Point3d n;
    CalcTriangleNormal(triangle, n);
    bool outside = false;
    double bestDistance = 0.0;
    Point3d best;
    for (int i = 0; i < 3; ++i) {
        const Point3d& a = triangle[i];
        const Point3d& b = triangle[(i + 1) % 3];
        // The normal follows the vertex order, so a non-negative value means the inner side of
        // this edge for either winding.
        if (Dot(n, Cross(a - p, b - a)) >= 0.0)
            continue;
        double edgeDistance;
        Point3d edgePoint;
        if (!NearestPointOnSegment(p, a, b, edgeDistance, edgePoint))
            return false;
        // A point beyond a corner can be outside two edges; the nearer edge point wins.
        if (!outside || edgeDistance < bestDistance) {
            bestDistance = edgeDistance;
            best = edgePoint;
        }
        outside = true;
    }
    point = outside ? best : p;
    distance = outside ? bestDistance : 0.0;
    return true;
}

bool GetNearestPointOnTriangle(const Point3d& p, const Point3d triangle[3], double& distance, Point3d& nearest)
{
    const Point3d& v0 = triangle[0];
    const Point3d& v1 = triangle[1];
    const Point3d& v2 = triangle[2];
    // Must come before the pair tests, because a segment of zero length would return false.
    if (v0 == v1 && v1 == v2) {
        nearest = v0;
        distance = Length(v0 - p);
        return true;
    }
    if (v0 == v1)
        return NearestPointOnSegment(p, v1, v2, distance, nearest);
    // In both cases v0 and v1 are the two distinct ends.
    if (v1 == v2 || v0 == v2)
        return NearestPointOnSegment(p, v0, v1, distance, nearest);

    Point3d n;
    CalcTriangleNormal(triangle, n);
    double n2 = Dot(n, n);
    if (n2 == 0.0)
        return false;
    // Signed step along n to the plane. Dividing by n2 keeps it right even when n is not exactly
    // of unit length.
    double s = (Dot(n, v0) - Dot(n, p)) / n2;
    Point3d q = p + n * s;
    double planeDistance = Length(q - p);
    double clampDistance;
    Point3d clamped;
    if (!ClampPointToTriangle(triangle, q, clampDistance, clamped))
        return false;
    if (clampDistance != 0.0) {
        nearest = clamped;
        // Measured from p, as clampDistance covers only the part within the plane: 3 above it and
        // 4 outside an edge give 5.
        distance = Length(clamped - p);
    } else {
        nearest = q;
        distance = planeDistance;
    }
    return true;
}

bool SetIdentityMatrix4f(Matrix4f* matrix)
{
    if (!matrix)
        return false;
    for (int i = 0; i < 16; ++i)
        matrix->m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return true;
}

bool MultiplyMatrix4d(const Matrix4d* a, const Matrix4d* b, Matrix4d* out)
{
    if (!a || !b || !out)
        return false;
    // Collected apart from the output, since writing there directly would overwrite elements still
    // to be read when out is a or b.
    Matrix4d product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a->m[i * 4 + k] * b->m[k * 4 + j];
            product.m[i * 4 + j] = sum;
        }
    *out = product;
    return true;
}

bool MakeRotationMatrix4d(const Point3d& axis, Matrix4d* out, double angle)
{
    if (!out || Dot(axis, axis) == 0.0)
        return false;
    Point3d u = Normalized(axis);
    double x = u.x, y = u.y, z = u.z;
    double c = SnapRotationTerm(std::cos(angle));
    double s = SnapRotationTerm(std::sin(angle));
    // A quarter turn about z has c = 0, s = 1 and t = 1, which takes (1,0,0) exactly to (0,1,0).
    double t = 1.0 - c;
    *out = Matrix4d{{x * x * t + c, x * y * t - z * s, x * z * t + y * s, 0.0,
                     x * y * t + z * s, y * y * t + c, y * z * t - x * s, 0.0,
                     x * z * t - y * s, y * z * t + x * s, z * z * t + c, 0.0,
                     0.0, 0.0, 0.0, 1.0}};
    return true;
}

bool TransformPoints(std::span<TQvVector3f> points, const Matrix4d* matrix)
{
    if (!matrix)
        return false;
    for (TQvVector3f& point : points)
        point = ToVector3f(ImageOf(matrix->m, point));
    return true;
}

bool TransformKeepsPointsFinite(std::span<const TQvVector3f> points, const Matrix4d* matrix)
{
    if (!matrix)
        return false;
    int kept = 1;
    // A point that is already not finite counts as kept. A finite x of 3e38 doubled by the matrix
    // exceeds the float range and clears the flag for good.
    for (const TQvVector3f& point : points)
        kept &= (1 - IsFinite(point)) | ImageNarrowsFinite(matrix->m, point);
    return kept != 0;
}

bool MakeBisectorPlane(const Point3d& p1, const Point3d& p2, Plane4d& plane)
{
    if (p1 == p2)
        return false;
    Point3d n = Normalized(p2 - p1);
    Point3d middle = (p1 + p2) * 0.5;
    // The plane passes through the midpoint: (0,0,0) and (4,0,0) give normal (1,0,0) and d = 2.
    plane = {n.x, n.y, n.z, Dot(n, middle)};
    return true;
}

bool IntersectPlanes(const Plane4d& plane1, const Plane4d& plane2, Point3d& direction, Point3d& point)
{
    const Point3d n1{plane1.a, plane1.b, plane1.c};
    const Point3d n2{plane2.a, plane2.b, plane2.c};
    const double d1 = plane1.d, d2 = plane2.d;
    direction = Cross(n2, n1);
    const double ax = std::fabs(direction.x), ay = std::fabs(direction.y), az = std::fabs(direction.z);
    // Only an exactly zero cross product counts as parallel; nearly parallel planes still yield a
    // line.
    if (direction.x == 0.0 && direction.y == 0.0 && direction.z == 0.0)
        return false;
    // Dividing by the largest component limits the rounding error. The planes x = 2 and y = 3 give
    // direction (0,0,-1) and the point (2,3,0).
    if (az >= ay && az >= ax) {
        point = {(n1.y * d2 - n2.y * d1) / direction.z, -(n1.x * d2 - n2.x * d1) / direction.z, 0.0};
    } else if (ay >= ax) {
        point = {-(d2 * n1.z - n2.z * d1) / direction.y, 0.0, (n1.x * d2 - n2.x * d1) / direction.y};
    } else {
        point = {0.0, (d2 * n1.z - n2.z * d1) / direction.x, -(n1.y * d2 - n2.y * d1) / direction.x};
    }
    return true;
}
