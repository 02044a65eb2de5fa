/*
 * Parses a dotted version into four numbers and prints them zero-padded, so "3.1.12" becomes
 * "Version 3.01.0012.0000".
 */
#include "VersionString.h"

#include "scene/PrintfText.h"

#include <QStringList>
#include <array>

QString GetVersionString() { return FormatVersionString(QStringLiteral(VESK_VERSION)); }

QString FormatVersionString(const QString& dottedVersion)
{
    // Each part is one 16-bit half of the file version's two double words.
    std::array<unsigned, 4> parts{};
    const QStringList texts = dottedVersion.split(u'.');
    bool valid = !dottedVersion.isEmpty() && texts.size() <= 4;
    for (qsizetype i = 0; valid && i < texts.size(); ++i) {
        // An empty or non-numeric part clears the flag, which also ends the loop.
        parts[i] = texts[i].toUInt(&valid);
        valid = valid && parts[i] <= 0xFFFF;
    }
    // Drops parts already read: "1.2.x" gives all zeros, not 1.02.
    if (!valid)
        parts = {};
    return PrintfText("Version %d.%02d.%04d.%04d", int(parts[0]), int(parts[1]),
                             int(parts[2]), int(parts[3]));
}
