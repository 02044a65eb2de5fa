// The window-point searches over projected positions.
#include "scene/WindowProjection.h"

#include <gtest/gtest.h>

namespace {

const TQvVector3f kA(0, 0, 0);
const TQvVector3f kB(10, 0, 0);
const TQvVector3f kC(0, 10, 0);

}  // namespace

TEST(WindowProjection, SegmentPointFollowsTheLongerScreenAxisAndClamps)
{
    const float w0[2] = {100, 100};
    const float w1[2] = {200, 110};
    const struct {
        int x, y;
        TQvVector3f expected;
    } cases[] = {
        {150, 0, {5, 0, 0}},
        {50, 100, {0, 0, 0}},
        {260, 100, {10, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestPointOnProjectedSegment(w0, w1, c.x, c.y, kA, kB), c.expected) << c.x;
    const float wv[2] = {100, 200};
    EXPECT_EQ(NearestPointOnProjectedSegment(w0, wv, 0, 150, kA, kC), TQvVector3f(0, 5, 0));
}

TEST(WindowProjection, CoincidentProjectionsGiveTheSecondPoint)
{
    const float w[2] = {50, 50};
    EXPECT_EQ(NearestPointOnProjectedSegment(w, w, 80, 10, kA, kB), kB);
    EXPECT_EQ(NearestPointOnProjectedTriangle(w, w, w, 80, 10, kA, kB, kC), kB);
}

TEST(WindowProjection, TrianglePointInsideAndClampedToTheTriangle)
{
    const float wa[2] = {0, 0};
    const float wb[2] = {100, 0};
    const float wc[2] = {0, 100};
    const struct {
        int x, y;
        TQvVector3f expected;
    } cases[] = {
        {20, 30, {2, 3, 0}},     // inside
        {-50, -50, {0, 0, 0}},   // both clamped to 0
        {80, 60, {8, 2, 0}},     // s 0.8 is larger and stays, t becomes 0.2
        {30, 90, {1, 9, 0}},     // t 0.9 is larger and stays, s becomes 0.1
        {60, 60, {4, 6, 0}},     // tie: t stays, s becomes 0.4
    };
    for (const auto& c : cases) {
        const TQvVector3f p = NearestPointOnProjectedTriangle(wa, wb, wc, c.x, c.y, kA, kB, kC);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.x << "," << c.y;
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST(WindowProjection, EdgeOnTriangleMeasuresAlongItsLine)
{
    const float wa[2] = {0, 0};
    const float wb[2] = {100, 0};
    const float wc[2] = {50, 0};
    // Between a and c along x: on a-c.
    EXPECT_EQ(NearestPointOnProjectedTriangle(wa, wb, wc, 25, 0, kA, kB, kC), TQvVector3f(0, 5, 0));
    // Beyond c: on a-b, clamped.
    EXPECT_EQ(NearestPointOnProjectedTriangle(wa, wb, wc, 150, 0, kA, kB, kC), kB);
}
