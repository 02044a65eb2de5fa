// ShortArcCheck: arcs whose helical length is at most the reference value.
#include "plugins/check/common/ShortMoveRule.h"

#include "core/QvNcCodeArc.h"

const NcCheckInfo kNcCheckInfo = {"微小長さ円弧", "微小長さ", 0.001};

void CollectFlaggedCodes(const CQvNcCodePtrArray& codes, double value, NcCheckIndices& flagged)
{
    CollectShortMoves<CQvNcCodeArc>(codes, value, flagged);
}
