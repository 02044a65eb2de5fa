/*
 * Encodes a Qt path for the file system and passes the bytes through ReplacementFile's three
 * steps, stopping at the first that fails.
 */
#include "FileReplacement.h"

#include "platform/ReplacementFile.h"

#include <QFile>

bool ReplaceFileContents(const QString& path, std::string_view bytes)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return false;
    ReplacementFile file;
    return file.Create(target.constData()) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}
