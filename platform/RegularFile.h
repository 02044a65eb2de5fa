// Opening an input file without waiting on it and without opening anything
// but a regular file.
#pragma once

#include "VeskPlatform.h"

// Opens `path` for reading (close-on-exec) only when it is a regular file.
// The type is looked at before anything is opened for reading: a handle on
// what the path names (links followed as any open follows them) is checked,
// and only a regular file is then opened through that same handle, so a
// FIFO, a device (which an open may reset or rewind) or a socket is never
// opened and nothing can be swapped in between. -1 with errno set when the
// path cannot be opened or is no regular file (EINVAL, EISDIR for a folder).
// `info`, when given, receives the file's status.
struct stat;
VESK_API int OpenRegularFile(const char* path, struct stat* info = nullptr);
