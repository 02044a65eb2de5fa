// 2D outlines in the XY plane: the projected outline of models and the
// polygon union work on these.
//
// Orientation: a ring is implicitly closed (its last point connects to its
// first; repeating the first point at the end is allowed and ignored).
// Outer rings run counter-clockwise (positive signed area), holes clockwise
// (negative), so that PolygonWithHolesArea gives the covered area directly.
#pragma once

#include <vector>

struct Point2f {
    float x{}, y{};
};

using Ring = std::vector<Point2f>;

struct PolygonWithHoles {
    // Empty only for the unbounded region inside one pass of the union: the
    // polygon then stands for the whole plane outside its holes.
    Ring Outer;
    std::vector<Ring> Holes;
};
