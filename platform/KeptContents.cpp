#include "KeptContents.h"

#include <cerrno>
#include <fcntl.h>
#include <cstdlib>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
// Bytes of the file's name kept in the copy's name, within a name's 255.
constexpr std::size_t kNameBytesKept = 200;

std::string TemporaryFilesFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// Copies `from` into `to`, both from their starts; false when a read or a
// write failed. `size` receives the bytes copied.
bool CopyAll(int from, int to, off_t& size)
{
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    size = 0;
    for (;;) {
        const ssize_t got = ::pread(from, chunk.get(), kChunk, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = ::pwrite(to, chunk.get() + done, static_cast<std::size_t>(got - done), size + done);
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return false;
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
    std::string path = TemporaryFilesFolder() + "/" + name.substr(0, kNameBytesKept) + ".XXXXXX";
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_path = std::move(path);
    off_t size = 0;
    if (!CopyAll(from, m_fd, size) || ::fsync(m_fd) != 0) {
        Remove();
        return false;
    }
    return true;
}

bool KeptContents::WriteBack(int to) const
{
    off_t size = 0;
    return m_fd >= 0 && CopyAll(m_fd, to, size) && ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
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
