/*
 * Reads and writes the tool library as CSV, and finds where it lies. Reading settles the encoding
 * for the whole content, cuts it into lines, maps the header's names to the column table and fills
 * one setting per row through member pointers. Writing walks the same table for the header and the
 * rows, then encodes the text so that the reader's encoding check comes to the same text again. A
 * new field therefore needs only a row in the table to be both read and written.
 */
#include "ToolLibraryCsv.h"

#include "FileReplacement.h"
#include "RegularFileContents.h"

#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

using S = CToolModelSetting;

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// One column of the file: its name and the field it holds, exactly one of
// the three member pointers set.
struct Column {
    const char* name;
    QString S::*text;
    float S::*real;
    int S::*flag;
};

// In the order the columns are written.
const Column kColumns[] = {
    {"ToolName", &S::ToolName, nullptr, nullptr},
    {"Zmove", nullptr, &S::Zmove, nullptr},
    {"EffectiveLength", nullptr, &S::EffectiveLength, nullptr},
    {"OverhangLength", nullptr, &S::OverhangLength, nullptr},
    {"ToolIsFile", nullptr, nullptr, &S::ToolIsFile},
    {"ToolFileName", &S::ToolFileName, nullptr, nullptr},
    {"ToolDiameter", nullptr, &S::ToolDiameter, nullptr},
    {"CornerR", nullptr, &S::CornerR, nullptr},
    {"TaperAngle", nullptr, &S::TaperAngle, nullptr},
    {"ShankIsFile", nullptr, nullptr, &S::ShankIsFile},
    {"ShankFileName", &S::ShankFileName, nullptr, nullptr},
    {"ShankDiameter", nullptr, &S::ShankDiameter, nullptr},
    {"HolderIsFile", nullptr, nullptr, &S::HolderIsFile},
    {"HolderFileName", &S::HolderFileName, nullptr, nullptr},
    {"HolderDiameter", nullptr, &S::HolderDiameter, nullptr},
    {"HolderLength", nullptr, &S::HolderLength, nullptr},
};

// The match is exact, case included. An unknown name gives null, which the parser keeps in its
// column list so that the later columns stay in step with their fields.
const Column* FindColumn(const QString& name)
{
    for (const Column& column : kColumns)
        if (name == QLatin1String(column.name))
            return &column;
    return nullptr;
}

qsizetype SkipSpace(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// The number at the start of the field, as the C runtime's reader takes it;
// 0 when there is none or it is not a finite float.
float ParseReal(QStringView field)
{
    // std::from_chars takes neither leading blanks nor a plus sign, so both are removed first.
    // Text after the number is ignored: "12.5mm" gives 12.5. "1e50" is out of a float's range and
    // "inf" is not finite, so both give 0.
    QByteArray text = field.mid(SkipSpace(field, 0)).toUtf8();
    const char* first = text.constData();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

// 1 when the integer at the start of the field is not 0.
int ParseFlag(QStringView field)
{
    qsizetype i = SkipSpace(field, 0);
    // Digits are only compared with 0 and not added up, so a long number cannot overflow. "-2" and
    // "007" give 1; "0.5" gives 0, because the scan stops at the point.
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        ++i;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i)
        if (field[i] != u'0')
            return 1;
    return 0;
}

void StoreField(CToolModelSetting& setting, const Column& column, const QString& field)
{
    if (column.text)
        setting.*column.text = field;
    else if (column.real)
        setting.*column.real = ParseReal(field);
    else
        setting.*column.flag = ParseFlag(field);
}

void MakeAbsolute(QString& path, const QDir& folder)
{
    // An empty path means no file and must stay empty; joined to the folder it would become the
    // folder's own path.
    if (!path.isEmpty() && QDir::isRelativePath(path))
        path = QDir::cleanPath(folder.absoluteFilePath(path));
}

// One tool line under the header's columns (null where a name is unknown).
std::optional<CToolModelSetting> ParseToolLine(const QString& line, const std::vector<const Column*>& columns,
                                               const QDir& folder)
{
    CToolModelSetting setting;
    const QStringList fields = SplitCsvLine(line);
    // Fields beyond the header's columns are ignored, and a line that is too short leaves the
    // remaining members at their defaults.
    for (qsizetype i = 0; i < fields.size() && i < static_cast<qsizetype>(columns.size()); ++i)
        if (columns[i])
            StoreField(setting, *columns[i], fields[i]);
    if (setting.ToolName.isEmpty())
        return std::nullopt;
    MakeAbsolute(setting.ToolFileName, folder);
    MakeAbsolute(setting.ShankFileName, folder);
    MakeAbsolute(setting.HolderFileName, folder);
    return setting;
}

// The file's lines without their line ends; nothing when one is too long.
std::optional<std::vector<QByteArrayView>> SplitLines(QByteArrayView content)
{
    // The lines are views into the caller's bytes, which must outlive them. A line end at the very
    // end adds no empty line: "a\r\nb\n" gives "a" and "b". The length limit is checked after the
    // carriage return is cut off.
    std::vector<QByteArrayView> lines;
    while (!content.isEmpty()) {
        const qsizetype end = content.indexOf('\n');
        QByteArrayView line = end < 0 ? content : content.first(end);
        content = end < 0 ? QByteArrayView() : content.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > kMaxToolLibraryLineBytes)
            return std::nullopt;
        lines.push_back(line);
    }
    return lines;
}

