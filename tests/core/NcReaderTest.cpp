// The NC reader: words, scaling, modal carry, arcs, line structure, results
// and progress.
#include "core/NcReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- blocks

struct BlockCase {
    // The text is parsed once, starting from the two "In" values; the fields after them are what
    // must come out.
    const char* block;
    std::uint32_t modalIn;
    TQvVector3f positionIn;
    std::uint32_t modal;
    // Letters found in this block alone, one bit for each letter however often it occurs.
    std::uint32_t words;
    TQvVector3f position;
    // A letter missing from the block keeps its incoming value, so kIjkIn here means untouched.
    TQvVector3f ijk;
    // The test passes 7 in, so 7 here means that no F word was read.
    float feed;
};

constexpr TQvVector3f kStart{0, 0, 200};
// Three different values, so that a mix-up of I, J and K shows.
constexpr TQvVector3f kIjkIn{1, 2, 3};
const float kFloatMax = std::numeric_limits<float>::max();

// A number without a point: scaled by the increment in double, then stored.
constexpr float Scaled(double value)
{
    // The increment is a float widened to double, which is not exactly 0.001. The expected value
    // has to take the same path, or the exact comparisons could differ in the last bit.
    return static_cast<float>(value * static_cast<double>(0.001f));
}

// Each table row runs as a test of its own, so one failing block does not hide the others.
class NcParseBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(NcParseBlock, AppliesTheWordsInOrder)
{
    const BlockCase& c = GetParam();
    std::uint32_t modal = c.modalIn;
    // Starting with all bits set shows that the parser clears the word flags and does not merely
    // add to them.
    std::uint32_t words = 0xFFFFFFFF;
    TQvVector3f position = c.positionIn;
    TQvVector3f ijk = kIjkIn;
    float feed = 7.0f;
    ASSERT_TRUE(ParseNcBlock(c.block, modal, words, position, ijk, feed, 0.001f));
    EXPECT_EQ(modal, c.modal);
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(ijk, c.ijk);
    EXPECT_EQ(feed, c.feed);
}

