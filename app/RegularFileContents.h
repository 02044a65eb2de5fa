// Reading a whole input file of the program's own (the tool library, the
// freedesktop files) through the regular-file check, so that a FIFO or a
// device at its path is refused without waiting on it.
#pragma once

#include <QByteArray>
#include <QString>

#include <limits>
#include <optional>

// The bytes of the regular file at `path` (platform/RegularFile.h), or
// nothing with errno set: ENOENT for a missing file (or a dangling link),
// EISDIR or EINVAL for no regular file, EFBIG for one of more than `maxSize`
// bytes, EIO when it cannot be read whole.
std::optional<QByteArray> RegularFileContents(const QString& path,
                                              qint64 maxSize = std::numeric_limits<qint64>::max());
