#include "MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();

// Set while a FileLoadBudgetOverride lives.
std::atomic<bool> g_overrideSet{false};
std::atomic<std::uint64_t> g_overrideBytes{0};

// Closes a descriptor when it goes, also when an allocation throws.
struct DescriptorCloser {
    int fd;
    ~DescriptorCloser() { close(fd); }
};

// The whole of a small kernel file; nullopt when it cannot be read.
std::optional<std::string> ReadSmallFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const DescriptorCloser closer{fd};
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0)
            return text;
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
}

// The decimal number at the start of `text` after blanks (UINT64_MAX when
// it overflows); nullopt when there is none ("max" among others).
std::optional<std::uint64_t> LeadingNumber(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos || text[start] < '0' || text[start] > '9')
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        if (value > (kUnlimited - digit) / 10)
            return kUnlimited;
        value = value * 10 + digit;
    }
    return value;
}

// The lines of a text, one at a time.
class Lines {
public:
    explicit Lines(std::string_view text) : m_rest(text) {}
    bool Next(std::string_view& line)
    {
        if (m_rest.empty())
            return false;
        const std::size_t end = m_rest.find('\n');
        line = m_rest.substr(0, end);
        m_rest = end == std::string_view::npos ? std::string_view() : m_rest.substr(end + 1);
        return true;
    }

private:
    std::string_view m_rest;
};

std::optional<std::uint64_t> MemAvailableBytes(const std::string& meminfo)
{
    const std::optional<std::string> text = ReadSmallFile(meminfo);
    if (!text)
        return std::nullopt;
    constexpr std::string_view key = "MemAvailable:";
    Lines lines(*text);
    std::string_view line;
    while (lines.Next(line)) {
        if (!line.starts_with(key))
            continue;
        const std::optional<std::uint64_t> kib = LeadingNumber(line.substr(key.size()));
        if (!kib)
            return std::nullopt;
        return *kib > kUnlimited / 1024 ? kUnlimited : *kib * 1024;
    }
    return std::nullopt;
}

// The space-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool IsOctalDigit(char c, char highest = '7')
{
    return c >= '0' && c <= highest;
}

// A path of mountinfo with its octal escapes (\040 for a space) undone.
std::string UnescapeMountPath(std::string_view field)
{
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && field.size() - i > 3 && IsOctalDigit(field[i + 1], '3') &&
            IsOctalDigit(field[i + 2]) && IsOctalDigit(field[i + 3])) {
            path += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

// Where the cgroup v2 hierarchy is mounted and the process's cgroup below
// that mount ("" for the mount's own cgroup, else "/a/b").
struct CgroupPlace {
    std::string mount;
    std::string below;
};

// The root and mount point of the first cgroup2 mount.
std::optional<std::pair<std::string, std::string>> Cgroup2Mount(const std::string& mountinfo)
{
    const std::optional<std::string> text = ReadSmallFile(mountinfo);
    if (!text)
        return std::nullopt;
    Lines lines(*text);
    std::string_view line;
    while (lines.Next(line)) {
        // id parent device root mount-point options [optional...] - type source ...
        const std::vector<std::string_view> fields = Fields(line);
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 6 || dash == fields.end() || dash + 1 == fields.end() || dash[1] != "cgroup2")
            continue;
        return std::pair(UnescapeMountPath(fields[3]), UnescapeMountPath(fields[4]));
    }
    return std::nullopt;
}

// The process's cgroup v2 path ("0::/a/b"), as the hierarchy's root sees it.
std::optional<std::string> Cgroup2Path(const std::string& cgroup)
{
    const std::optional<std::string> text = ReadSmallFile(cgroup);
    if (!text)
        return std::nullopt;
    Lines lines(*text);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.starts_with("0::/"))
            return std::string(line.substr(3));
    }
    return std::nullopt;
}

std::optional<CgroupPlace> FindCgroup(const MemoryInfoFiles& files)
{
    const auto mount = Cgroup2Mount(files.mountinfo);
    std::optional<std::string> path = Cgroup2Path(files.cgroup);
    if (!mount || !path)
        return std::nullopt;
    const auto& [root, mountPoint] = *mount;
    // The mount shows the hierarchy from `root` down: the cgroup must lie there.
    if (root != "/") {
        if (!path->starts_with(root) || (path->size() > root.size() && (*path)[root.size()] != '/'))
            return std::nullopt;
        path->erase(0, root.size());
    }
    if (*path == "/")
        path->clear();
    if (path->find("/..") != std::string::npos)
        return std::nullopt;
    return CgroupPlace{mountPoint, *path};
}

// The least room left under the memory limits of the cgroup and of those
// above it up to the mount; UINT64_MAX when none has a limit.
std::uint64_t CgroupRoom(CgroupPlace place)
{
    std::uint64_t room = kUnlimited;
    for (;;) {
        const std::string folder = place.mount + place.below;
        const std::optional<std::string> max = ReadSmallFile(folder + "/memory.max");
        if (const std::optional<std::uint64_t> limit = max ? LeadingNumber(*max) : std::nullopt) {
            const std::optional<std::string> current = ReadSmallFile(folder + "/memory.current");
            const std::uint64_t used = current ? LeadingNumber(*current).value_or(0) : 0;
            room = std::min(room, *limit > used ? *limit - used : 0);
        }
        if (place.below.empty())
            return room;
        place.below.resize(place.below.rfind('/'));
    }
}

}  // namespace

std::uint64_t AvailableMemoryBytes(const MemoryInfoFiles& files)
{
    std::uint64_t available = MemAvailableBytes(files.meminfo).value_or(kUnlimited);
    if (const std::optional<CgroupPlace> place = FindCgroup(files))
        available = std::min(available, CgroupRoom(*place));
    return available;
}

std::uint64_t FileLoadBudgetBytes()
{
    if (g_overrideSet.load(std::memory_order_acquire))
        return g_overrideBytes.load(std::memory_order_relaxed);
    return AvailableMemoryBytes() / 2;
}

FileLoadBudgetOverride::FileLoadBudgetOverride(std::uint64_t bytes)
    : m_outerSet(g_overrideSet.load()), m_outerBytes(g_overrideBytes.load())
{
    g_overrideBytes.store(bytes);
    g_overrideSet.store(true);
}

FileLoadBudgetOverride::~FileLoadBudgetOverride()
{
    g_overrideBytes.store(m_outerBytes);
    g_overrideSet.store(m_outerSet);
}
