#include "PickPlanes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The culling tests that culled on this thread: a test's way to see that a
// pass left something out.
thread_local std::size_t t_culled = 0;

bool IsFinite(const TQvVector3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

void CPickBox::Extend(const TQvVector3f& p)
{
    if (!IsFinite(p)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        min = max = TQvVector3f(nan, nan, nan);
        return;
    }
    if (IsEmpty()) {
        min = max = p;
        return;
    }
    // std::min keeps its first argument against NaN: a poisoned box stays so.
    min = TQvVector3f(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = TQvVector3f(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

void CPickBox::Extend(const CPickBox& box)
{
    if (box.IsEmpty())
        return;
    Extend(box.min);
    Extend(box.max);
}

void CPickPlanes::Add(const double plane[4], double margin)
{
    if (m_count < kMaxPlanes)
        m_planes[m_count++] = {plane[0], plane[1], plane[2], plane[3], margin};
}

bool CPickPlanes::Plane::Outside(const TQvVector3f& p) const
{
    const double value = a * p.x + b * p.y + c * p.z + d;
    // NaN and infinities (a vertex that is not finite) are never outside.
    return value < -margin && std::isfinite(value);
}

std::size_t CPickPlanes::CulledCount()
{
    return t_culled;
}

bool CPickPlanes::Culls(const TQvVector3f* points, std::size_t count) const
{
    if (count == 0)
        return false;
    for (std::size_t k = 0; k < m_count; ++k) {
        const Plane& plane = m_planes[k];
        if (std::all_of(points, points + count, [&](const TQvVector3f& p) { return plane.Outside(p); })) {
            ++t_culled;
            return true;
        }
    }
    return false;
}

bool CPickPlanes::Culls(std::initializer_list<TQvVector3f> points) const
{
    return Culls(points.begin(), points.size());
}

bool CPickPlanes::Culls(const CPickBox& box) const
{
    if (box.IsEmpty()) {
        ++t_culled;
        return true;
    }
    for (std::size_t k = 0; k < m_count; ++k) {
        const Plane& plane = m_planes[k];
        // The corner of the box farthest inside the plane.
        const TQvVector3f farthest(plane.a > 0 ? box.max.x : box.min.x, plane.b > 0 ? box.max.y : box.min.y,
                                   plane.c > 0 ? box.max.z : box.min.z);
        if (plane.Outside(farthest)) {
            ++t_culled;
            return true;
        }
    }
    return false;
}
