// Replacing a file's contents whole or giving it back as it was, for the
// program's own files (the tool library, the association files): the Qt face
// of platform/ReplacementFile.h, which the model writers use as well.
#pragma once

#include <QString>

#include <string_view>

// Writes `bytes` as the contents of `path`: through a new file beside it
// renamed over it, or, where that cannot keep everything of the old file,
// in place (platform/ReplacementFile.h). False, with any old file at `path`
// as it was and nothing left beside it, when the file cannot be made,
// written, synced, closed or renamed, or when the old file is no regular
// file or may not be written. A link at `path` stays and the file it names is
// written; a new file gets the usual permissions of a new file.
bool ReplaceFileContents(const QString& path, std::string_view bytes);
