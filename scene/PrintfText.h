// Numbers in reports, labels and the profile as the C runtime's printf
// writes them ("%9.4lf" in the "C" locale). QString::asprintf has its own
// conversions, which print -0.0 without its sign and round exact ties away
// from zero, so it is not used for them.
#pragma once

#include <QString>

// The text of `format` with its arguments, read as UTF-8 (a "%s" argument is
// a UTF-8 string).
QString PrintfText(const char* format, ...) __attribute__((format(printf, 1, 2)));
