// The file a model export writes, and the rule that a failed or cancelled
// save removes only what this save created or wrote.
#pragma once

#include <QDateTime>
#include <QString>

// The target for a writer chosen from its dialog entry: `path`, or, when its
// file name has no extension, `path` + the writer's default extension.
QString ExportTargetName(const QString& path, const QString& defaultExtension);

// True when a file can be written at `path`: an existing file that is
// writable, or a new name in a writable folder.
bool CanWriteExportTarget(const QString& path);

// What stood at the target before the save, so that after a failed or
// cancelled save the file is deleted only when this save made or changed it.
class CExportTargetGuard {
public:
    explicit CExportTargetGuard(const QString& path);

    // Deletes the target when this save created or rewrote it.
    void DiscardWhatThisSaveWrote() const;

private:
    QString m_path;
    bool m_existed = false;
    qint64 m_size = 0;
    QDateTime m_modified;
    quint64 m_inode = 0;
};
