// The tool path without OpenGL: colour classes, the strips and points it
// draws, run ends, element answers, information text, code checks, settings.
#include "SceneFixture.h"
#include "platform/TerminationRequest.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/SettingsProfile.h"
#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Records strips as lists of (class, vertices).
struct StripRecorder {
    struct Strip {
        int colorClass;
        std::vector<TQvVector3f> vertices;
    };
    std::vector<Strip> strips;
    bool open = false;
    // A strip begun while the last one is still open fails the test, so the planner has to close a
    // strip before it changes class.
    void BeginStrip(int colorClass)
    {
        EXPECT_FALSE(open);
        strips.push_back({colorClass, {}});
        open = true;
    }
    // Vertices go to the newest strip, so BeginStrip must have run first: back() on an empty list
    // is undefined.
    void Vertex(const TQvVector3f& p) { strips.back().vertices.push_back(p); }
    void EndStrip()
    {
        EXPECT_TRUE(open);
        open = false;
    }
};

struct PointRecorder {
    std::vector<std::pair<std::uint32_t, TQvVector3f>> points;
    void Point(std::uint32_t index, const TQvVector3f& p) { points.emplace_back(index, p); }
};

class ToolPathTest : public SceneTest {
protected:
    ToolPathTest() : m_path(*m_manager->GetToolPathDefault()), m_program(m_path.GetCodes()) {}

    // Plans the strips of the current draw range into a fresh recorder and checks that the last
    // one was closed. Tests that change the range, the mode or the flags must call it again.
    StripRecorder Strips() const
    {
        StripRecorder recorder;
        m_path.PlanLineStrips(recorder);
        EXPECT_FALSE(recorder.open);
        return recorder;
    }

    // m_path is declared before m_program because the builder keeps a reference to the codes
    // inside it; members are initialised in the order of declaration.
    CRenderingObjectToolPath m_path;
    NcProgramBuilder m_program;
};

// A check function's answer, set by each test.
struct CheckAnswer {
    int result = 1;
    std::uint32_t count = 0;
    std::vector<std::uint32_t> block;  // empty: no block
    double valueSeen = 0.0;
};
// The check function gets no user pointer, so its answer travels through this global. It outlives
// a test, and a test must set it before running a check.
CheckAnswer g_answer;

// Stands in for a check function: records the reference value it was given, then hands back the
// prepared count, block and result. The count is written independently of the block's size, so a
// test can make the two disagree.
int VESK_CALL FakeCheck(const CQvNcCodePtrArray*, std::uint32_t* count, HGLOBAL* indices, double value)
{
    g_answer.valueSeen = value;
    *count = g_answer.count;
    *indices = nullptr;
    // A movable block has no address until it is locked, hence the lock around the copy. The
    // handle is not freed here; it passes to the caller through `indices`.
    if (!g_answer.block.empty()) {
        *indices = GlobalAlloc(GHND, g_answer.block.size() * sizeof(std::uint32_t));
        std::memcpy(GlobalLock(*indices), g_answer.block.data(), g_answer.block.size() * sizeof(std::uint32_t));
        GlobalUnlock(*indices);
    }
    return g_answer.result;
}

}  // namespace

TEST_F(ToolPathTest, ColourClassesByModeAndBorders)
{
    // Feedrates on both sides of a border: 49.9 stays in class 0, while 50.0 equals the first
    // border and already belongs to class 1. The arc and the last line take the builder's default
    // of F100, which is class 2.
    m_program.Line(NCM_G01, {1, 0, 200}, 49.9f)
        .Line(NCM_G01, {2, 0, 200}, 50.0f)
        .Line(NCM_G01, {3, 0, 200}, 15000.0f)
        .Line(NCM_G00, {4, 0, 200}, 20000.0f)
        .QuarterArc({4, -1, 200})
        .NoMotion()
        .Line(NCM_G01, {5.5f, -2, 200});
    m_path.SetLineColorMode(LCM_FEEDRATE);
    // The rapid move lands in class 7 like the F15000 cut, because this mode goes by speed and not
    // by code. The block without motion gets class 10, here and in the code mode below.
    const int byFeedrate[] = {0, 1, 7, 7, 2, 10, 2};
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(m_path.GetColorClass(i), byFeedrate[i]) << i;
    m_path.SetLineColorMode(LCM_CODE);
    const int byCode[] = {1, 1, 1, 0, 2, 10, 1};
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(m_path.GetColorClass(i), byCode[i]) << i;
    m_path.SetLineColorMode(LCM_LENGTH);
    EXPECT_EQ(m_path.GetColorClass(0), 3);  // length 1 equals border 2: the next class
    m_path.SetLineColorMode(LCM_SINGLE);
    EXPECT_EQ(m_path.GetColorClass(0), 10);
    m_path.SetLineColorMode(9);  // refused: there is no table for it
    EXPECT_EQ(m_path.GetLineColorMode(), LCM_SINGLE);
}

