// The generated parts: the tip profile, its revolution and their step counts.
#include "app/ToolModelBuilding.h"
#include "core/QvModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// NaN compares false with every number, so a check such as precision <= 0 lets it through; it
// needs cases of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Checks with EXPECT because gtest's ASSERT macros return no value and would not compile in a
// function that returns a profile. The result 1 is also expected for a zero-sized tool, whose
// profile is empty.
ToolProfile Profile(float d, float r, float a, float l, float p)
{
    ToolProfile profile;
    EXPECT_EQ(CreateTipProfile(profile, d, r, a, l, p), 1);
    return profile;
}

void ExpectPoint(const TQvVector3f& point, float x, float z)
{
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_FLOAT_EQ(point.z, z);
}

}  // namespace

TEST(ToolModelBuilding, CornerRadiusTipRunsFlatThenArcThenStraight)
{
    const ToolProfile profile = Profile(10, 2, 0, 30, 2);
    ASSERT_EQ(profile.size(), 6u);
    EXPECT_EQ(profile[0], TQvVector3f(0, 0, 0));
    EXPECT_EQ(profile[1], TQvVector3f(3, 0, 0));
    // The arc has its centre at (3, 2) and radius 2, and runs in three steps of 30 degrees: x = 3
    // + 2 sin 30 = 4, z = 2 - 2 cos 30 = 0.268, then x = 3 + 2 sin 60 = 4.732, z = 2 - 1 = 1.
    ExpectPoint(profile[2], 4.0f, 0.26794922f);
    ExpectPoint(profile[3], 4.7320509f, 1.0f);
    EXPECT_EQ(profile[4], TQvVector3f(5, 0, 2));  // the arc ends exactly at (r, 0, Rc)
    EXPECT_EQ(profile[5], TQvVector3f(5, 0, 30));
}

TEST(ToolModelBuilding, RevolutionFansTheBottomAndClosesTheRing)
{
    std::unique_ptr<CQvModel> model;
    ASSERT_EQ(CreateRevolvedModel(Profile(10, 2, 0, 30, 2), model, 2), 1);
    ASSERT_TRUE(model);
    // Radius 5, tolerance 2: four steps around.
    EXPECT_EQ(model->Vertices.size(), 21u);
    // The apex is one shared vertex and the last step joins the first without repeated vertices: 1
    // + 5 * 4 = 21. A fan of 4 triangles and 4 bands of 4 * 2 make 36, which leaves none for a cap
    // at z = 30.
    ASSERT_EQ(model->Triangles.size(), 36u);
    EXPECT_TRUE(model->VertexNormals.empty());
    ASSERT_EQ(model->Groups.size(), 1u);
    EXPECT_EQ(model->Groups[0]->TriangleIndices.size(), 36u);
    EXPECT_EQ(model->Groups[0]->Owner, model.get());
    for (std::size_t t = 0; t < model->Triangles.size(); ++t) {
        const CQvIndexedTriangle& triangle = model->Triangles[t];
        ASSERT_EQ(triangle.FaceNormal, static_cast<std::int32_t>(t));
        const TQvVector3f& normal = model->FaceNormals[t];
        TQvVector3f centre;
        for (int c = 0; c < 3; ++c)
            centre = centre + model->Vertices[triangle.Vertex[c]] * (1.0f / 3.0f);
        // Only the fan lies wholly at z = 0. The lowest centre in the bands is at 0.268 / 3 =
        // 0.089, far above this limit.
        if (centre.z < 1e-6f) {
            EXPECT_EQ(normal, TQvVector3f(0, 0, -1)) << t;
        } else {
            EXPECT_GT(normal.x * centre.x + normal.y * centre.y, 0.0f) << t;  // outward
        }
    }
}

TEST(ToolModelBuilding, DimensionsAreClampedToATool)
{
    // A taper beyond 45 degrees is 45.
    EXPECT_EQ(Profile(10, 0, 60, 30, 0.01f), Profile(10, 0, 45, 30, 0.01f));
    // The half diameter grows along the length: 5 + 30 * tan 45 = 35.
    ExpectPoint(Profile(10, 0, 45, 30, 0.01f).back(), 35.0f, 30.0f);
    // A corner radius beyond the half diameter makes a ball end: no flat bottom.
    const ToolProfile ball = Profile(10, 8, 0, 30, 0.01f);
    // The radius 8 is cut to 5, so the arc starts at the apex and the second point is already on
    // it. It ends at (5, 0, 5), the last point but one.
    EXPECT_GT(ball[1].z, 0.0f);
    ExpectPoint(ball[ball.size() - 2], 5.0f, 5.0f);
    // Nothing to make: no profile, no model, and still success.
    EXPECT_TRUE(Profile(0, 0, 0, 30, 0.01f).empty());
    std::unique_ptr<CQvModel> model;
    EXPECT_EQ(CreateParametricPartModel(model, 0, 0, 0, 30, 0.01f), 1);
    EXPECT_FALSE(model);
}

TEST(ToolModelBuilding, UnusablePrecisionIsRefused)
{
    for (const float precision : {0.0f, -1.0f, kNaN, std::numeric_limits<float>::infinity()}) {
        ToolProfile profile;
        EXPECT_EQ(CreateTipProfile(profile, 10, 2, 0, 30, precision), 0) << precision;
        EXPECT_TRUE(profile.empty());
        std::unique_ptr<CQvModel> model;
        // The profile is given directly, so this refusal is CreateRevolvedModel's own and not
        // passed on from CreateTipProfile.
        EXPECT_EQ(CreateRevolvedModel({{0, 0, 0}, {5, 0, 0}}, model, precision), 0) << precision;
        EXPECT_FALSE(model);
    }
}

TEST(ToolModelBuilding, StepCountsStopAtTheCap)
{
    struct Case {
        double angle;
        float precision;
        float radius;
        int steps;
    };
    const double turn = 2 * std::numbers::pi;
    // A chord that strays 2 from a circle of radius 5 spans 2 * acos(1 - 2 / 5) = 106 degrees; 360
    // / 106 = 3.4 goes up to 4. Tolerance 5 allows 180 degrees, or 2 steps, and the minimum of 3
    // applies.
    const Case cases[] = {
        {turn, 2, 5, 4},
        {turn, 2, 0, 3},
        {turn, 5, 5, 3},
        {turn, 1e-6f, 100, kMaxToolStepCount},
        {turn, 0.001f, 5e29f, kMaxToolStepCount},  // the tolerance vanishes: acos(1) = 0
        {turn, 0.001f, kNaN, kMaxToolStepCount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChordStepCount(c.angle, c.precision, c.radius), c.steps) << c.radius;
}

TEST(ToolModelBuilding, HugeToolsRevolveWithTheCappedCount)
{
    // Half of these diameters, 5e29 and 100, are radii that reach the cap in the step count cases.
    for (const auto& [diameter, precision] : {std::pair{1e30f, 0.001f}, std::pair{200.0f, 1e-6f}}) {
        std::unique_ptr<CQvModel> model;
        ASSERT_EQ(CreateParametricPartModel(model, diameter, 0, 0, 30, precision), 1);
        ASSERT_TRUE(model);
        // Three profile points: two revolved per step, and the apex.
        EXPECT_EQ(model->Vertices.size(), 2u * kMaxToolStepCount + 1) << diameter;
    }
}
