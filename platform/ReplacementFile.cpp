#include "ReplacementFile.h"

#include "FileAttributes.h"
#include "FileDescriptor.h"
#include "SaveFailure.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <optional>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTemporaryNameAttempts = 100;

// The path of what `fd` was opened on, as the kernel last knew it.
std::optional<std::string> RealPath(int fd)
{
    char real[PATH_MAX];
    const ssize_t length = ::readlink(DescriptorPath(fd).c_str(), real, sizeof real);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof real)
        return std::nullopt;
    return std::string(real, static_cast<std::size_t>(length));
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

void CloseIfOpen(int& fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

ReplacementFile::~ReplacementFile()
{
    Abort();
}

bool ReplacementFile::Create(const char* target)
{
    Abort();
    if (!target || !*target)
        return false;
    m_named = target;
    // Without O_NOFOLLOW: the kernel follows a link as its own open would,
    // and opens nothing but a handle, so a device or a FIFO is never opened.
    const int pathFd = ::open(target, O_PATH | O_CLOEXEC);
    struct stat link {};
    const bool made = pathFd >= 0 ? OpenOld(pathFd)
                      : errno != ENOENT ? false
                      : ::lstat(target, &link) == 0 ? S_ISLNK(link.st_mode) && CreateThroughLink()
                                                    : errno == ENOENT && CreateNew();
    if (!made) {
        Fail();
        Abort();
    }
    return made;
}

bool ReplacementFile::OpenOld(int pathFd)
{
    m_oldFd = pathFd;
    struct stat old {};
    if (::fstat(m_oldFd, &old) != 0 || !S_ISREG(old.st_mode) || !FindFolder(old))
        return false;
    // Opening it for writing is what a plain write does: it may, or the save may not.
    int writable = Reopen(m_oldFd, O_RDWR);
    const bool readable = writable >= 0;
    if (!readable)
        writable = Reopen(m_oldFd, O_WRONLY);  // then only a replacement can keep it
    if (writable < 0)
        return false;
    if (old.st_nlink == 1 && MakeTemporary(0600)) {
        if (GiveAttributesOf(DescriptorPath(m_oldFd).c_str(), old, m_fd)) {
            ::close(writable);
            return true;
        }
        DropTemporary();
    }
    m_inPlace = true;
    m_fd = writable;
    return readable && m_kept.Keep(m_fd, m_target);
}

bool ReplacementFile::CreateThroughLink()
{
    // A dangling link: the kernel's own open makes the file it names, or
    // refuses where it would refuse to follow the link.
    m_fd = ::open(m_named.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    struct stat made {};
    if (m_fd < 0 || ::fstat(m_fd, &made) != 0 || !S_ISREG(made.st_mode))
        return false;
    m_oldFd = Reopen(m_fd, O_PATH);
    m_inPlace = true;
    // A file that appeared there meanwhile is an old file like any other.
    m_created = made.st_size == 0;
    return m_oldFd >= 0 && FindFolder(made) && (m_created || m_kept.Keep(m_fd, m_target));
}

bool ReplacementFile::CreateNew()
{
    const std::size_t slash = m_named.rfind('/');
    m_name = slash == std::string::npos ? m_named : m_named.substr(slash + 1);
    if (m_name.empty() || m_name == "." || m_name == "..")
        return false;
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_named.substr(0, slash);
    m_folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::optional<std::string> real = m_folderFd < 0 ? std::nullopt : RealPath(m_folderFd);
    if (!real)
        return false;
    m_target = std::move(*real);
    m_target += m_target.back() == '/' ? m_name : "/" + m_name;
    return MakeTemporary(0666);
}

bool ReplacementFile::FindFolder(const struct stat& old)
{
    // Known before the name is checked, so that a file made through a link
    // can be removed whatever fails next.
    m_device = old.st_dev;
    m_inode = old.st_ino;
    std::optional<std::string> real = RealPath(m_oldFd);
    if (!real || real->front() != '/')
        return false;
    m_target = std::move(*real);
    const std::size_t slash = m_target.rfind('/');
    m_name = m_target.substr(slash + 1);
    m_folderFd = ::open(slash == 0 ? "/" : m_target.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The name found must still be the file opened (else it went meanwhile).
    struct stat named {};
    return m_folderFd >= 0 && ::fstatat(m_folderFd, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == old.st_dev && named.st_ino == old.st_ino;
}

bool ReplacementFile::MakeTemporary(mode_t mode)
{
    std::string prefix(1, '.');
    prefix.append(m_name, 0, KeptContents::kNameBytesInCopyName).append(1, '.');
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string temporary = prefix + RandomSuffix();
        m_fd = ::openat(m_folderFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (m_fd >= 0) {
            m_temporary = std::move(temporary);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void ReplacementFile::DropTemporary() noexcept
{
    CloseIfOpen(m_fd);
    if (!m_temporary.empty())
        ::unlinkat(m_folderFd, m_temporary.c_str(), 0);
    m_temporary.clear();
}

bool ReplacementFile::Write(const void* bytes, std::size_t size)
{
    if (m_fd < 0)
        m_failed = true;
    if (!m_failed && m_inPlace && !m_touched) {
        // The copy names its file as one in the middle of a save before the file changes.
        m_touched = m_kept.MarkTouched();
        m_failed = !m_touched || ::ftruncate(m_fd, 0) != 0;
    }
    if (!m_failed && !WriteAll(m_fd, bytes, size))
        m_failed = true;
    if (m_failed)
        Fail();
    return !m_failed;
}

bool ReplacementFile::Finish()
{
    if (m_fd >= 0) {
        if (!m_failed && m_inPlace && !m_touched)
            Write(nullptr, 0);  // new contents of no bytes
        if (::fsync(m_fd) != 0)
            m_failed = true;
        // Linux releases the descriptor even when close is interrupted.
        if (::close(m_fd) != 0 && errno != EINTR)
            m_failed = true;
        m_fd = -1;
        if (m_failed)
            Fail();
    }
    return !m_failed && (m_inPlace ? m_oldFd >= 0 : !m_temporary.empty());
}

bool ReplacementFile::Commit()
{
    if (Finish() && (m_inPlace || RenameIntoPlace())) {
        Release();
        return true;
    }
    Abort();
    return false;
}

bool ReplacementFile::RenameIntoPlace()
{
    if (::renameat(m_folderFd, m_temporary.c_str(), m_folderFd, m_name.c_str()) != 0) {
        Fail();
        return false;
    }
    m_temporary.clear();
    SyncFolder();
    return true;
}

// Makes a rename itself last. A failure changes nothing: the file is in place.
void ReplacementFile::SyncFolder() const
{
    ::SyncFolder(DescriptorPath(m_folderFd));
}

void ReplacementFile::Abort() noexcept
{
    DropTemporary();
    if (m_inPlace && (m_touched || m_created))
        GiveBack();
    Release();
}

void ReplacementFile::GiveBack() noexcept
{
    if (m_created) {
        struct stat named {};
        if (::fstatat(m_folderFd, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == m_device &&
            named.st_ino == m_inode)
            ::unlinkat(m_folderFd, m_name.c_str(), 0);
        return;
    }
    const int fd = Reopen(m_oldFd, O_WRONLY);
    const bool back = fd >= 0 && m_kept.WriteBack(fd);
    if (fd >= 0)
        ::close(fd);
    if (back) {
        NoteGivenBack();
        return;
    }
    Fail();
    try {
        NoteKeptCopy(m_kept.Leave());
    } catch (...) {
        // Without memory for the note the copy still stays where it is.
    }
}

void ReplacementFile::Fail() noexcept
{
    try {
        NoteFailedFile(m_named);
    } catch (...) {
        // The save fails all the same; only its message names the target.
    }
}

void ReplacementFile::Release() noexcept
{
    CloseIfOpen(m_fd);
    m_kept.Remove();
    CloseIfOpen(m_oldFd);
    CloseIfOpen(m_folderFd);
    m_temporary.clear();
    m_target.clear();
    m_name.clear();
    m_device = 0;
    m_inode = 0;
    m_inPlace = m_created = m_touched = m_failed = false;
}

bool ReplacementFile::SameFileAs(const ReplacementFile& other) const
{
    const bool bothOld = m_inode != 0 && other.m_inode != 0;
    return (bothOld && m_device == other.m_device && m_inode == other.m_inode) ||
           (!m_target.empty() && m_target == other.m_target);
}

bool ReplacementFile::CommitBoth(ReplacementFile& first, ReplacementFile& second)
{
    bool committed = first.Finish() && second.Finish();
    if (committed && !first.m_inPlace && !second.m_inPlace)
        return ReplaceBoth(first, second);
    // Written in place, a file is whole once finished: at most one rename is left.
    committed = committed && (first.m_inPlace || first.RenameIntoPlace()) &&
                (second.m_inPlace || second.RenameIntoPlace());
    if (!committed) {
        first.Abort();
        second.Abort();
        return false;
    }
    first.Release();
    second.Release();
    return true;
}

bool ReplacementFile::ReplaceBoth(ReplacementFile& first, ReplacementFile& second)
{
    // The first goes in by swapping names with its old file, which then waits
    // under the temporary's name until the second is in place. Without an old
    // file, or where names cannot be swapped, it is renamed.
    const auto swap = [&first] {
        return ::renameat2(first.m_folderFd, first.m_temporary.c_str(), first.m_folderFd, first.m_name.c_str(),
                           RENAME_EXCHANGE) == 0;
    };
    const bool swapped = swap();
    const bool wasNew = !swapped && errno == ENOENT;
    if (!swapped && !first.RenameIntoPlace()) {
        first.Abort();
        second.Abort();
        return false;
    }
    if (!second.RenameIntoPlace()) {
        second.Abort();
        if (swapped && swap()) {
            first.Abort();  // the temporary's name holds the new file again
            return false;
        }
        if (wasNew)
            ::unlinkat(first.m_folderFd, first.m_name.c_str(), 0);
        first.Release();  // an old file that could not be put back stays under the temporary's name
        return false;
    }
    if (swapped) {
        first.DropTemporary();  // the old file
        first.SyncFolder();
    }
    first.Release();
    second.Release();
    return true;
}
