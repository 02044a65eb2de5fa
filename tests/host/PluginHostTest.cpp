/*
 * Runs the plug-in host against shared modules copied into a scratch folder under chosen names.
 * HostFolder builds the folder, Add places modules in it, LoadPlugins scans it for a product
 * title, and the tests compare the reader, writer and NC check tables. File names matter as much
 * as exports, since they set the table order and, in one edition, which modules are looked at. The
 * last test calls the binding functions directly, without a folder.
 */
#include "app/PluginHost.h"
#include "core/ProductEdition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A "plugins" folder filled with fake modules under chosen names.
class HostFolder : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart; remove_all clears what
        // an aborted run with the same id left behind.
        dir = fs::temp_directory_path() / ("vesk-host-" + std::to_string(getpid()));
        fs::remove_all(dir);
        // A directory with a module's suffix lies in the folder for every HostFolder test, so the
        // host has to pass over it.
        fs::create_directories(dir / "Sub.so");
    }
    void TearDown() override
    {
        // Modules are unloaded first, so that none is still in use when its file is removed.
        host.UnloadPlugins();
        fs::remove_all(dir);
    }
    void Add(const char* module, const char* as)
    {
        // copy_file fails when the target exists, so a test must give each module a name of its
        // own.
        fs::copy_file(fs::path(VESK_FAKE_PLUGIN_DIR) / (std::string(module) + ".so"), dir / as);
    }

    fs::path dir;
    CPluginHost host;
};

}  // namespace

TEST_F(HostFolder, KeepsReaderWriterAndCheckAndFreesTheRest)
{
    Add("FakeReader", "A.so");
    Add("FakeWriter", "B.so");
    Add("FakeCheck", "C.so");
    // This module and the next must end in no table: five modules leave one record in each of
    // three tables.
    Add("FakeNothing", "D.so");
    Add("FakeSaveOnly", "E.so");
    host.LoadPlugins(dir.string(), kNcViewerTitle);

    ASSERT_EQ(host.Loaders().size(), 1u);
    EXPECT_EQ(host.Loaders()[0].description, QStringLiteral("Reader"));
    EXPECT_EQ(host.Loaders()[0].patterns, QStringLiteral("*.fake"));
    EXPECT_NE(host.Loaders()[0].LoadModel, nullptr);

    ASSERT_EQ(host.Writers().size(), 1u);
    EXPECT_EQ(host.Writers()[0].description, QStringLiteral("Writer"));
    EXPECT_EQ(host.Writers()[0].defaultExtension, QStringLiteral(".fake"));
    EXPECT_NE(host.Writers()[0].SaveModel, nullptr);

    ASSERT_EQ(host.NcChecks().size(), 1u);
    EXPECT_EQ(host.NcChecks()[0].name, QString::fromUtf8("過大角度円弧"));
    EXPECT_EQ(host.NcChecks()[0].label, QStringLiteral("limit"));
    EXPECT_EQ(host.NcChecks()[0].defaultReference, 2.5);
}

TEST_F(HostFolder, ModuleWithReaderAndWriterExportsIsAReaderOnly)
{
    Add("FakeBoth", "Both.so");
    host.LoadPlugins(dir.string(), kNcViewerTitle);
    EXPECT_EQ(host.Loaders().size(), 1u);
    EXPECT_TRUE(host.Writers().empty());
}

TEST_F(HostFolder, TablesFollowFileNameOrder)
{
    // Added in reverse, so the order of creation cannot give the expected result: Alpha.so comes
    // first and supplies "Both".
    Add("FakeWriter", "Zeta.so");
    Add("FakeReader", "Beta.so");
    Add("FakeBoth", "Alpha.so");
    host.LoadPlugins(dir.string(), kNcViewerTitle);
    ASSERT_EQ(host.Loaders().size(), 2u);
    EXPECT_EQ(host.Loaders()[0].description, QStringLiteral("Both"));
    EXPECT_EQ(host.Loaders()[1].description, QStringLiteral("Reader"));
}

TEST_F(HostFolder, EditionsChooseFilesAndRoles)
{
    struct Case { const char* title; std::size_t loaders, writers, checks; };
    const Case cases[] = {
        {kNcViewerTitle, 1, 1, 1},
        {kStlViewerTitle, 1, 0, 0},   // only "*Stl*" names are looked at
        {"Vesk Obj Viewer", 1, 1, 0}, // no NC checks outside the NC edition
    };
    Add("FakeReader", "StlImport.so");
    Add("FakeWriter", "ObjExport.so");
    Add("FakeCheck", "StlCheck.so");
    // StlCheck.so passes the STL edition's name test yet gives no check there. One host serves all
    // rounds, so UnloadPlugins must empty the tables before the next.
    for (const Case& c : cases) {
        host.LoadPlugins(dir.string(), c.title);
        EXPECT_EQ(host.Loaders().size(), c.loaders) << c.title;
        EXPECT_EQ(host.Writers().size(), c.writers) << c.title;
        EXPECT_EQ(host.NcChecks().size(), c.checks) << c.title;
        host.UnloadPlugins();
        EXPECT_TRUE(host.Loaders().empty() && host.Writers().empty() && host.NcChecks().empty());
    }
}

TEST_F(HostFolder, MissingFolderLeavesTablesEmpty)
{
    host.LoadPlugins((dir / "absent").string(), kNcViewerTitle);
    EXPECT_TRUE(host.Loaders().empty() && host.Writers().empty() && host.NcChecks().empty());
}

TEST(PluginBinding, NullModuleBindsNothing)
{
    PluginLoaderRecord loader;
    PluginWriterRecord writer;
    PluginNcCheckRecord check;
    EXPECT_EQ(BindLoaderPlugin(nullptr, loader), 0);
    EXPECT_EQ(BindWriterPlugin(nullptr, writer), 0);
    EXPECT_EQ(BindNcCheckPlugin(nullptr, check), 0);
}
