// The five NC code check plug-ins, exactly as the program meets them: found
// in the plug-in folder, loaded and bound by export name through the
// platform layer, and run on programs read by the NC reader.
#include "AllocationFailure.h"

#include "core/NcReader.h"
#include "core/QvNcCodePtrArray.h"
#include "platform/GlobalMemory.h"
#include "platform/ModuleLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using GetPluginInfoFunction = int(VESK_CALL*)(HGLOBAL*, HGLOBAL*, double*);
using CheckNcCodeFunction = int(VESK_CALL*)(const CQvNcCodePtrArray*, std::uint32_t*, HGLOBAL*,
                                            double);

const std::vector<std::string> kCheckNames = {"ArcAngleCheck", "IjkValueCheck", "ShortArcCheck",
                                              "ShortLineCheck", "ZOvertravelCheck"};

struct CheckPlugin {
    HMODULE module = nullptr;
    GetPluginInfoFunction getPluginInfo = nullptr;
    CheckNcCodeFunction checkNcCode = nullptr;
};

// The check plug-ins found in the plug-in folder, by file name without extension.
std::map<std::string, CheckPlugin>& Plugins()
{
    static std::map<std::string, CheckPlugin> plugins;
    return plugins;
}

// Loads the checks once for the whole suite and frees them at its end.
class CheckPluginEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        for (const std::string& path : ListModuleFiles(VESK_PLUGIN_DIR, false)) {
            std::string name = fs::path(path).stem().string();
            if (std::find(kCheckNames.begin(), kCheckNames.end(), name) == kCheckNames.end())
                continue;
            CheckPlugin plugin;
            plugin.module = LoadModule(path);
            plugin.getPluginInfo =
                reinterpret_cast<GetPluginInfoFunction>(GetExport(plugin.module, "GetPluginInfo"));
            plugin.checkNcCode =
                reinterpret_cast<CheckNcCodeFunction>(GetExport(plugin.module, "CheckNcCode"));
            Plugins()[name] = plugin;
        }
    }
    void TearDown() override
    {
        for (auto& [name, plugin] : Plugins())
            FreeModule(plugin.module);
        Plugins().clear();
    }
};

testing::Environment* const kEnvironment =
    testing::AddGlobalTestEnvironment(new CheckPluginEnvironment);

bool IsBound(const std::string& name)
{
    auto it = Plugins().find(name);
    return it != Plugins().end() && it->second.getPluginInfo && it->second.checkNcCode;
}

const CheckPlugin& Plugin(const std::string& name)
{
    return Plugins().at(name);
}

// Reads a program (one block per element) with the NC reader, through a scratch file.
void ReadProgram(const std::vector<std::string>& blocks, CQvNcCodePtrArray& codes)
{
    fs::path file =
        fs::path(testing::TempDir()) / ("vesk-check-" + std::to_string(getpid()) + ".nc");
    {
        std::ofstream out(file, std::ios::binary);
        for (const std::string& block : blocks)
            out << block << '\n';
    }
    int result = LoadNcFile(file.c_str(), &codes, nullptr);
    fs::remove(file);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(codes.size(), blocks.size());
}

// A handle that no call may leave behind: the outputs start with it.
HGLOBAL Untouched()
{
    static char marker;
    return reinterpret_cast<HGLOBAL>(&marker);
}

// Runs a check as the program does: on the result 1 it takes over the block
// of count indices (which must be unlocked and of exactly that size), copies
// and frees it. Failures are reported; the indices are returned.
std::vector<std::uint32_t> RunCheck(const CheckPlugin& plugin, const CQvNcCodePtrArray& codes,
                                    double value)
{
    std::uint32_t count = 12345;
    HGLOBAL block = Untouched();
    EXPECT_EQ(plugin.checkNcCode(&codes, &count, &block, value), 1);
    if (count == 0) {
        EXPECT_EQ(block, nullptr);
        return {};
    }
    EXPECT_EQ(GlobalSize(block), count * sizeof(std::uint32_t));
    EXPECT_EQ(GlobalFlags(block), 0u);
    const auto* data = static_cast<const std::uint32_t*>(GlobalLock(block));
    if (!data) {
        ADD_FAILURE() << "no index block";
        return {};
    }
    std::vector<std::uint32_t> indices(data, data + count);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_TRUE(std::is_sorted(indices.begin(), indices.end()));
    return indices;
}

