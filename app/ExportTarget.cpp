#include "ExportTarget.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The inode tells a file replaced by rename from the one that stood there.
quint64 InodeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return static_cast<quint64>(info.st_ino);
}

}  // namespace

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

CExportTargetGuard::CExportTargetGuard(const QString& path) : m_path(path)
{
    QFileInfo target(path);
    m_existed = target.exists();
    if (m_existed) {
        m_size = target.size();
        m_modified = target.lastModified();
        m_inode = InodeOf(path);
    }
}

void CExportTargetGuard::DiscardWhatThisSaveWrote() const
{
    QFileInfo target(m_path);
    if (!target.exists())
        return;
    const bool changed = !m_existed || target.size() != m_size || target.lastModified() != m_modified ||
                         InodeOf(m_path) != m_inode;
    if (changed)
        QFile::remove(m_path);
}
