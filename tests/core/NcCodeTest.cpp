// The NC code classes and the program array: lengths, boxes, tessellation,
// times and start-point moves.
#include "core/QvNcCodePtrArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

// As a float this is about 3.14159274, slightly above pi, so a nominal quarter angle is not hit
// exactly. Coordinates computed from it are therefore mostly compared within a small tolerance.
constexpr float kPi = 3.14159265358979f;

// An arc in the plane of flags (G17 when none) about centre with the radius,
// start angle and sweep; its end point lies on the circle at start + sweep,
// raised by rise along the normal axis.
std::unique_ptr<CQvNcCodeArc> MakeArc(std::uint32_t flags, TQvVector3f centre, float radius, float start,
                                      float sweep, float tolerance, float rise = 0.0f)
{
    // Angles run from the plane's second axis towards its first: sine goes with the first axis,
    // cosine with the second. In G17, start pi/2 is (r, 0), and a sweep of +pi/2 ends at (0, -r),
    // so a positive sweep is clockwise and G03 arcs need a negative one.
    const NcPlaneAxes axes = GetNcPlaneAxes(flags);
    TQvVector3f end = centre;
    NcAxis(end, axes.first) += radius * std::sin(start + sweep);
    NcAxis(end, axes.second) += radius * std::cos(start + sweep);
    NcAxis(end, axes.normal) += rise;
    return std::make_unique<CQvNcCodeArc>("G02", flags, NCW_X | NCW_I, 500.0f, end, centre, radius, start, sweep,
                                          tolerance);
}

// Distance from the arc's centre within its own plane; the normal axis is left out, so a helix's
// rise does not count.
float PlaneDistance(const CQvNcCodeArc& arc, const TQvVector3f& p)
{
    const NcPlaneAxes axes = GetNcPlaneAxes(arc.ModalFlags);
    // The squares are taken in double because the table below has a radius of 1e30, whose square
    // of 1e60 is far beyond the float range.
    const double a = NcAxis(p, axes.first) - NcAxis(arc.Center, axes.first);
    const double b = NcAxis(p, axes.second) - NcAxis(arc.Center, axes.second);
    return static_cast<float>(std::sqrt(a * a + b * b));
}

// Both bounds are inclusive. Equal bounds demand an exact count; a wide pair only demands that the
// count stays within limits.
struct TessellationCase {
    float radius;
    float sweep;
    float tolerance;
    std::size_t minPoints;
    std::size_t maxPoints;
};

class NcTessellation : public ::testing::TestWithParam<TessellationCase> {};