// The text of an unlocked NUL-terminated block of exactly its length plus 1,
// freed after reading.
std::string TakeText(HGLOBAL block)
{
    EXPECT_EQ(GlobalFlags(block), 0u);
    const auto* text = static_cast<const char*>(GlobalLock(block));
    if (!text) {
        ADD_FAILURE() << "no text block";
        return {};
    }
    std::string result(text);
    EXPECT_EQ(GlobalSize(block), result.size() + 1);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    return result;
}

// Programs. The comment after a block gives its index and what it is.

// Arcs of different sweeps in the XY plane, about the origin, radius 10.
const std::vector<std::string> kArcSweeps = {
    "G90 G17 G01 X10. Y0. Z0. F100",  // 0 a line
    "G02 I-10.",                      // 1 full circle, +2 pi
    "G03 I-10.",                      // 2 full circle, -2 pi
    "G02 X-10. Y0. I-10.",            // 3 half circle, +pi
    "G02 X0. Y10. I10.",              // 4 quarter circle, +pi/2
    "G02 X7.0711 Y7.0711 J-10.",      // 5 eighth circle, +pi/4
};

// Two arcs just short of a full turn: 359.43 and 358.85 degrees.
const std::vector<std::string> kNearlyFullCircles = {
    "G90 G17 G01 X0. Y10. Z0. F100",  // 0 a line to the top of the circle
    "G02 X-.1 Y10. J-10.",            // 1 359.43 degrees
    "G01 X0. Y10.",                   // 2 back to the top
    "G02 X-.2 Y10. J-10.",            // 3 358.85 degrees
};

// Straight moves from the machining start point (0, 0, 200).
const std::vector<std::string> kLines = {
    "N1 G90 G17",        // 0 no motion
    "(START)",           // 1 no motion (a comment)
    "G01 Z199.5 F100",   // 2 first move, 0.5 long: never tested
    "G01 X.5",           // 3 0.5 long
    "X10.",              // 4 9.5 long
    "G00 X10.",          // 5 zero length
    "M05",               // 6 no motion
    "G00 Z200.",         // 7 0.5 long
    "G02 X10. Y0. R5.",  // 8 a zero-length arc (R is not read)
};

// Arcs from the machining start point (0, 0, 200).
const std::vector<std::string> kArcs = {
    "G90 G17 F100",            // 0 no motion
    "G02 I-.5",                // 1 first move, full circle, length pi: never tested
    "G02 I-.5",                // 2 the same circle, length pi
    "G02 X0. Y0. R5.",         // 3 zero-length arc: centre on the start, radius 0
    "G01 X0. Y0.",             // 4 zero-length line
    "G03 X-.5 Y.5 I-.5",       // 5 quarter circle of radius 0.5, length pi/4
    "G02 X-.5 Y.5 Z199. I0.",  // 6 radius 0 falling 1: helical length 1
};

// I, J and K words in and out of place, under each plane.
const std::vector<std::string> kOffsetWords = {
    "G90 G17 G01 X1. I1. F100",  // 0 I on a line
    "G01 X2. Y0. J0. K0.",       // 1 J and K on a line
    "G02 X0. Y0. I-1. J0. K1.",  // 2 XY arc: K
    "G00 X1. I1. J1. K1.",       // 3 I, J and K on a rapid move
    "G18 G02 X3. Z0. I1. K0.",   // 4 ZX arc with I and K: in place
    "G03 X1. Z0. J1. I-1.",      // 5 ZX arc: J
    "G19 G02 Y2. Z0. J1. K0.",   // 6 YZ arc with J and K: in place
    "G03 Y0. Z0. I1. J-1.",      // 7 YZ arc: I
    "M05",                       // 8 no words
    "G17 G02 X2. Y0. I1. J0.",   // 9 XY arc with I and J: in place
};

