#include "core/NcArcChords.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Points evaluated with the C library's sin and cos: the first of every
// kAnchorEvery, and every point of an arc with fewer than kMinPoints.
constexpr std::size_t kAnchorEvery = 16;
constexpr std::size_t kMinPoints = 6;
// Beyond this angle a float's spacing makes the correction below too coarse.
constexpr float kMaxAngle = 64.0f;
// Relative to |centre| + |radius|: the rotation's error after at most
// kAnchorEvery steps stays below 1e-14 of the radius, and rounding below
// 1e-15 of the coordinate; the margin is a hundred times that.
constexpr double kMargin = 1e-12;

float Angle(float start, float step, std::size_t i)
{
    return start + static_cast<float>(i) * step;
}

// The coordinate as evaluated per point: product and sum in double.
float Coordinate(float centre, float radius, double sinOrCos)
{
    return static_cast<float>(centre + radius * sinOrCos);
}

// The float that every value within `margin` of centre + radius · approx
// rounds to, when there is one, it is finite and not zero (whose sign could
// differ); false otherwise.
bool SettledCoordinate(float centre, float radius, double approx, double margin, float& out)
{
    const double value = centre + radius * approx;
    const float low = static_cast<float>(value - margin);
    const float high = static_cast<float>(value + margin);
    if (std::bit_cast<std::uint32_t>(low) != std::bit_cast<std::uint32_t>(high) || !std::isfinite(low) || low == 0.0f)
        return false;
    out = low;
    return true;
}

float& Component(TQvVector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

}  // namespace

void PlaceArcChordPoints(float centreFirst, float centreSecond, float radius, float start, float step,
                         std::size_t n, int firstAxis, int secondAxis, TQvVector3f* out)
{
    auto evaluate = [&](std::size_t i, double sine, double cosine) {
        Component(out[i - 1], firstAxis) = Coordinate(centreFirst, radius, sine);
        Component(out[i - 1], secondAxis) = Coordinate(centreSecond, radius, cosine);
    };
    auto evaluateAt = [&](std::size_t i) {
        const double theta = Angle(start, step, i);
        evaluate(i, std::sin(theta), std::cos(theta));
    };
    // The angles are monotonic in i, so the first and last bound them all.
    if (n < kMinPoints || !(std::fabs(Angle(start, step, 1)) <= kMaxAngle) ||
        !(std::fabs(Angle(start, step, n - 1)) <= kMaxAngle)) {
        for (std::size_t i = 1; i < n; ++i)
            evaluateAt(i);
        return;
    }
    const double delta = step;
    const double sinDelta = std::sin(delta);
    const double cosDelta = std::cos(delta);
    const double marginFirst = kMargin * (std::fabs(centreFirst) + std::fabs(radius));
    const double marginSecond = kMargin * (std::fabs(centreSecond) + std::fabs(radius));
    // sine and cosine of anchor + k · delta, carried from the last point
    // evaluated (the anchor) by k rotations.
    double anchor = 0.0, sine = 0.0, cosine = 1.0;
    std::size_t k = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const double theta = Angle(start, step, i);
        if ((i - 1) % kAnchorEvery == 0) {
            anchor = theta;
            sine = std::sin(theta);
            cosine = std::cos(theta);
            k = 0;
            evaluate(i, sine, cosine);
            continue;
        }
        const double rotated = sine * cosDelta + cosine * sinDelta;
        cosine = cosine * cosDelta - sine * sinDelta;
        sine = rotated;
        ++k;
        // theta differs from anchor + k · delta by the float roundings of
        // the angles only (below 2e-5 within kMaxAngle): two terms of the
        // series of sin and cos of that difference are exact to 1e-21.
        const double e = (theta - anchor) - static_cast<double>(k) * delta;
        const double cosE = 1.0 - 0.5 * e * e;
        const double sinE = e - e * e * e / 6.0;
        float first, second;
        if (SettledCoordinate(centreFirst, radius, sine * cosE + cosine * sinE, marginFirst, first) &&
            SettledCoordinate(centreSecond, radius, cosine * cosE - sine * sinE, marginSecond, second)) {
            Component(out[i - 1], firstAxis) = first;
            Component(out[i - 1], secondAxis) = second;
        } else {
            evaluateAt(i);
        }
    }
}
