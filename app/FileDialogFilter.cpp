/*
 * Turns plug-in records into dialog entries, the entries into Qt name filters, and the filter that
 * the user chose back into an index. The order of the entries carries the meaning: two fixed ones
 * come first, then the listed plug-ins, then any NC entry. All three steps must therefore work on
 * the same list.
 */
#include "FileDialogFilter.h"

#include "NcFileFilter.h"

namespace {

const QString kAllFiles = QStringLiteral("すべてのファイル (*.*)");
const QString kSupportedFiles = QStringLiteral("サポートされたファイル");

template <typename Record>
void AppendListed(const std::vector<Record>& records, QString& supported, std::vector<FileFilterEntry>& entries)
{
    for (const Record& record : records) {
        // The same test as in ListedRecordPosition and ListedRecordCount; if they differed, index
        // 3 + j would name another plug-in than the one shown.
        if (record.description.isEmpty() || record.patterns.isEmpty())
            continue;
        // Leaves a trailing ";" that ToQtNameFilter drops by skipping empty parts: "*.a;*.b;"
        // gives two patterns.
        supported += record.patterns + u';';
        entries.push_back({record.description, record.patterns});
    }
}

QString ToQtNameFilter(const FileFilterEntry& entry)
{
    // Qt reads the patterns from the last parentheses and, with
    // HideNameFilterDetails, shows the text before them: the description.
    QStringList patterns = entry.patterns.split(u';', Qt::SkipEmptyParts);
    // Qt would match "*.*" only against names that contain a dot, while "*" takes every name.
    for (QString& pattern : patterns)
        if (pattern == QStringLiteral("*.*"))
            pattern = QStringLiteral("*");
    // Happens for the supported-files entry when no plug-in is listed; it then shows all files.
    if (patterns.isEmpty())
        patterns.append(QStringLiteral("*"));
    patterns.removeDuplicates();
    return entry.description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

}  // namespace

std::vector<FileFilterEntry> ImportFilterEntries(const std::vector<PluginLoaderRecord>& loaders, bool ncEdition,
                                                 bool anyExtNcFile, const QStringList& ncExtensions)
{
    std::vector<FileFilterEntry> entries{{kAllFiles, QStringLiteral("*.*")}};
    QString supported;
    std::vector<FileFilterEntry> listed;
    AppendListed(loaders, supported, listed);
    const QString ncPatterns = FormatNcFileFilter(ncExtensions);
    // With any extension allowed, "*.*" makes the supported-files entry match every file.
    if (ncEdition)
        supported += anyExtNcFile ? QStringLiteral("*.*") : ncPatterns;
    entries.push_back({kSupportedFiles, supported});
    entries.insert(entries.end(), listed.begin(), listed.end());
    // Comes after the plug-ins so that their indexes do not depend on the edition.
    if (ncEdition) {
        if (anyExtNcFile)
            entries.push_back({QStringLiteral("NC ファイル (*.*)"), QStringLiteral("*.*")});
        else
            entries.push_back({QStringLiteral("NC ファイル (") + ncPatterns + u')', ncPatterns});
    }
    return entries;
}

std::vector<FileFilterEntry> ExportFilterEntries(const std::vector<PluginWriterRecord>& writers)
{
    std::vector<FileFilterEntry> entries{{kAllFiles, QStringLiteral("*.*")}};
    QString supported;
    std::vector<FileFilterEntry> listed;
    AppendListed(writers, supported, listed);
    entries.push_back({kSupportedFiles, supported});
    entries.insert(entries.end(), listed.begin(), listed.end());
    return entries;
}

QStringList ToQtNameFilters(const std::vector<FileFilterEntry>& entries)
{
    QStringList filters;
    for (const FileFilterEntry& entry : entries)
        filters.append(ToQtNameFilter(entry));
    return filters;
}

int FilterIndexOf(const std::vector<FileFilterEntry>& entries, const QString& chosen)
{
    // Positions count from 0 and indexes from 1, so a match at position 2, the first listed
    // plug-in, returns 3.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].description.simplified() == chosen || ToQtNameFilter(entries[i]) == chosen)
            return static_cast<int>(i) + 1;
    return 0;
}
