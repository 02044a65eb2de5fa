// The chord points carried by rotation are bit-identical to evaluating the
// C library's sin and cos at every point, as arcs have always been drawn.
#include "core/NcArcChords.h"
#include "core/QvNcCodePtrArray.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The points as every arc was drawn before: one sin and one cos per point.
std::vector<TQvVector3f> EvaluatedPoints(float cf, float cs, float r, float start, float step, std::size_t n)
{
    std::vector<TQvVector3f> points(n - 1);
    for (std::size_t i = 1; i < n; ++i) {
        const float theta = start + static_cast<float>(i) * step;
        points[i - 1].x = static_cast<float>(cf + r * std::sin(double(theta)));
        points[i - 1].y = static_cast<float>(cs + r * std::cos(double(theta)));
    }
    return points;
}

void ExpectSameBits(float cf, float cs, float r, float start, float step, std::size_t n)
{
    std::vector<TQvVector3f> placed(n - 1);
    PlaceArcChordPoints(cf, cs, r, start, step, n, 0, 1, placed.data());
    const std::vector<TQvVector3f> evaluated = EvaluatedPoints(cf, cs, r, start, step, n);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(placed[i].x), std::bit_cast<std::uint32_t>(evaluated[i].x))
            << "point " << i + 1 << " of centre (" << cf << ", " << cs << ") radius " << r << " start " << start
            << " step " << step << " n " << n;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(placed[i].y), std::bit_cast<std::uint32_t>(evaluated[i].y))
            << "point " << i + 1 << " of centre (" << cf << ", " << cs << ") radius " << r << " start " << start
            << " step " << step << " n " << n;
    }
}

struct ChordCase {
    float cf, cs, r, start, step;
    std::size_t n;
};

TEST(NcArcChords, TableOfArcsMatchesPerPointEvaluation)
{
    constexpr float kPi = 3.14159265f;
    const ChordCase cases[] = {
        {0, 0, 10, kPi / 2, kPi / 2 / 56, 57},           // the quarter circle of radius 10 at 0.001
        {0, 0, 10, kPi / 2, 2 * kPi / 222, 223},         // a full turn
        {0, 0, 10, kPi / 2, -2 * kPi / 222, 223},        // clockwise
        {0, 0, 1, -kPi, kPi / 18, 19},                   // through the zero angle, centre at the origin
        {0, 0, 1, -kPi / 2, kPi / 8, 9},                 // coordinates that are exactly zero
        {-0.0f, 0.0f, 5, 0, kPi / 4, 9},                 // signed zero centre
        {123456.7f, -98765.4f, 0.5f, 1.0f, 0.001f, 3000},  // far from the origin, tiny radius
        {0.001f, 0.002f, 20000, -3.0f, 0.0001f, 9000},   // huge radius
        {5, 5, 10, 63.0f, 0.1f, 30},                     // angles up to the fast path's bound
        {5, 5, 10, 70.0f, 0.1f, 30},                     // and beyond it
        {5, 5, 10, 1e6f, 0.25f, 30},                     // an angle whose float spacing is coarse
        {1, 2, 3, 0.5f, 1e-9f, 40},                      // a step below the angle's float spacing
        {1, 2, 3, 0.5f, 0.7f, 5},                        // too few points for carrying
        {1, 2, 3, 0.5f, 0.7f, 6},
        {1, 2, 3, 0.5f, 0.7f, 17},                       // one carried stretch and the next anchor
        {1, 2, 3, 0.5f, 0.7f, 18},
    };
    for (const ChordCase& c : cases)
        ExpectSameBits(c.cf, c.cs, c.r, c.start, c.step, c.n);
}

TEST(NcArcChords, NonFiniteInputsGiveWhatPerPointEvaluationGives)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float centre : {inf, -inf, nan}) {
        std::vector<TQvVector3f> placed(19);
        PlaceArcChordPoints(centre, 0, 1, 0.5f, 0.1f, 20, 0, 1, placed.data());
        const std::vector<TQvVector3f> evaluated = EvaluatedPoints(centre, 0, 1, 0.5f, 0.1f, 20);
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(placed[i].x), std::bit_cast<std::uint32_t>(evaluated[i].x));
            EXPECT_EQ(placed[i].y, evaluated[i].y);
        }
    }
}

// Arcs as the reader makes them, drawn at random: centres up to 1000 mm
// away, radii from 1 µm to 10 m, every start angle and sweep, tolerances
// from 1 µm to 1 mm.
TEST(NcArcChords, RandomArcsMatchPerPointEvaluation)
{
    std::mt19937_64 random(19);
    std::uniform_real_distribution<float> centre(-1000.0f, 1000.0f), angle(-3.1415926f, 3.1415926f),
        logRadius(-6.0f, 4.0f), sweep(-6.2831853f, 6.2831853f), logTolerance(-6.0f, -3.0f);
    for (int k = 0; k < 5000; ++k) {
        const float radius = std::pow(10.0f, logRadius(random));
        const float tolerance = std::pow(10.0f, logTolerance(random));
        const float turn = sweep(random);
        const float chord = tolerance >= radius ? 2.0944f : 2.0f * std::acos(1.0f - tolerance / radius);
        const auto n = static_cast<std::size_t>(std::min(std::fabs(turn) / chord + 0.5f, 9000.0f)) + 1;
        if (n < 3)
            continue;
        ExpectSameBits(centre(random), centre(random), radius, angle(random), turn / static_cast<float>(n), n);
    }
}

// In every plane, the arc's polyline keeps the points it had.
TEST(NcArcChords, ArcPolylinesInEveryPlane)
{
    for (std::uint32_t plane : {NCM_G17, NCM_G18, NCM_G19}) {
        const TQvVector3f centre(3.5f, -7.25f, 11.0f);
        const float radius = 12.5f, start = -2.0f, sweep = 5.5f;
        CQvNcCodeArc arc("", NCM_G02 | plane, NCW_X, 100.0f, {0, 0, 0}, centre, radius, start, sweep, 0.0005f);
        const NcPlaneAxes axes = GetNcPlaneAxes(arc.ModalFlags);
        const std::size_t n = arc.Points.size();
        ASSERT_GT(n, 100u);
        const float step = sweep / static_cast<float>(n);
        for (std::size_t i = 1; i < n; ++i) {
            const float theta = start + static_cast<float>(i) * step;
            EXPECT_EQ(NcAxis(arc.Points[i - 1], axes.first),
                      static_cast<float>(NcAxis(centre, axes.first) + radius * std::sin(double(theta))));
            EXPECT_EQ(NcAxis(arc.Points[i - 1], axes.second),
                      static_cast<float>(NcAxis(centre, axes.second) + radius * std::cos(double(theta))));
        }
    }
}

}  // namespace