TEST_F(ToolPathTest, HiddenClassSplitsTheStripWithoutBridging)
{
    m_program.NoMotion()
        .Line(NCM_G01, {1, 0, 200}, 100)
        .Line(NCM_G01, {2, 0, 200}, 100)
        .Line(NCM_G01, {3, 0, 200}, 700)
        .Line(NCM_G01, {4, 0, 200}, 100);
    m_path.ResetCodeRange();
    m_path.SetLineColorMode(LCM_FEEDRATE);
    // Clears bit 3 of the eight class bits, which hides class 3. Of the moves above only the F700
    // one, from x = 2 to x = 3, falls into it.
    m_path.SetFeedrateColorFlags(0xFF & ~(1u << 3));
    StripRecorder plan = Strips();
    ASSERT_EQ(plan.strips.size(), 2u);
    EXPECT_EQ(plan.strips[0].colorClass, 2);
    EXPECT_EQ(plan.strips[0].vertices, (std::vector<TQvVector3f>{{0, 0, 200}, {1, 0, 200}, {2, 0, 200}}));
    EXPECT_EQ(plan.strips[1].colorClass, 2);
    // The second strip starts at (3, 0, 200), the end of the hidden move. Starting it at (2, 0,
    // 200) would draw the hidden move after all.
    EXPECT_EQ(plan.strips[1].vertices, (std::vector<TQvVector3f>{{3, 0, 200}, {4, 0, 200}}));

    // With a single colour the feedrate flags no longer hide anything: the start point and the
    // ends of four moves give five vertices, and the block without motion adds none.
    m_path.SetLineColorMode(LCM_SINGLE);
    plan = Strips();
    ASSERT_EQ(plan.strips.size(), 1u);
    EXPECT_EQ(plan.strips[0].colorClass, 10);
    EXPECT_EQ(plan.strips[0].vertices.size(), 5u);

    // Five codes have the indices 0 to 4, so a start at 5 leaves nothing to draw, not even the
    // machining start point.
    m_path.SetDrawStart(5);
    EXPECT_TRUE(Strips().strips.empty());
    PointRecorder points;
    m_path.PlanPoints(points);
    EXPECT_TRUE(points.points.empty());
}

TEST_F(ToolPathTest, ClassesChangeStripsAndArcsEmitTheirPolyline)
{
    // Rapid, cut, arc and cut give the classes 0, 1, 2 and 1, so every move needs a strip of its
    // own. The arc turns about the origin from (0, 10, 0) to about (10, 0, 0).
    m_program.Line(NCM_G00, {0, 10, 200}).Line(NCM_G01, {0, 10, 0}).QuarterArc({0, 0, 0}).Line(NCM_G01, {5, 0, 0});
    m_path.ResetCodeRange();
    const StripRecorder plan = Strips();
    ASSERT_EQ(plan.strips.size(), 4u);
    EXPECT_EQ(plan.strips[0].colorClass, 0);
    EXPECT_EQ(plan.strips[1].colorClass, 1);
    EXPECT_EQ(plan.strips[2].colorClass, 2);
    const auto& arc = static_cast<const CQvNcCodeArc*>(m_path.GetCodes()[2])->Points;
    // Points does not contain the arc's start, so the strip has one vertex more than the polyline:
    // the end of the move before it.
    ASSERT_EQ(plan.strips[2].vertices.size(), arc.size() + 1);
    EXPECT_EQ(plan.strips[2].vertices.front(), TQvVector3f(0, 10, 0));
    EXPECT_EQ(plan.strips[2].vertices.back(), arc.back());
    // Compared exactly: the next strip has to begin at the arc's last polyline point itself, or a
    // gap could show between the two.
    EXPECT_EQ(plan.strips[3].vertices.front(), arc.back());
}

