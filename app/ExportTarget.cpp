/*
 * Completes an export's file name, tests whether it can be written, and remembers whether the name
 * was taken before the save.
 */
#include "ExportTarget.h"

#include <QFile>
#include <QFileInfo>

QString ExportTargetName(const QString& path, const QString& defaultExtension)
{
    return QFileInfo(path).fileName().contains(u'.') ? path : path + defaultExtension;
}

bool CanWriteExportTarget(const QString& path)
{
    QFileInfo target(path);
    if (target.exists())
        return target.isFile() && target.isWritable();
    QFileInfo folder(target.absolutePath());
    return folder.isDir() && folder.isWritable();
}

// exists() follows links and is false for a dangling one; isSymLink() makes such a link count as
// present, so it is kept.
CExportTargetGuard::CExportTargetGuard(const QString& path)
    : m_path(path), m_existed(QFileInfo(path).exists() || QFileInfo(path).isSymLink())
{
}

void CExportTargetGuard::DiscardWhatThisSaveCreated() const
{
    if (!m_existed)
        QFile::remove(m_path);
}
