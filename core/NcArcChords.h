// The chord points of an arc's polyline in its plane, with a sine and a
// cosine for only every sixteenth point.
//
// Point i (1 <= i < n) lies at the float angle theta = start + float(i) ·
// step, and its coordinates are, exactly as evaluated per point,
//   first  = float(centreFirst + radius · sin(double(theta)))
//   second = float(centreSecond + radius · cos(double(theta)))
// with the C library's sin and cos. Between two points evaluated so, the
// sine and cosine are carried on by rotation; a coordinate is taken from
// that only when every value within the rotation's error bound (a
// thousandfold margin) rounds to the same float, and is evaluated per point
// otherwise. The points are therefore bit-identical to evaluating every one.
#pragma once

#include "core/QvVector3.h"
#include "platform/VeskPlatform.h"

#include <cstddef>

// Writes the in-plane coordinates (components firstAxis and secondAxis,
// 0 x, 1 y, 2 z) of points 1 .. n - 1 into out[0 .. n - 2]; the third
// component is left as it is.
VESK_API void PlaceArcChordPoints(float centreFirst, float centreSecond, float radius, float start, float step,
                                  std::size_t n, int firstAxis, int secondAxis, TQvVector3f* out);
