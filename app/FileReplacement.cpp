#include "FileReplacement.h"

#include "platform/ReplacementFile.h"
#include "platform/SaveFailure.h"

#include <QFile>

bool ReplaceFileContents(const QString& path, std::string_view bytes)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return false;
    ReplacementFile file;
    return file.Create(target.constData()) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}

QString SaveFailureNames(const QString& path)
{
    const SaveFailure failure = LastSaveFailure();
    QString names = failure.file.empty() ? path : QFile::decodeName(QByteArray::fromStdString(failure.file));
    for (const std::string& copy : failure.keptCopies)
        names += QStringLiteral("\r\n") + QFile::decodeName(QByteArray::fromStdString(copy));
    return names;
}
