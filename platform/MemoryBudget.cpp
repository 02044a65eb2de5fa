#include "MemoryBudget.h"

#include "FileDescriptor.h"
#include "MemoryReservation.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string_view>
#include <sys/resource.h>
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
    return ReadAll(fd, std::numeric_limits<std::size_t>::max());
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

std::uint64_t SaturatingProduct(std::uint64_t value, std::uint64_t factor)
{
    return value > kUnlimited / factor ? kUnlimited : value * factor;
}

// What `limit` leaves once `used` is taken, 0 when nothing.
std::uint64_t RoomUnder(std::uint64_t limit, std::uint64_t used)
{
    return limit > used ? limit - used : 0;
}

// The number after `key` on the line of `text` that starts with it ("VmSize:"
// of /proc/self/status, "inactive_file " of memory.stat); nullopt when no line
// does or the line holds no number.
std::optional<std::uint64_t> KeyedNumber(std::string_view text, std::string_view key)
{
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.starts_with(key))
            return LeadingNumber(line.substr(key.size()));
    }
    return std::nullopt;
}

// A number given in kB on its line of a /proc file, in bytes.
std::optional<std::uint64_t> KibField(const std::string& path, std::string_view key)
{
    const std::optional<std::string> text = ReadSmallFile(path);
    const std::optional<std::uint64_t> kib = text ? KeyedNumber(*text, key) : std::nullopt;
    if (!kib)
        return std::nullopt;
    return SaturatingProduct(*kib, 1024);
}

// The number a one-value kernel file starts with.
std::optional<std::uint64_t> FileNumber(const std::string& path)
{
    const std::optional<std::string> text = ReadSmallFile(path);
    return text ? LeadingNumber(*text) : std::nullopt;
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

// True when the comma-separated `list` holds `item`.
bool ListHolds(std::string_view list, std::string_view item)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == item)
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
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

// One mount of a cgroup hierarchy: the cgroup it shows at its mount point.
struct CgroupMount {
    std::string root;
    std::string mountPoint;
};

// Which hierarchy: cgroup v2, or the cgroup v1 one with the memory
// controller; the names of its files.
struct CgroupVersion {
    bool v1;
    const char* limit;
    const char* usage;
    // The lowest limit of the cgroup and of those above it, in memory.stat;
    // null when the hierarchy has none.
    const char* statLimit;
    // Page cache of the cgroup and those below it that the kernel reclaims
    // before it kills, in memory.stat.
    const char* statReclaimable;
};

constexpr CgroupVersion kCgroupV2{false, "memory.max", "memory.current", nullptr, "inactive_file "};
constexpr CgroupVersion kCgroupV1{true, "memory.limit_in_bytes", "memory.usage_in_bytes",
                                  "hierarchical_memory_limit ", "total_inactive_file "};

// True for a mountinfo type and super options of the hierarchy: "cgroup2",
// or "cgroup" with the memory controller among the options.
bool IsHierarchyMount(const CgroupVersion& version, std::string_view type, std::string_view superOptions)
{
    if (!version.v1)
        return type == "cgroup2";
    return type == "cgroup" && ListHolds(superOptions, "memory");
}

// Every mount of the hierarchy.
std::vector<CgroupMount> HierarchyMounts(const std::string& mountinfo, const CgroupVersion& version)
{
    std::vector<CgroupMount> mounts;
    const std::optional<std::string> text = ReadSmallFile(mountinfo);
    if (!text)
        return mounts;
    Lines lines(*text);
    std::string_view line;
    while (lines.Next(line)) {
        // id parent device root mount-point options [optional...] - type source super-options
        const std::vector<std::string_view> fields = Fields(line);
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 6 || dash - fields.begin() < 6 || fields.end() - dash < 4 ||
            !IsHierarchyMount(version, dash[1], dash[3]))
            continue;
        mounts.push_back({UnescapeMountPath(fields[3]), UnescapeMountPath(fields[4])});
    }
    return mounts;
}

// The process's cgroup in the hierarchy ("/a/b"), as the hierarchy's root
// sees it: the "0::/a/b" line for v2, the line that names the memory
// controller ("4:memory:/a/b") for v1.
std::optional<std::string> CgroupPath(const std::string& cgroup, const CgroupVersion& version)
{
    const std::optional<std::string> text = ReadSmallFile(cgroup);
    if (!text)
        return std::nullopt;
    Lines lines(*text);
    std::string_view line;
    while (lines.Next(line)) {
        // hierarchy-id:controllers:path
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos || line.substr(second + 1, 1) != "/")
            continue;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const bool holds = version.v1 ? id != "0" && ListHolds(controllers, "memory")
                                      : id == "0" && controllers.empty();
        if (holds)
            return std::string(line.substr(second + 1));
    }
    return std::nullopt;
}