QString Decode(QByteArrayView line, bool utf8)
{
    if (utf8)
        return QString::fromUtf8(line);
    return QString::fromStdString(Cp932ToUtf8(std::string_view(line.data(), line.size())));
}

QString Quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

// "%lf": six decimals, "C" locale.
QString FormatReal(float value)
{
    // The longest float has 39 digits before the point; with a sign, the point and six decimals
    // that is 47 characters, so the buffer is large enough.
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 6);
    return QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0);
}

QString FormatField(const CToolModelSetting& setting, const Column& column)
{
    if (column.text)
        return Quoted(setting.*column.text);
    if (column.real)
        return FormatReal(setting.*column.real);
    return QString::number(setting.*column.flag);
}

}  // namespace

// Walks the line with one index that, after each field, stands behind the field's comma. The line
// "a""b",5 gives a"b and then 5. An empty field between two commas is kept, but a comma at the end
// of the line adds no empty field after it. Blanks after an unquoted field stay part of it.
QStringList SplitCsvLine(QStringView line)
{
    if (line.endsWith(u'\n'))
        line.chop(1);
    QStringList fields;
    qsizetype i = SkipSpace(line, 0);
    while (i < line.size()) {
        QString field;
        if (line[i] == u'"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] != u'"') {
                    field += line[i];
                } else if (i + 1 == line.size()) {
                    ++i;  // the closing quote at the end of the line
                    break;
                } else if (line[i + 1] == u',') {
                    // Steps over the quote and its comma; the break skips the loop's own
                    // increment.
                    i += 2;
                    break;
                } else if (line[i + 1] == u'"') {
                    field += u'"';
                    // Steps onto the second quote of the pair, and the loop's increment then
                    // passes it, so that it is not taken for a closing quote.
                    ++i;
                } else {
                    field += u'"';  // a lone quote inside, as files written without doubling hold it
                }
            }
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? line.size() : comma;
            field = line.sliced(i, end - i).toString();
            i = comma < 0 ? end : comma + 1;
        }
        fields.append(field);
        i = SkipSpace(line, i);
    }
    return fields;
}

bool ParseToolLibraryCsv(const QByteArray& bytes, const QString& folder, std::vector<CToolModelSetting>& list,
                         ToolLibraryEncoding* encoding)
{
    // Cleared before anything can fail, so the list is empty whenever the result is false.
    list.clear();
    QByteArrayView content(bytes);
    const bool marked = content.startsWith(kByteOrderMark);
    if (marked)
        content = content.sliced(kByteOrderMark.size());
    if (content.isEmpty())
        return false;
    // Decided once on all the text after the mark, so that the header and every row are decoded
    // alike.
    const bool utf8 = marked || IsUtf8RatherThanCp932(std::string_view(content.data(), content.size()));
    // Set before the lines are checked, so a caller can get the encoding along with a false
    // result; for empty content it is left untouched.
    if (encoding)
        *encoding = marked ? ToolLibraryEncoding::kUtf8WithMark
                    : utf8 ? ToolLibraryEncoding::kUtf8
                           : ToolLibraryEncoding::kCp932;
    const std::optional<std::vector<QByteArrayView>> lines = SplitLines(content);
    if (!lines)
        return false;
    std::vector<const Column*> columns;
    bool hasName = false;
    // A first line exists here, since the content is not empty: even a lone line end gives one
    // empty line.
    for (const QString& name : SplitCsvLine(Decode(lines->front(), utf8))) {
        columns.push_back(FindColumn(name));
        hasName = hasName || name == QLatin1String("ToolName");
    }
    const QDir dir(folder);
    for (std::size_t n = 1; n < lines->size(); ++n) {
        const QByteArrayView line = (*lines)[n];
        // Blank lines are skipped before the name check, so a header without "ToolName" followed
        // by blank lines alone still succeeds with an empty list.
        if (line.isEmpty())
            continue;
        // Without a name column no row can be read: a failure, so that a
        // later save does not replace the tools the user could not see.
        if (!hasName) {
            list.clear();
            return false;
        }
        if (std::optional<CToolModelSetting> setting = ParseToolLine(Decode(line, utf8), columns, dir))
            list.push_back(std::move(*setting));
    }
    return true;
}