TEST_F(ToolPathTest, RangeStartingOnABlockWithoutMotionStartsAtItsPosition)
{
    m_program.Line(NCM_G01, {1, 0, 200}).NoMotion().Line(NCM_G01, {2, 0, 200}).Line(NCM_G01, {3, 0, 200});
    m_path.ResetCodeRange();
    // Both ends of the range count. Code 1 has no motion and only supplies the position (1, 0,
    // 200); code 2 draws the one line to (2, 0, 200); code 3 lies outside.
    m_path.SetDrawStart(1);
    m_path.SetDrawEnd(2);
    const StripRecorder plan = Strips();
    ASSERT_EQ(plan.strips.size(), 1u);
    EXPECT_EQ(plan.strips[0].vertices, (std::vector<TQvVector3f>{{1, 0, 200}, {2, 0, 200}}));

    // A range that begins at code 0 also offers the machining start point, ahead of the end point
    // of code 0. With four codes its index is 4, which no code uses.
    m_path.SetDrawStart(0);
    m_path.SetDrawEnd(0);
    PointRecorder points;
    m_path.PlanPoints(points);
    ASSERT_EQ(points.points.size(), 2u);
    EXPECT_EQ(points.points[0], std::make_pair(4u, TQvVector3f(0, 0, 200)));  // the start point is element `count`
    EXPECT_EQ(points.points[1], std::make_pair(0u, TQvVector3f(1, 0, 200)));
}

TEST_F(ToolPathTest, RunEnds)
{
    // An empty program has no run, which is answered with -1 and not with an index.
    EXPECT_EQ(m_path.NextCuttingRunEnd(0), -1);
    EXPECT_EQ(m_path.NextRapidRunEnd(0), -1);
    m_program.Line(NCM_G00, {1, 0, 0}).Line(NCM_G01, {2, 0, 0}).Line(NCM_G01, {3, 0, 0}).Line(NCM_G00, {4, 0, 0});
    // From index 0 the walk finds the cuts 1 and 2 and stops before the rapid move 3, giving 2.
    // From 2 or 3 no cut follows, and the answer is the last index, 3.
    EXPECT_EQ(m_path.NextCuttingRunEnd(0), 2);
    EXPECT_EQ(m_path.NextCuttingRunEnd(3), 3);
    EXPECT_EQ(m_path.NextCuttingRunEnd(2), 3);
    EXPECT_EQ(m_path.NextRapidRunEnd(0), 3);
    // A copied tool path comes without codes, so this builder starts a new program and leaves the
    // first one alone.
    CRenderingObjectToolPath other(m_path);
    NcProgramBuilder(other.GetCodes())
        .Line(NCM_G01, {1, 0, 0})
        .Line(NCM_G00, {2, 0, 0})
        .Line(NCM_G00, {3, 0, 0})
        .Line(NCM_G01, {4, 0, 0});
    EXPECT_EQ(other.NextRapidRunEnd(0), 2);
    EXPECT_EQ(other.NextCuttingRunEnd(0), 3);  // the walk starts after the index
}

TEST_F(ToolPathTest, ElementAnswersStayWithinTheCodes)
{
    m_program.Line(NCM_G01, {1, 0, 200}).QuarterArc({1, -1, 200});
    m_path.ResetCodeRange();
    // Resetting the range puts its end on the last code, index 1 of two, not on the count.
    EXPECT_EQ(m_path.GetDrawEnd(), 1u);
    TQvVector3f point;
    ASSERT_TRUE(m_path.GetCodeEndPoint(0, point));
    EXPECT_EQ(point, TQvVector3f(1, 0, 200));
    ASSERT_TRUE(m_path.GetCodeEndPoint(2, point));
    EXPECT_EQ(point, TQvVector3f(0, 0, 200));  // index = count: the machining start point
    EXPECT_FALSE(m_path.GetCodeEndPoint(3, point));
    std::vector<TQvVector3f> polyline;
    ASSERT_TRUE(m_path.GetCodePolyline(1, polyline));
    // A polyline begins with the point the move starts from, here the end of code 0, followed by
    // the arc's own points.
    EXPECT_EQ(polyline.front(), TQvVector3f(1, 0, 200));
    EXPECT_EQ(polyline.size(), static_cast<const CQvNcCodeArc*>(m_path.GetCodes()[1])->Points.size() + 1);
    // The count is a valid index for an end point but not for a polyline, as no move leads to the
    // start point. A refusal also empties the vector, so the previous polyline cannot be mistaken
    // for an answer.
    EXPECT_FALSE(m_path.GetCodePolyline(2, polyline));
    EXPECT_TRUE(polyline.empty());

    CPickInformation hit;
    // The names of a hit are object id, object type, kind of element and element index; a line hit
    // on an arc adds the segment as a fifth.
    const std::uint32_t startPoint[4] = {7, ROT_TOOLPATH, PEK_POINT, 2};
    hit.SetHit(4, 0, 0, startPoint);
    // A point's position comes from its index alone, so the window position (-1, -1) does no harm.
    ASSERT_TRUE(m_path.GetPickPoint(hit, point, -1, -1));
    EXPECT_EQ(point, TQvVector3f(0, 0, 200));
    // Segment 99 lies past the arc's polyline. That rules out a point on the segment, but the
    // vertices of the whole move depend only on code 1 and are still returned.
    const std::uint32_t beyond[5] = {7, ROT_TOOLPATH, PEK_LINE, 1, 99};
    hit.SetHit(5, 0, 0, beyond);
    EXPECT_FALSE(m_path.GetPickPoint(hit, point, 0, 0));
    EXPECT_TRUE(m_path.GetPickLineVertices(hit, polyline));
}

