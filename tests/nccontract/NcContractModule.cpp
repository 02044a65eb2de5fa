// Reads an NC program the way a check plug-in does: fields at their offsets,
// virtual calls, and dynamic_cast by class across the module boundary.
#include "core/QvNcCodePtrArray.h"
#include "tests/nccontract/NcProbe.h"

VESK_EXPORT int VESK_CALL ProbeNcProgram(const CQvNcCodePtrArray* array, NcProbe* probes, int capacity)
{
    int count = 0;
    TQvVector3f previous = array->MachiningStartPoint;
    for (const CQvNcCode* code : *array) {
        if (count == capacity)
            break;
        NcProbe& probe = probes[count++];
        const auto* arc = dynamic_cast<const CQvNcCodeArc*>(code);
        probe.type = code->GetType();
        probe.castsToLine = dynamic_cast<const CQvNcCodeLine*>(code) != nullptr;
        probe.castsToArc = arc != nullptr;
        probe.length = code->GetLength(previous);
        probe.sweep = arc ? arc->SweepAngle : 0.0f;
        code->GetBoundingBox(previous, probe.min, probe.max);
        previous = code->EndPoint;
    }
    return count;
}
