/*
 * Reads a regular file whole into memory, testing the size limit before the read and again on the
 * bytes received.
 */
#include "RegularFileContents.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> RegularFileContents(const QString& path, qint64 maxSize)
{
    struct stat info {};
    const int fd = OpenRegularFile(QFile::encodeName(path).constData(), &info);
    if (fd < 0)
        return std::nullopt;
    if (info.st_size > maxSize) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = EFBIG;
        return std::nullopt;
    }
    QFile file;
    // With AutoCloseHandle a successful open passes fd to the QFile, whose destructor closes it;
    // only a failed open leaves it to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        errno = EIO;
        return std::nullopt;
    }
    // The size may have grown since it was looked at.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > maxSize) {
        errno = file.error() != QFileDevice::NoError ? EIO : EFBIG;
        return std::nullopt;
    }
    return bytes;
}
