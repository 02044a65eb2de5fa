// What every NC code check plug-in is made of: the two entry points the
// program binds by name (defined once, in NcCheckExports.cpp), and the two
// pieces each check supplies itself: its texts and its rule.
//
// The checks read the program's own code list through the shared core
// library, so RTTI finds the program's CQvNcCodeArc and CQvNcCodeLine.
#pragma once

#include "core/QvNcCodePtrArray.h"
#include "platform/VeskPlatform.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The check's texts as the program shows them (8-bit system code page:
// UTF-8 here) and the default of its reference value.
struct NcCheckInfo {
    const char* name;
    const char* label;
    double defaultValue;
};

// Flagged code indices (0-based positions in the list), ascending; a code
// may be listed more than once.
using NcCheckIndices = std::vector<std::uint32_t>;

// Supplied by each check.
extern const NcCheckInfo kNcCheckInfo;
// Appends the indices of the codes that the check flags against `value`,
// walking the list once from the first code. May throw std::bad_alloc.
void CollectFlaggedCodes(const CQvNcCodePtrArray& codes, double value, NcCheckIndices& flagged);

// The tool position before code i: the previous code's end point, or the
// machining start point for the first code.
TQvVector3f PreviousEndPoint(const CQvNcCodePtrArray& codes, std::size_t i);

// The entry points. GetPluginInfo: 0 when a pointer is null or a text block
// cannot be made (nothing written then), else 1 with two new unlocked blocks
// the caller frees. CheckNcCode: -1 when a pointer is null or memory runs
// out, else 1 with the count and, when it is above 0, a new unlocked block of
// count uint32 indices the caller frees.
VESK_EXPORT int VESK_CALL GetPluginInfo(HGLOBAL* name, HGLOBAL* label,
                                        double* defaultValue) noexcept;
VESK_EXPORT int VESK_CALL CheckNcCode(const CQvNcCodePtrArray* codes, std::uint32_t* count,
                                      HGLOBAL* indices, double value) noexcept;
