// The escapes of desktop entry values: the string escapes every value takes
// ("\s", "\n", "\t", "\r", "\\") and the quoting of an Exec value's program,
// in which '"', '`', '$' and '\' are escaped by a backslash inside double
// quotes and '%' is written "%%".
#pragma once

#include <QString>

#include <optional>

// The value as a key file carries it: backslashes doubled, line feed, tab and
// carriage return as escapes, a leading blank as "\s".
QString EscapeDesktopString(const QString& text);
// The reverse; an unknown escape is kept as it stands.
QString UnescapeDesktopString(const QString& value);

// The program as the first argument of an Exec command line (before the
// string escapes): nothing for a path an Exec value cannot carry, one with
// "=" or a control character.
std::optional<QString> QuoteExecProgram(const QString& program);
// The program of an Exec value as a key file holds it (string escapes, then
// quoting and "%%" undone); nothing when the value has no program or an
// unfinished quote.
std::optional<QString> ExecProgram(const QString& execValue);
