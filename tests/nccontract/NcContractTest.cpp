// The program's NC codes as a check plug-in sees them from its own module.
#include "core/QvNcCodePtrArray.h"
#include "tests/nccontract/NcProbe.h"
#include "platform/ModuleLoader.h"

#include <gtest/gtest.h>

namespace {

using ProbeFunc = int(VESK_CALL*)(const CQvNcCodePtrArray*, NcProbe*, int);

// The module fills plain records through its own casts and virtual calls. The loop below then
// repeats the calls here on the same objects and expects equal results, floats included.
TEST(NcContract, ModuleWithHiddenSymbolsConvertsCodesByClass)
{
    CQvNcCodePtrArray array;
    array.push_back(new CQvNcCode("N10", 0, 0, 0.0f, {0, 0, 200}));
    array.push_back(new CQvNcCodeLine("G01 X10.", NCM_G01, NCW_X, 500.0f, {10, 0, 200}));
    // A clockwise quarter turn of radius 10 about X0 Y0: it starts at X10 Y0, where the line
    // before it ended, and ends at X0 Y-10, a sweep of pi/2.
    array.push_back(new CQvNcCodeArc("G02 X0. Y-10. I-10.", NCM_G02, NCW_X | NCW_Y | NCW_I, 500.0f,
                                     {0, -10, 200}, {0, 0, 200}, 10.0f, 1.5707964f, 1.5707964f, 0.001f));
    HMODULE module = LoadModule(VESK_NC_CONTRACT_MODULE);
    ASSERT_NE(module, nullptr);
    auto probe = reinterpret_cast<ProbeFunc>(GetExport(module, "ProbeNcProgram"));
    ASSERT_NE(probe, nullptr);
    NcProbe probes[3] = {};
    ASSERT_EQ(probe(&array, probes, 3), 3);
    // The records hold only values, so they can still be read once the module is unloaded.
    FreeModule(module);

    const int types[3] = {NCT_NONE, NCT_LINE, NCT_ARC};
    // Must advance as the module does, since lengths and boxes depend on where a code starts.
    TQvVector3f previous = array.MachiningStartPoint;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(probes[i].type, types[i]);
        EXPECT_EQ(probes[i].castsToLine, i == 1);
        EXPECT_EQ(probes[i].castsToArc, i == 2);
        EXPECT_EQ(probes[i].length, array[i]->GetLength(previous));
        TQvVector3f min, max;
        array[i]->GetBoundingBox(previous, min, max);
        EXPECT_EQ(probes[i].min, min);
        EXPECT_EQ(probes[i].max, max);
        previous = array[i]->EndPoint;
    }
    EXPECT_EQ(probes[2].sweep, 1.5707964f);
}

}  // namespace
