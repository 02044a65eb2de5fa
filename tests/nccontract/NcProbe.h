// What the contract module reports of one code.
#pragma once

#include "core/QvVector3.h"

struct NcProbe {
    int type;
    int castsToLine;
    int castsToArc;
    float length;
    float sweep;
    TQvVector3f min;
    TQvVector3f max;
};
