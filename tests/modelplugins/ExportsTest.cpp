/*
 * Runs one set of checks over each model plug-in listed in kPlugins, readers and writers alike. A
 * test loads the module named by its row, fetches an export by name, casts it to the expected
 * function type and compares the answers with the row. The writer flag decides which exports must
 * exist and which branch of a test applies. Text blocks handed over by a plug-in belong to the
 * caller, so TakeText both reads and frees them.
 */
#include "ModelPluginHarness.h"

#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

namespace {

using GetFilterInfoFn = int(VESK_CALL*)(HGLOBAL*, HGLOBAL*);
using IsSupportedFn = int(VESK_CALL*)(const char*);
using GetDefExtFn = int(VESK_CALL*)(HGLOBAL*);

struct PluginRow {
    const char* name;
    bool writer;
    const char* description;
    const char* pattern;
    // Writers must return this from GetDefExt; for readers it serves just to build test paths.
    const char* extension;
};

const PluginRow kPlugins[] = {
    {"ObjImport", false, "OBJ ファイル (*.obj)", "*.obj", ".obj"},
    {"DxfImport", false, "DXF ファイル (*.dxf)", "*.dxf", ".dxf"},
    {"StlImport", false, "STL ファイル (*.stl)", "*.stl", ".stl"},
    {"GtsImport", false, "GTS ファイル (*.gts)", "*.gts", ".gts"},
    {"3dsImport", false, "3DS ファイル (*.3ds)", "*.3ds", ".3ds"},
    {"ObjExport", true, "OBJ ファイル (*.obj)", "*.obj", ".obj"},
    {"DxfExport", true, "DXF ファイル (*.dxf)", "*.dxf", ".dxf"},
    {"GtsExport", true, "GTS ファイル (*.gts)", "*.gts", ".gts"},
    {"3dsExport", true, "3DS ファイル (*.3ds)", "*.3ds", ".3ds"},
};

// The text of a block the plug-in handed over; frees the block.
std::string TakeText(HGLOBAL block)
{
    // The plug-in must have released its own lock before handing the block over, so the count is
    // checked before this function takes a lock.
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
    const char* text = static_cast<const char*>(GlobalLock(block));
    // strnlen keeps the read inside the block when the zero byte is missing. The copy then has as
    // many characters as the block has bytes, and the size check below fails, as it does for a
    // block longer than its text needs.
    std::string copy = text ? std::string(text, strnlen(text, GlobalSize(block))) : "";
    EXPECT_EQ(GlobalSize(block), copy.size() + 1);
    GlobalUnlock(block);
    GlobalFree(block);
    return copy;
}

class EveryPlugin : public testing::TestWithParam<PluginRow> {};

}  // namespace

TEST_P(EveryPlugin, ExportsItsRoleAndNothingElse)
{
    ModelPlugin plugin(GetParam().name);
    ASSERT_TRUE(plugin.Loaded());
    bool writer = GetParam().writer;
    EXPECT_NE(plugin.Export("GetFilterInfo"), nullptr);
    EXPECT_NE(plugin.Export("IsSupported"), nullptr);
    // The roles exclude each other: a module with both sets of exports would be bound by the host
    // as a reader only, and its writer would be lost.
    EXPECT_EQ(plugin.Export("LoadModel") != nullptr, !writer);
    EXPECT_EQ(plugin.Export("SaveModel") != nullptr, writer);
    EXPECT_EQ(plugin.Export("GetDefExt") != nullptr, writer);
    // The exchange-block helpers compiled into the module stay its own
    // (their symbols as the compiler names them).
    for (const char* hidden : {"_Z16AllocPluginModelP11PluginModeljPPfjS2_jPPijPP11PluginGroup",
                               "_Z15InitPluginGroupP11PluginGroupPPcjPPi",
                               "_Z17UnlockPluginModelP11PluginModel",
                               "_Z15FreePluginModelP11PluginModel"})
        EXPECT_EQ(plugin.Export(hidden), nullptr) << hidden;
}

