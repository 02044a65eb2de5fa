// One NC code check of a tool path: the check plug-in's entry point with its
// name, its reference value and the codes it flagged in its last successful run.
#pragma once

#include "core/QvNcCodePtrArray.h"
#include "platform/VeskPlatform.h"

#include <QString>

#include <cstdint>
#include <vector>

// The check plug-in export "CheckNcCode": flags codes of `codes` against
// `value`; on a result of 1, `*indices` is a movable block of `*count` code
// indices (or null with nothing flagged) that the caller frees.
using CheckNcCodeFunction = int(VESK_CALL*)(const CQvNcCodePtrArray* codes, std::uint32_t* count,
                                            HGLOBAL* indices, double value);

struct NcCodeCheckEntry {
    std::uint8_t Checked = 0;                      // 1 once the check ran successfully
    CheckNcCodeFunction CheckNcCode = nullptr;     // the plug-in's entry point
    QString CheckName;                             // the plug-in's name
    std::vector<std::uint32_t> Indices;            // flagged code indices, as the plug-in gave them
    double ReferenceValue = 0.0;                   // handed to the check
    QString ReferenceValueName;                    // empty when the check takes no value
};
