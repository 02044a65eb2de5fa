// The circle of the circle measurement: through three points, and as the
// closed polyline that draws it.
#pragma once

#include "core/QvVector3.h"

#include <vector>

// The most segments a circle is drawn with: beyond a radius of about 2,625
// units (where acos(1 - 0.001 / r) falls below 2π / 7199) the chord
// deviation of 0.001 would ask for more.
constexpr int kMaxCircleSegments = 3600;

// The number of segments that keeps every chord within 0.001 of the arc:
// 3 for a radius of at most 0.001, kMaxCircleSegments at most.
int CircleSegmentCount(double radius);

// A closed polyline (first point repeated) of the circle about `centre` in
// the plane across `normal`, starting at the rotated +Y and running towards
// the rotated +X. False (out unchanged) for a radius, centre or normal that
// is not finite, and for a radius beyond the float range.
bool TessellateCircle(const TQvVector3f& centre, const double normal[3], double radius,
                      std::vector<TQvVector3f>& out);

// The circle through a, b and c: its radius, centre and polyline. False
// (nothing written) for collinear or coincident points.
bool CircleFrom3Points(const TQvVector3f& a, const TQvVector3f& b, const TQvVector3f& c, double& radius,
                       TQvVector3f& centre, std::vector<TQvVector3f>& points);
