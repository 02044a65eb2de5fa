// ShortLineCheck: straight moves (G00 and G01) whose length is at most the
// reference value.
#include "plugins/check/common/ShortMoveRule.h"

#include "core/QvNcCodeLine.h"

const NcCheckInfo kNcCheckInfo = {"微小長さ直線", "微小長さ", 0.001};

void CollectFlaggedCodes(const CQvNcCodePtrArray& codes, double value, NcCheckIndices& flagged)
{
    CollectShortMoves<CQvNcCodeLine>(codes, value, flagged);
}