TEST_P(NcTessellation, CountsPointsAndEndsAtTheEndPoint)
{
    const TessellationCase c = GetParam();
    auto arc = MakeArc(NCM_G02 | NCM_G17, {0, 0, 0}, c.radius, kPi / 2, c.sweep, c.tolerance);
    EXPECT_GE(arc->Points.size(), c.minPoints);
    EXPECT_LE(arc->Points.size(), c.maxPoints);
    // Exact equality: the last point has to be the given end point, not a value evaluated near it.
    EXPECT_EQ(arc->Points.back(), arc->EndPoint);
    // The allowance scales with the radius, since float rounding of a coordinate grows with its
    // size.
    for (const TQvVector3f& p : arc->Points)
        EXPECT_NEAR(PlaneDistance(*arc, p), c.radius, c.radius * 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NcTessellation,
    ::testing::Values(TessellationCase{10.0f, 2 * kPi, 0.001f, 223, 223},
                      TessellationCase{10.0f, kPi / 2, 0.001f, 57, 57},
                      TessellationCase{1.0f, kPi / 2, 0.001f, 19, 19},
                      TessellationCase{10.0f, kPi / 2, 20.0f, 3, 3},
                      // A chord angle that rounds to 0: the count stays bounded.
                      TessellationCase{40000.0f, 2 * kPi, 0.001f, 100, 10000},
                      TessellationCase{100.0f, 2 * kPi, 1e-7f, 100, 10000},
                      TessellationCase{1e30f, -2 * kPi, 0.001f, 100, 10000},
                      // A sweep of countless turns is drawn with a bounded count.
                      TessellationCase{1.0f, 1e30f, 0.5f, 3, 65537}));

TEST(NcCode, TextInTheCodesBlockForEveryClass)
{
    // The second text is a view of seven characters into a longer literal. It shows that the
    // view's length decides what is kept: the semicolon must be missing and the stored text still
    // end with a null. The last entry covers an empty text.
    std::unique_ptr<CQvNcCode> codes[] = {
        std::unique_ptr<CQvNcCode>(CQvNcCode::NewWithText<CQvNcCode>("N10 M03", 0u, 0u, 0.0f, TQvVector3f())),
        std::unique_ptr<CQvNcCode>(
            CQvNcCode::NewWithText<CQvNcCodeLine>(std::string_view("G01 X1.;", 7), NCM_G01, NCW_X, 5.0f,
                                                  TQvVector3f(1, 0, 0))),
        std::unique_ptr<CQvNcCode>(CQvNcCode::NewWithText<CQvNcCodeArc>(
            "G02 I-1.", NCM_G02, NCW_I, 5.0f, TQvVector3f(1, 0, 0), TQvVector3f(0, 0, 0), 1.0f, kPi / 2,
            2 * kPi, 0.001f)),
        std::unique_ptr<CQvNcCode>(CQvNcCode::NewWithText<CQvNcCode>("", 0u, 0u, 0.0f, TQvVector3f())),
    };
    const char* texts[] = {"N10 M03", "G01 X1.", "G02 I-1.", ""};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(codes[i]->Text, texts[i]);
    EXPECT_EQ(codes[1]->GetType(), NCT_LINE);
    // The cast relies on entry 2 having been built as an arc. Its 71 points are a full turn of
    // radius 1 at 0.001: 70.2 chord angles, rounded to 70, plus one.
    EXPECT_EQ(static_cast<CQvNcCodeArc*>(codes[2].get())->Points.size(), 71u);
}

// A new arc has no earlier polyline to keep, so a zero or negative tolerance gives the same 57
// points as 0.001 does for this quarter. Retessellating treats such a tolerance differently.
TEST(NcCodeArc, NewArcWithoutToleranceStillGetsItsPolyline)
{
    for (float tolerance : {0.0f, -1.0f}) {
        auto arc = MakeArc(NCM_G02, {0, 0, 0}, 10.0f, kPi / 2, kPi / 2, tolerance);
        EXPECT_EQ(arc->Points.size(), 57u);
        EXPECT_EQ(arc->Points.back(), arc->EndPoint);
    }
}

// No chord count can be derived from these values, yet the point list must not be empty: its last
// entry is the end point even here.
TEST(NcCodeArc, NonFiniteRadiusOrSweepGivesTheEndPointAlone)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [radius, sweep] : {std::pair{inf, 1.0f}, std::pair{nan, 1.0f}, std::pair{1.0f, nan}}) {
        CQvNcCodeArc arc("", NCM_G02, NCW_X, 0.0f, {1, 2, 3}, {0, 0, 0}, radius, 0.0f, sweep, 0.001f);
        ASSERT_EQ(arc.Points.size(), 1u);
        EXPECT_EQ(arc.Points[0], TQvVector3f(1, 2, 3));
    }
}

TEST(NcCodeArc, RetessellatingWithoutToleranceKeepsThePoints)
{
    auto arc = MakeArc(NCM_G02, {0, 0, 0}, 10.0f, kPi / 2, kPi / 2, 0.001f);
    // A copy, because Tessellate works on the arc's own points and there would otherwise be
    // nothing to compare with.
    const NcArcPoints before = arc->Points;
    arc->Tessellate(0.0f);
    arc->Tessellate(-5.0f);
    arc->Tessellate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(arc->Points, before);
    // A usable tolerance afterwards still redraws the arc, so the calls above left the points
    // alone because of their argument.
    arc->Tessellate(20.0f);
    EXPECT_EQ(arc->Points.size(), 3u);
}

