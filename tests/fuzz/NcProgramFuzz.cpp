// The libFuzzer target of the NC program reader: the input is written to a
// private temporary file and loaded into a program array; a loaded program
// is measured (lengths, times, box) and its start point moved, then it is
// freed with the array.
#include "FuzzScratch.h"
#include "core/NcReader.h"
#include "core/QvNcCodePtrArray.h"
#include "platform/MemoryBudget.h"

// Small enough that a few kilobytes of large arcs run out of it, so that
// the failed load's way back is fuzzed too.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static FileLoadBudgetOverride budget(std::uint64_t{4} << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string path = WriteScratchFile("program.nc", data, size);
    CQvNcCodePtrArray codes;
    if (LoadNcFile(path.c_str(), &codes, nullptr) == NC_READ_LOADED) {
        float totals[4];
        codes.GetLengths(totals);
        codes.GetMachiningTimes(totals);
        TQvVector3f min;
        TQvVector3f max;
        codes.GetBoundingBox(min, max);
        codes.SetMachiningStartPoint({0.0f, 0.0f, 100.0f});
    }
    return 0;
}
