// ArcAngleCheck: arcs whose sweep, either way, is at least the reference
// angle in degrees (full circles with the default 359).
#include "plugins/check/common/NcCheck.h"

#include "core/QvNcCodeArc.h"

#include <cmath>

const NcCheckInfo kNcCheckInfo = {"過大角度円弧", "過大角度[deg]", 359.0};

void CollectFlaggedCodes(const CQvNcCodePtrArray& codes, double value, NcCheckIndices& flagged)
{
    const double limit = value * 3.141592653589793 / 180.0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto* arc = dynamic_cast<const CQvNcCodeArc*>(codes[i]);
        if (arc && std::fabs(static_cast<double>(arc->SweepAngle)) >= limit)
            flagged.push_back(static_cast<std::uint32_t>(i));
    }
}