TEST_F(ToolPathTest, InformationTextWithTimesAndLengths)
{
    // The percent sign shows that the name is inserted as it stands: used as a format, "%s" would
    // not survive into the first line.
    m_path.SetName(QStringLiteral("%s.nc"));
    // At F60 the tool moves 1 mm per second, so 3725.9 mm take 3600 + 120 + 5.9 seconds. The text
    // cuts the fraction off: 01h 02m 05s. The length prints as 3725.8999 because the nearest float
    // lies just below 3725.9.
    m_program.Line(NCM_G01, {3725.9f, 0, 200}, 60.0f);  // 3725.9 s
    m_path.ResetCodeRange();
    const QString text = m_path.GetInformation();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Fifteen lines, each ended by a line break, split into sixteen parts, the last one empty.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("NAME : %s.nc"));
    EXPECT_EQ(lines[1], QStringLiteral("MAX : ( 3725.8999,    0.0000,  200.0000 )"));
    // The box includes the machining start point (0, 0, 200); without it the minimum x would be
    // 3725.9, the end of the only move.
    EXPECT_EQ(lines[2], QStringLiteral("min : (    0.0000,    0.0000,  200.0000 )"));
    EXPECT_EQ(lines[3], QString::fromUtf8("Gコード行数 : 1"));
    EXPECT_EQ(lines[4], QString::fromUtf8("早送り速度[mm/min] :  16000"));
    EXPECT_EQ(lines[5], QString::fromUtf8("工具移動時間 : 01h 02m 05s"));
    EXPECT_EQ(lines[6], QString::fromUtf8("　　　　(G00 : 00h 00m 00s)"));
    EXPECT_EQ(lines[7], QString::fromUtf8("　　　　(G01 : 01h 02m 05s)"));
    EXPECT_EQ(lines[10], QString::fromUtf8("工具移動長さ : 3725.8999"));
    EXPECT_EQ(lines[12], QString::fromUtf8("　　　　(G01 : 3725.8999)"));
    EXPECT_TRUE(lines[15].isEmpty());
    EXPECT_EQ(*m_path.GetInformation().split(QStringLiteral("\r\n")).begin(), lines[0]);
}

TEST_F(ToolPathTest, CachedTimesFollowTheRapidFeedrate)
{
    // At 16000 mm/min the 200 mm take 0.75 s, which shows as 00s. The times below follow the rapid
    // feedrate of the program, not the feed given to this line.
    m_program.Line(NCM_G00, {0, 0, 0}, 16000.0f);  // 200 mm of rapid travel
    m_path.ResetCodeRange();
    EXPECT_TRUE(m_path.GetInformation().contains(QString::fromUtf8("(G00 : 00h 00m 00s)")));
    // No ResetCodeRange follows the setters, so they must themselves make the cached times, and
    // below the bounding box, invalid.
    m_path.SetRapidFeedrate(100.0f);  // 120 s
    EXPECT_TRUE(m_path.GetInformation().contains(QString::fromUtf8("(G00 : 00h 02m 00s)")));
    m_path.SetMachiningStartPoint({0, 0, 100});  // 60 s
    EXPECT_TRUE(m_path.GetInformation().contains(QString::fromUtf8("(G00 : 00h 01m 00s)")));
    TQvVector3f min;
    TQvVector3f max;
    m_path.GetBoundingBox(min, max);
    EXPECT_EQ(max.z, 100.0f);
}

