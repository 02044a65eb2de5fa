#include "KeptContents.h"

#include "FileDescriptor.h"
#include "KeptCopies.h"
#include "SaveFailure.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

std::string TemporaryFilesFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// Makes the missing folders of the absolute path `folder`, each open to its
// owner alone; true when the folder is there.
bool MakeFolders(const std::string& folder)
{
    for (std::size_t slash = 0; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Copies `from`, read from its start, to the file offset of `to`: the bytes
// copied, or -1 when a read, a write or the buffer failed (a give-back must
// not throw).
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
        if (!WriteAll(to, chunk.get(), static_cast<std::size_t>(got)))
            return -1;
        size += got;
    }
}

// Holds an OFD write lock on `fd` until it is closed: while it is held, a
// program starting meanwhile does not take the copy for one left behind.
// Where the file system has no such locks the copy goes unlocked.
void LockWhileOpen(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0 && errno == EINTR) {
    }
}

}  // namespace

KeptContents::~KeptContents()
{
    Remove();
}

bool KeptContents::Keep(int from, const std::string& file)
{
    Remove();
    std::vector<std::string> tried;
    for (const std::string& folder : {KeptCopiesFolder(), TemporaryFilesFolder()}) {
        if (folder.empty())
            continue;
        if (KeepIn(folder, from, file))
            return true;
        tried.push_back(folder);
    }
    for (const std::string& folder : tried)
        NoteCopyFolderTried(folder);
    return false;
}

bool KeptContents::KeepIn(const std::string& folder, int from, const std::string& file)
{
    if (!MakeFolders(folder))
        return false;
    std::string path = folder + "/" + file.substr(file.rfind('/') + 1, kNameBytesInCopyName) + ".XXXXXX";
    m_fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_path = std::move(path);
    LockWhileOpen(m_fd);
    if (CopyAll(from, m_fd) >= 0 && ::fsync(m_fd) == 0 && WriteRecord(file))
        return true;
    Remove();
    return false;
}

bool KeptContents::WriteRecord(const std::string& file)
{
    std::string record = UntouchedRecordOf(m_path);
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    m_record = std::move(record);
    const bool written = WriteAll(fd, file.data(), file.size()) && ::fsync(fd) == 0;
    ::close(fd);
    return written;
}

bool KeptContents::MarkTouched()
{
    if (m_record.empty())
        return true;
    std::string record = RecordOf(m_path);
    if (::rename(m_record.c_str(), record.c_str()) != 0)
        return false;
    m_record = std::move(record);
    return SyncFolder(m_path.substr(0, m_path.rfind('/')));
}

bool KeptContents::WriteBack(int to) const
{
    const off_t size = m_fd >= 0 ? CopyAll(m_fd, to) : -1;
    return size >= 0 && ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
}

void KeptContents::Remove() noexcept
{
    if (!m_record.empty())
        ::unlink(m_record.c_str());
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    Close();
}

std::string KeptContents::Leave() noexcept
{
    try {
        if (!m_record.empty())
            ::rename(m_record.c_str(), ReportedRecordOf(m_path).c_str());
    } catch (...) {
        // Without memory for the name the copy is reported once more, at the next start.
    }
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
    m_record.clear();
}
