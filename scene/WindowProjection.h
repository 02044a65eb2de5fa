// Model points and window points under the current OpenGL matrices and
// viewport. Window coordinates are OpenGL's: origin at the bottom left of the
// viewport, y up, in device pixels.
#pragma once

#include "core/QvVector3.h"

// (window x, window y) of p by gluProject with the current model-view and
// projection matrices and viewport; the depth is discarded.
void ProjectToWindow(float out[2], const TQvVector3f& p);

// The point of segment p0-p1 that shows nearest the window point (x, y).
void GetNearestPointOnSegmentFromWindow(TQvVector3f& out, int x, int y, const TQvVector3f& p0,
                                        const TQvVector3f& p1);

// The point of triangle a-b-c under the window point (x, y), clamped into the triangle.
void GetNearestPointOnTriangleFromWindow(TQvVector3f& out, int x, int y, const TQvVector3f& a,
                                         const TQvVector3f& b, const TQvVector3f& c);

// The same two searches over window positions already projected (w0, w1 of
// p0, p1; wa, wb, wc of a, b, c): the part that needs no OpenGL.
TQvVector3f NearestPointOnProjectedSegment(const float w0[2], const float w1[2], int x, int y,
                                           const TQvVector3f& p0, const TQvVector3f& p1);
TQvVector3f NearestPointOnProjectedTriangle(const float wa[2], const float wb[2], const float wc[2], int x,
                                            int y, const TQvVector3f& a, const TQvVector3f& b,
                                            const TQvVector3f& c);
