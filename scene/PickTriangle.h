// PickTriangle: the three corners of a picked face, in the order the face's
// rendering object gives them (GetPickTriangle).
#pragma once

#include "core/QvVector3.h"

struct PickTriangle {
    TQvVector3f points[3];

    void Clear()
    {
        for (TQvVector3f& point : points)
            point = TQvVector3f();
    }

    // (b - a) x (c - b) in single precision, normalised; a degenerate face
    // gives the zero vector.
    void GetNormal(TQvVector3f& out) const
    {
        out = Cross(points[1] - points[0], points[2] - points[1]);
        out.Normalize();
    }
};
