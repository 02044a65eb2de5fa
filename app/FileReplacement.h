// Replacing a file's contents whole or not at all, for the program's own
// files (the tool library, the association files): the Qt face of
// platform/ReplacementFile.h, which the model writers use as well.
#pragma once

#include <QString>

#include <string_view>

// Writes `bytes` beside `path` and renames them over it. False, with any old
// file at `path` untouched and nothing left beside it, when the new file
// cannot be made, written, synced, closed or renamed, or when the old file
// is no regular file or may not be written. A link at `path` stays and the
// file it names is replaced; the new file keeps the old one's permissions,
// else the usual ones of a new file.
bool ReplaceFileContents(const QString& path, std::string_view bytes);
