// The shared-mime-info package the program writes for an extension that no
// MIME type claims: one type, named from the program's identifier and the
// extension, matched by the extension's glob (case-insensitive, as globs are,
// at the default weight).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct MimePackageName {
    QString Type;      // as "application/x-veskncviewer-ncd"
    QString FileName;  // the package in mime/packages, as "veskncviewer-ncd.xml"
    QString Glob;      // as "*.ncd"
};

// A media type's name: type "/" subtype, each of the characters RFC 6838
// allows (so it is safe as a key of mimeapps.list).
bool IsMimeTypeName(const QString& name);

// The names for the extension (".ncd"), or nothing when it has a character
// outside [A-Za-z0-9._+-] or the identifier no letter or digit.
std::optional<MimePackageName> OwnMimePackageName(const QString& progId, const QString& extension);
// The package: the type with its comment and glob.
QByteArray MimePackageXml(const MimePackageName& name, const QString& comment);
// The first type of a package that has `glob` (compared without case) and a
// valid name, or nothing; a document that is not a package has none.
std::optional<QString> MimePackageTypeOf(const QByteArray& xml, const QString& glob);
