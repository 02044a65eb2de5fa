// CQvNcCodeArc: a circular or helical move (G02 or G03) with its centre,
// radius, angles and the polyline that draws it.
//
// Angles are radians in the arc's plane, measured from the plane's SECOND
// axis towards its FIRST axis, so that a growing angle turns clockwise seen
// from the positive normal axis and G02 sweeps are positive:
//   XY (G17 or no plane bit): first X, second Y, normal Z
//   ZX (G18):                 first Z, second X, normal Y
//   YZ (G19):                 first Y, second Z, normal X
// The point at angle t is first = c + r sin t, second = c + r cos t.
#pragma once

#include "core/NcCodeArena.h"
#include "core/QvNcCode.h"

#include <vector>

// An arc's polyline: a vector with the layout of std::vector (first, last
// and end-of-storage pointers), its storage placed in the load's arena.
using NcArcPoints = std::vector<TQvVector3f, NcArenaAllocator<TQvVector3f>>;

// The chord tolerance a new array starts with, and the one a new arc is drawn
// with when it is given a tolerance of 0 or below.
constexpr float kDefaultArcPrecision = 0.001f;

// The axes of an arc's plane as component indices (0 x, 1 y, 2 z).
struct NcPlaneAxes {
    int first;
    int second;
    int normal;
};

// The plane of the flags: the G17 bit, else G18, else G19, else XY.
VESK_API NcPlaneAxes GetNcPlaneAxes(std::uint32_t modalFlags);

inline float& NcAxis(TQvVector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

inline float NcAxis(const TQvVector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

class VESK_API CQvNcCodeArc : public CQvNcCode {
public:
    // Copies the text (or takes the one in its block) and tessellates with
    // the tolerance (a tolerance of 0 or below draws with
    // kDefaultArcPrecision, so that no arc is left without its polyline).
    CQvNcCodeArc(const char* text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
                 const TQvVector3f& endPoint, const TQvVector3f& center, float radius, float startAngle,
                 float sweepAngle, float tolerance);
    CQvNcCodeArc(TextInBlock text, std::uint32_t modalFlags, std::uint32_t wordFlags, float feedrate,
                 const TQvVector3f& endPoint, const TQvVector3f& center, float radius, float startAngle,
                 float sweepAngle, float tolerance);
    ~CQvNcCodeArc() override;

    int GetType() const override;
    // Helical length; the previous end point is not used.
    float GetLength(const TQvVector3f& previousEnd) const override;
    void GetBoundingBox(const TQvVector3f& previousEnd, TQvVector3f& min, TQvVector3f& max) const override;
    void Translate(const TQvVector3f& delta) override;

    // Rebuilds Points for the chord tolerance; a tolerance of 0 or below
    // leaves them as they are.
    void Tessellate(float tolerance);

    // Start point plus (I, J, K).
    TQvVector3f Center;
    // Length of (I, J, K).
    float Radius;
    // Angle of the start point about the centre.
    float StartAngle;
    // Positive for G02, negative for G03, +-2 pi for a full circle.
    float SweepAngle;
    // The polyline: the intermediate points, then EndPoint exactly. The start
    // point is not included; drawing starts at the previous end point.
    NcArcPoints Points;

private:
    // The first polyline of a new arc: a tolerance of 0 or below draws with
    // kDefaultArcPrecision.
    void TessellateNew(float tolerance);
};
