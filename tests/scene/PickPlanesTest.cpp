// What the pick volume's planes leave out of a selection pass: only what lies
// wholly outside one plane, beyond its margin, and never a vertex that is
// not finite.
#include "scene/PickPlanes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Points, and whether the planes cull what they make.
struct Case {
    const char* name;
    std::vector<TQvVector3f> points;
    bool culled;
};

// x >= 0 and y >= 0, each with a margin of 0.5.
CPickPlanes Quadrant()
{
    CPickPlanes planes;
    const double x[4] = {1, 0, 0, 0};
    const double y[4] = {0, 1, 0, 0};
    planes.Add(x, 0.5);
    planes.Add(y, 0.5);
    return planes;
}

TEST(PickPlanes, PrimitivesAreCulledOnlyWhollyOutsideOnePlane)
{
    const Case cases[] = {
        {"a point outside", {{-1, 3, 0}}, true},
        {"a point inside", {{1, 3, 0}}, false},
        {"a point within the margin", {{-0.4f, 3, 0}}, false},
        {"a segment outside one plane", {{-1, 3, 0}, {-2, -5, 0}}, true},
        {"a segment crossing the plane", {{-1, 3, 0}, {1, 3, 0}}, false},
        {"a segment outside different planes", {{-1, 3, 0}, {3, -1, 0}}, false},
        {"a triangle outside different planes", {{-1, 5, 0}, {5, -1, 0}, {-1, -1, 0}}, false},
        {"a triangle outside one plane", {{-1, 5, 0}, {-5, -1, 0}, {-1, -1, 0}}, true},
        {"a NaN vertex", {{-1, 3, 0}, {kNaN, -5, 0}}, false},
        {"an infinite vertex", {{-1, 3, 0}, {-kInf, 3, 0}}, false},
    };
    const CPickPlanes planes = Quadrant();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planes.Culls(c.points.data(), c.points.size()), c.culled);
    }
    EXPECT_FALSE(CPickPlanes().Culls({{-1, -1, 0}}));
}

TEST(PickPlanesBox, ABoxIsCulledWhenEveryCornerIsOutsideOnePlane)
{
    const Case cases[] = {
        {"outside one plane", {{-3, -1, 0}, {-1, 4, 2}}, true},
        {"across a plane", {{-3, 1, 0}, {1, 4, 2}}, false},
        {"corners outside different planes only", {{-3, -3, 0}, {3, 3, 0}}, false},
        {"empty", {}, true},
        {"with a point that is not finite", {{-3, -1, 0}, {-1, 4, 2}, {kInf, 0, 0}, {-2, 0, 0}}, false},
    };
    const CPickPlanes planes = Quadrant();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPickBox box;
        for (const TQvVector3f& p : c.points)
            box.Extend(p);
        EXPECT_EQ(planes.Culls(box), c.culled);
    }
}

}  // namespace
