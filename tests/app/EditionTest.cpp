// The menus and toolbars of the edition this suite is built for: complete
// under "Vesk Nc Viewer", without tool-path drawing and the tool model under
// any other title; the development menu never.
#include "app/CommandTable.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "core/ProductEdition.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Taken from the build's title and not from IsNcEdition(), so that function can itself be checked
// against it.
const bool kNcEdition = std::strcmp(VESK_PRODUCT_TITLE, "Vesk Nc Viewer") == 0;

// Command ids of a menu or toolbar in order, 0 for a separator.
std::vector<int> Ids(const QWidget* widget)
{
    // Separators are kept as 0, so the expected lists check the grouping as well as the order.
    std::vector<int> ids;
    for (const QAction* action : widget->actions())
        ids.push_back(action->isSeparator() ? 0 : CommandIdOf(action));
    return ids;
}

// Every test starts the application anew and ends it again. The frame is closed first, while the
// application that owns the access to it is still set up.
class Edition : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CVesk3DApp::Instance()->InitInstance()); }
    void TearDown() override
    {
        Frame().close();
        CVesk3DApp::Instance()->ExitInstance();
    }
    CMainFrame& Frame() { return *CVesk3DApp::Instance()->MainFrame(); }
    // The index is the position in the menu bar: 2 is the rendering objects' menu and 5 the
    // analysis menu, in the order checked by TopLevelMenusLackTheDevelopmentMenu.
    QMenu* TopMenu(int index) { return Frame().menuBar()->actions()[index]->menu(); }
};

}  // namespace

TEST_F(Edition, TitleIsTheBuildsTitle)
{
    EXPECT_EQ(QString::fromUtf8(ProductTitle()), QString::fromUtf8(VESK_PRODUCT_TITLE));
    EXPECT_EQ(IsNcEdition(), kNcEdition);
    EXPECT_EQ(Frame().windowTitle(), QString::fromUtf8(VESK_PRODUCT_TITLE));
}

TEST_F(Edition, NcChecksLoadOnlyInTheNcEdition)
{
    const CPluginHost& plugins = Frame().GetActiveView()->Plugins();
    // Empty exactly when the build is not the NC edition; loaders are expected in both.
    EXPECT_EQ(plugins.NcChecks().empty(), !kNcEdition);
    EXPECT_FALSE(plugins.Loaders().empty());
}

TEST_F(Edition, TopLevelMenusLackTheDevelopmentMenu)
{
    QStringList titles;
    for (QAction* menu : Frame().menuBar()->actions())
        titles.append(menu->text());
    const QStringList expected = {"ファイル(&F)", "表示(&V)", "描画オブジェクト(&R)", "ピック(&P)",
                                  "変形(&F)",     "解析(&A)", "ツール(&T)",           "ヘルプ(&H)"};
    EXPECT_EQ(titles, expected);
    // These commands have no action in either edition, so they cannot be reached by a shortcut
    // either.
    for (int id : {32845, 32914, 57600, 57601, 57603, 57604})
        EXPECT_EQ(Frame().Action(id), nullptr) << id;
}

TEST_F(Edition, RenderingObjectMenuAndToolBar)
{
    std::vector<int> expected = {32771, 32772, 32773, 0, 32774, 32775, 32776, 32777};
    // The separator comes with the three commands; without them the menu must not end in an empty
    // group.
    if (kNcEdition)
        expected.insert(expected.end(), {0, 32778, 32779, 32780});
    EXPECT_EQ(Ids(TopMenu(2)), expected);
    EXPECT_EQ(Ids(Frame().ToolBar(1)), expected);
    // Leaving a command out of the menus is not enough: outside the NC edition its action must not
    // exist.
    for (int id : {32778, 32779, 32780})
        EXPECT_EQ(Frame().Action(id) != nullptr, kNcEdition) << id;
}

TEST_F(Edition, AnalysisMenuAndToolBar)
{
    std::vector<int> menu = {32806, 32804, 0, 32903, 32802, 32801, 32805, 0, 32803, 32807};
    // The tool bar lacks the menu's middle group, 32903 to 32805, but keeps the order of what it
    // shares with the menu.
    std::vector<int> toolBar = {32806, 32804, 0, 32803, 32807};
    if (kNcEdition) {
        menu.insert(menu.end(), {0, 32808});
        toolBar.insert(toolBar.end(), {0, 32808});
    }
    EXPECT_EQ(Ids(TopMenu(5)), menu);
    EXPECT_EQ(Ids(Frame().ToolBar(3)), toolBar);
    EXPECT_EQ(Frame().Action(32808) != nullptr, kNcEdition);
}

TEST_F(Edition, OtherToolBarsAndMenusAreWhole)
{
    // No branch on the edition from here on: these lists are the same in both.
    EXPECT_EQ(Ids(Frame().ToolBar(0)), std::vector<int>{32816});
    EXPECT_EQ(Ids(Frame().ToolBar(2)), std::vector<int>{32839});
    EXPECT_EQ(Ids(TopMenu(3)), std::vector<int>{32839});
    EXPECT_EQ(Ids(TopMenu(4)), (std::vector<int>{32843, 32842, 32912, 32841}));
    EXPECT_EQ(Ids(TopMenu(6)), std::vector<int>{32840});
    EXPECT_EQ(Ids(TopMenu(7)), (std::vector<int>{32817, 0, 57664}));
}
