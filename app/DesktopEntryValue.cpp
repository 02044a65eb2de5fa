/*
 * Translates between a program path and an Exec value through two layers. Writing quotes the path
 * with QuoteExecProgram and then applies EscapeDesktopString; ExecProgram reverses this, undoing
 * the string escapes before the quoting and the doubled percents. Swapping the layers would
 * misread backslashes.
 */
#include "DesktopEntryValue.h"

namespace {

// The characters a backslash escapes inside a quoted argument.
bool IsQuotedEscape(QChar c)
{
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// "%%" as "%"; any other field code stays.
QString UndoPercent(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second sign of a pair: "a%%b" gives "a%b", while "%f" stays.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%')
            ++i;
    }
    return out;
}

}  // namespace

QString EscapeDesktopString(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only a blank at index 0 needs an escape, since key-file readers ignore blanks after the
        // equals sign.
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString UnescapeDesktopString(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u'\\': out += u'\\'; break;
        default: out += u'\\'; out += next; break;
        }
    }
    return out;
}

std::optional<QString> QuoteExecProgram(const QString& program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        // An executable must not hold "=", and no escape carries a control character.
        if (c == u'=' || c.category() == QChar::Other_Control)
            return std::nullopt;
        // A "$" becomes "\$" here, and EscapeDesktopString later doubles that backslash.
        if (IsQuotedEscape(c))
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    return quoted + u'"';
}

std::optional<QString> ExecProgram(const QString& execValue)
{
    const QString line = UnescapeDesktopString(execValue);
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    if (i == line.size())
        return std::nullopt;
    QString program;
    // An unquoted program ends at the first blank or tab, and its backslashes stay literal.
    if (line[i] != u'"') {
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
            program += line[i++];
        return UndoPercent(program);
    }
    for (++i; i < line.size(); ++i) {
        // Whatever follows the closing quote is arguments and is ignored.
        if (line[i] == u'"')
            return UndoPercent(program);
        // A backslash before any other character is kept as part of the path.
        if (line[i] == u'\\' && i + 1 < line.size() && IsQuotedEscape(line[i + 1]))
            ++i;
        program += line[i];
    }
    return std::nullopt;
}
