// A key file of the freedesktop formats (desktop entries, mimeapps.list)
// edited line by line: "[Group]" headers, "key=value" entries (blanks round
// the "=" ignored), comments and blank lines. Every line an edit does not
// touch is kept byte for byte, line ends included; values are handed over
// raw (the caller undoes and applies the string escapes).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

class CXdgKeyFile {
public:
    // A file larger than this is not read: no key file of ours comes near it.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // Reads the file; a missing file is an empty one. False (the content
    // left empty) when it exists but is no regular file (a FIFO there is
    // not waited on) or cannot be read whole.
    bool Load(const QString& path);
    // Writes the content whole or not at all, every write error checked,
    // making the folder first.
    bool Save(const QString& path) const;

    void SetContent(const QByteArray& content);
    QByteArray Content() const;

    // The raw value of the first `key` in the first group named `group`, or
    // nothing when there is none.
    std::optional<QString> Value(const QString& group, const QString& key) const;
    // Replaces that entry's line, or adds "key=value" after the group's last
    // entry (after a new group at the end when the group is missing).
    void SetValue(const QString& group, const QString& key, const QString& value);
    // Drops the entry's line; nothing when there is none.
    void RemoveKey(const QString& group, const QString& key);

    // A value that lists strings, each ended by ";" (empty items skipped).
    QStringList List(const QString& group, const QString& key) const;
    // Writes the list, each item ended by ";"; an empty list drops the key.
    void SetList(const QString& group, const QString& key, const QStringList& items);

private:
    // The first line of `group`'s header, or nothing.
    std::optional<std::size_t> FindGroup(const QString& group) const;
    // The line of the key's entry in the group, or nothing.
    std::optional<std::size_t> FindKey(const QString& group, const QString& key) const;
    // Gives the line a line end when it has none (so a line can follow it).
    void EndLine(std::size_t index);

    // The file as lines, each with its own line end ("\n", "\r\n", or none
    // for a last line without one); joined they are the file exactly.
    std::vector<QByteArray> m_lines;
};
