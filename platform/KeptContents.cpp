#include "KeptContents.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

std::string TemporaryFilesFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// Copies `from` into `to`, both from their starts: the bytes copied, or -1
// when a read, a write or the buffer failed (a give-back must not throw).
off_t CopyAll(int from, int to)
{
    const std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunk]);
    if (!chunk)
        return -1;
    off_t size = 0;
    for (;;) {
        const ssize_t got = ::pread(from, chunk.get(), kChunk, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            return size;
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = ::pwrite(to, chunk.get() + done, static_cast<std::size_t>(got - done), size + done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return -1;
            done += wrote;
        }
        size += got;
    }
}

}  // namespace

KeptContents::~KeptContents()
{
    Remove();
}

bool KeptContents::Keep(int from, const std::string& name)
{
    Remove();
    std::string path = TemporaryFilesFolder() + "/" + name.substr(0, kNameBytesInCopyName) + ".XXXXXX";
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_path = std::move(path);
    if (CopyAll(from, m_fd) < 0 || ::fsync(m_fd) != 0) {
        Remove();
        return false;
    }
    return true;
}

bool KeptContents::WriteBack(int to) const
{
    const off_t size = m_fd >= 0 ? CopyAll(m_fd, to) : -1;
    return size >= 0 && ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
}

void KeptContents::Remove() noexcept
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    Close();
}

std::string KeptContents::Leave() noexcept
{
    std::string path = std::move(m_path);
    Close();
    return path;
}

void KeptContents::Close() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}
