#include "ReplacementFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit before ELOOP
// Bytes of the target's name kept in the temporary's name, so that the dot,
// the name and ".XXXXXX" stay within a name's 255 bytes.
constexpr std::size_t kNameBytesKept = 200;
constexpr int kTemporaryNameAttempts = 100;

// The folder part of `path` up to its last slash included; "" for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `path` with the symbolic links at its end followed; a name that does not
// exist ends the walk (a new file, or a dangling link's target). Nothing
// when a link cannot be read or the links loop.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0)
            return errno == EINVAL || errno == ENOENT ? std::optional(path) : std::nullopt;
        if (length == 0 || static_cast<std::size_t>(length) == sizeof link)
            return std::nullopt;
        const std::string next(link, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : FolderOf(path) + next;
    }
    return std::nullopt;
}

// Six letters and digits, different at every call.
std::string RandomSuffix()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::atomic<std::uint64_t> s_calls{0};
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value)) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        value = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(::getpid()) << 32);
    }
    value ^= ++s_calls * 0x9E3779B97F4A7C15u;
    std::string suffix;
    for (int i = 0; i < 6; ++i, value /= sizeof kAlphabet - 1)
        suffix += kAlphabet[value % (sizeof kAlphabet - 1)];
    return suffix;
}

// Gives the temporary the old file's owner and group, or its group alone
// (a user may give a group of their own); true when either was given.
bool KeepOwner(int fd, const struct stat& old)
{
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// Makes the rename itself last. A failure changes nothing: the file is in place.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Whether an existing target may be replaced: a regular file that this
// process may write, as opening it for writing would have required.
bool MayReplace(const std::string& target, const struct stat& old)
{
    return S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

ReplacementFile::~ReplacementFile()
{
    Abort();
}

bool ReplacementFile::Create(const char* target)
{
    Abort();
    m_failed = false;
    if (!target || !*target)
        return false;
    std::optional<std::string> resolved = FollowLinks(target);
    if (!resolved)
        return false;
    const std::string folder = FolderOf(*resolved);
    const std::string name = resolved->substr(folder.size());
    if (name.empty() || name == "." || name == "..")
        return false;
    struct stat old {};
    const bool exists = ::stat(resolved->c_str(), &old) == 0;
    if (exists ? !MayReplace(*resolved, old) : errno != ENOENT)
        return false;
    // An old file's contents are private until its own bits are given.
    const mode_t mode = exists ? 0600 : 0666;
    const std::string prefix = folder + "." + name.substr(0, kNameBytesKept) + ".";
    for (int attempt = 0; attempt < kTemporaryNameAttempts && m_fd < 0; ++attempt) {
        std::string temporary = prefix + RandomSuffix();
        m_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0)
            m_temporary = std::move(temporary);
        else if (errno != EEXIST)
            return false;
    }
    if (m_fd < 0)
        return false;
    if (exists) {
        KeepOwner(m_fd, old);  // file systems without owners refuse; the file is written all the same
        ::fchmod(m_fd, old.st_mode & 07777);
    }
    m_target = std::move(*resolved);
    return true;
}

bool ReplacementFile::Write(const void* bytes, std::size_t size)
{
    if (m_fd < 0)
        m_failed = true;
    const char* at = static_cast<const char*>(bytes);
    while (!m_failed && size > 0) {
        const ssize_t wrote = ::write(m_fd, at, size);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            m_failed = true;
            break;
        }
        at += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return !m_failed;
}

bool ReplacementFile::Finish()
{
    if (m_fd >= 0) {
        if (::fsync(m_fd) != 0)
            m_failed = true;
        // Linux releases the descriptor even when close is interrupted.
        if (::close(m_fd) != 0 && errno != EINTR)
            m_failed = true;
        m_fd = -1;
    }
    return !m_failed && !m_temporary.empty();
}

bool ReplacementFile::Commit()
{
    if (Finish() && RenameIntoPlace())
        return true;
    Abort();
    return false;
}

bool ReplacementFile::RenameIntoPlace()
{
    if (std::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return false;
    Forget();
    SyncFolderOf(m_target);
    return true;
}

void ReplacementFile::Abort() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    Forget();
}

bool ReplacementFile::CommitBoth(ReplacementFile& first, ReplacementFile& second)
{
    if (!first.Finish() || !second.Finish()) {
        first.Abort();
        second.Abort();
        return false;
    }
    // The first goes in by swapping names with its old file, which then waits
    // under the temporary's name until the second is in place. Without an old
    // file, or where names cannot be swapped, it is renamed.
    const bool swapped = ::renameat2(AT_FDCWD, first.m_temporary.c_str(), AT_FDCWD, first.m_target.c_str(),
                                     RENAME_EXCHANGE) == 0;
    const bool wasNew = !swapped && errno == ENOENT;
    if (!swapped && !first.RenameIntoPlace()) {
        first.Abort();
        second.Abort();
        return false;
    }
    if (!second.RenameIntoPlace()) {
        second.Abort();
        if (swapped && ::renameat2(AT_FDCWD, first.m_temporary.c_str(), AT_FDCWD, first.m_target.c_str(),
                                   RENAME_EXCHANGE) == 0)
            first.Abort();  // the temporary's name holds the new file again
        else if (wasNew)
            ::unlink(first.m_target.c_str());
        first.Forget();  // an old file that could not be put back stays under the temporary's name
        return false;
    }
    if (swapped) {
        first.Abort();  // the old file
        SyncFolderOf(first.m_target);
    }
    return true;
}