// The process's cgroup below a mount: "" for the mount's own cgroup, else
// "/a/b"; nullopt when the mount shows a part of the hierarchy without it.
std::optional<std::string> PathBelowMount(std::string path, const std::string& root)
{
    // The mount shows the hierarchy from `root` down: the cgroup must lie there.
    if (root != "/") {
        if (!path.starts_with(root) || (path.size() > root.size() && path[root.size()] != '/'))
            return std::nullopt;
        path.erase(0, root.size());
    }
    if (path == "/")
        path.clear();
    if (path.find("/..") != std::string::npos)
        return std::nullopt;
    return path;
}

// The room left under the memory limit of one cgroup folder; UINT64_MAX
// when it has none.
std::uint64_t FolderRoom(const std::string& folder, const CgroupVersion& version)
{
    std::optional<std::uint64_t> limit = FileNumber(folder + "/" + version.limit);
    // Reading memory.stat makes the kernel gather its counters: only where
    // they can matter.
    if (!limit && !version.statLimit)
        return kUnlimited;
    const std::optional<std::string> stat = ReadSmallFile(folder + "/memory.stat");
    if (const std::optional<std::uint64_t> statLimit =
            version.statLimit && stat ? KeyedNumber(*stat, version.statLimit) : std::nullopt)
        limit = std::min(limit.value_or(kUnlimited), *statLimit);
    if (!limit)
        return kUnlimited;
    const std::uint64_t used = FileNumber(folder + "/" + version.usage).value_or(0);
    const std::uint64_t reclaimable = stat ? KeyedNumber(*stat, version.statReclaimable).value_or(0) : 0;
    return RoomUnder(*limit, RoomUnder(used, reclaimable));
}

// The least room left under the memory limits of the process's cgroup and
// of those above it, in every mount of the hierarchy that shows it.
std::uint64_t HierarchyRoom(const MemoryInfoFiles& files, const CgroupVersion& version)
{
    const std::optional<std::string> path = CgroupPath(files.cgroup, version);
    if (!path)
        return kUnlimited;
    std::uint64_t room = kUnlimited;
    for (const CgroupMount& mount : HierarchyMounts(files.mountinfo, version)) {
        std::optional<std::string> below = PathBelowMount(*path, mount.root);
        while (below) {
            room = std::min(room, FolderRoom(mount.mountPoint + *below, version));
            if (below->empty())
                break;
            below->resize(below->rfind('/'));
        }
    }
    return room;
}

// A soft resource limit of the process in bytes; UINT64_MAX for none.
std::uint64_t OwnLimit(int resource)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kUnlimited;
    return limit.rlim_cur;
}

// What the address-space and data limits leave the process.
std::uint64_t ResourceLimitRoom(const MemoryInfoFiles& files)
{
    const std::uint64_t addressSpace = files.addressSpaceLimit.value_or(OwnLimit(RLIMIT_AS));
    const std::uint64_t data = files.dataLimit.value_or(OwnLimit(RLIMIT_DATA));
    std::uint64_t room = kUnlimited;
    if (addressSpace != kUnlimited)
        room = RoomUnder(addressSpace, KibField(files.status, "VmSize:").value_or(0));
    if (data != kUnlimited)
        room = std::min(room, RoomUnder(data, KibField(files.status, "VmData:").value_or(0)));
    return room;
}

}  // namespace

std::uint64_t AvailableMemoryBytes(const MemoryInfoFiles& files)
{
    return std::min({KibField(files.meminfo, "MemAvailable:").value_or(kUnlimited),
                     HierarchyRoom(files, kCgroupV2), HierarchyRoom(files, kCgroupV1), ResourceLimitRoom(files)});
}

std::uint64_t UnreservedMemoryBytes()
{
    return RoomUnder(AvailableMemoryBytes(), ReservedMemoryBytes());
}

std::uint64_t FileLoadBudgetBytes()
{
    if (g_overrideSet.load(std::memory_order_acquire))
        return g_overrideBytes.load(std::memory_order_relaxed);
    return UnreservedMemoryBytes() / 2;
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