// Words act in reading order, so G90 or G91 governs the words after it: "G91 X1. X2." adds up to
// 3, while "G91 X1. G90 X2." ends at 2. A '(' or ';' ends the block for good, which is why Z3.
// after a closing bracket is not read. Lower-case letters begin no word, and a letter without a
// number counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, NcParseBlock,
    ::testing::Values(
        BlockCase{"G01 X10. Y20. F500", 0, kStart, NCM_G01, NCW_X | NCW_Y | NCW_F, {10, 20, 200}, kIjkIn, 500},
        // Without a point a number counts in least input increments.
        BlockCase{"G1X100Y50", 0, kStart, NCM_G01, NCW_X | NCW_Y, {Scaled(100), Scaled(50), 200}, kIjkIn, 7},
        BlockCase{"X5. G91", 0, kStart, NCM_G91, NCW_X, {5, 0, 200}, kIjkIn, 7},
        BlockCase{"X5.", NCM_G91, {5, 0, 200}, NCM_G91, NCW_X, {10, 0, 200}, kIjkIn, 7},
        BlockCase{"G91 X1. X2.", NCM_G90, kStart, NCM_G91, NCW_X, {3, 0, 200}, kIjkIn, 7},
        BlockCase{"G91 X1. G90 X2.", 0, kStart, NCM_G90, NCW_X, {2, 0, 200}, kIjkIn, 7},
        BlockCase{"G01 X1. ;Y5.", 0, kStart, NCM_G01, NCW_X, {1, 0, 200}, kIjkIn, 7},
        BlockCase{"X1.(Y2.)Z3.", 0, kStart, 0, NCW_X, {1, 0, 200}, kIjkIn, 7},
        BlockCase{"(X5.)", 0, kStart, 0, 0, kStart, kIjkIn, 7},
        BlockCase{"g01 x10.", 0, kStart, 0, 0, kStart, kIjkIn, 7},
        BlockCase{"X1\\Y2\tZ3", 0, kStart, 0, NCW_XYZ, {Scaled(1), Scaled(2), Scaled(3)}, kIjkIn, 7},
        // An upper-case letter inside a number begins the next word.
        BlockCase{"X1E3", 0, kStart, 0, NCW_X, {Scaled(1), 0, 200}, kIjkIn, 7},
        BlockCase{"X", 0, kStart, 0, NCW_X, {0, 0, 200}, kIjkIn, 7},
        BlockCase{"X+5", 0, kStart, 0, NCW_X, {Scaled(5), 0, 200}, kIjkIn, 7},
        BlockCase{"X-.5", 0, kStart, 0, NCW_X, {-0.5f, 0, 200}, kIjkIn, 7},
        BlockCase{"X -5", 0, kStart, 0, NCW_X, {0, 0, 200}, kIjkIn, 7},
        BlockCase{"X0x1a", 0, kStart, 0, NCW_X, {0, 0, 200}, kIjkIn, 7},
        // Non-finite values read as 0; an overflowing sum keeps the position.
        BlockCase{"Xinf Ynan Z1.e39", 0, {1, 1, 1}, 0, NCW_XYZ, {0, 0, 0}, kIjkIn, 7},
        BlockCase{"G91 X3.e38", 0, {kFloatMax, 0, 0}, NCM_G91, NCW_X, {kFloatMax, 0, 0}, kIjkIn, 7},
        BlockCase{"F1.e39", 0, kStart, 0, NCW_F, kStart, kIjkIn, 0},
        BlockCase{"F1000", 0, kStart, 0, NCW_F, kStart, kIjkIn, 1000},
        BlockCase{"F", 0, kStart, 0, NCW_F, kStart, kIjkIn, 0},
        BlockCase{"I-10. K1", 0, kStart, 0, NCW_I | NCW_K, kStart, {-10, 2, Scaled(1)}, 7},
        // Modal groups: one bit per group; other G words are ignored.
        BlockCase{"G0 G1 G17 G18", NCM_G03 | NCM_G19, kStart, NCM_G01 | NCM_G18, 0, kStart, kIjkIn, 7},
        BlockCase{"G02 G90", NCM_G00 | NCM_G91, kStart, NCM_G02 | NCM_G90, 0, kStart, kIjkIn, 7},
        BlockCase{"G1.0 G001 G04 G54", NCM_G02, kStart, NCM_G02, 0, kStart, kIjkIn, 7},
        BlockCase{"N10 M03 S1000 T1", 0, kStart, 0, 0, kStart, kIjkIn, 7}));

TEST(NcParseBlock, NullBlockIsRefused)
{
    std::uint32_t modal = 0, words = 0;
    TQvVector3f position, ijk;
    float feed = 0;
    // A null block is reported as false, whereas a block with no known words is accepted and
    // changes nothing.
    EXPECT_FALSE(ParseNcBlock(nullptr, modal, words, position, ijk, feed, 0.001f));
}

// ---------------------------------------------------------------- angles

TEST(NcArcAngles, AnglesFromTheSecondAxisInEachPlane)
{
    // The angle is atan2(first axis, second axis): X over Y in G17, Z over X in G18 and Y over Z
    // in G19, with no plane flag read as G17. In G17 the point (10, 0) gives atan2(10, 0) = π/2. A
    // point on the centre gives 0. In the last row the tiny negative Y still decides between π and
    // -π, so it must not be lost beside the huge Z.
    const struct {
        std::uint32_t flags;
        TQvVector3f point;
        double angle;
    } cases[] = {
        {0, {10, 0, 0}, kPi / 2},         {NCM_G17, {0, 10, 0}, 0},        {NCM_G17, {0, -10, 5}, kPi},
        {NCM_G17, {-10, 0, 0}, -kPi / 2}, {NCM_G17, {0, 0, 7}, 0},         {NCM_G18, {10, 0, 0}, 0},
        {NCM_G18, {0, 0, 10}, kPi / 2},   {NCM_G18, {0, 0, -10}, -kPi / 2}, {NCM_G18, {0, 9, 0}, 0},
        {NCM_G19, {0, 10, 0}, kPi / 2},   {NCM_G19, {0, 0, 10}, 0},        {NCM_G19, {0, -1e-30f, -3e38f}, -kPi},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcArcAngle({0, 0, 0}, c.point, c.flags), c.angle, 1e-12) << c.flags;
}