// Three chords over pi/2 make a step of pi/6. Points[0] is one step past the start, which itself
// is not stored. In G18 the first axis is Z and the second X, so from angle 0 the first point has
// z = 5 and x = 8.66, while y, the normal axis, stays exactly 0.
TEST(NcCodeArc, PolylineExcludesTheStartPointAndFollowsThePlaneTable)
{
    // G02 quarter from (10, 0, 0) about the origin to (0, -10, 0), in three
    // chords (tolerance 0.76): the first point lies at angle pi/2 + pi/6.
    auto arc = MakeArc(NCM_G02 | NCM_G17, {0, 0, 0}, 10.0f, kPi / 2, kPi / 2, 0.76f);
    ASSERT_EQ(arc->Points.size(), 3u);
    EXPECT_NEAR(arc->Points[0].x, 10 * std::sin(2 * kPi / 3), 1e-4);
    EXPECT_NEAR(arc->Points[0].y, 10 * std::cos(2 * kPi / 3), 1e-4);
    // ZX plane: z = c + r sin, x = c + r cos.
    auto zx = MakeArc(NCM_G02 | NCM_G18, {0, 0, 0}, 10.0f, 0.0f, kPi / 2, 0.76f);
    EXPECT_NEAR(zx->Points[0].z, 10 * std::sin(kPi / 6), 1e-4);
    EXPECT_NEAR(zx->Points[0].x, 10 * std::cos(kPi / 6), 1e-4);
    EXPECT_EQ(zx->Points[0].y, 0.0f);
}

TEST(NcCodeArc, HelicalLengthAndRise)
{
    auto arc = MakeArc(NCM_G02 | NCM_G17, {0, 0, 0}, 10.0f, kPi / 2, 2 * kPi, 0.001f, 5.0f);
    // The length combines the rise of 5 with the developed circle of 20 pi: sqrt(25 + 400 pi^2).
    // The start point passed in is far off the circle to show that an arc's length does not depend
    // on it.
    EXPECT_NEAR(arc->GetLength({99, 99, 99}), std::sqrt(25.0 + 400.0 * M_PI * M_PI), 1e-3);
    // The rise is spread evenly over the chords. Index 110 is the 111th of 223 points, as the
    // start is not stored, so z is 5 * 111 / 223, about 2.49.
    EXPECT_NEAR(arc->Points[110].z, 5.0f * 111 / 223, 1e-5);
    // A negative sweep must still give a positive length.
    auto flat = MakeArc(NCM_G03, {0, 0, 0}, 10.0f, kPi / 2, -2 * kPi, 0.001f);
    EXPECT_NEAR(flat->GetLength({}), 20 * M_PI, 1e-4);
}

// Helical arcs whose rise, rounded to float before it is squared, would
// make the length one ulp off: only sweep times radius is a float product.
TEST(NcCodeArc, HelicalLengthTakesTheRiseInDouble)
{
    struct Row {
        std::uint32_t plane;
        float centre;  // along the plane's normal axis
        float end;
        float radius;
        float sweep;
        float length;
    };
    const Row rows[] = {
        {NCM_G17, -12.3f, 30.96f, 7.45f, 0.466f, 43.3990822f},
        {NCM_G18, 4.08f, 52.2f, 10.28f, 3.073f, 57.5629234f},
        {NCM_G19, -14.71f, -42.08f, 2.53f, 5.133f, 30.294651f},
    };
    // Only the normal coordinates are set per row; the in-plane ones need not lie on the circle,
    // as they do not enter the length. In the first row the rise is 43.26 and the developed arc
    // 3.47, giving 43.399. The comparison is exact because a tolerance would hide a difference of
    // one ulp.
    for (const Row& row : rows) {
        const int normal = GetNcPlaneAxes(row.plane).normal;
        TQvVector3f centre{1, 2, 3};
        TQvVector3f end{4, 5, 6};
        NcAxis(centre, normal) = row.centre;
        NcAxis(end, normal) = row.end;
        CQvNcCodeArc arc("G02", NCM_G02 | row.plane, NCW_X | NCW_I, 500.0f, end, centre, row.radius,
                         0.0f, row.sweep, 0.01f);
        EXPECT_EQ(arc.GetLength({}), row.length) << row.plane;
    }
}