TEST_P(EveryPlugin, FilterTextsAndDefaultExtension)
{
    const PluginRow& row = GetParam();
    ModelPlugin plugin(row.name);
    auto filterInfo = reinterpret_cast<GetFilterInfoFn>(plugin.Export("GetFilterInfo"));
    ASSERT_NE(filterInfo, nullptr);
    HGLOBAL description = nullptr;
    HGLOBAL patterns = nullptr;
    ASSERT_EQ(filterInfo(&description, &patterns), 1);
    EXPECT_EQ(TakeText(description), row.description);
    EXPECT_EQ(TakeText(patterns), row.pattern);
    // Both output pointers are required; a null in either place gives 0 even though the other
    // could be filled.
    EXPECT_EQ(filterInfo(nullptr, &patterns), 0);
    EXPECT_EQ(filterInfo(&description, nullptr), 0);
    // Readers do not export GetDefExt, so going on would call a null pointer.
    if (!row.writer)
        return;
    auto defExt = reinterpret_cast<GetDefExtFn>(plugin.Export("GetDefExt"));
    HGLOBAL extension = nullptr;
    ASSERT_EQ(defExt(&extension), 1);
    EXPECT_EQ(TakeText(extension), row.extension);
    EXPECT_EQ(defExt(nullptr), 0);
}

TEST_P(EveryPlugin, IsSupportedComparesTheLastExtensionIgnoringCase)
{
    const PluginRow& row = GetParam();
    ModelPlugin plugin(row.name);
    auto isSupported = reinterpret_cast<IsSupportedFn>(plugin.Export("IsSupported"));
    ASSERT_NE(isSupported, nullptr);
    std::string ext = row.extension;
    std::string upper = ext;
    // toupper is defined only for unsigned char values and EOF, so a plain char, which may be
    // negative, is converted first.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The folder name of 300 characters puts the extension far into the path, where it must still
    // be found.
    std::string longFolder = "/" + std::string(300, 'd') + "/x" + ext;
    // Only the end of the last path component counts: for ".obj", "/a/model.obj.bak" and
    // "/a.obj/model" are both refused. An overlong extension is an ordinary mismatch, not an
    // error.
    const std::pair<std::string, int> cases[] = {
        {"/a/model" + ext, 1},
        {"/a/MODEL" + upper, 1},
        {longFolder, 1},
        {"/a/model" + ext + ".bak", 0},
        {"/a/model", 0},
        {"/a" + ext + "/model", 0},
        {"/a/model." + std::string(300, 'x'), 0},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(isSupported(path.c_str()), expected) << path;
    EXPECT_EQ(isSupported(nullptr), 0);
}

TEST_P(EveryPlugin, NullArgumentsGiveMinusOne)
{
    const PluginRow& row = GetParam();
    ModelPlugin plugin(row.name);
    ScratchFolder folder;
    std::string path = folder.Path(std::string("x") + row.extension);
    if (row.writer) {
        using SaveFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, const PluginModel*);
        auto save = reinterpret_cast<SaveFn>(plugin.Export("SaveModel"));
        // A zeroed block fills the place of the argument that is not under test, so the path and
        // the block are null one at a time.
        PluginModel block{};
        EXPECT_EQ(save(nullptr, nullptr, &block), -1);
        EXPECT_EQ(save(path.c_str(), nullptr, nullptr), -1);
    } else {
        using LoadFn = int(VESK_CALL*)(const char*, ProgressCallbackProc, PluginModel*);
        auto load = reinterpret_cast<LoadFn>(plugin.Export("LoadModel"));
        PluginModel block{};
        EXPECT_EQ(load(nullptr, nullptr, &block), -1);
        EXPECT_EQ(load(path.c_str(), nullptr, nullptr), -1);
        // A missing file gives the same -1 as a null argument.
        TestModel model;
        EXPECT_EQ(plugin.Load(folder.Path("missing.file"), model), -1);
    }
}

// A wait on the FIFO would hang the suite until its timeout.
TEST_P(EveryPlugin, AReaderRefusesAFifoWithoutWaiting)
{
    const PluginRow& row = GetParam();
    if (row.writer)
        GTEST_SKIP() << "writers open no input";
    ModelPlugin plugin(row.name);
    ScratchFolder folder;
    const std::string fifo = folder.Path(std::string("fifo") + row.extension);
    // Mode 0600 lets the owner open the FIFO, so a refusal does not come from permissions. A plain
    // open for reading blocks until a writer appears, and here none does.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TestModel model;
    EXPECT_EQ(plugin.Load(fifo, model), -1);
}

INSTANTIATE_TEST_SUITE_P(ModelPlugins, EveryPlugin, testing::ValuesIn(kPlugins),
                         [](const testing::TestParamInfo<PluginRow>& info) {
                             // The plug-in name becomes part of the test name, as in P3dsImport.
                             // GoogleTest wants these suffixes unique and made of letters, digits
                             // or underscores, which also binds the names in kPlugins.
                             return std::string("P") + info.param.name;
                         });