// The extent of a new program stops once the program is asked to end: it
// stays uncomputed (no box while the request stands), and is computed whole
// when asked for after the request was withdrawn.
TEST_F(ToolPathTest, AnExtentThatSeesTheTerminationRequestStaysUncomputed)
{
    m_program.Line(NCM_G01, {10, -5, 3}).Line(NCM_G00, {-2, 7, 0});
    // The request is not part of the fixture, so it has to be withdrawn within the test or it
    // would stop later ones too. The check in between is an EXPECT, because a failing ASSERT would
    // leave before the withdrawal.
    RequestTermination();
    m_path.ResetCodeRange();
    TQvVector3f min(1, 1, 1);
    TQvVector3f max(1, 1, 1);
    EXPECT_FALSE(m_path.GetBoundingBox(min, max));
    ClearTerminationRequest();
    ASSERT_TRUE(m_path.GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(-2, -5, 0));
    // The maximum z of 200 comes from the machining start point; the codes themselves reach no
    // higher than 3.
    EXPECT_EQ(max, TQvVector3f(10, 7, 200));
}

TEST_F(ToolPathTest, CodeChecksKeepWhatTheBlockHolds)
{
    m_program.Line(NCM_G01, {1, 0, 0}).Line(NCM_G01, {2, 0, 0});
    NcCodeCheckEntry entry;
    entry.CheckNcCode = &FakeCheck;
    entry.CheckName = QString::fromUtf8("微小長さ直線");
    entry.ReferenceValue = 0.5;
    entry.ReferenceValueName = QString::fromUtf8("微小長さ");
    m_path.GetCheckEntries().push_back(entry);
    // There is one entry, index 0, so index 1 is refused.
    EXPECT_FALSE(m_path.RunCodeCheck(1));

    // The cases run in order on the same entry, so `kept` also depends on the case before: the
    // failed second run still shows the indices of the first.
    const struct {
        int result;
        std::uint32_t count;
        std::vector<std::uint32_t> block;
        bool ok;
        std::vector<std::uint32_t> kept;
    } cases[] = {
        {1, 3, {0, 1, 7}, true, {0, 1, 7}},      // indices kept as they come
        {-1, 1, {1}, false, {0, 1, 7}},          // a failed run leaves the earlier result
        {1, 1000, {4, 5, 6}, true, {4, 5, 6}},   // the count is bounded by the block
        {1, 2, {}, true, {}},                    // a count without a block flags nothing
        {0, 0, {}, false, {}},
    };
    for (const auto& c : cases) {
        // Setting valueSeen back to 0 makes sure that the 0.5 expected below was passed by this
        // very run.
        g_answer = {c.result, c.count, c.block, 0.0};
        EXPECT_EQ(m_path.RunCodeCheck(0), c.ok) << c.count;
        EXPECT_EQ(m_path.GetCheckEntries()[0].Indices, c.kept) << c.count;
        // Checked stays 1 through the failing runs as well; it does not tell whether the latest
        // run succeeded.
        EXPECT_EQ(m_path.GetCheckEntries()[0].Checked, 1);
        EXPECT_EQ(g_answer.valueSeen, 0.5);
    }
}

TEST_F(ToolPathTest, CopyTakesTheSchemeAndChecksButNoCodes)
{
    // m_path was copied in the fixture's constructor, before these changes, so the test needs a
    // new copy.
    CRenderingObjectToolPath& templ = *m_manager->GetToolPathDefault();
    NcCodeCheckEntry entry;
    entry.CheckName = QStringLiteral("A");
    entry.ReferenceValue = 3.0;
    templ.GetCheckEntries().push_back(entry);
    templ.SetLineColorMode(LCM_LENGTH);
    // A zero increment must not reach the copy, which reads 0.0001 instead.
    templ.SetLeastInputIncrement(0.0f);
    templ.SetMachiningStartPoint({1, 2, 3});
    NcProgramBuilder(templ.GetCodes()).Line(NCM_G01, {1, 1, 1});
    CRenderingObjectToolPath copy(templ);
    EXPECT_EQ(copy.GetLineColorMode(), LCM_LENGTH);
    EXPECT_EQ(copy.GetCodes().LeastInputIncrement, 0.0001f);
    EXPECT_EQ(copy.GetCodes().MachiningStartPoint, TQvVector3f(1, 2, 3));
    EXPECT_TRUE(copy.GetCodes().empty());
    ASSERT_EQ(copy.GetCheckEntries().size(), 1u);
    EXPECT_EQ(copy.GetCheckEntries()[0].ReferenceValue, 3.0);
    EXPECT_EQ(copy.GetLineColorFeedrate(3), templ.GetLineColorFeedrate(3));
    EXPECT_EQ(copy.GetFaceAlpha(), 1.0f);
    templ.GetCodes().Clear();
}