bool ReadToolLibraryCsv(const QString& path, std::vector<CToolModelSetting>& list, ToolLibraryEncoding* encoding)
{
    list.clear();
    // A FIFO or a device in the library's place is refused, never waited on.
    const std::optional<QByteArray> bytes = RegularFileContents(path);
    if (!bytes)
        return false;
    return ParseToolLibraryCsv(*bytes, QFileInfo(path).absolutePath(), list, encoding);
}

QString FormatToolLibraryCsv(const std::vector<CToolModelSetting>& list)
{
    QStringList header;
    for (const Column& column : kColumns)
        header.append(QLatin1String(column.name));
    QString text = header.join(u',') + QStringLiteral("\r\n");
    for (const CToolModelSetting& setting : list) {
        QStringList fields;
        for (const Column& column : kColumns)
            fields.append(FormatField(setting, column));
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

std::optional<QByteArray> ToolLibraryCsvBytes(const std::vector<CToolModelSetting>& list,
                                              ToolLibraryEncoding encoding)
{
    const QByteArray utf8 = FormatToolLibraryCsv(list).toUtf8();
    // Characters missing from CP932 end the save here instead of being replaced, since a changed
    // path would no longer find its file.
    if (encoding == ToolLibraryEncoding::kCp932) {
        const std::optional<std::string> cp932 = Utf8ToCp932(std::string_view(utf8.data(), utf8.size()));
        if (!cp932)
            return std::nullopt;
        if (!IsUtf8RatherThanCp932(*cp932))
            return QByteArray::fromStdString(*cp932);
        // Changing the encoding leads into the next branch, which writes the UTF-8 text with the
        // mark. The reader looks for the mark first, so no guess is made about such a file.
        encoding = ToolLibraryEncoding::kUtf8WithMark;
    }
    if (encoding == ToolLibraryEncoding::kUtf8WithMark)
        return kByteOrderMark.toByteArray() + utf8;
    // Text of ASCII alone reads the same either way.
    const bool readsBack = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; }) ||
                           IsUtf8RatherThanCp932(std::string_view(utf8.data(), utf8.size()));
    return readsBack ? utf8 : kByteOrderMark.toByteArray() + utf8;
}

bool WriteToolLibraryCsv(const QString& path, const std::vector<CToolModelSetting>& list,
                         ToolLibraryEncoding encoding)
{
    // The bytes are complete before the file is touched, so text that cannot be encoded leaves the
    // old library in place.
    if (path.isEmpty())
        return false;
    const std::optional<QByteArray> bytes = ToolLibraryCsvBytes(list, encoding);
    if (!bytes)
        return false;
    return ReplaceFileContents(path, std::string_view(bytes->data(), bytes->size()));
}

QString ToolLibraryFileName()
{
    // Only the last suffix is dropped: a program named "tool.v2.exe" gives "tool.v2.csv".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".csv");
}

QString UserToolLibraryPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(ToolLibraryFileName());
}

QString ShippedToolLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(ToolLibraryFileName());
}

QString ToolLibraryReadPath()
{
    // Looked up on each call, so reading moves to the per-user file once a save has made it.
    // Existence alone decides: a per-user file that cannot be read is still chosen over the
    // shipped one.
    const QString user = UserToolLibraryPath();
    return QFileInfo::exists(user) ? user : ShippedToolLibraryPath();
}
