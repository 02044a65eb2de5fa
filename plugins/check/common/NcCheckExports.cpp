/*
 * Carries a check's texts and flagged indices to the program in movable blocks. Both entry points
 * test their pointers first, then build the data in new blocks that pass to the caller on success.
 * CheckNcCode runs the check's own CollectFlaggedCodes on a local list and copies that list out in
 * one piece.
 */
#include "NcCheck.h"

#include "platform/GlobalMemory.h"

#include <cstring>

namespace {

// A new unlocked movable block holding a copy of `bytes` bytes; null when
// the memory is not there.
HGLOBAL CopyToBlock(const void* data, std::size_t bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return nullptr;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    GlobalUnlock(block);
    return block;
}

HGLOBAL CopyTextToBlock(const char* text)
{
    // The + 1 takes the terminating zero along, so even an empty text asks for one byte.
    return CopyToBlock(text, std::strlen(text) + 1);
}

}  // namespace

TQvVector3f PreviousEndPoint(const CQvNcCodePtrArray& codes, std::size_t i)
{
    return i == 0 ? codes.MachiningStartPoint : codes[i - 1]->EndPoint;
}

int VESK_CALL GetPluginInfo(HGLOBAL* name, HGLOBAL* label, double* defaultValue) noexcept
{
    if (!name || !label || !defaultValue)
        return 0;
    HGLOBAL nameBlock = CopyTextToBlock(kNcCheckInfo.name);
    HGLOBAL labelBlock = nameBlock ? CopyTextToBlock(kNcCheckInfo.label) : nullptr;
    // The label is tried only after the name succeeded, so this one test covers both failures.
    if (!labelBlock) {
        if (nameBlock)
            GlobalFree(nameBlock);
        return 0;
    }
    *name = nameBlock;
    *label = labelBlock;
    *defaultValue = kNcCheckInfo.defaultValue;
    return 1;
}

int VESK_CALL CheckNcCode(const CQvNcCodePtrArray* codes, std::uint32_t* count, HGLOBAL* indices,
                          double value) noexcept
{
    if (!codes || !count || !indices)
        return -1;
    *count = 0;
    *indices = nullptr;
    NcCheckIndices flagged;
    // The list can throw as it grows, and an exception leaving this noexcept function would end
    // the program.
    try {
        CollectFlaggedCodes(*codes, value, flagged);
    } catch (...) {
        return -1;
    }
    *count = static_cast<std::uint32_t>(flagged.size());
    if (flagged.empty())
        return 1;
    HGLOBAL block = CopyToBlock(flagged.data(), flagged.size() * sizeof(std::uint32_t));
    if (!block)
        return -1;
    *indices = block;
    return 1;
}