// Arcs without any plane word: the XY plane.
const std::vector<std::string> kDefaultPlane = {
    "G90 G01 X10. Y0. Z0. F100",  // 0 a line
    "G02 X-10. Y0. I-10. K5.",    // 1 XY arc: K
    "G03 X10. Y0. I10. J0.",      // 2 XY arc with I and J: in place
};

// Moves in vertical planes whose ends all lie at Z 0.
const std::vector<std::string> kVerticalArcs = {
    "G90 G18 G00 X0. Y0. Z0.",         // 0 down from Z 200 to Z 0
    "G02 X20. Z0. I10. F100",          // 1 ZX arc dipping to Z -10
    "G02 X0. Z0. I-10.",               // 2 ZX arc rising to Z 10
    "G19 G03 Y20. Z0. J10.",           // 3 YZ arc dipping to Z -10
    "G03 Y0. Z0. J-10.",               // 4 YZ arc rising to Z 10
    "G17 G02 X10. Y10. Z-4. I5. J5.",  // 5 XY half circle falling to Z -4
    "M05",                             // 6 no motion, at Z -4
    "G01 Z0.",                         // 7 up from Z -4
};

// A deep move, then codes without motion down there.
const std::vector<std::string> kDeepStop = {
    "G90 G01 Z-2000. F100",  // 0 down to Z -2000
    "M05",                   // 1 no motion, at Z -2000
    "(END)",                 // 2 no motion, at Z -2000
};

struct CheckCase {
    const char* test;  // name in the test list
    const char* check;
    std::vector<std::string> program;
    double value;
    std::vector<std::uint32_t> flagged;
};

void PrintTo(const CheckCase& check, std::ostream* out)
{
    *out << check.check << " " << check.test;
}

const std::vector<CheckCase> kCheckCases = {
    {"Default359FlagsFullCirclesOnly", "ArcAngleCheck", kArcSweeps, 359.0, {1, 2}},
    {"HalfCircleAt180", "ArcAngleCheck", kArcSweeps, 180.0, {1, 2, 3}},
    {"QuarterTurnAndMoreAt90", "ArcAngleCheck", kArcSweeps, 90.0, {1, 2, 3, 4}},
    {"EveryArcAtZero", "ArcAngleCheck", kArcSweeps, 0.0, {1, 2, 3, 4, 5}},
    {"Just359Flagged", "ArcAngleCheck", kNearlyFullCircles, 359.0, {1}},
    {"BothAt358_8", "ArcAngleCheck", kNearlyFullCircles, 358.8, {1, 3}},
    {"NeitherAt359_5", "ArcAngleCheck", kNearlyFullCircles, 359.5, {}},

    {"LengthEqualToValueFlagged", "ShortLineCheck", kLines, 0.5, {3, 5, 7}},
    {"ZeroLengthOnlyJustBelow", "ShortLineCheck", kLines, 0.4999, {5}},
    {"ZeroLengthAtZero", "ShortLineCheck", kLines, 0.0, {5}},
    {"NothingBelowZero", "ShortLineCheck", kLines, -1.0, {}},
    {"LongValueSkipsFirstMoveAndArcs", "ShortLineCheck", kLines, 10.0, {3, 4, 5, 7}},
    {"ArcsAreNotLines", "ShortLineCheck", kArcs, 100.0, {4}},

    {"ZeroLengthAtZero", "ShortArcCheck", kArcs, 0.0, {3}},
    {"QuarterCircleJustAbove", "ShortArcCheck", kArcs, 0.78, {3}},
    {"HelicalLengthCounts", "ShortArcCheck", kArcs, 1.0, {3, 5, 6}},
    {"FirstMoveNeverTested", "ShortArcCheck", kArcs, 3.2, {2, 3, 5, 6}},
    {"LinesAreNotArcs", "ShortArcCheck", kLines, 100.0, {8}},

    {"OncePerMisplacedWord", "IjkValueCheck", kOffsetWords, 0.0, {0, 1, 1, 2, 3, 3, 3, 5, 7}},
    {"ValueIsNotUsed", "IjkValueCheck", kOffsetWords, -12345.0, {0, 1, 1, 2, 3, 3, 3, 5, 7}},
    {"KWithoutPlaneWordIsXY", "IjkValueCheck", kDefaultPlane, 0.0, {1}},

    {"DipsBelowBetweenEnds", "ZOvertravelCheck", kVerticalArcs, -5.0, {1, 3}},
    {"LowestPointEqualToValue", "ZOvertravelCheck", kVerticalArcs, -10.0, {1, 3}},
    {"NothingJustBelowLowestPoint", "ZOvertravelCheck", kVerticalArcs, -10.001, {}},
    {"XYArcBoundedByItsEnds", "ZOvertravelCheck", kVerticalArcs, -4.0, {1, 3, 5, 7}},
    {"EveryMoveAtZero", "ZOvertravelCheck", kVerticalArcs, 0.0, {0, 1, 2, 3, 4, 5, 7}},
    {"CodesWithoutMotionNeverFlagged", "ZOvertravelCheck", kDeepStop, -1000.0, {0}},
};

