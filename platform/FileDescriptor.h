// Small steps on open files and folders that the readers and writers share.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The path through which the kernel reaches what `fd` was opened on: the
// same object, whatever its names have become since.
std::string DescriptorPath(int fd);

// Opens again what `fd` was opened on (a handle made with O_PATH too), with
// `flags` and close-on-exec, never as a controlling terminal: -1 with errno
// set when the kernel refuses.
int Reopen(int fd, int flags);

// Reads from the file offset of `fd` to the end, again after an interrupted
// read, at most `most` bytes (the rest left unread); nothing once a read
// failed.
std::optional<std::string> ReadAll(int fd, std::size_t most);

// Writes all `size` bytes at the file offset of `fd`, again after an
// interrupted or short write; false once a write failed or wrote nothing.
bool WriteAll(int fd, const void* bytes, std::size_t size);

// Syncs the folder at `path`, so that the names made or changed in it last;
// false when it cannot be opened or synced.
bool SyncFolder(const std::string& path);