TEST(NcArcAngles, SweepsByDirection)
{
    // Direction 1 sweeps upwards and 2 downwards, with a full turn added or taken off where the
    // plain difference has the wrong sign: from π to π/2 in direction 1 is -π/2 + 2π = 1.5π. Equal
    // angles give 0 here; that such an arc is a full turn shows only in the loaded arcs below.
    // Other directions sweep nothing.
    const struct {
        int direction;
        double start;
        double end;
        double sweep;
    } cases[] = {
        {1, kPi / 2, kPi, kPi / 2},  {1, kPi, kPi / 2, 1.5 * kPi},  {1, 1, 1, 0},
        {2, kPi / 2, kPi, -1.5 * kPi}, {2, kPi, kPi / 2, -kPi / 2}, {2, 1, 1, 0},
        {0, 0, 1, 0},                {3, 0, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CalcSweepAngle(c.direction, c.start, c.end), c.sweep, 1e-12) << c.direction;
}

// ---------------------------------------------------------------- files

class NcFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("vesk-nc-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& bytes)
    {
        // The name is always the same, so a second Write in one test replaces the first program.
        const fs::path path = dir / "program.nc";
        // Binary mode keeps CR and LF as given. The unnamed stream closes at the end of the
        // statement, so the bytes are in the file before the path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    int Load(const std::string& bytes, ProgressCallbackProc progress = nullptr)
    {
        // The array belongs to the fixture and lives on between loads, so settings made before a
        // call apply to it and leftovers of an earlier load would show.
        return LoadNcFile(Write(bytes).c_str(), &array, progress);
    }

    const CQvNcCodeArc& Arc(std::size_t i)
    {
        auto* arc = dynamic_cast<const CQvNcCodeArc*>(array.at(i));
        EXPECT_NE(arc, nullptr);
        return *arc;
    }

    fs::path dir;
    CQvNcCodePtrArray array;
};

TEST_F(NcFile, MovesFeedAndImplicitRapid)
{
    // The first block names no motion and becomes a G00 with feed 0, while the second carries that
    // G00 and gets the rapid rate of 16000. F300 alone makes no move and shows feed 0, yet its
    // value is remembered and used by the G01 after it. G91 then makes Y5. a step from 10 to 15.
    ASSERT_EQ(Load("X10. Y10.\nX20.\nF300\nG01 X30.\nG91 Y5.\n"), NC_READ_LOADED);
    ASSERT_EQ(array.size(), 5u);
    const struct {
        int type;
        std::uint32_t modal;
        float feed;
        TQvVector3f end;
    } expected[] = {
        {NCT_LINE, NCM_G00, 0, {10, 10, 200}},      {NCT_LINE, NCM_G00, 16000, {20, 10, 200}},
        {NCT_NONE, NCM_G00, 0, {20, 10, 200}},      {NCT_LINE, NCM_G01, 300, {30, 10, 200}},
        {NCT_LINE, NCM_G01 | NCM_G91, 300, {30, 15, 200}},
    };
    for (std::size_t i = 0; i < array.size(); ++i) {
        EXPECT_EQ(array[i]->GetType(), expected[i].type) << i;
        EXPECT_EQ(array[i]->ModalFlags, expected[i].modal) << i;
        EXPECT_EQ(array[i]->Feedrate, expected[i].feed) << i;
        EXPECT_EQ(array[i]->EndPoint, expected[i].end) << i;
    }
    EXPECT_STREQ(array[2]->Text, "F300");
    EXPECT_EQ(array[2]->WordFlags, NCW_F);
}

TEST_F(NcFile, SettingsOfTheArrayShapeTheCodes)
{
    // The settings have to be in place before the load, because the codes are worked out while the
    // file is read.
    array.MachiningStartPoint = {1, 2, 3};
    array.LeastInputIncrement = 1.0f;
    array.RapidFeedrate = 5000.0f;
    ASSERT_EQ(Load("N1\nG00 X5\n"), NC_READ_LOADED);
    // N1 moves nothing, so its end point is still the start point.
    EXPECT_EQ(array[0]->EndPoint, TQvVector3f(1, 2, 3));
    // X5 has no point and is multiplied by the increment: 5 × 1.0 = 5. The other axes keep the
    // start values.
    EXPECT_EQ(array[1]->EndPoint, TQvVector3f(5, 2, 3));
    EXPECT_EQ(array[1]->Feedrate, 5000.0f);
}

struct ArcCase {
    const char* program;  // the arc is the last line
    TQvVector3f centre;
    float radius;
    double start;
    double sweep;
};

// Only the parameter interface is added here, since NcFile already brings the test base class, and
// TestWithParam would bring it a second time.
class NcReadArc : public NcFile, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(NcReadArc, CentreRadiusAndAngles)
{
    const ArcCase& c = GetParam();
    ASSERT_EQ(Load(c.program), NC_READ_LOADED);
    const CQvNcCodeArc& arc = Arc(array.size() - 1);
    EXPECT_NEAR(arc.Center.x, c.centre.x, 1e-5);
    EXPECT_NEAR(arc.Center.y, c.centre.y, 1e-5);
    EXPECT_NEAR(arc.Center.z, c.centre.z, 1e-5);
    EXPECT_NEAR(arc.Radius, c.radius, 1e-5);
    EXPECT_NEAR(arc.StartAngle, c.start, 1e-6);
    EXPECT_NEAR(arc.SweepAngle, c.sweep, 1e-6);
    // The feed comes from the F100 block and must survive the rapid move between it and the arc.
    EXPECT_EQ(arc.Feedrate, 100.0f);
    // Compared exactly: the last point is the programmed end itself, so the next move joins
    // without a gap.
    EXPECT_EQ(arc.Points.back(), arc.EndPoint);
}

// In the first row the start (10, 0) seen from the centre (0, 0) has the angle atan2(10, 0) = π/2
// and the end (0, -10) has π, so G02 sweeps π/2 and G03 the other way round, -1.5π. In the G18 row
// the start lies at X -10 from the centre, angle π, and the end at X +10, angle 0, so G02 sweeps
// -π + 2π = π. The K5. row has the radius sqrt(100 + 25).
INSTANTIATE_TEST_SUITE_P(
    Table, NcReadArc,
    ::testing::Values(
        ArcCase{"F100\nG00 X10. Y0.\nG02 X0. Y-10. I-10.\n", {0, 0, 200}, 10, kPi / 2, kPi / 2},
        ArcCase{"F100\nG00 X10. Y0.\nG03 X0. Y-10. I-10.\n", {0, 0, 200}, 10, kPi / 2, -1.5 * kPi},
        // End equal to start in the plane: a full turn.
        ArcCase{"F100\nG00 X10. Y0.\nG02 I-10.\n", {0, 0, 200}, 10, kPi / 2, 2 * kPi},
        ArcCase{"F100\nG00 X10. Y0.\nG03 I-10. Z190.\n", {0, 0, 200}, 10, kPi / 2, -2 * kPi},
        // G18: angles in Z and X; the end differs in X only.
        ArcCase{"F100\nG00 X0. Y0. Z0.\nG18 G02 X20. I10.\n", {10, 0, 0}, 10, kPi, kPi},
        ArcCase{"F100\nG00 X0. Y0. Z0.\nG19 G03 Y10. Z10. K10.\n", {0, 0, 10}, 10, kPi, -kPi / 2},
        // Under G17 a K word still counts in the radius.
        ArcCase{"F100\nG00 X10. Y0.\nG02 X0. Y-10. I-10. K5.\n", {0, 0, 205}, std::sqrt(125.0f), kPi / 2,
                kPi / 2},
        // R is not understood: the centre is the start point.
        ArcCase{"F100\nG00 X10. Y0.\nG02 X10. Y0. R5.\n", {10, 0, 200}, 0, 0, 2 * kPi}));

TEST_F(NcFile, ArcWithoutToleranceOrWithAHugeRadiusStaysBounded)
{
    // A tolerance of 0 would ask for endlessly fine steps, so the number of points needs a limit
    // that does not depend on it.
    array.ArcPrecision = 0.0f;
    ASSERT_EQ(Load("G00 X10. Y0.\nG02 X0. Y-10. I-10.\nG02 X10. I40000.\n"), NC_READ_LOADED);
    EXPECT_EQ(Arc(1).Points.size(), 57u);
    EXPECT_LE(Arc(2).Points.size(), 10000u);
    // Even where the number of points is limited, the last one is the end point.
    EXPECT_EQ(Arc(2).Points.back(), Arc(2).EndPoint);
}

struct StructureCase {
    // Used as the suffix of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A string and not a char pointer, because one case has a NUL inside its bytes.
    std::string bytes;
    std::vector<std::string> texts;
};

class NcLineStructure : public NcFile, public ::testing::WithParamInterface<StructureCase> {};

// The progress callback gets no user pointer, so what it records has to be global and be cleared
// by each test.
std::vector<int> g_totals;

int VESK_CALL RecordTotal(int, int total)
{
    g_totals.push_back(total);
    // Anything but a 0 lets the load go on.
    return 1;
}

// The count pass that gives the progress total counts the same pieces as
// the reading pass makes codes.
TEST_P(NcLineStructure, OneCodePerPieceOfUpTo259Bytes)
{
    const StructureCase& c = GetParam();
    g_totals.clear();
    ASSERT_EQ(Load(c.bytes, RecordTotal), NC_READ_LOADED);
    ASSERT_EQ(array.size(), c.texts.size());
    for (std::size_t i = 0; i < c.texts.size(); ++i)
        EXPECT_EQ(array[i]->Text, c.texts[i]) << i;
    // Without this the loop below would pass when the callback was never called.
    ASSERT_FALSE(g_totals.empty());
    for (int total : g_totals)
        EXPECT_EQ(total, static_cast<int>(c.texts.size()));
}

// One bracket, 256 letters and one bracket make 258 bytes, the longest line that fits in one piece
// together with its LF.
const std::string k258 = "(" + std::string(256, 'c') + ")";
const std::string k259 = k258 + "d";

// A piece holds up to 259 bytes with its LF included. In "259_lf" the text fills the piece, so the
// LF is left over and makes an empty one; 300 bytes split into 259 and 41. A CR or NUL cuts the
// text of a block, but the line is still read to its LF, so Y2. in "block_ends_at_cr" is lost and
// makes no code. The NUL case gives its length of 9 because the literal would otherwise end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, NcLineStructure,
    ::testing::Values(
        StructureCase{"blank_and_spaces", "\n   \nG01\n", {"", "   ", "G01"}},
        StructureCase{"last_line_without_newline", "N1\nN2", {"N1", "N2"}},
        StructureCase{"crlf", "N1\r\n\r\nN3\r\n", {"N1", "", "N3"}},
        StructureCase{"block_ends_at_cr", "G01 X1.\rY2.\nN2\r\r\n", {"G01 X1.", "N2"}},
        StructureCase{"block_ends_at_nul", std::string("G01\0 X1.\n", 9), {"G01"}},
        // 258 bytes and CR LF read as 258 bytes and LF: one piece.
        StructureCase{"258_crlf", k258 + "\r\n", {k258}},
        StructureCase{"259_lf", k259 + "\nN2\n", {k259, "", "N2"}},
        StructureCase{"259_at_end", k259, {k259}},
        // 259 bytes and CR LF: the CR goes with the line end, so 259 bytes.
        StructureCase{"259_crlf", k259 + "\r\nN2\n", {k259, "", "N2"}},
        StructureCase{"300", k259 + std::string(41, 'e') + "\n", {k259, std::string(41, 'e')}},
        StructureCase{"518_lf", k259 + k259 + "\n", {k259, k259, ""}},
        StructureCase{"518_at_end", "N1\n" + k259 + k259, {"N1", k259, k259}},
        StructureCase{"519_crlf", k259 + k259 + "e\r\nN2", {k259, k259, "e", "N2"}},
        StructureCase{"short_lines_around_a_long_one", "N10 G01 X1.\nN20 Y2.\n" + k258 + "\nN30\n",
                      {"N10 G01 X1.", "N20 Y2.", k258, "N30"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NcFile, ContinuationPieceIsItsOwnBlock)
{
    // The opening bracket is byte 259 and stays in the first piece. The second piece begins with
    // X5. and no longer counts as a comment, so it moves the tool.
    ASSERT_EQ(Load(k258 + "(X5.)\n"), NC_READ_LOADED);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_STREQ(array[1]->Text, "X5.)");
    EXPECT_EQ(array[1]->EndPoint, TQvVector3f(5, 0, 200));
}

TEST_F(NcFile, ErrorsLeaveTheArrayEmpty)
{
    // Fills the array first, so that the next check proves that a failed load clears it.
    ASSERT_EQ(Load("N1\n"), NC_READ_LOADED);
    EXPECT_EQ(Load(""), NC_READ_ERROR);
    EXPECT_TRUE(array.empty());
    // An empty file is an error, but a file of blank lines is a program with one code for each.
    EXPECT_EQ(Load("\n\n\n"), NC_READ_LOADED);
    EXPECT_EQ(array.size(), 3u);
    EXPECT_EQ(LoadNcFile((dir / "missing.nc").c_str(), &array, nullptr), NC_READ_ERROR);
    EXPECT_TRUE(array.empty());
    // A directory can be named like a file but must be refused like a missing one.
    EXPECT_EQ(LoadNcFile(dir.c_str(), &array, nullptr), NC_READ_ERROR);
    EXPECT_EQ(LoadNcFile(nullptr, &array, nullptr), NC_READ_ERROR);
    // A FIFO without a writer is refused, not waited on (a wait would hang
    // the suite until its timeout).
    const fs::path fifo = dir / "fifo.nc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(LoadNcFile(fifo.c_str(), &array, nullptr), NC_READ_ERROR);
}

TEST_F(NcFile, ReadProgramFromAnOpenFile)
{
    const std::string path = Write("N1\nG01 X1.\n");
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadNcProgram(file, &array, nullptr), NC_READ_LOADED);
    // The reader leaves the file open; closing it stays with the caller.
    std::fclose(file);
    EXPECT_EQ(array.size(), 2u);
}

// ---------------------------------------------------------------- progress

std::vector<std::pair<int, int>> g_calls;
// Counts calls from 1, so -1 matches no call and lets the load run to its end.
int g_cancelAt = -1;

int VESK_CALL RecordProgress(int current, int total)
{
    g_calls.emplace_back(current, total);
    // The call is stored before the comparison, so the size is the number of the present call and
    // the cancelling call is recorded too.
    return static_cast<int>(g_calls.size()) == g_cancelAt ? 0 : 1;
}

struct ProgressCase {
    const char* name;
    std::string bytes;
    int cancelAt;
    // 1 for a load that ran to its end and 0 for a cancelled one.
    int result;
    std::vector<std::pair<int, int>> calls;
};

class NcProgress : public NcFile, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(NcProgress, ReportsBeforeEveryPieceAndStopsOnCancel)
{
    const ProgressCase& c = GetParam();
    // Both globals outlive a case, so they are set again before the load.
    g_calls.clear();
    g_cancelAt = c.cancelAt;
    EXPECT_EQ(Load(c.bytes, RecordProgress), c.result);
    EXPECT_EQ(g_calls, c.calls);
    if (c.result != NC_READ_LOADED) {
        // Cancelling also drops the codes of the pieces already read.
        EXPECT_TRUE(array.empty());
    }
}

// "cancel_third" stops at the report (2, 4), after two pieces. "cancel_last" shows that the report
// after the only line can still cancel the load. "long_line" has one line but a total of 2, since
// 300 bytes make two pieces.
INSTANTIATE_TEST_SUITE_P(
    Table, NcProgress,
    ::testing::Values(
        // A file ending in LF gets a last report before the read that finds
        // nothing; one ending inside its last line does not.
        ProgressCase{"four_lines", "N1\nN2\nN3\nN4\n", -1, 1, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        ProgressCase{"no_final_newline", "N1\nN2", -1, 1, {{0, 2}, {1, 2}}},
        ProgressCase{"cancel_first", "N1\nN2\n", 1, 0, {{0, 2}}},
        ProgressCase{"cancel_third", "N1\nN2\nN3\nN4\n", 3, 0, {{0, 4}, {1, 4}, {2, 4}}},
        ProgressCase{"cancel_last", "N1\n", 2, 0, {{0, 1}, {1, 1}}},
        ProgressCase{"long_line", std::string(300, 'a') + "\n", -1, 1, {{0, 2}, {1, 2}, {2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