class CheckRules : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckRules, FlagsExactlyTheseCodes)
{
    const CheckCase& check = GetParam();
    ASSERT_TRUE(IsBound(check.check));
    CQvNcCodePtrArray codes;
    ASSERT_NO_FATAL_FAILURE(ReadProgram(check.program, codes));
    EXPECT_EQ(RunCheck(Plugin(check.check), codes, check.value), check.flagged);
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckRules, testing::ValuesIn(kCheckCases),
                         [](const testing::TestParamInfo<CheckCase>& info) {
                             return std::string(info.param.check) + "_" + info.param.test;
                         });

struct CheckInfoCase {
    const char* check;
    const char* name;
    const char* label;
    double defaultValue;
};

void PrintTo(const CheckInfoCase& info, std::ostream* out)
{
    *out << info.check;
}

const std::vector<CheckInfoCase> kCheckInfoCases = {
    {"ArcAngleCheck", "過大角度円弧", "過大角度[deg]", 359.0},
    {"IjkValueCheck", "不正IJK", "", 0.0},
    {"ShortArcCheck", "微小長さ円弧", "微小長さ", 0.001},
    {"ShortLineCheck", "微小長さ直線", "微小長さ", 0.001},
    {"ZOvertravelCheck", "最小Z違反", "最小Z", -1000.0},
};

class CheckInfo : public testing::TestWithParam<CheckInfoCase> {};

TEST_P(CheckInfo, GivesNameLabelAndDefaultInFreshBlocks)
{
    const CheckInfoCase& info = GetParam();
    ASSERT_TRUE(IsBound(info.check));
    HGLOBAL name = nullptr, label = nullptr;
    double defaultValue = 0.5;
    ASSERT_EQ(Plugin(info.check).getPluginInfo(&name, &label, &defaultValue), 1);
    EXPECT_EQ(TakeText(name), info.name);
    EXPECT_EQ(TakeText(label), info.label);
    EXPECT_EQ(defaultValue, info.defaultValue);
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckInfo, testing::ValuesIn(kCheckInfoCases),
                         [](const testing::TestParamInfo<CheckInfoCase>& info) {
                             return info.param.check;
                         });

class EachCheck : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_TRUE(IsBound(GetParam())); }
    const CheckPlugin& plugin() const { return Plugin(GetParam()); }
};

