/*
 * Measures and bounds a straight move, whose start point the caller must pass in.
 */
#include "core/QvNcCodeLine.h"

CQvNcCodeLine::~CQvNcCodeLine() = default;

int CQvNcCodeLine::GetType() const
{
    return NCT_LINE;
}

float CQvNcCodeLine::GetLength(const TQvVector3f& previousEnd) const
{
    return (EndPoint - previousEnd).Length();
}

void CQvNcCodeLine::GetBoundingBox(const TQvVector3f& previousEnd, TQvVector3f& min, TQvVector3f& max) const
{
    // ExtendBox only widens, so both corners must first hold a point of the path.
    min = previousEnd;
    max = previousEnd;
    ExtendBox(min, max, EndPoint);
}