// The radius is always 10 here, so start_point has to be the point at angle start on that circle
// about centre. The box takes its start from this argument, not from the angle.
struct BoxCase {
    std::uint32_t flags;
    TQvVector3f centre;
    float start;
    float sweep;
    TQvVector3f start_point;
    TQvVector3f min;
    TQvVector3f max;
};

class NcArcBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(NcArcBox, AddsOnlyExtremesStrictlyInsideTheSweep)
{
    const BoxCase c = GetParam();
    auto arc = MakeArc(c.flags, c.centre, 10.0f, c.start, c.sweep, 0.001f);
    TQvVector3f min, max;
    arc->GetBoundingBox(c.start_point, min, max);
    for (auto [got, want] : {std::pair{min, c.min}, std::pair{max, c.max}}) {
        // Chord points alone would not pass: on a full turn of 223 chords they can miss an extreme
        // by up to 0.001. The bound of 1e-5 asks for the circle's true extremes.
        EXPECT_NEAR(got.x, want.x, 1e-5);
        EXPECT_NEAR(got.y, want.y, 1e-5);
        EXPECT_NEAR(got.z, want.z, 1e-5);
    }
}

// In the G18 row the angle runs from pi to 2 pi and passes 3 pi / 2, where the sine puts Z at -10;
// X goes from 0 to 20 between the end points. The G19 row runs backwards from -pi / 2 to -3 pi / 2
// and passes -pi, where the cosine puts Z at -10.
INSTANTIATE_TEST_SUITE_P(
    Table, NcArcBox,
    ::testing::Values(
        // G02 quarter (10,0) -> (0,-10): no quarter angle strictly inside.
        BoxCase{NCM_G02, {0, 0, 0}, kPi / 2, kPi / 2, {10, 0, 0}, {0, -10, 0}, {10, 0, 0}},
        // Full G02 and G03 turns: +-10 about the centre.
        BoxCase{NCM_G02, {5, 5, 1}, kPi / 2, 2 * kPi, {15, 5, 1}, {-5, -5, 1}, {15, 15, 1}},
        BoxCase{NCM_G03, {5, 5, 1}, kPi / 2, -2 * kPi, {15, 5, 1}, {-5, -5, 1}, {15, 15, 1}},
        // G18 half turn from (0,0,0) to (20,0,0) about (10,0,0) reaches z -10.
        BoxCase{NCM_G02 | NCM_G18, {10, 0, 0}, kPi, kPi, {0, 0, 0}, {0, 0, -10}, {20, 0, 0}},
        // G19 half turn from y 0 about (0,10,0): first axis Y, second Z.
        BoxCase{NCM_G03 | NCM_G19, {0, 10, 0}, -kPi / 2, -kPi, {0, 0, 0}, {0, 0, -10}, {0, 20, 0}}));

TEST(NcCode, PlainCodeAndLineLengthsAndBoxes)
{
    // A code without motion ignores the start point it is given: its length is 0 and its box is
    // just its end point.
    CQvNcCode none("N10 M03", 0, 0, 0.0f, {1, 2, 3});
    EXPECT_EQ(none.GetType(), NCT_NONE);
    EXPECT_EQ(none.GetLength({9, 9, 9}), 0.0f);
    TQvVector3f min, max;
    none.GetBoundingBox({9, 9, 9}, min, max);
    EXPECT_EQ(min, TQvVector3f(1, 2, 3));
    EXPECT_EQ(max, TQvVector3f(1, 2, 3));

    // A null text is stored as an empty string. Codes hold only their end point, so the start is
    // passed to each query: 3, 4, 12 from the origin gives 13, and the box below takes each axis's
    // smaller and larger value of both ends.
    CQvNcCodeLine line(nullptr, NCM_G01, NCW_X, 500.0f, {3, 4, 12});
    EXPECT_STREQ(line.Text, "");
    EXPECT_EQ(line.GetType(), NCT_LINE);
    EXPECT_EQ(line.GetLength({0, 0, 0}), 13.0f);
    line.GetBoundingBox({5, -1, 0}, min, max);
    EXPECT_EQ(min, TQvVector3f(3, -1, 0));
    EXPECT_EQ(max, TQvVector3f(5, 4, 12));
}

