/*
 * Tests how plugin modules are found, loaded and bound, on a scratch folder filled with copies of
 * a real test module and with entries that only look like modules. Listing goes by file name
 * alone; whether a file really is a module shows only when it is loaded. A loaded module then
 * hands out its exports by name until it is freed, while memory blocks it allocated stay valid in
 * the program.
 */
#include "platform/GlobalMemory.h"
#include "platform/ModuleLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A scratch "plugins" folder with a real module under several names, a
// text file posing as a module, a folder named like a module and a dot-file.
class PluginFolder : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vesk-plugins-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left, since copy_file fails
        // on an existing target.
        fs::remove_all(dir);
        fs::create_directories(dir / "Folder.so");
        // Copied before AChecker.so, so that name order differs from the order of creation.
        fs::copy_file(VESK_TEST_MODULE, dir / "BStlReader.so");
        fs::copy_file(VESK_TEST_MODULE, dir / "AChecker.so");
        fs::copy_file(VESK_TEST_MODULE, dir / ".Hidden.so");
        std::ofstream(dir / "NotAModule.so") << "plain text, not an ELF file\n";
        std::ofstream(dir / "readme.txt") << "text\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

using ExportFn = int (*)();
using BlockFn = HGLOBAL (*)();

}  // namespace

TEST_F(PluginFolder, ListsModuleFilesInNameOrderSkippingFoldersAndDotFiles)
{
    // NotAModule.so is listed although it cannot be loaded, because its contents are not looked at
    // here.
    EXPECT_EQ(ListModuleFiles(dir.string(), false),
              (std::vector<std::string>{Path("AChecker.so"), Path("BStlReader.so"),
                                        Path("NotAModule.so")}));
}

TEST_F(PluginFolder, StlEditionListsOnlyStlNames)
{
    EXPECT_EQ(ListModuleFiles(dir.string(), true),
              (std::vector<std::string>{Path("BStlReader.so")}));
}

TEST_F(PluginFolder, MissingFolderGivesEmptyList)
{
    EXPECT_TRUE(ListModuleFiles((dir / "absent").string(), false).empty());
}

TEST_F(PluginFolder, BindsExportsByNameOnly)
{
    HMODULE module = LoadModule(Path("AChecker.so"));
    ASSERT_NE(module, nullptr);
    auto answer = reinterpret_cast<ExportFn>(GetExport(module, "VeskTestAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    // A symbol the module does not export gives null, just as a name that does not exist.
    EXPECT_EQ(GetExport(module, "VeskTestHidden"), nullptr);
    EXPECT_EQ(GetExport(module, "NoSuchExport"), nullptr);
    FreeModule(module);
}

TEST_F(PluginFolder, NonModuleFileDoesNotLoadAndGivesAReason)
{
    std::string reason;
    EXPECT_EQ(LoadModule(Path("NotAModule.so"), &reason), nullptr);
    EXPECT_FALSE(reason.empty());
    // The reason is optional; a folder fails to load like a text file.
    EXPECT_EQ(LoadModule(Path("Folder.so")), nullptr);
}

TEST_F(PluginFolder, BlockAllocatedInModuleIsFreedByProgram)
{
    HMODULE module = LoadModule(Path("AChecker.so"));
    ASSERT_NE(module, nullptr);
    auto makeBlock = reinterpret_cast<BlockFn>(GetExport(module, "VeskTestBlock"));
    ASSERT_NE(makeBlock, nullptr);
    HGLOBAL block = makeBlock();
    // The module goes before its block is touched: size, contents and release must all work
    // without the module's code.
    FreeModule(module);
    ASSERT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[0], 7);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(ModuleLoader, PluginDirectoryIsBesideTheExecutable)
{
    std::string exeDir = ExecutableDirectory();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_TRUE(fs::exists(fs::path(exeDir) / "vesk_platform_tests"));
    // The path is only put together from the executable's folder; the test does not need the
    // plugins folder to exist.
    EXPECT_EQ(PluginDirectory(), exeDir + "/plugins");
}

TEST(ModuleLoader, NullArgumentsAreHarmless)
{
    EXPECT_EQ(GetExport(nullptr, "x"), nullptr);
    FreeModule(nullptr);
}