TEST_F(ToolPathTest, SettingsOfTheTemplate)
{
    CRenderingObjectToolPath& templ = *m_manager->GetToolPathDefault();
    NcCodeCheckEntry labelled;
    labelled.CheckName = QString::fromUtf8("最小Z違反");
    labelled.ReferenceValueName = QString::fromUtf8("最小Z");
    labelled.ReferenceValue = -12.5;
    NcCodeCheckEntry unlabelled;
    unlabelled.CheckName = QString::fromUtf8("不正IJK");
    templ.GetCheckEntries() = {labelled, unlabelled};
    // Saved as 1039, which is 1024 + 15: bit 10 is set in addition to the four requested. The same
    // value, 0x40F, comes back after loading.
    templ.SetCodeColorFlags(15);
    templ.SetRapidFeedrate(9000.0f);
    m_manager->LoadSaveSettings(true);
    {
        CSettingsProfile profile(QStringLiteral("RenderingObjectToolPath-ToolPathDefault"));
        EXPECT_EQ(profile.GetInt(QStringLiteral("RenderLineBit_Code"), 0), 1039u);
        EXPECT_EQ(profile.GetString(QString::fromUtf8("最小Z違反_最小Z")), QStringLiteral("-12.500000"));
        // The key of a check joins its name and the name of its reference value with an
        // underscore. A check without a value name is not stored at all.
        EXPECT_TRUE(profile.GetString(QString::fromUtf8("不正IJK_")).isNull());
        EXPECT_EQ(profile.GetString(QStringLiteral("RapidFeedrate")), QStringLiteral("9000.000000"));
        EXPECT_EQ(profile.GetInt(QStringLiteral("LineColor_Length[7]"), 0), MakeColorValue(255, 0, 0));
        // Mode 7 and the increment -1 are unusable and must leave the defaults standing on
        // loading; the three values after them are valid and must be taken over.
        profile.WriteInt(QStringLiteral("LineColorMode"), 7);
        profile.WriteString(QStringLiteral("LeastInputIncrement"), QStringLiteral("-1"));
        profile.WriteString(QStringLiteral("MachiningStartPointY"), QStringLiteral("5"));
        profile.WriteString(QStringLiteral("FeedrateBorder[6]"), QStringLiteral("20000"));
        profile.WriteString(QString::fromUtf8("最小Z違反_最小Z"), QStringLiteral("-3"));
    }
    // The old manager is destroyed before the new one is built; assigning directly would keep both
    // alive for a moment.
    m_manager.reset();
    m_manager = std::make_unique<CManagerRenderingObject>();
    CRenderingObjectToolPath& loaded = *m_manager->GetToolPathDefault();
    // The entries must be in place before loading, as their names form the keys. They start with
    // -12.5, so the -3 found afterwards can only come from the profile.
    loaded.GetCheckEntries() = {labelled, unlabelled};
    m_manager->LoadSaveSettings(false);
    EXPECT_EQ(loaded.GetLineColorMode(), LCM_CODE);  // 7 has no colour table: the default stays
    EXPECT_EQ(loaded.GetCodeColorFlags(), 0x40Fu);
    EXPECT_EQ(loaded.GetCodes().RapidFeedrate, 9000.0f);
    EXPECT_EQ(loaded.GetCodes().LeastInputIncrement, 0.0001f);
    EXPECT_EQ(loaded.GetCodes().MachiningStartPoint, TQvVector3f(0, 5, 200));
    EXPECT_EQ(loaded.GetFeedrateColorThresholds()[6], 20000.0f);
    EXPECT_EQ(loaded.GetCheckEntries()[0].ReferenceValue, -3.0);
}