TEST(NcCode, TranslateMovesEndCentreAndPoints)
{
    auto arc = MakeArc(NCM_G02, {0, 0, 0}, 10.0f, kPi / 2, kPi / 2, 1.0f);
    // Copied before the move. The comparisons are exact, so each point must be its old value plus
    // the offset, not one evaluated anew about the moved centre.
    NcArcPoints points = arc->Points;
    const TQvVector3f end = arc->EndPoint;
    arc->Translate({1, 2, 3});
    EXPECT_EQ(arc->Center, TQvVector3f(1, 2, 3));
    EXPECT_EQ(arc->EndPoint, end + TQvVector3f(1, 2, 3));
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(arc->Points[i], points[i] + TQvVector3f(1, 2, 3));
}

// The array of a program: codes given as (flags, words, feed, end point).
void Append(CQvNcCodePtrArray& array, std::uint32_t flags, std::uint32_t words, float feed, TQvVector3f end)
{
    // The array takes over the new code, as it does the arcs handed to it with release(). Without
    // an X, Y or Z word the code is a plain one and its feed is 0, whatever feed was passed.
    if (words & NCW_XYZ)
        array.push_back(new CQvNcCodeLine("", flags, words, feed, end));
    else
        array.push_back(new CQvNcCode("", flags, words, 0.0f, end));
}

TEST(NcCodePtrArray, DefaultsAndPoints)
{
    CQvNcCodePtrArray array;
    EXPECT_EQ(array.MachiningStartPoint, TQvVector3f(0, 0, 200));
    EXPECT_EQ(array.RapidFeedrate, 16000.0f);
    EXPECT_EQ(array.ArcPrecision, 0.001f);
    EXPECT_EQ(array.LeastInputIncrement, 0.001f);
    Append(array, NCM_G01, NCW_X, 500, {10, 0, 200});
    Append(array, NCM_G01, NCW_Y, 500, {10, 5, 200});
    // Point 0 is the machining start point and point i the end of code i - 1, so the valid indices
    // run up to and including the number of codes.
    EXPECT_EQ(array.GetPoint(0), TQvVector3f(0, 0, 200));
    EXPECT_EQ(array.GetPoint(2), TQvVector3f(10, 5, 200));
    EXPECT_THROW(array.GetPoint(3), std::out_of_range);
    array.Clear();
    EXPECT_TRUE(array.empty());
}

TEST(NcCodePtrArray, TimesAndLengthsPerMotion)
{
    CQvNcCodePtrArray array;
    array.MachiningStartPoint = {0, 0, 0};
    Append(array, NCM_G00, NCW_X, 16000, {100, 0, 0});
    Append(array, NCM_G01, NCW_Y, 500, {100, 100, 0});
    Append(array, NCM_G01, NCW_Y, 0, {100, 200, 0});  // no feed: no time
    Append(array, NCM_G01, 0, 0, {100, 200, 0});      // no motion words
    Append(array, 0, 0, 0, {100, 200, 0});
    // Centre (100, 190) with start angle 0 puts the arc's start at (100, 200), where the preceding
    // codes end.
    array.push_back(MakeArc(NCM_G03, {100, 190, 0}, 10.0f, 0.0f, -2 * kPi, 0.001f).release());
    // The slots are indexed by motion, G00 to G03, and times are in seconds: 100 mm at 16000
    // mm/min is 0.375 s, and 100 mm at 500 is 12 s. The G01 move without feed counts in the
    // length, making 200, but adds no time.
    float times[4], lengths[4];
    array.GetMachiningTimes(times);
    array.GetLengths(lengths);
    EXPECT_FLOAT_EQ(times[0], 0.375f);
    EXPECT_FLOAT_EQ(times[1], 12.0f);
    EXPECT_EQ(times[2], 0.0f);
    EXPECT_NEAR(times[3], 20 * M_PI / 500 * 60, 1e-4);
    EXPECT_FLOAT_EQ(lengths[0], 100.0f);
    EXPECT_FLOAT_EQ(lengths[1], 200.0f);
    EXPECT_NEAR(lengths[3], 20 * M_PI, 1e-4);
}

