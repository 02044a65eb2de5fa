#include "CircleFrom3Points.h"

#include "core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 2π as the nearest float: the segment arithmetic is the single-precision one.
constexpr double kTwoPi = 6.2831854820251465;
// How far a chord may stray from its arc.
constexpr double kChordDeviation = 0.001;

bool IsFinite(const TQvVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Matrix4d Translation(const TQvVector3f& by)
{
    Matrix4d m;
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0;
    m.m[3] = by.x;
    m.m[7] = by.y;
    m.m[11] = by.z;
    return m;
}

}  // namespace

int CircleSegmentCount(double radius)
{
    const float ra = std::fabs(static_cast<float>(radius));
    if (ra == 0.0f || ra <= kChordDeviation)
        return 3;
    // The half angle whose chord deviates kChordDeviation from the arc; for a
    // huge radius it comes out as 0.
    const double theta = std::acos(std::clamp(1.0 - kChordDeviation / ra, -1.0, 1.0));
    const double half = kTwoPi / (2.0 * theta) + 0.5;
    if (!(half < kMaxCircleSegments))
        return kMaxCircleSegments;
    return static_cast<int>(half) + 1;
}

bool TessellateCircle(const TQvVector3f& centre, const double normal[3], double radius,
                      std::vector<TQvVector3f>& out)
{
    // The points are floats: a radius beyond their range has no circle either.
    if (!(std::fabs(radius) <= std::numeric_limits<float>::max()) || !IsFinite(centre) || !std::isfinite(normal[0])
        || !std::isfinite(normal[1]) || !std::isfinite(normal[2]))
        return false;
    const int count = CircleSegmentCount(radius);
    const float step = static_cast<float>(kTwoPi) / static_cast<float>(count);
    out.clear();
    out.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const double angle = static_cast<float>(i) * step;
        out.emplace_back(static_cast<float>(radius * std::sin(angle)), static_cast<float>(radius * std::cos(angle)),
                         0.0f);
    }
    out.push_back(out.front());

    // Turn the XY circle so that +Z goes to the normal, then move it to the centre.
    Matrix4d transform = Translation(centre);
    const Point3d n{normal[0], normal[1], normal[2]};
    const Point3d axis{-n.y, n.x, 0.0};
    if (axis.x != 0.0 || axis.y != 0.0) {
        const double length = Length(n);
        Matrix4d rotation;
        if (length == 0.0
            || !MakeRotationMatrix4d(axis, &rotation, std::acos(std::clamp(n.z / length, -1.0, 1.0))))
            return true;
        MultiplyMatrix4d(&transform, &rotation, &transform);
    }
    TransformPoints(out, &transform);
    return true;
}

bool CircleFrom3Points(const TQvVector3f& a, const TQvVector3f& b, const TQvVector3f& c, double& radius,
                       TQvVector3f& centre, std::vector<TQvVector3f>& points)
{
    const Point3d pa = ToPoint3d(a);
    const Point3d pb = ToPoint3d(b);
    const Point3d pc = ToPoint3d(c);
    // Collinear points, equal ones among them, span no plane.
    Point3d n = Cross(pa - pb, pc - pa);
    if (Dot(n, n) == 0.0)
        return false;
    n = Normalized(n);

    // The centre lies on the bisector planes of a and b and of a and c, and
    // in the points' plane n·x = n·b.
    const Point3d f = Normalized(pa - pb);
    const Plane4d abBisector{f.x, f.y, f.z, Dot(f, (pa + pb) * 0.5)};
    Plane4d acBisector;
    if (!MakeBisectorPlane(pa, pc, acBisector))
        return false;
    Point3d direction, onLine;
    if (!IntersectPlanes(acBisector, abBisector, direction, onLine))
        return false;
    const double across = Dot(direction, n);
    if (across == 0.0)
        return false;
    const double s = (Dot(n, pb) - Dot(n, onLine)) / across;
    const TQvVector3f found = ToVector3f(onLine + direction * s);
    const double foundRadius = (b - found).Length();

    const double normal[3] = {n.x, n.y, n.z};
    std::vector<TQvVector3f> circle;
    if (!TessellateCircle(found, normal, foundRadius, circle))
        return false;
    radius = foundRadius;
    centre = found;
    points = std::move(circle);
    return true;
}