TEST_P(EachCheck, NullInfoArgumentGivesZeroAndWritesNothing)
{
    HGLOBAL name = Untouched(), label = Untouched();
    double defaultValue = 0.5;
    EXPECT_EQ(plugin().getPluginInfo(nullptr, &label, &defaultValue), 0);
    EXPECT_EQ(plugin().getPluginInfo(&name, nullptr, &defaultValue), 0);
    EXPECT_EQ(plugin().getPluginInfo(&name, &label, nullptr), 0);
    EXPECT_EQ(name, Untouched());
    EXPECT_EQ(label, Untouched());
    EXPECT_EQ(defaultValue, 0.5);
}

TEST_P(EachCheck, NullCheckArgumentGivesMinusOneAndWritesNothing)
{
    CQvNcCodePtrArray codes;
    std::uint32_t count = 12345;
    HGLOBAL indices = Untouched();
    EXPECT_EQ(plugin().checkNcCode(nullptr, &count, &indices, 0.0), -1);
    EXPECT_EQ(plugin().checkNcCode(&codes, nullptr, &indices, 0.0), -1);
    EXPECT_EQ(plugin().checkNcCode(&codes, &count, nullptr, 0.0), -1);
    EXPECT_EQ(count, 12345u);
    EXPECT_EQ(indices, Untouched());
}

TEST_P(EachCheck, EmptyListGivesOneWithCountZeroAndNoBlock)
{
    CQvNcCodePtrArray codes;
    std::uint32_t count = 12345;
    HGLOBAL indices = Untouched();
    EXPECT_EQ(plugin().checkNcCode(&codes, &count, &indices, 0.0), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(indices, nullptr);
}

TEST_P(EachCheck, InfoWithoutMemoryGivesZeroWritesNothingAndKeepsNoBlock)
{
    for (int succeeding : {0, 1}) {
        HGLOBAL name = Untouched(), label = Untouched();
        double defaultValue = 0.5;
        FailAllocationAfter(succeeding);
        EXPECT_EQ(plugin().getPluginInfo(&name, &label, &defaultValue), 0) << succeeding;
        EXPECT_EQ(LiveBlocks(), 0u) << succeeding;
        EXPECT_EQ(name, Untouched());
        EXPECT_EQ(label, Untouched());
        EXPECT_EQ(defaultValue, 0.5);
    }
}

// A value per check that flags at least one code of kFlaggedByAll.
const std::map<std::string, double> kFlaggingValues = {
    {"ArcAngleCheck", 0.0},  {"IjkValueCheck", 0.0},    {"ShortArcCheck", 1e9},
    {"ShortLineCheck", 1e9}, {"ZOvertravelCheck", 1e9},
};

const std::vector<std::string> kFlaggedByAll = {
    "G90 G17 G01 X1. F100",  // 0 first move
    "G01 X1. I1.",           // 1 zero-length line with an I word
    "G02 I1.",               // 2 full circle
};

TEST_P(EachCheck, IndexBlockWithoutMemoryGivesMinusOne)
{
    CQvNcCodePtrArray codes;
    ASSERT_NO_FATAL_FAILURE(ReadProgram(kFlaggedByAll, codes));
    const double value = kFlaggingValues.at(GetParam());
    ASSERT_FALSE(RunCheck(plugin(), codes, value).empty());
    std::uint32_t count = 0;
    HGLOBAL indices = nullptr;
    FailAllocationAfter(0);
    EXPECT_EQ(plugin().checkNcCode(&codes, &count, &indices, value), -1);
    EXPECT_EQ(indices, nullptr);
    EXPECT_EQ(LiveBlocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Checks, EachCheck, testing::ValuesIn(kCheckNames),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

TEST(CheckPlugins, AllFiveAreFoundInThePluginFolderWithBothExports)
{
    for (const std::string& name : kCheckNames)
        EXPECT_TRUE(IsBound(name)) << name;
}

}  // namespace