TEST(NcCodePtrArray, TotalsOfMillionsOfShortMovesStayExact)
{
    CQvNcCodePtrArray array;
    array.MachiningStartPoint = {0, 0, 0};
    const int count = 1000000;
    array.reserve(count);
    // X alternates between 0.1 and 0, so every move is 0.1 long: 100000 mm in all, and 10000 s at
    // 600 mm/min. Near 100000 floats are 0.0078 apart, so a running float sum would round each
    // added 0.1 noticeably; the totals may be off by only one millionth.
    for (int i = 1; i <= count; ++i)
        Append(array, NCM_G01, NCW_X, 600, {(i % 2) * 0.1f, 0, 0});
    float times[4], lengths[4];
    array.GetMachiningTimes(times);
    array.GetLengths(lengths);
    EXPECT_NEAR(lengths[1], 100000.0f, 1e-6 * 100000);
    EXPECT_NEAR(times[1], 10000.0f, 1e-6 * 10000);
}

TEST(NcCodePtrArray, WholeBoxIncludesStartAndArcExtremes)
{
    CQvNcCodePtrArray array;
    Append(array, NCM_G00, NCW_XYZ, 16000, {10, 0, 0});
    array.push_back(MakeArc(NCM_G02, {0, 0, 0}, 10.0f, kPi / 2, 2 * kPi, 0.001f).release());
    TQvVector3f min, max;
    array.GetBoundingBox(min, max);
    // The arc's end points alone lie at X 10; the -10 values come from its inner extremes. The
    // upper Z of 200 comes from the default start point, which is part of the box.
    EXPECT_EQ(min, TQvVector3f(-10, -10, 0));
    EXPECT_EQ(max, TQvVector3f(10, 10, 200));
}

TEST(NcCodePtrArray, RapidFeedReachesEveryG00Code)
{
    CQvNcCodePtrArray array;
    Append(array, NCM_G00, NCW_X, 0, {1, 0, 0});  // implicit G00 as read: feed 0
    Append(array, NCM_G01, NCW_X, 500, {2, 0, 0});
    // No axis word, so not a line, but it still takes the rapid feed: the G00 flag decides, not
    // the class or the words.
    Append(array, NCM_G00, 0, 0, {2, 0, 0});
    array.SetRapidFeedrate(8000.0f);
    EXPECT_EQ(array.RapidFeedrate, 8000.0f);
    EXPECT_EQ(array[0]->Feedrate, 8000.0f);
    EXPECT_EQ(array[1]->Feedrate, 500.0f);
    EXPECT_EQ(array[2]->Feedrate, 8000.0f);
}

TEST(NcCodePtrArray, ArcPrecisionRetessellatesArcsOnly)
{
    CQvNcCodePtrArray array;
    Append(array, NCM_G01, NCW_X, 500, {10, 0, 200});
    array.push_back(MakeArc(NCM_G02, {0, 0, 200}, 10.0f, kPi / 2, kPi / 2, 0.001f).release());
    // Stays valid through the calls below because the arcs are redrawn in place, not replaced.
    auto* arc = static_cast<CQvNcCodeArc*>(array[1]);
    array.SetArcPrecision(20.0f);
    EXPECT_EQ(arc->Points.size(), 3u);
    // The value is stored even though it is unusable as a tolerance; the arc keeps the polyline it
    // had.
    array.SetArcPrecision(0.0f);
    EXPECT_EQ(array.ArcPrecision, 0.0f);
    EXPECT_EQ(arc->Points.size(), 3u);
}

