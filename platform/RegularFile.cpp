#include "RegularFile.h"

#include "FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenRegularFile(const char* path, struct stat* status)
{
    // O_PATH opens no file: the handle names the object without the open
    // that would wait for a FIFO's writer or wake a device.
    const int handle = open(path, O_PATH | O_CLOEXEC);
    if (handle < 0)
        return -1;
    struct stat info {};
    int error = 0;
    if (fstat(handle, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    // The same object again, whatever its name has become meanwhile.
    const int fd = error ? -1 : Reopen(handle, O_RDONLY);
    if (!error && fd < 0)
        error = errno;
    close(handle);
    errno = error;
    if (fd >= 0 && status)
        *status = info;
    return fd;
}
