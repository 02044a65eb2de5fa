// The program's version text, "Version a.bb.cccc.dddd", for the About dialog
// and the view's corner text.
#pragma once

#include <QString>

// The version of the running program (the project version of the build).
QString GetVersionString();
// Formats a dotted version of up to four numbers, missing parts 0; any
// text that is not such a version gives "Version 0.00.0000.0000".
QString FormatVersionString(const QString& dottedVersion);
