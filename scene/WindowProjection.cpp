/*
 * Finds the model point that belongs to a window position on a segment or triangle. The two
 * FromWindow functions project the corners with the current OpenGL state and hand the results to
 * the NearestPointOnProjected functions, which do plain arithmetic. These compute a parameter in
 * window coordinates, limit it, and apply it to the model corners. The FromWindow functions
 * therefore need a current OpenGL context with the matrices and viewport of the view in question.
 */
#include "WindowProjection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void ProjectToWindow(float out[2], const TQvVector3f& p)
{
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Set to zero so that out has defined values even if gluProject yields none.
    GLdouble wx = 0.0;
    GLdouble wy = 0.0;
    GLdouble wz = 0.0;
    gluProject(p.x, p.y, p.z, modelView, projection, viewport, &wx, &wy, &wz);
    out[0] = static_cast<float>(wx);
    out[1] = static_cast<float>(wy);
}

TQvVector3f NearestPointOnProjectedSegment(const float w0[2], const float w1[2], int x, int y,
                                           const TQvVector3f& p0, const TQvVector3f& p1)
{
    const float dx = w1[0] - w0[0];
    const float dy = w1[1] - w0[1];
    // Both ends show at the same window position, so either fits, and the division below would
    // have no divisor.
    if (dx == 0.0f && dy == 0.0f)
        return p1;
    // Measured along the axis in which the projected segment extends more.
    const float t = std::fabs(dx) > std::fabs(dy) ? (static_cast<float>(x) - w0[0]) / dx
                                                  : (static_cast<float>(y) - w0[1]) / dy;
    // With w0 = (10, 0), w1 = (30, 10) and x = 25, X is the longer axis and t = 15 / 20 = 0.75.
    // Positions beyond an end stay at that end.
    return p0 + (p1 - p0) * Clamp01(t);
}

TQvVector3f NearestPointOnProjectedTriangle(const float wa[2], const float wb[2], const float wc[2], int x,
                                            int y, const TQvVector3f& a, const TQvVector3f& b,
                                            const TQvVector3f& c)
{
    const float ex = wb[0] - wa[0];
    const float ey = wb[1] - wa[1];
    const float fx = wc[0] - wa[0];
    const float fy = wc[1] - wa[1];
    const float px = static_cast<float>(x) - wa[0];
    const float py = static_cast<float>(y) - wa[1];
    if (ex == 0.0f && ey == 0.0f && fx == 0.0f && fy == 0.0f)
        return b;
    const float det = ex * fy - fx * ey;
    if (det != 0.0f) {
        // Solves (px, py) = s e + t f by Cramer's rule, which needs the nonzero det. For e = (10,
        // 0), f = (0, 10) and the point (8, 6), det is 100, s = 0.8 and t = 0.6. The sum exceeds
        // 1, so t becomes 0.2 and the point lands on the edge b-c.
        float s = Clamp01((px * fy - py * fx) / det);
        float t = Clamp01((ex * py - ey * px) / det);
        if (s + t > 1.0f) {
            // The larger of the two stays; on a tie t stays.
            if (s > t)
                t = 1.0f - s;
            else
                s = 1.0f - t;
        }
        return a + (b - a) * s + (c - a) * t;
    }
    // The triangle shows as a line: measure on the axis in which e extends more.
    const bool alongX = std::fabs(ex) > std::fabs(ey);
    const float t = alongX ? px / fx : py / fy;
    if (t >= 0.0f && t <= 1.0f)
        return a + (c - a) * t;
    const float s = Clamp01(alongX ? px / ex : py / ey);
    return a + (b - a) * s;
}

void GetNearestPointOnSegmentFromWindow(TQvVector3f& out, int x, int y, const TQvVector3f& p0,
                                        const TQvVector3f& p1)
{
    float w0[2];
    float w1[2];
    ProjectToWindow(w0, p0);
    ProjectToWindow(w1, p1);
    out = NearestPointOnProjectedSegment(w0, w1, x, y, p0, p1);
}

void GetNearestPointOnTriangleFromWindow(TQvVector3f& out, int x, int y, const TQvVector3f& a,
                                         const TQvVector3f& b, const TQvVector3f& c)
{
    float wa[2];
    float wb[2];
    float wc[2];
    ProjectToWindow(wa, a);
    ProjectToWindow(wb, b);
    ProjectToWindow(wc, c);
    out = NearestPointOnProjectedTriangle(wa, wb, wc, x, y, a, b, c);
}
