// A direct Pick over a tool path drawn from the object tree: the hit names
// the path and the code under the cursor, and the tree's resolve pass binds
// a pick to that tool path.
#include "core/QvNcCodeLine.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/OpenGLUtilView.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "tests/scene/FakeRenderingObject.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A view that draws the tree for selection and keeps the hits.
class TreeView : public COpenGLUtilView {
public:
    explicit TreeView(CTreeCtrlRenderingObject& tree) : m_tree(tree) {}
    std::vector<CPickInformation> hits;

    void RenderScene() override { m_tree.DrawAll(DM_RENDER, nullptr, nullptr); }
    void RenderForPick() override { m_tree.DrawAll(DM_SELECT, nullptr, nullptr); }
    void ProcessPickHits(std::vector<CPickInformation>& found, int, int) override { hits = found; }

private:
    CTreeCtrlRenderingObject& m_tree;
};

class ToolPathPick : public ::testing::Test {
protected:
    void SetUp() override
    {
        picks.SetPickMode(CVesk3DManagerPickObject::PM_SELECT);
        auto* path = new CRenderingObjectToolPath(*manager.GetToolPathDefault());
        path->SetMachiningStartPoint(TQvVector3f(0, 0, 0));
        // Code 0 to (5, 0), code 1 up to (5, 5), code 2 left to (-5, 5).
        for (const TQvVector3f& end : {TQvVector3f(5, 0, 0), TQvVector3f(5, 5, 0), TQvVector3f(-5, 5, 0)})
            path->GetCodes().push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G90, NCW_XYZ, 100.0f, end));
        path->ResetCodeRange();
        toolPath = path;
        tree.InsertObject(path, nullptr);
        view.resize(200, 200);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Start-up order; destroyed in reverse, after the tree and the view.
    CVesk3DManagerPickObject picks;
    CManagerRenderingObject manager;
    CManagerTemporaryObject overlays;
    CTreeCtrlRenderingObject tree;
    TreeView view{tree};
    CRenderingObjectToolPath* toolPath = nullptr;
};

TEST_F(ToolPathPick, PickOnACodeResolvesToThatCode)
{
    // World (5, 2.5) is window (150, 125): client (150, 75).
    ASSERT_GT(view.Pick(150, 75), 0);
    ASSERT_FALSE(view.hits.empty());
    const CPickInformation* lineHit = nullptr;
    for (const CPickInformation& hit : view.hits)
        if (hit.nameCount >= 4 && hit.names[2] == PEK_LINE)
            lineHit = &hit;
    ASSERT_NE(lineHit, nullptr);
    EXPECT_EQ(lineHit->names[0], static_cast<std::uint32_t>(toolPath->GetObjectId()));
    EXPECT_EQ(lineHit->names[1], static_cast<std::uint32_t>(ROT_TOOLPATH));
    EXPECT_EQ(lineHit->names[3], 1u);

    CPickObject pick;
    tree.DrawAll(DM_RESOLVE, lineHit, &pick);
    EXPECT_EQ(pick.GetRenderingObject(), toolPath);
    EXPECT_EQ(pick.GetInformation(), *lineHit);

    ASSERT_GT(view.Pick(100, 50), 0);  // world (0, 5): code 2
    EXPECT_EQ(view.hits.front().names[3], 2u);
    EXPECT_EQ(view.Pick(60, 160), 0);  // world (-4, -6): nothing
}

TEST_F(ToolPathPick, AnUncheckedPathIsNeitherDrawnNorPicked)
{
    CTreeCtrlRenderingObject::SetCheck(tree.FindItem(toolPath), false);
    EXPECT_EQ(view.Pick(150, 75), 0);
}

TEST_F(ToolPathPick, DrawAllVisitsCheckedChildrenInBothPasses)
{
    std::vector<std::string> parentLog, childLog, opaqueLog;
    auto* parent = new CFakeRenderingObject(1.0f, &parentLog);
    auto* child = new CFakeRenderingObject(0.5f, &childLog);  // translucent: its pass is the second
    QTreeWidgetItem* parentItem = tree.InsertObject(parent, nullptr);
    tree.InsertObject(child, parentItem);
    tree.InsertObject(new CFakeRenderingObject(1.0f, &opaqueLog), nullptr);
    CTreeCtrlRenderingObject::SetCheck(parentItem, false);
    view.makeCurrent();
    tree.DrawAll(DM_RENDER, nullptr, nullptr);
    EXPECT_TRUE(parentLog.empty());
    // Each object is offered both passes and draws itself in one of them.
    const std::vector<std::string> once = {"faces1", "lines1", "points1", "label1"};
    EXPECT_EQ(childLog, once);
    EXPECT_EQ(opaqueLog, once);
}

}  // namespace
