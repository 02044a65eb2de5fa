// IjkValueCheck: I, J and K words where they do not belong. Outside G02/G03
// every such word is misplaced; on an arc, the offset along the plane's
// normal axis is. The reference value plays no part.
#include "plugins/check/common/NcCheck.h"

const NcCheckInfo kNcCheckInfo = {"不正IJK", "", 0.0};

namespace {

// The offset word along the normal axis of the arc plane in `modalFlags`.
// No plane bit is the XY plane, as the reader draws such arcs, so a K word
// there is flagged like one under G17.
std::uint32_t NormalAxisWord(std::uint32_t modalFlags)
{
    constexpr std::uint32_t kOffsetWords[3] = {NCW_I, NCW_J, NCW_K};  // by axis: x, y, z
    return kOffsetWords[GetNcPlaneAxes(modalFlags).normal];
}

}  // namespace

void CollectFlaggedCodes(const CQvNcCodePtrArray& codes, double, NcCheckIndices& flagged)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const CQvNcCode* code = codes[i];
        const bool arcMode = (code->ModalFlags & (NCM_G02 | NCM_G03)) != 0;
        // One entry per misplaced word, in the order I, J, K.
        for (std::uint32_t word : {NCW_I, NCW_J, NCW_K}) {
            if ((code->WordFlags & word) && (!arcMode || word == NormalAxisWord(code->ModalFlags)))
                flagged.push_back(static_cast<std::uint32_t>(i));
        }
    }
}
