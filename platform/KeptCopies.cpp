#include "KeptCopies.h"

#include "FileDescriptor.h"
#include "RegularFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <unistd.h>

namespace {

constexpr std::string_view kRecordSuffix = ".path";
constexpr std::string_view kUntouchedSuffix = ".untouched";
constexpr std::string_view kReportedSuffix = ".reported";

// The variable's value when it is an absolute path, else empty.
std::string AbsolutePathIn(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? value : "";
}

std::string StateHome()
{
    const std::string state = AbsolutePathIn("XDG_STATE_HOME");
    if (!state.empty())
        return state;
    const std::string home = AbsolutePathIn("HOME");
    return home.empty() ? home : home + "/.local/state";
}

// The copies in `folder` with a record ending in `suffix`, in order.
std::vector<std::string> CopiesRecordedAs(const std::string& folder, std::string_view suffix)
{
    std::vector<std::string> copies;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return copies;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() > suffix.size() && name.ends_with(suffix))
            copies.push_back(folder + "/" + std::string(name.substr(0, name.size() - suffix.size())));
    }
    ::closedir(listing);
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Opens `copy` and takes a read lock on it, refused while the save that made
// it holds its own: the copy open and locked, or -1.
int LockIfSaveEnded(const std::string& copy)
{
    const int fd = OpenRegularFile(copy.c_str());
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes `copy` and its record when its save ended before it touched its file.
void RemoveIfUseless(const std::string& copy)
{
    const int fd = LockIfSaveEnded(copy);
    if (fd < 0)
        return;
    if (::unlink(UntouchedRecordOf(copy).c_str()) == 0)
        ::unlink(copy.c_str());
    ::close(fd);
}

// The path a record holds; nothing when it cannot be read or is empty.
std::optional<std::string> ReadRecord(const std::string& record)
{
    const int fd = OpenRegularFile(record.c_str());
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> path = ReadAll(fd, PATH_MAX);
    ::close(fd);
    if (path && path->empty())
        return std::nullopt;
    return path;
}

// The copy `copy` when its save no longer runs and this call is the one that
// marks it as reported.
std::optional<UnfinishedSave> Claim(const std::string& copy)
{
    const int fd = LockIfSaveEnded(copy);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> file = ReadRecord(RecordOf(copy));
    // Of two programs looking at once, the one whose rename succeeds reports it.
    const bool claimed = file && ::rename(RecordOf(copy).c_str(), ReportedRecordOf(copy).c_str()) == 0;
    ::close(fd);
    if (!claimed)
        return std::nullopt;
    return UnfinishedSave{std::move(*file), copy};
}

}  // namespace

std::string KeptCopiesFolder()
{
    const std::string state = StateHome();
    return state.empty() ? state : state + "/Quelm ORSTAVEN/" VESK_PRODUCT_TITLE "/kept";
}

std::string UntouchedRecordOf(const std::string& copy)
{
    return copy + std::string(kUntouchedSuffix);
}

std::string RecordOf(const std::string& copy)
{
    return copy + std::string(kRecordSuffix);
}

std::string ReportedRecordOf(const std::string& copy)
{
    return copy + std::string(kReportedSuffix);
}

std::vector<UnfinishedSave> ClaimUnfinishedSaves()
{
    std::vector<UnfinishedSave> saves;
    const std::string folder = KeptCopiesFolder();
    if (folder.empty())
        return saves;
    for (const std::string& copy : CopiesRecordedAs(folder, kUntouchedSuffix))
        RemoveIfUseless(copy);
    for (const std::string& copy : CopiesRecordedAs(folder, kRecordSuffix))
        if (std::optional<UnfinishedSave> save = Claim(copy))
            saves.push_back(std::move(*save));
    return saves;
}
