/*
 * Converts between a list of extensions and its wildcard text, with a stricter reading for text
 * typed by a user.
 */
#include "NcFileFilter.h"

#include <QRegularExpression>

namespace {
// The stored text is read into a buffer of 260 characters.
constexpr qsizetype kMaxFilterLength = 259;
}

QString FormatNcFileFilter(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*") + extension);
    return patterns.join(u';');
}

QStringList ParseNcFileFilter(const QString& text)
{
    static const QRegularExpression delimiters(QStringLiteral("[ *;]+"));
    // The cut comes before the split, so an extension straddling the limit is kept shortened, not
    // dropped.
    return text.left(kMaxFilterLength).split(delimiters, Qt::SkipEmptyParts);
}

QStringList NcExtensionsOfText(const QString& text)
{
    QStringList extensions;
    for (const QString& token : ParseNcFileFilter(text))
        if (token.size() > 2 && token.startsWith(u'.'))
            extensions.append(token);
    return extensions;
}
