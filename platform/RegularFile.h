// Opening an input file without waiting on it.
#pragma once

#include "VeskPlatform.h"

// Opens `path` for reading (close-on-exec) only when it is a regular file.
// The open itself never blocks: a FIFO without a writer, a device or a
// socket is opened without waiting, seen for what it is and closed again,
// and a folder is refused likewise. The descriptor of a regular file reads
// as any other (blocking). -1 with errno set when the path cannot be opened
// or is no regular file (EINVAL, EISDIR for a folder). `info`, when given,
// receives the file's status.
struct stat;
VESK_API int OpenRegularFile(const char* path, struct stat* info = nullptr);
