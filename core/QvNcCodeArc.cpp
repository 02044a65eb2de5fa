#include "core/QvNcCodeArc.h"

#include "core/NcArcChords.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHalfPi = 1.57079632679489661923;

// The most chords of one arc: seven turns at the finest chord angle. The
// reader's sweeps stay within one turn; a larger sweep given to the
// constructor is drawn coarser rather than allocated without bound.
constexpr double kMaxChords = 65536.0;

// Chords of an arc at tolerance t > 0 (radius and sweep finite).
std::size_t ChordCount(float radius, float sweep, float tolerance)
{
    const float r = std::fabs(radius);
    if (r == 0.0f || tolerance >= r)
        return 3;
    // A tolerance tiny against the radius rounds g to 1 and the chord angle
    // to 0; the largest float below 1 caps a full turn at about 9,100 chords.
    const float g = std::clamp(1.0f - tolerance / r, -1.0f, std::nextafter(1.0f, 0.0f));
    const double chordAngle = 2.0 * std::acos(static_cast<double>(g));
    return static_cast<std::size_t>(std::min(std::fabs(sweep) / chordAngle + 0.5, kMaxChords)) + 1;
}

}  // namespace

NcPlaneAxes GetNcPlaneAxes(std::uint32_t modalFlags)
{
    if (modalFlags & NCM_G17)
        return {0, 1, 2};
    if (modalFlags & NCM_G18)
        return {2, 0, 1};
    if (modalFlags & NCM_G19)
        return {1, 2, 0};
    return {0, 1, 2};
}

CQvNcCodeArc::CQvNcCodeArc(const char* text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
                           const TQvVector3f& endPoint, const TQvVector3f& center, float radius, float startAngle,
                           float sweepAngle, float tolerance)
    : CQvNcCode(text, modalFlags, wordFlags, feedrate, endPoint),
      Center(center),
      Radius(radius),
      StartAngle(startAngle),
      SweepAngle(sweepAngle)
{
    TessellateNew(tolerance);
}

CQvNcCodeArc::CQvNcCodeArc(TextInBlock text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
                           const TQvVector3f& endPoint, const TQvVector3f& center, float radius, float startAngle,
                           float sweepAngle, float tolerance)
    : CQvNcCode(text, modalFlags, wordFlags, feedrate, endPoint),
      Center(center),
      Radius(radius),
      StartAngle(startAngle),
      SweepAngle(sweepAngle)
{
    try {
        TessellateNew(tolerance);
    } catch (...) {
        // The block that holds the text is freed by NewWithText.
        Text = nullptr;
        throw;
    }
}

CQvNcCodeArc::~CQvNcCodeArc()
{
    // A text behind the object goes with the object's block, not on its own.
    if (IsTextBehind(sizeof(CQvNcCodeArc)))
        Text = nullptr;
}

int CQvNcCodeArc::GetType() const
{
    return NCT_ARC;
}

float CQvNcCodeArc::GetLength(const TQvVector3f&) const
{
    const int normal = GetNcPlaneAxes(ModalFlags).normal;
    // Only the turn is a float product; the rise is taken in double from the
    // two stored floats, so that it is not rounded to float first.
    const double rise = static_cast<double>(NcAxis(EndPoint, normal)) -
                        static_cast<double>(NcAxis(Center, normal));
    const double turn = static_cast<float>(SweepAngle * Radius);
    return static_cast<float>(std::sqrt(rise * rise + turn * turn));
}

void CQvNcCodeArc::GetBoundingBox(const TQvVector3f& previousEnd, TQvVector3f& min, TQvVector3f& max) const
{
    min = previousEnd;
    max = previousEnd;
    ExtendBox(min, max, EndPoint);
    const NcPlaneAxes axes = GetNcPlaneAxes(ModalFlags);
    const float a = StartAngle;
    const float b = StartAngle + SweepAngle;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    for (int k = -7; k <= 7; ++k) {
        const float quarter = static_cast<float>(k * kHalfPi);
        if (!(lo < quarter && quarter < hi))
            continue;
        // Extreme point at k quarter turns: 0 second axis +r, 1 first +r,
        // 2 second -r, 3 first -r.
        const int phase = ((k % 4) + 4) % 4;
        TQvVector3f extreme = Center;
        const int axis = (phase % 2 == 0) ? axes.second : axes.first;
        NcAxis(extreme, axis) += phase < 2 ? Radius : -Radius;
        NcAxis(extreme, axes.normal) = NcAxis(previousEnd, axes.normal);
        ExtendBox(min, max, extreme);
    }
}

void CQvNcCodeArc::Translate(const TQvVector3f& delta)
{
    CQvNcCode::Translate(delta);
    Center = Center + delta;
    for (TQvVector3f& point : Points)
        point = point + delta;
}

void CQvNcCodeArc::TessellateNew(float tolerance)
{
    Tessellate(tolerance > 0.0f ? tolerance : kDefaultArcPrecision);
}

void CQvNcCodeArc::Tessellate(float tolerance)
{
    if (!(tolerance > 0.0f))
        return;
    Points.clear();
    if (!std::isfinite(Radius) || !std::isfinite(SweepAngle)) {
        // No finite intermediate point exists; the chord to the end point
        // keeps the move visible.
        Points.push_back(EndPoint);
        return;
    }
    const std::size_t n = ChordCount(Radius, SweepAngle, tolerance);
    Points.resize(n);
    const NcPlaneAxes axes = GetNcPlaneAxes(ModalFlags);
    const float step = SweepAngle / static_cast<float>(n);
    const float rise = (NcAxis(EndPoint, axes.normal) - NcAxis(Center, axes.normal)) / static_cast<float>(n);
    PlaceArcChordPoints(NcAxis(Center, axes.first), NcAxis(Center, axes.second), Radius, StartAngle, step, n,
                        axes.first, axes.second, Points.data());
    for (std::size_t i = 1; i < n; ++i)
        NcAxis(Points[i - 1], axes.normal) = NcAxis(Center, axes.normal) + static_cast<float>(i) * rise;
    Points.back() = EndPoint;
}
