/*
 * Holds the file as raw lines and classifies them again at each lookup as header, entry or
 * neither, so there is no parsed state to keep in step with the text. Reads go from Value through
 * FindKey to FindGroup; edits use the same lookups to choose the line to replace, erase or insert
 * after. Edits stay in memory until Save joins the lines and writes them out.
 */
#include "XdgKeyFile.h"

#include "FileReplacement.h"
#include "RegularFileContents.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// A line without its line end.
QByteArray Body(const QByteArray& line)
{
    QByteArray body = line;
    if (body.endsWith('\n'))
        body.chop(1);
    // The "\r" of a "\r\n" ending is the last byte only once the "\n" is gone, so the order of the
    // two steps matters.
    if (body.endsWith('\r'))
        body.chop(1);
    return body;
}

// The name of a group header line, or nothing for any other line.
std::optional<QString> HeaderName(const QByteArray& line)
{
    const QByteArray body = Body(line).trimmed();
    // The size test must come first: front() and back() need a non-empty array, and a lone "[" is
    // no header.
    if (body.size() < 2 || body.front() != '[' || body.back() != ']')
        return std::nullopt;
    return QString::fromUtf8(body.mid(1, body.size() - 2));
}

// The key and raw value of an entry line, or nothing for any other line.
std::optional<std::pair<QString, QString>> Entry(const QByteArray& line)
{
    const QByteArray body = Body(line);
    const QByteArray trimmed = body.trimmed();
    if (trimmed.isEmpty() || trimmed.front() == '#' || trimmed.front() == '[')
        return std::nullopt;
    // The first "=" splits the line, so "Exec=a=b" gives the key "Exec" and the value "a=b".
    const qsizetype equals = body.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    QByteArray value = body.mid(equals + 1);
    qsizetype start = 0;
    // Blanks are skipped at the start alone; trailing ones stay part of the value.
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t'))
        ++start;
    return std::make_pair(QString::fromUtf8(body.left(equals).trimmed()), QString::fromUtf8(value.mid(start)));
}

QByteArray EntryLine(const QString& key, const QString& value)
{
    return (key + u'=' + value).toUtf8() + '\n';
}

}  // namespace

bool CXdgKeyFile::Load(const QString& path)
{
    m_lines.clear();
    const std::optional<QByteArray> content = RegularFileContents(path, kMaxFileSize);
    // Relies on errno as RegularFileContents left it, so no other call may come between the two.
    if (!content)
        return errno == ENOENT;
    SetContent(*content);
    return true;
}

bool CXdgKeyFile::Save(const QString& path) const
{
    // exists() follows links, so a link whose target is gone fails the test below and `path`
    // itself is used.
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // A linked file (a user's kept dotfiles) is replaced where it really lives.
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray content = Content();
    return ReplaceFileContents(target, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

void CXdgKeyFile::SetContent(const QByteArray& content)
{
    m_lines.clear();
    qsizetype start = 0;
    while (start < content.size()) {
        // "a\nb" becomes "a\n" and "b", while "a\n" gives one line, with no empty one after it.
        const qsizetype end = content.indexOf('\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        m_lines.push_back(content.mid(start, next - start));
        start = next;
    }
}

QByteArray CXdgKeyFile::Content() const
{
    QByteArray content;
    for (const QByteArray& line : m_lines)
        content += line;
    return content;
}

std::optional<std::size_t> CXdgKeyFile::FindGroup(const QString& group) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (HeaderName(m_lines[i]) == group)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> CXdgKeyFile::FindKey(const QString& group, const QString& key) const
{
    const std::optional<std::size_t> header = FindGroup(group);
    if (!header)
        return std::nullopt;
    // The next header of any name ends the search, so entries under a repeated header of the same
    // group are not found.
    for (std::size_t i = *header + 1; i < m_lines.size() && !HeaderName(m_lines[i]); ++i) {
        const auto entry = Entry(m_lines[i]);
        if (entry && entry->first == key)
            return i;
    }
    return std::nullopt;
}

std::optional<QString> CXdgKeyFile::Value(const QString& group, const QString& key) const
{
    const std::optional<std::size_t> line = FindKey(group, key);
    if (!line)
        return std::nullopt;
    // FindKey returns a line only after Entry has parsed it, so the result can be dereferenced
    // unchecked.
    return Entry(m_lines[*line])->second;
}

void CXdgKeyFile::EndLine(std::size_t index)
{
    if (!m_lines[index].endsWith('\n'))
        m_lines[index] += '\n';
}

void CXdgKeyFile::SetValue(const QString& group, const QString& key, const QString& value)
{
    if (const std::optional<std::size_t> line = FindKey(group, key)) {
        // The line keeps its own line end.
        QByteArray replaced = EntryLine(key, value);
        const QByteArray& old = m_lines[*line];
        // Trades the "\n" that EntryLine adds for whatever followed the old body: "\r\n", "\n" or
        // nothing.
        replaced.chop(1);
        replaced += old.mid(Body(old).size());
        m_lines[*line] = replaced;
        return;
    }
    const std::optional<std::size_t> header = FindGroup(group);
    if (!header) {
        if (!m_lines.empty()) {
            // Without a line end here, the new header would run on from the last line's text.
            EndLine(m_lines.size() - 1);
            if (!Body(m_lines.back()).trimmed().isEmpty())
                m_lines.push_back("\n");
        }
        m_lines.push_back(QByteArray("[") + group.toUtf8() + "]\n");
        m_lines.push_back(EntryLine(key, value));
        return;
    }
    // After the group's last entry, so blank lines and comments before the next group stay there.
    std::size_t last = *header;
    // In a group without entries `last` stays at the header, and the new line goes directly below
    // it.
    for (std::size_t i = *header + 1; i < m_lines.size() && !HeaderName(m_lines[i]); ++i)
        if (Entry(m_lines[i]))
            last = i;
    EndLine(last);
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(last + 1), EntryLine(key, value));
}

void CXdgKeyFile::RemoveKey(const QString& group, const QString& key)
{
    // Erases the first match alone; a later duplicate in the group then becomes the one that Value
    // returns.
    if (const std::optional<std::size_t> line = FindKey(group, key))
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*line));
}

QStringList CXdgKeyFile::List(const QString& group, const QString& key) const
{
    QStringList items;
    // A missing key turns into an empty string, whose single empty item is dropped, so the list
    // comes back empty.
    for (const QString& item : Value(group, key).value_or(QString()).split(u';'))
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty())
            items.append(trimmed);
    return items;
}

void CXdgKeyFile::SetList(const QString& group, const QString& key, const QStringList& items)
{
    if (items.isEmpty()) {
        RemoveKey(group, key);
        return;
    }
    SetValue(group, key, items.join(u';') + u';');
}
