// The rule of ShortArcCheck and ShortLineCheck: a move of class Move
// (CQvNcCodeArc or CQvNcCodeLine, found by RTTI) is flagged when its length
// is at most the reference value, so zero-length moves are always flagged.
// The first moving code, the move away from the machining start point, is
// never tested; codes without motion are never flagged.
#pragma once

#include "NcCheck.h"

template <class Move>
void CollectShortMoves(const CQvNcCodePtrArray& codes, double value, NcCheckIndices& flagged)
{
    bool moved = false;  // a code with motion has been passed
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const CQvNcCode* code = codes[i];
        if (!moved) {
            moved = code->GetType() != NCT_NONE;
            continue;
        }
        const auto* move = dynamic_cast<const Move*>(code);
        if (move && value >= static_cast<double>(move->GetLength(PreviousEndPoint(codes, i))))
            flagged.push_back(static_cast<std::uint32_t>(i));
    }
}
