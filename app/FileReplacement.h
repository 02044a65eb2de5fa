// Replacing a file's contents whole or not at all: the bytes go to a new
// file beside it, which is renamed over the old one only after every write,
// the flush to the disk and the close succeeded.
#pragma once

#include <QString>

#include <string_view>

// False, with any old file at `path` untouched and nothing left beside it,
// when the new file cannot be made, written, synced, closed or renamed. The
// new file keeps the old one's permissions, else the usual ones of a new file.
bool ReplaceFileContents(const QString& path, std::string_view bytes);
