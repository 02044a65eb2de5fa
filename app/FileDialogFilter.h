// The entries of the import and export file dialogs and the filter index
// that names a plug-in. Index meaning, for both dialogs: 0 (no dialog), 1
// ("すべてのファイル (*.*)") and 2 ("サポートされたファイル") ask the plug-ins;
// 3 + j names the j-th listed loader (writer); for the import,
// 3 + (listed loaders) names the NC entry. A plug-in is listed when its
// description and its patterns are both non-empty.
#pragma once

#include "PluginHost.h"

#include <QStringList>

// One dialog entry: the text shown and the ";"-separated patterns it matches.
struct FileFilterEntry {
    QString description;
    QString patterns;
};

// The import dialog's entries in index order (index = position + 1): all
// files, supported files, every listed loader, then (NC edition) the NC entry.
std::vector<FileFilterEntry> ImportFilterEntries(const std::vector<PluginLoaderRecord>& loaders, bool ncEdition,
                                                 bool anyExtNcFile, const QStringList& ncExtensions);

// The export dialog's entries in index order: all files, supported files,
// every listed writer.
std::vector<FileFilterEntry> ExportFilterEntries(const std::vector<PluginWriterRecord>& writers);

// Qt's name filters for the entries, in the same order. Each shows the
// entry's description and matches its patterns ("*.*" matches every name).
QStringList ToQtNameFilters(const std::vector<FileFilterEntry>& entries);

// The filter index of the entry a file dialog reports as chosen (its
// selectedNameFilter or filterSelected text), 0 when none matches. With
// HideNameFilterDetails Qt reports only the text it shows, the description
// with its white space simplified; a whole Qt name filter is taken as well.
// The first entry that matches counts, as QFileDialog::selectNameFilter
// picks the first. Every file dialog with these entries maps its choice back here.
int FilterIndexOf(const std::vector<FileFilterEntry>& entries, const QString& chosen);

// The array position of the j-th listed record, -1 when there is none.
template <typename Record>
int ListedRecordPosition(const std::vector<Record>& records, int j)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& record = records[i];
        if (!record.description.isEmpty() && !record.patterns.isEmpty() && j-- == 0)
            return static_cast<int>(i);
    }
    return -1;
}

// The number of listed records.
template <typename Record>
int ListedRecordCount(const std::vector<Record>& records)
{
    int count = 0;
    for (const Record& record : records)
        count += !record.description.isEmpty() && !record.patterns.isEmpty();
    return count;
}
