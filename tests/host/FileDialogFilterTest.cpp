/*
 * Checks how plug-in records become file dialog entries and how the dialog's answer is mapped
 * back. Records go through ImportFilterEntries or ExportFilterEntries to a list of descriptions
 * and patterns, which ToQtNameFilters turns into Qt filter strings. FilterIndexOf then finds the
 * entry for a shown text. Entry vectors count from 0, while dialog indices count from 1 and use 0
 * for no match.
 */
#include "app/FileDialogFilter.h"

#include <gtest/gtest.h>

namespace {

PluginLoaderRecord Loader(const char* description, const char* patterns)
{
    PluginLoaderRecord record;
    record.description = QString::fromUtf8(description);
    record.patterns = QString::fromUtf8(patterns);
    return record;
}

// Extensions carry their dot but no star; the expected "*.nc;*.ncd" shows the star being put in
// front.
const QStringList kNcExtensions{QStringLiteral(".nc"), QStringLiteral(".ncd")};

}  // namespace

TEST(FileDialogFilter, ImportEntriesInIndexOrderSkipUnlistedLoaders)
{
    // The middle record is empty and gets no entry: two listed loaders plus the all, supported and
    // NC entries make five.
    std::vector<PluginLoaderRecord> loaders{Loader("OBJ ファイル (*.obj)", "*.obj"), Loader("", ""),
                                            Loader("STL ファイル (*.stl)", "*.stl")};
    auto entries = ImportFilterEntries(loaders, true, false, kNcExtensions);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].description, QStringLiteral("すべてのファイル (*.*)"));
    EXPECT_EQ(entries[1].description, QStringLiteral("サポートされたファイル"));
    EXPECT_EQ(entries[1].patterns, QStringLiteral("*.obj;*.stl;*.nc;*.ncd"));
    EXPECT_EQ(entries[2].patterns, QStringLiteral("*.obj"));
    EXPECT_EQ(entries[3].patterns, QStringLiteral("*.stl"));
    EXPECT_EQ(entries[4].description, QStringLiteral("NC ファイル (*.nc;*.ncd)"));

    // Index 3 + j names the j-th listed loader; 3 + listed names the NC entry.
    EXPECT_EQ(ListedRecordCount(loaders), 2);
    EXPECT_EQ(ListedRecordPosition(loaders, 0), 0);
    // The second listed loader is record 2 because record 1 is skipped; a number past the listed
    // ones gives -1.
    EXPECT_EQ(ListedRecordPosition(loaders, 1), 2);
    EXPECT_EQ(ListedRecordPosition(loaders, 2), -1);
}

TEST(FileDialogFilter, AnyExtensionAndEditionsChangeTheNcEntries)
{
    std::vector<PluginLoaderRecord> loaders{Loader("STL ファイル (*.stl)", "*.stl")};
    auto any = ImportFilterEntries(loaders, true, true, kNcExtensions);
    EXPECT_EQ(any[1].patterns, QStringLiteral("*.stl;*.*"));
    EXPECT_EQ(any.back().description, QStringLiteral("NC ファイル (*.*)"));

    // With the second argument false there is neither an NC entry nor an NC pattern, and the
    // supported list keeps its trailing semicolon.
    auto stl = ImportFilterEntries(loaders, false, false, kNcExtensions);
    ASSERT_EQ(stl.size(), 3u);
    EXPECT_EQ(stl[1].patterns, QStringLiteral("*.stl;"));
}

TEST(FileDialogFilter, QtFiltersMatchThePatterns)
{
    std::vector<PluginWriterRecord> writers(2);
    writers[0].description = QStringLiteral("OBJ ファイル (*.obj)");
    writers[0].patterns = QStringLiteral("*.obj");
    writers[1].description = QStringLiteral("3DS ファイル (*.3ds)");
    writers[1].patterns = QStringLiteral("*.3ds");
    QStringList filters = ToQtNameFilters(ExportFilterEntries(writers));
    ASSERT_EQ(filters.size(), 4);
    // The pattern *.* becomes a lone *, and semicolons become spaces. A description keeps its own
    // parentheses, so the patterns can appear twice.
    EXPECT_EQ(filters[0], QStringLiteral("すべてのファイル (*.*) (*)"));
    EXPECT_EQ(filters[1], QStringLiteral("サポートされたファイル (*.obj *.3ds)"));
    EXPECT_EQ(filters[3], QStringLiteral("3DS ファイル (*.3ds) (*.3ds)"));
}

TEST(FileDialogFilter, TheShownTextMapsBackToTheFirstEntryShowingIt)
{
    // The last two loaders share a description and differ in pattern, so the later one, index 5,
    // is reached only through its whole Qt filter.
    std::vector<PluginLoaderRecord> loaders{Loader("OBJ  ファイル (*.obj)", "*.obj"),
                                            Loader("STL ファイル (*.stl)", "*.stl"),
                                            Loader("STL ファイル (*.stl)", "*.stla")};
    const auto entries = ImportFilterEntries(loaders, true, false, kNcExtensions);
    const QStringList filters = ToQtNameFilters(entries);
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("すべてのファイル (*.*)"), 1},
        {QStringLiteral("サポートされたファイル"), 2},
        {QStringLiteral("OBJ ファイル (*.obj)"), 3},   // shown with its white space simplified
        {QStringLiteral("STL ファイル (*.stl)"), 4},   // two entries show it: the first
        {QStringLiteral("NC ファイル (*.nc;*.ncd)"), 6},
        {filters[4], 5},                                // a whole Qt filter names its entry
        {QStringLiteral("NC ファイル"), 0},
        {QString(), 0},
    };
    for (const auto& [chosen, index] : cases)
        EXPECT_EQ(FilterIndexOf(entries, chosen), index) << chosen.toStdString();
}
