/*
 * Keeps a newest-first list of paths in memory and copies it to and from numbered settings keys.
 * Add and Remove change only the memory copy, so their effect reaches the settings when WriteList
 * runs.
 */
#include "RecentFileList.h"

#include <QSettings>

namespace {
const QString kSection = QStringLiteral("Recent File List");

QString EntryKey(int index) { return QStringLiteral("File%1").arg(index + 1); }
}  // namespace

CRecentFileList::CRecentFileList(int maxSize) : m_maxSize(maxSize) {}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    m_entries.removeAll(path);
    m_entries.prepend(path);
    while (m_entries.size() > m_maxSize)
        m_entries.removeLast();
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < m_entries.size())
        m_entries.removeAt(index);
}

void CRecentFileList::ReadList(QSettings& settings)
{
    m_entries.clear();
    settings.beginGroup(kSection);
    for (int i = 0; i < m_maxSize; ++i) {
        const QString path = settings.value(EntryKey(i)).toString();
        // Gaps and repeats are skipped: File1=a, File2 empty, File3=a, File4=b loads as a, b.
        if (!path.isEmpty() && !m_entries.contains(path))
            m_entries.append(path);
    }
    settings.endGroup();
}

void CRecentFileList::WriteList(QSettings& settings) const
{
    // Without this, a list shrunk from five entries to three would leave File4 and File5 behind.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (int i = 0; i < m_entries.size(); ++i)
        settings.setValue(EntryKey(i), m_entries[i]);
    settings.endGroup();
}
