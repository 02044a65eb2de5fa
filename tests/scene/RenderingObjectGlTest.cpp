// The rendering object base with a context: what it draws in each mode, and
// which display list each setter drops.
#include "FakeRenderingObject.h"
#include "GlTestView.h"
#include "SceneFixture.h"

#include <gtest/gtest.h>

namespace {

// Compiles one list per part in normal drawing, as the drawn objects do.
class CListedObject : public CFakeRenderingObject {
public:
    void DrawPoints(int mode) override { Part(DL_POINTS, mode); }
    void DrawLines(int mode) override { Part(DL_LINES, mode); }
    void DrawFaces(int mode, bool) override { Part(DL_FACES, mode); }
    void DrawLabel(int mode) override { Part(DL_LABEL, mode); }

    // The order is points, lines, faces, label. The `dropped` flags in the setter test use the
    // same order and are compared by index.
    std::vector<GLuint> Lists() const
    {
        return {GetDisplayList(DL_POINTS), GetDisplayList(DL_LINES), GetDisplayList(DL_FACES),
                GetDisplayList(DL_LABEL)};
    }
    // Counts each run of a part's drawing code, whether it compiles a list or draws directly.
    // Replaying a finished list does not raise it.
    int directDraws = 0;

private:
    void Part(DisplayListMask which, int mode)
    {
        // MayUseList decides between the list and a direct run. The lambda draws nothing, but it
        // still yields a list with a valid number.
        DrawThroughList(which, MayUseList(mode), false, [this] { ++directDraws; });
    }
};

}  // namespace

TEST_F(SceneTest, SelectionDrawsThePartsThePickFilterAdmits)
{
    CGlTestView view;
    std::vector<std::string> log;
    CFakeRenderingObject object(1.0f, &log);
    // A log entry is the part's name followed by the draw mode, so "points2" is the points in
    // selection mode. Filter 0x400 admits all three parts, and 0 admits none. No case expects a
    // label.
    const struct {
        int filter;
        std::vector<std::string> drawn;
    } cases[] = {
        {PEK_POINT, {"points2"}},
        {PEK_LINE, {"lines2"}},
        {PEK_FACE, {"faces2"}},
        {0x400, {"faces2", "lines2", "points2"}},
        {0, {}},
    };
    m_picks->EnablePickPointOnElement = 0;
    for (const auto& c : cases) {
        log.clear();
        m_picks->SetPickFilter(c.filter, 0, 0, 0);
        view.WithContext([&] { object.Draw(DM_SELECT, false); });
        EXPECT_EQ(log, c.drawn) << c.filter;
    }
    log.clear();
    view.WithContext([&] {
        object.Draw(DM_RENDER, false);
        object.Draw(DM_RENDER, true);  // opaque: not in the translucent pass
        object.Draw(DM_RESOLVE, false);
    });
    // Four entries for three calls: the opaque object draws everything in the first, and nothing
    // in the translucent pass or in the resolve mode. Faces come before lines, points and label.
    EXPECT_EQ(log, (std::vector<std::string>{"faces1", "lines1", "points1", "label1"}));
}

TEST_F(SceneTest, EachSetterDropsTheListItChanges)
{
    CGlTestView view;
    CListedObject object;
    const auto drawAll = [&] { view.Paint([&] { object.Draw(DM_RENDER, false); }); };
    drawAll();
    const std::vector<GLuint> made = object.Lists();
    // All four lists must exist first, since a list that was never made would later look like a
    // dropped one.
    ASSERT_EQ(std::count(made.begin(), made.end(), 0u), 0);
    const int compiled = object.directDraws;
    drawAll();
    EXPECT_EQ(object.directDraws, compiled);  // replayed, not compiled again
    EXPECT_EQ(object.Lists(), made);

    // The cases share one object and run in order, so each depends on the values left by those
    // before it. "same point colour" tests an unchanged value only because "point colour" has just
    // set it. A forced alpha drops the face list even though the value stays 1.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::vector<bool> dropped;  // points, lines, faces, label
    } cases[] = {
        {"same alpha", [&] { object.SetFaceAlpha(1.0f, false); }, {false, false, false, false}},
        {"forced alpha", [&] { object.SetFaceAlpha(1.0f, true); }, {false, false, true, false}},
        {"same face colour", [&] { object.SetFaceColor(0xC0C0C0); }, {false, false, false, false}},
        {"face colour", [&] { object.SetFaceColor(0xC0C0C1); }, {false, false, true, false}},
        {"point colour", [&] { object.SetPointColor(0x010203); }, {true, false, false, false}},
        {"same point colour", [&] { object.SetPointColor(0x010203); }, {false, false, false, false}},
        {"line colour", [&] { object.SetLineColor(0x010203); }, {false, true, false, false}},
        {"font colour", [&] { object.SetFontColor(0x010203); }, {false, false, false, true}},
        {"name", [&] { object.SetName(QStringLiteral("other")); }, {false, false, false, true}},
        {"state", [&] { object.SetState(ROS_SELECTED); }, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        // A picked object draws without lists, so the state must be normal for drawAll to make the
        // missing ones. That paint also deletes what the previous case had queued, so the dropped
        // count below belongs to this case alone.
        object.SetState(ROS_NORMAL);
        drawAll();
        const std::vector<GLuint> before = object.Lists();
        c.apply();
        const std::vector<GLuint> after = object.Lists();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(after[i] == 0u, c.dropped[i]) << c.change << " list " << i;
        EXPECT_EQ(CGlDisplayList::DroppedCount(),
                  static_cast<unsigned>(std::count(c.dropped.begin(), c.dropped.end(), true)))
            << c.change;
    }
    // A picked object draws directly and leaves its lists alone.
    drawAll();
    object.SetState(ROS_HIGHLIGHTED);
    const std::vector<GLuint> lists = object.Lists();
    const int before = object.directDraws;
    drawAll();
    // One direct run for each of the four parts, although their lists exist and could have been
    // replayed.
    EXPECT_EQ(object.directDraws, before + 4);
    EXPECT_EQ(object.Lists(), lists);
}
