/*
 * Derives the names of a MIME type, writes them out as an XML package and finds a type in package
 * text by its glob. The struct from OwnMimePackageName is what MimePackageXml serialises, while
 * MimePackageTypeOf accepts a package from elsewhere and so checks its type with IsMimeTypeName.
 * The functions work on values in memory and leave reading and writing files to the caller.
 */
#include "MimePackage.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

}  // namespace

bool IsMimeTypeName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
    return pattern.match(name).hasMatch();
}

std::optional<MimePackageName> OwnMimePackageName(const QString& progId, const QString& extension)
{
    static const QRegularExpression extensionPattern(QStringLiteral("^\\.[A-Za-z0-9._+-]+$"));
    if (!extensionPattern.match(extension).hasMatch())
        return std::nullopt;
    QString prefix;
    // Punctuation, spaces and non-ASCII letters are dropped, not replaced: "Ab-C.1" with ".NCD"
    // gives "abc1", hence "application/x-abc1-ncd" and "abc1-ncd.xml".
    for (const QChar c : progId.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            prefix += c;
    if (prefix.isEmpty())
        return std::nullopt;
    const QString suffix = extension.mid(1).toLower();
    return MimePackageName{QStringLiteral("application/x-%1-%2").arg(prefix, suffix),
                           QStringLiteral("%1-%2.xml").arg(prefix, suffix), u'*' + extension.toLower()};
}

QByteArray MimePackageXml(const MimePackageName& name, const QString& comment)
{
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    // Set before the root is opened, so that mime-info carries the declaration and the elements
    // need no prefix.
    writer.writeDefaultNamespace(kNamespace);
    writer.writeStartElement(kNamespace, QStringLiteral("mime-info"));
    writer.writeStartElement(kNamespace, QStringLiteral("mime-type"));
    writer.writeAttribute(QStringLiteral("type"), name.Type);
    writer.writeTextElement(kNamespace, QStringLiteral("comment"), comment);
    writer.writeEmptyElement(kNamespace, QStringLiteral("glob"));
    writer.writeAttribute(QStringLiteral("pattern"), name.Glob);
    // Also closes mime-type and mime-info, which are still open here.
    writer.writeEndDocument();
    return xml;
}

std::optional<QString> MimePackageTypeOf(const QByteArray& xml, const QString& glob)
{
    QXmlStreamReader reader(xml);
    QString type;  // of the mime-type element being read
    // A syntax error ends the loop too, but a match found before it has already been returned.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A mime-type without the attribute empties `type`, so its globs are not credited to the
        // previous element.
        if (reader.name() == u"mime-type")
            type = reader.attributes().value(QLatin1String("type")).toString();
        else if (reader.name() == u"glob" && !type.isEmpty()
                 && reader.attributes().value(QLatin1String("pattern")).compare(glob, Qt::CaseInsensitive) == 0
                 && IsMimeTypeName(type))
            return type;
    }
    return std::nullopt;
}
