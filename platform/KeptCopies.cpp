#include "KeptCopies.h"

#include "RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdio.h>
#include <unistd.h>

namespace {

constexpr std::string_view kRecordSuffix = ".path";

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

// The names of the records in `folder` not yet reported, in order.
std::vector<std::string> RecordNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() > kRecordSuffix.size() && name.ends_with(kRecordSuffix))
            names.emplace_back(name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

// The path a record holds; nothing when it cannot be read or is empty.
std::optional<std::string> ReadRecord(const std::string& record)
{
    const int fd = OpenRegularFile(record.c_str());
    if (fd < 0)
        return std::nullopt;
    std::string path(PATH_MAX, '\0');
    std::size_t size = 0;
    while (size < path.size()) {
        const ssize_t got = ::read(fd, path.data() + size, path.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    path.resize(size);
    return path.empty() ? std::nullopt : std::optional(std::move(path));
}

// The copy `copy` when its save no longer runs and this call is the one that
// marks it as reported.
std::optional<UnfinishedSave> Claim(const std::string& copy)
{
    const int fd = OpenRegularFile(copy.c_str());
    if (fd < 0)
        return std::nullopt;
    // Refused while the save that made the copy holds its own lock.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    std::optional<std::string> file = ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? ReadRecord(RecordOf(copy)) : std::nullopt;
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

std::string RecordOf(const std::string& copy)
{
    return copy + std::string(kRecordSuffix);
}

std::string ReportedRecordOf(const std::string& copy)
{
    return copy + ".reported";
}

std::vector<UnfinishedSave> ClaimUnfinishedSaves()
{
    std::vector<UnfinishedSave> saves;
    const std::string folder = KeptCopiesFolder();
    if (folder.empty())
        return saves;
    for (const std::string& record : RecordNames(folder)) {
        const std::string copy = folder + "/" + record.substr(0, record.size() - kRecordSuffix.size());
        if (std::optional<UnfinishedSave> save = Claim(copy))
            saves.push_back(std::move(*save));
    }
    return saves;
}
