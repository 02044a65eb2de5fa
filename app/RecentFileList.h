// The recent-file list: at most a fixed number of paths, newest first, no
// duplicates, kept in the settings section "Recent File List" as File1..FileN.
#pragma once

#include <QStringList>

class QSettings;

class CRecentFileList {
public:
    explicit CRecentFileList(int maxSize);

    // Puts the path first, dropping an equal entry and the oldest beyond the size.
    void Add(const QString& path);
    // Drops entry `index` (0 is the newest); nothing for an index out of range.
    void Remove(int index);
    const QStringList& Entries() const { return m_entries; }
    int MaxSize() const { return m_maxSize; }

    void ReadList(QSettings& settings);
    // Rewrites the section: File1..FileN for the entries, nothing else.
    void WriteList(QSettings& settings) const;

private:
    int m_maxSize;
    QStringList m_entries;  // newest first, no two equal, at most m_maxSize
};
