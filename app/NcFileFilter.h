// The NC file extensions as kept in the settings value "NcFileFilter":
// "*.nc;*.ncd" for the list ".nc", ".ncd".
#pragma once

#include <QStringList>

// Each extension prefixed with "*", joined with ";" in list order.
QString FormatNcFileFilter(const QStringList& extensions);
// Every token between the delimiters space, "*" and ";" of the text's first
// 259 characters, as it is; an empty text gives an empty list.
QStringList ParseNcFileFilter(const QString& text);
// The extensions a user's text names: the tokens of ParseNcFileFilter that
// are longer than two characters and begin with "." ("*.nc;*.t" gives ".nc").
QStringList NcExtensionsOfText(const QString& text);
