// ZOvertravelCheck: moves whose bounding box reaches down to the reference Z
// or below. An arc's box holds the circle's extreme points within its sweep,
// so an arc in a vertical plane can dip below the limit between two ends
// that lie above it.
#include "plugins/check/common/NcCheck.h"

const NcCheckInfo kNcCheckInfo = {"最小Z違反", "最小Z", -1000.0};

void CollectFlaggedCodes(const CQvNcCodePtrArray& codes, double value, NcCheckIndices& flagged)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const CQvNcCode* code = codes[i];
        if (code->GetType() == NCT_NONE)
            continue;
        TQvVector3f min, max;
        code->GetBoundingBox(PreviousEndPoint(codes, i), min, max);
        if (value >= static_cast<double>(min.z))
            flagged.push_back(static_cast<std::uint32_t>(i));
    }
}
