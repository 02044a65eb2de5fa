#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const char* path, struct stat* status)
{
    // O_NONBLOCK keeps open() from waiting for a FIFO's writer or a device;
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    const auto fail = [fd](int error) {
        close(fd);
        errno = error;
        return -1;
    };
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return fail(errno);
    if (!S_ISREG(info.st_mode))
        return fail(S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    // Reads of a regular file ignore the flag; cleared so that nobody who
    // takes the descriptor over meets a surprise.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(errno);
    if (status)
        *status = info;
    return fd;
}