// end is the position for the default start point (0, 0, 200); moved is the one expected once the
// start point has changed.
struct StartMoveCode {
    std::uint32_t flags;
    std::uint32_t words;
    TQvVector3f end;
    TQvVector3f moved;
};

struct StartMoveCase {
    const char* name;
    TQvVector3f newStart;
    std::vector<StartMoveCode> codes;
};

class NcStartPointMove : public ::testing::TestWithParam<StartMoveCase> {};

TEST_P(NcStartPointMove, MovesWhatFollowsTheStartPoint)
{
    const StartMoveCase& c = GetParam();
    CQvNcCodePtrArray array;
    for (const StartMoveCode& code : c.codes)
        Append(array, code.flags, code.words, 500, code.end);
    // The array still has its default start, so the shift is newStart minus (0, 0, 200): a new
    // start of (0, 0, 100) means -100 in Z.
    array.SetMachiningStartPoint(c.newStart);
    EXPECT_EQ(array.MachiningStartPoint, c.newStart);
    for (std::size_t i = 0; i < c.codes.size(); ++i)
        EXPECT_EQ(array[i]->EndPoint, c.codes[i].moved) << c.name << " code " << i;
}

constexpr std::uint32_t kAbs = NCM_G90 | NCM_G01;
constexpr std::uint32_t kInc = NCM_G91 | NCM_G01;

// The shift is tracked per axis. An absolute word fixes its axis, and later codes no longer move
// in it; an incremental word passes the shift on. In "mixed", Z is shifted by -100, the G91 move
// takes 195 to 95, and the following G90 X leaves Z there. In "incremental after absolute", X was
// fixed at 10, so the G91 move still ends at 15.
INSTANTIATE_TEST_SUITE_P(
    Table, NcStartPointMove,
    ::testing::Values(
        // Absolute program whose first move sets X and Y: Z follows the start
        // until a Z word comes; X and Y stay.
        StartMoveCase{"absolute",
                      {0, 0, 100},
                      {{kAbs, NCW_X | NCW_Y, {10, 10, 200}, {10, 10, 100}},
                       {0, 0, {10, 10, 200}, {10, 10, 100}},
                       {kAbs, NCW_X, {20, 10, 200}, {20, 10, 100}},
                       {kAbs, NCW_Z, {20, 10, 5}, {20, 10, 5}},
                       {kAbs, NCW_X, {30, 10, 5}, {30, 10, 5}}}},
        StartMoveCase{"absolute XYZ first",
                      {5, 5, 100},
                      {{kAbs, NCW_XYZ, {10, 10, 50}, {10, 10, 50}}, {kAbs, NCW_X, {20, 10, 50}, {20, 10, 50}}}},
        StartMoveCase{"incremental",
                      {1, 2, 100},
                      {{kInc, NCW_XYZ, {10, 10, 195}, {11, 12, 95}}, {kInc, NCW_X, {20, 10, 195}, {21, 12, 95}}}},
        // G90 X Y, G91 Z-5, G90 X20: the last code stays at the lowered depth.
        StartMoveCase{"mixed",
                      {0, 0, 100},
                      {{kAbs, NCW_X | NCW_Y, {10, 10, 200}, {10, 10, 100}},
                       {kInc, NCW_Z, {10, 10, 195}, {10, 10, 95}},
                       {kAbs, NCW_X, {20, 10, 195}, {20, 10, 95}}}},
        // An incremental move after an absolute X does not move in X.
        StartMoveCase{"incremental after absolute",
                      {3, 0, 200},
                      {{kAbs, NCW_X, {10, 0, 200}, {10, 0, 200}}, {kInc, NCW_X, {15, 0, 200}, {15, 0, 200}}}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "absolute
        // XYZ first" becomes "absolute_XYZ_first". Names must also stay distinct within the table.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

}  // namespace
