/*
 * Thin helpers over the system calls: the read and write loops absorb signal interruptions and
 * short transfers, and descriptors passed in stay open for the caller to close.
 */
#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

std::string DescriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

int Reopen(int fd, int flags)
{
    // The new descriptor has its own file offset, starting at 0, rather than sharing that of `fd`.
    return ::open(DescriptorPath(fd).c_str(), flags | O_CLOEXEC | O_NOCTTY);
}

std::optional<std::string> ReadAll(int fd, std::size_t most)
{
    std::string bytes;
    char chunk[4096];
    while (bytes.size() < most) {
        // With `most` at 5000, a full first read of 4096 leaves 904 to ask for, so the limit is
        // never passed.
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, most - bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

bool WriteAll(int fd, const void* bytes, std::size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t wrote = ::write(fd, at, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        // Zero counts as failure because retrying without progress could loop forever.
        if (wrote <= 0)
            return false;
        at += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

bool SyncFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
