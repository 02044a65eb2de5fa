// Double-precision geometry helpers: guarded roots, ring areas, nearest
// points on segments and triangles, 4x4 matrices, planes.
//
// None of them allocates, keeps state or reports errors other than through
// its bool result; a false result leaves the out values unwritten (except the
// direction of IntersectPlanes, which is always written).
//
// Normalising a vector divides each component by its length; a zero length
// multiplies each component by 2^23 instead, so a zero vector stays zero.
#pragma once

#include "core/PolygonWithHoles.h"
#include "core/QvVector3.h"
#include "platform/VeskPlatform.h"

#include <span>
#include <vector>

struct Point3d {
    double x{}, y{}, z{};
};

inline Point3d operator-(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3d operator+(const Point3d& a, const Point3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3d operator*(const Point3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline bool operator==(const Point3d& a, const Point3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline double Dot(const Point3d& a, const Point3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3d Cross(const Point3d& a, const Point3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Point3d ToPoint3d(const TQvVector3f& v) { return {v.x, v.y, v.z}; }
inline TQvVector3f ToVector3f(const Point3d& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

// Row-major, applied to column vectors: (x, y, z) maps to
// (m[0]x + m[1]y + m[2]z + m[3], m[4]x + ... + m[7], m[8]x + ... + m[11]).
// Translation in elements 3, 7, 11; the last row is (0, 0, 0, 1) for every
// matrix the program builds. A composite transform T(c)·R·T(-c) applies
// right to left.
struct Matrix4d {
    double m[16]{};
};

// The view's object matrix; only the identity is made here.
struct Matrix4f {
    float m[16]{};
};

// The plane of all points X with a·x + b·y + c·z = d.
struct Plane4d {
    double a{}, b{}, c{}, d{};
};

// 0 for v < 0, else the square root of v.
VESK_API double SafeSqrt(double v);
// |v| through SafeSqrt.
VESK_API double Length(const Point3d& v);
// v normalised by the system's rule (a zero vector stays zero).
VESK_API Point3d Normalized(const Point3d& v);
VESK_API double Cosine(double angle);

// Signed area, positive for a counter-clockwise ring; fewer than three points give 0.
VESK_API float RingSignedArea(const Ring& ring);
// The outer ring's signed area plus each hole's (holes run the other way, so they subtract).
VESK_API float PolygonWithHolesArea(const PolygonWithHoles& polygon);

// False (nothing written) when a equals b.
VESK_API bool NearestPointOnSegment(const Point3d& p, const Point3d& a, const Point3d& b,
                                    double& distance, Point3d& nearest);
// For p already in the triangle's plane: p itself when inside, else the
// nearest point of the nearest outer edge. False on a zero-length edge that had to be used.
VESK_API bool ClampPointToTriangle(const Point3d triangle[3], const Point3d& p, double& distance,
                                   Point3d& point);
// Degenerate triangles reduce to a segment or a point; three distinct
// collinear vertices give false.
VESK_API bool GetNearestPointOnTriangle(const Point3d& p, const Point3d triangle[3], double& distance,
                                        Point3d& nearest);
// (v1 - v0) x (v2 - v1), normalised; returns `normal`.
VESK_API Point3d& CalcTriangleNormal(const Point3d triangle[3], Point3d& normal);

VESK_API bool SetIdentityMatrix4f(Matrix4f* matrix);
// out = a·b; out may be a or b.
VESK_API bool MultiplyMatrix4d(const Matrix4d* a, const Matrix4d* b, Matrix4d* out);
// Right-handed rotation about the axis through the origin; sines and cosines
// within 2^-23 of 0, ±0.5 and ±1 are snapped so quarter and sixth turns are exact.
VESK_API bool MakeRotationMatrix4d(const Point3d& axis, Matrix4d* out, double angle);
// In place, one pass; the fourth row is not used.
VESK_API bool TransformPoints(std::span<TQvVector3f> points, const Matrix4d* matrix);
// Whether TransformPoints would leave every point that is finite now finite
// in single precision; false for a null matrix. Computes each image from the
// same doubles TransformPoints narrows and writes nothing, so a caller checks
// every list first and changes them only after, without a copy.
VESK_API bool TransformKeepsPointsFinite(std::span<const TQvVector3f> points, const Matrix4d* matrix);

// The plane of points equidistant from p1 and p2, with a unit normal from p1 towards p2.
VESK_API bool MakeBisectorPlane(const Point3d& p1, const Point3d& p2, Plane4d& plane);
// The line where two planes meet: direction n2 x n1 (not normalised) and the
// point of the line on the coordinate plane across the direction's largest
// component (ties: z, then y, then x; a near-zero component would throw the
// point far off). False for parallel planes.
VESK_API bool IntersectPlanes(const Plane4d& plane1, const Plane4d& plane2, Point3d& direction,
                              Point3d& point);
