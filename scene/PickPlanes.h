// CPickPlanes: the planes that bound a selection pass's pick volume, in the
// coordinates of the object being drawn, and the test that lets the pass
// leave out what cannot make a hit. A primitive is left out only when every
// one of its vertices lies outside the same plane, beyond that plane's
// rounding margin: OpenGL selection clips points by their vertex and lines
// and triangles as a whole, so such a primitive is clipped away whole, while
// one whose vertices lie outside different planes may still cross the volume.
// Without planes nothing is left out.
//
// CPickBox is the axis-aligned box of some vertices, for testing a block of
// primitives at once.
#pragma once

#include "core/QvVector3.h"

#include <array>
#include <cstddef>
#include <initializer_list>

struct CPickBox {
    // Empty until the first point. A box that has taken a point that is not
    // finite holds NaN: no plane culls it.
    TQvVector3f min{1.0f, 1.0f, 1.0f};
    TQvVector3f max{-1.0f, -1.0f, -1.0f};

    bool IsEmpty() const { return min.x > max.x; }
    void Extend(const TQvVector3f& p);
    void Extend(const CPickBox& box);
};

class CPickPlanes {
public:
    // The six planes of the view volume and as many user clip planes as fit.
    static constexpr std::size_t kMaxPlanes = 14;

    // Adds the plane a x + b y + c z + d >= 0 (inside); a point is outside
    // only when its value is below -margin. Planes beyond kMaxPlanes are not
    // kept (fewer planes only leave out less).
    void Add(const double plane[4], double margin);
    bool IsEmpty() const { return m_count == 0; }
    std::size_t Count() const { return m_count; }

    // True when all the points lie outside one plane. A point that is not
    // finite lies outside none.
    bool Culls(std::initializer_list<TQvVector3f> points) const;
    bool Culls(const TQvVector3f* points, std::size_t count) const;
    // True when the whole box lies outside one plane; an empty box is culled.
    bool Culls(const CPickBox& box) const;
    // How many tests above have culled on this thread so far (for tests).
    static std::size_t CulledCount();

private:
    struct Plane {
        double a, b, c, d;
        double margin;  // >= 0: what rounding in the selection pass may move a vertex's value by
        bool Outside(const TQvVector3f& p) const;
    };
    std::array<Plane, kMaxPlanes> m_planes{};
    std::size_t m_count = 0;  // planes in use, from the front
};
