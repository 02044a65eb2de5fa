// What the process can take: the least of MemAvailable, the room under each
// cgroup v1 and v2 memory limit of the process's cgroup and of those above
// it, and what the address-space and data limits leave. Read from a made-up
// /proc and cgroup tree, then under real limits in a child process.
#include "platform/MemoryBudget.h"
#include "platform/MemoryReservation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Means that no limit is known: the default of a case's resource limits, and the expected result
// when no source gives a number.
constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMiB = 1 << 20;
// The MemAvailable line of kMemInfo in bytes, 8000000 * 1024 = 8192000000; the two must change
// together.
constexpr std::uint64_t kAvailable = std::uint64_t{8000000} * 1024;
const std::string kMemInfo = "MemTotal:       9000000 kB\nMemFree:        1024 kB\nMemAvailable:   8000000 kB\n";
// VmSize and VmData are what the ResourceLimits cases subtract: 4000 kB is 4096000 bytes and 1000
// kB is 1024000.
const std::string kStatus = "Name:\tvesk\nVmPeak:\t  9000 kB\nVmSize:\t  4000 kB\nVmRSS:\t  100 kB\nVmData:\t  1000 kB\n";

// Mount tables; "@" stands for the test's folder. Every one holds a tmpfs
// and a v1 hierarchy without the memory controller, which never count.
const std::string kOtherMounts = "31 22 0:28 / @ rw,nosuid - tmpfs tmpfs rw,mode=755\n"
                                 "32 31 0:29 / @/cpu rw,relatime - cgroup cgroup rw,cpu\n";
// cgroup v2 alone, at a mount point with a space.
const std::string kUnified = kOtherMounts + "41 31 0:38 / @/cg\\040v2 rw,relatime shared:9 - cgroup2 cgroup2 rw\n";
// The hybrid layout: the memory controller in v1, v2 without it.
const std::string kHybrid = kOtherMounts + "35 31 0:32 / @/memory rw,relatime - cgroup cgroup rw,memory\n"
                                           "41 31 0:38 / @/unified rw,relatime - cgroup2 cgroup2 rw\n";
// What a v1 limit file reads when no limit is set: 2^63 less one page of 4096 bytes.
const std::string kV1Unlimited = "9223372036854771712";

// A file below the test's folder.
struct File {
    // Relative to the test's folder; missing parent folders are made when the file is written.
    std::string path;
    std::string text;
};

// One made-up machine and the room it should report. The cases fill the fields by position, so a
// new field belongs at the end, with a default.
struct Case {
    // Shown by PrintTo and in the failure message. GoogleTest allows only letters, digits and
    // underscores in parameter names, so the suites name their cases by index instead.
    const char* what;
    std::string mountinfo;
    std::string cgroup;  // /proc/self/cgroup
    // Written after meminfo (kMemInfo) and status (kStatus), which they may
    // replace; an empty text writes no file.
    std::vector<File> files;
    std::uint64_t expected;
    std::uint64_t addressSpaceLimit = kUnlimited;
    std::uint64_t dataLimit = kUnlimited;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

// Builds the files of one case in a folder of its own and passes their paths to
// AvailableMemoryBytes, so the result depends on nothing from the real machine.
class MemoryBudget : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { fs::remove_all(m_dir); }

    void Write(const std::string& path, const std::string& text)
    {
        // Removing comes before the check for empty text: that is how a case with {"meminfo", ""}
        // deletes the default file written just before.
        fs::remove(m_dir / path);
        if (text.empty())
            return;
        fs::create_directories((m_dir / path).parent_path());
        std::string placed = text;
        // Mount tables hold absolute paths, which are known only at run time, so each "@" becomes
        // the folder's path.
        for (std::size_t at = placed.find('@'); at != std::string::npos; at = placed.find('@', at + 1))
            placed.replace(at, 1, m_dir.string());
        std::ofstream(m_dir / path) << placed;
    }

    MemoryInfoFiles Files(const Case& c)
    {
        // The defaults go first, because a later Write to the same path replaces the earlier file.
        Write("meminfo", kMemInfo);
        Write("status", kStatus);
        Write("mountinfo", c.mountinfo);
        Write("cgroup", c.cgroup);
        for (const File& file : c.files)
            Write(file.path, file.text);
        return {(m_dir / "meminfo").string(), (m_dir / "mountinfo").string(), (m_dir / "cgroup").string(),
                (m_dir / "status").string(), c.addressSpaceLimit, c.dataLimit};
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    fs::path m_dir = fs::temp_directory_path() / ("vesk-memory-" + std::to_string(getpid()));
};

TEST_P(MemoryBudget, AvailableIsTheLeastOfMemAvailableEveryCgroupsRoomAndTheResourceLimits)
{
    const Case& c = GetParam();
    EXPECT_EQ(AvailableMemoryBytes(Files(c)), c.expected) << c.what;
}

// The room of a level is its limit less its use plus its inactive file pages, kept between 0 and
// the limit: 3000000 - 1000000 + 600000 = 2600000, but with 5000000 inactive the sum of 7000000 is
// cut to 3000000. With limits on all levels, /a/b leaves 800000, /a leaves 600000 and the root
// 8999990, so 600000 wins. A mount whose root is /ns shows the cgroup /ns/b as its folder b, while
// /other is not below it and finds no limit there. A path with ".." is not followed at all.
INSTANTIATE_TEST_SUITE_P(
    CgroupV2, MemoryBudget,
    ::testing::Values(
        Case{"no limit anywhere", kUnified, "0::/a/b\n", {}, kAvailable},
        Case{"the own cgroup's limit less its use",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "3000000\n"}, {"cg v2/a/b/memory.current", "1000000\n"}},
             2000000},
        Case{"the inactive file pages count as room",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "3000000\n"},
              {"cg v2/a/b/memory.current", "1000000\n"},
              {"cg v2/a/b/memory.stat", "anon 100\nfile 900000\nactive_file 5\ninactive_file 600000\n"}},
             2600000},
        Case{"never more room than the limit",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "3000000\n"},
              {"cg v2/a/b/memory.current", "1000000\n"},
              {"cg v2/a/b/memory.stat", "inactive_file 5000000\n"}},
             3000000},
        Case{"a parent's limit counts; max means none",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "max\n"},
              {"cg v2/a/b/memory.current", "5\n"},
              {"cg v2/a/memory.max", "1500000\n"},
              {"cg v2/a/memory.current", "1000000\n"}},
             500000},
        Case{"the least room of all levels",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "900000\n"},
              {"cg v2/a/b/memory.current", "100000\n"},
              {"cg v2/a/memory.max", "1500000\n"},
              {"cg v2/a/memory.current", "1000000\n"},
              {"cg v2/a/memory.stat", "inactive_file 100000\n"},
              {"cg v2/memory.max", "9000000\n"},
              {"cg v2/memory.current", "10\n"}},
             600000},
        Case{"use above the limit leaves nothing",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "100\n"}, {"cg v2/a/b/memory.current", "200\n"}},
             0},
        Case{"a limit above MemAvailable",
             kUnified,
             "0::/a\n",
             {{"cg v2/a/memory.max", "99999999999999\n"}, {"cg v2/a/memory.current", "0\n"}},
             kAvailable},
        Case{"the mount shows the hierarchy from the process's namespace",
             kOtherMounts + "41 31 0:38 /ns @/cg\\040v2 rw - cgroup2 cgroup2 rw\n",
             "0::/ns/b\n",
             {{"cg v2/b/memory.max", "1000\n"}, {"cg v2/b/memory.current", "0\n"}},
             1000},
        Case{"a cgroup outside the mounted part",
             kOtherMounts + "41 31 0:38 /ns @/cg\\040v2 rw - cgroup2 cgroup2 rw\n",
             "0::/other\n",
             {{"cg v2/memory.max", "1000\n"}, {"cg v2/memory.current", "0\n"}},
             kAvailable},
        Case{"the mount that holds the cgroup, not the first",
             kOtherMounts + "40 31 0:38 /elsewhere @/first rw - cgroup2 cgroup2 rw\n"
                            "41 31 0:38 / @/second rw - cgroup2 cgroup2 rw\n",
             "0::/a\n",
             {{"first/memory.max", "10\n"}, {"second/a/memory.max", "7000\n"}, {"second/a/memory.current", "0\n"}},
             7000},
        Case{"a mount of the cgroup alone and one of the whole tree: the levels above count",
             kOtherMounts + "40 31 0:38 /a/b @/inner rw - cgroup2 cgroup2 rw\n"
                            "41 31 0:38 / @/outer rw - cgroup2 cgroup2 rw\n",
             "0::/a/b\n",
             {{"inner/memory.max", "max\n"}, {"outer/a/memory.max", "5000\n"}, {"outer/a/memory.current", "1000\n"}},
             4000},
        Case{"a parent path in the cgroup",
             kUnified,
             "0::/a/../b\n",
             {{"cg v2/memory.max", "1000\n"}, {"cg v2/a/memory.max", "1000\n"}, {"cg v2/b/memory.max", "1000\n"}},
             kAvailable}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// In v1 the inactive pages come from total_inactive_file, which includes the cgroups below:
// 3000000 - 1000000 + 400000 = 2400000, and the plain inactive_file of 1 is not used. Where the
// mount starts at the container's own cgroup, the levels above it cannot be read, and
// hierarchical_memory_limit stands in for them: 2000000 - 500000 = 1500000. A missing usage file
// counts as no use, so a limit of 2000 alone leaves 2000. In the hybrid case v1 leaves 3000000 and
// v2 leaves 1000000 - 1000 = 999000, the lower.
INSTANTIATE_TEST_SUITE_P(
    CgroupV1, MemoryBudget,
    ::testing::Values(
        Case{"no limit: the kernel's largest number", kHybrid, "4:memory:/a\n0::/\n",
             {{"memory/a/memory.limit_in_bytes", kV1Unlimited + "\n"}, {"memory/a/memory.usage_in_bytes", "400\n"}},
             kAvailable},
        Case{"the limit less the use plus the inactive file pages of the cgroup and those below it",
             kHybrid,
             "9:name=systemd:/\n4:memory:/a/b\n3:cpu:/x\n0::/\n",
             {{"memory/a/b/memory.limit_in_bytes", "3000000\n"},
              {"memory/a/b/memory.usage_in_bytes", "1000000\n"},
              {"memory/a/b/memory.stat", "cache 7\ninactive_file 1\nhierarchical_memory_limit 3000000\n"
                                         "total_cache 8\ntotal_inactive_file 400000\n"}},
             2400000},
        Case{"a lower hierarchical limit holds those above the mounted part",
             kOtherMounts + "35 31 0:32 /docker/c1 @/memory rw - cgroup cgroup rw,memory\n",
             "4:memory:/docker/c1\n",
             {{"memory/memory.limit_in_bytes", kV1Unlimited + "\n"},
              {"memory/memory.usage_in_bytes", "500000\n"},
              {"memory/memory.stat", "hierarchical_memory_limit 2000000\ntotal_inactive_file 0\n"}},
             1500000},
        Case{"the least room of all levels",
             kHybrid,
             "4:memory:/a/b\n",
             {{"memory/a/b/memory.limit_in_bytes", "900000\n"},
              {"memory/a/b/memory.usage_in_bytes", "100000\n"},
              {"memory/a/memory.limit_in_bytes", "1500000\n"},
              {"memory/a/memory.usage_in_bytes", "1000000\n"},
              {"memory/memory.limit_in_bytes", kV1Unlimited + "\n"}},
             500000},
        Case{"the controller mounted with another; a named hierarchy is not it",
             kOtherMounts + "35 31 0:32 / @/mem rw - cgroup cgroup rw,cpu,memory\n"
                            "36 31 0:33 / @/named rw - cgroup cgroup rw,name=memory\n",
             "9:name=memory:/n\n5:cpu,memory:/a\n",
             {{"mem/a/memory.limit_in_bytes", "7000\n"},
              {"mem/a/memory.usage_in_bytes", "2000\n"},
              {"named/n/memory.limit_in_bytes", "1\n"}},
             5000},
        Case{"v1 and v2 limits both count",
             kHybrid,
             "4:memory:/a\n0::/u\n",
             {{"memory/a/memory.limit_in_bytes", "3000000\n"},
              {"unified/u/memory.max", "1000000\n"},
              {"unified/u/memory.current", "1000\n"}},
             999000},
        Case{"the v1 hierarchy's line, not the v2 one",
             kHybrid,
             "0::/a\n4:memory:/b\n",
             {{"memory/a/memory.limit_in_bytes", "1000\n"}, {"memory/b/memory.limit_in_bytes", "2000\n"}},
             2000}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A source that is missing or cannot be parsed drops out and the others still decide: without
// meminfo the cgroup leaves 1000 - 1 = 999, and without any source the result is kUnlimited. An
// unreadable limit is no limit, and an unreadable use is zero, so "-5" leaves the full 2000000.
// The path ending in "/x" makes a folder where a limit file is expected. The small limits of 10 in
// the last two cases would show at once if a broken mount or cgroup line were accepted.
INSTANTIATE_TEST_SUITE_P(
    OddFiles, MemoryBudget,
    ::testing::Values(
        Case{"no meminfo: only the cgroup", kUnified, "0::/\n",
             {{"meminfo", ""}, {"cg v2/memory.max", "1000\n"}, {"cg v2/memory.current", "1\n"}}, 999},
        Case{"nothing known", "", "", {{"meminfo", ""}, {"status", ""}}, kUnlimited},
        Case{"a meminfo without a number", "", "", {{"meminfo", "MemAvailable: lots\n"}}, kUnlimited},
        Case{"limits that are no numbers are none; a use that is none is nothing",
             kUnified,
             "0::/a/b\n",
             {{"cg v2/a/b/memory.max", "garbage\n"},
              {"cg v2/a/b/memory.current", "1\n"},
              {"cg v2/a/memory.max", "2000000\n"},
              {"cg v2/a/memory.current", "-5\n"},
              {"cg v2/a/memory.stat", "inactive_file\n"}},
             2000000},
        Case{"numbers beyond 64 bits",
             kHybrid,
             "4:memory:/a\n",
             {{"memory/a/memory.limit_in_bytes", "99999999999999999999999\n"},
              {"memory/a/memory.usage_in_bytes", "123\n"}},
             kAvailable},
        Case{"empty and folder-less files",
             kHybrid,
             "4:memory:/a\n",
             {{"memory/a/memory.limit_in_bytes", "\n"},
              {"memory/a/memory.stat", "\n\nhierarchical_memory_limit\n"},
              {"memory/memory.limit_in_bytes/x", "3\n"}},
             kAvailable},
        Case{"mount lines cut short or without their dash",
             kOtherMounts + "41 31 0:38 / @/cut - cgroup2\n"
                            "42 31 0:39 / @/nodash rw cgroup2 cgroup2 rw\n"
                            "- cgroup cgroup rw,memory\n",
             "4:memory:/\n0::/\n",
             {{"cut/memory.max", "10\n"}, {"nodash/memory.max", "10\n"}},
             kAvailable},
        Case{"cgroup lines without a path",
             kHybrid,
             "garbage\n::\n0::relative\n4:memory\n4:memory:\n",
             {{"unified/memory.max", "10\n"}, {"memory/memory.limit_in_bytes", "10\n"}},
             kAvailable}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The last two numbers are the address-space limit and the data limit. They give 10000000 -
// 4096000 = 5904000 and 6000000 - 1024000 = 4976000; with both set, 5904000 is below 20000000 -
// 1024000 = 18976000. A limit one byte under VmSize must give 0 and not wrap around to a huge
// number. Without a status file nothing is subtracted. All these limits lie far below kAvailable,
// so MemAvailable never decides here.
INSTANTIATE_TEST_SUITE_P(
    ResourceLimits, MemoryBudget,
    ::testing::Values(Case{"the address space less VmSize", "", "", {}, 10000000 - 4000 * 1024, 10000000},
                      Case{"the data segment less VmData", "", "", {}, 6000000 - 1000 * 1024, kUnlimited, 6000000},
                      Case{"the lower of both", "", "", {}, 10000000 - 4000 * 1024, 10000000, 20000000},
                      Case{"VmSize beyond the limit", "", "", {}, 0, 4000 * 1024 - 1},
                      Case{"no status: the limit", "", "", {{"status", ""}}, 10000000, 10000000},
                      Case{"a cgroup below the limits", kUnified, "0::/a\n",
                           {{"cg v2/a/memory.max", "1000\n"}}, 1000, 10000000, 10000000}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// The number of kB on the line of /proc/self/status that starts with `key`.
std::uint64_t OwnStatusKib(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The numbers are padded with blanks and followed by " kB"; stoull skips the first and stops
    // at the second.
    while (std::getline(status, line))
        if (line.starts_with(key))
            return std::stoull(line.substr(key.size()));
    // No such line counts as nothing mapped.
    return 0;
}

// Runs `measure` in a child process and returns what it wrote; fails the
// test when the child did not end well.
std::vector<std::uint64_t> InChild(const std::function<std::vector<std::uint64_t>()>& measure)
{
    // The child is a fork because a lowered limit or a changed cgroup would otherwise stay with
    // the test program for the rest of its run. The numbers come back through the pipe.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::vector<std::uint64_t> values = measure();
        // sizeof does not evaluate values[0], so an empty result is fine: it writes 0 bytes and
        // the child still ends with 0. The callers notice it by the number of values.
        const auto bytes = static_cast<ssize_t>(values.size() * sizeof values[0]);
        // _exit leaves out the exit handlers and the flushing of stdio buffers, which the child
        // has copied from the parent. A short or failed write ends with 1.
        _exit(write(pipeEnds[1], values.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
    }
    // The parent must close its own writing end before it reads, or the loop below would never see
    // the end of the pipe.
    close(pipeEnds[1]);
    std::vector<std::uint64_t> values;
    std::uint64_t value = 0;
    while (read(pipeEnds[0], &value, sizeof value) == sizeof value)
        values.push_back(value);
    close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after reading, so a child with much to write cannot block on a full pipe while
    // the parent waits for it.
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    return values;
}

TEST(MemoryBudgetLimits, TheProcessesOwnResourceLimitsLeaveWhatTheyDoNotMapAlready)
{
    // Each limit is paired with the status line that tells how much of it is already in use.
    const struct {
        int resource;
        const char* mapped;
    } cases[] = {{RLIMIT_AS, "VmSize:"}, {RLIMIT_DATA, "VmData:"}};
    for (const auto& c : cases) {
        const std::vector<std::uint64_t> room = InChild([&] {
            // What is mapped now plus 256 MiB, so about 256 MiB should be left whatever the size
            // of the test program.
            const rlim_t limit = OwnStatusKib(c.mapped) * 1024 + 256 * kMiB;
            // Only the soft limit gets the number. If the kernel refuses, the empty result fails
            // the size check in the parent.
            const rlimit lowered{limit, RLIM_INFINITY};
            if (setrlimit(c.resource, &lowered) != 0)
                return std::vector<std::uint64_t>{};
            return std::vector<std::uint64_t>{AvailableMemoryBytes()};
        });
        ASSERT_EQ(room.size(), 1u) << c.mapped;
        EXPECT_LE(room[0], 256 * kMiB) << c.mapped;
        // 16 MiB are allowed for what the child maps between reading its status and measuring. The
        // machine itself must also have more than 240 MiB available, as the least of all sources
        // is returned.
        EXPECT_GT(room[0], 240 * kMiB) << c.mapped;
    }
}

// A child cgroup of the process's own in the cgroup v1 memory hierarchy at its
// usual place, removed when it goes; none when the process may not make one.
class V1MemoryCgroup {
public:
    V1MemoryCgroup()
    {
        std::ifstream cgroups("/proc/self/cgroup");
        std::string line;
        while (std::getline(cgroups, line)) {
            // The match starts at the colon before "memory", and 8 characters on is the slash of
            // the path: "4:memory:/a" gives /sys/fs/cgroup/memory/a, and the new folder goes below
            // that.
            const std::size_t at = line.find(":memory:/");
            if (at != std::string::npos)
                m_folder = fs::path("/sys/fs/cgroup/memory" + line.substr(at + 8)) / ("vesk-" + std::to_string(getpid()));
        }
        std::error_code error;
        // create_directory also returns false for a folder that already exists, so the destructor
        // removes only one made here. The error code keeps a refusal from throwing.
        if (m_folder.empty() || !fs::create_directory(m_folder, error))
            m_folder.clear();
    }
    ~V1MemoryCgroup()
    {
        // rmdir and not remove_all: the kernel's control files in a cgroup cannot be deleted one
        // by one, but go with the folder. It works only once no process is left in the cgroup.
        if (!m_folder.empty())
            rmdir(m_folder.c_str());
    }

    const fs::path& Folder() const { return m_folder; }

    // Writes `text` into a file of the cgroup; false when the kernel refuses.
    bool Set(const char* file, const std::string& text) const
    {
        std::ofstream out(m_folder / file);
        // The flush makes the write happen now, so that a refusal by the kernel shows in the
        // stream's state before it is returned.
        out << text << std::flush;
        return out.good();
    }

private:
    // Empty when no cgroup was made.
    fs::path m_folder;
};

TEST(MemoryBudgetLimits, ARealV1MemoryCgroupLimitsTheRoomAndItsUseLowersIt)
{
    const V1MemoryCgroup cgroup;
    if (cgroup.Folder().empty())
        GTEST_SKIP() << "no cgroup v1 memory hierarchy at /sys/fs/cgroup/memory that this process may add to "
                        "(needs root on a host with the v1 or hybrid layout)";
    // Set before the child joins, so that its first measurement is already under the limit.
    ASSERT_TRUE(cgroup.Set("memory.limit_in_bytes", std::to_string(300 * kMiB)));
    const std::vector<std::uint64_t> room = InChild([&] {
        // getpid() is the child's here, so only the child moves. The test program stays outside,
        // and the cgroup is empty again when its destructor runs.
        if (!cgroup.Set("cgroup.procs", std::to_string(getpid())))
            return std::vector<std::uint64_t>{};
        const std::uint64_t before = AvailableMemoryBytes();
        std::vector<char> used(64 * kMiB);
        std::memset(used.data(), 1, used.size());
        // Returning a byte of the buffer makes its contents count, so the writes cannot be
        // optimised away.
        return std::vector<std::uint64_t>{before, AvailableMemoryBytes(), std::uint64_t(used[used.size() / 2])};
    });
    ASSERT_EQ(room.size(), 3u);
    EXPECT_LE(room[0], 300 * kMiB);
    // 20 MiB are allowed for what the child itself uses in the cgroup.
    EXPECT_GT(room[0], 280 * kMiB);
    // The 64 MiB touched, with an eighth more under AddressSanitizer (its
    // shadow of them).
    EXPECT_GE(room[0] - room[1], 63 * kMiB);
    // 64 MiB and an eighth make 72; the other 12 are slack.
    EXPECT_LE(room[0] - room[1], 84 * kMiB);
}

TEST(FileLoadBudget, OverridesNestAndEndWithTheirScope)
{
    const std::uint64_t machine = FileLoadBudgetBytes();
    EXPECT_LE(machine, AvailableMemoryBytes());
    {
        FileLoadBudgetOverride outer(1000);
        EXPECT_EQ(FileLoadBudgetBytes(), 1000u);
        {
            FileLoadBudgetOverride inner(0);
            // Zero is an override like any other and does not mean that none is set.
            EXPECT_EQ(FileLoadBudgetBytes(), 0u);
        }
        EXPECT_EQ(FileLoadBudgetBytes(), 1000u);
    }
    // The outer override has ended too, so the machine's own budget counts again.
    EXPECT_GT(FileLoadBudgetBytes(), 1000u);
}

// What is reserved for drawings still to be made is left out of what a load
// and a drawing may take, until it is released; a moved reservation is
// released once.
TEST(FileLoadBudget, ReservationsAreLeftOutUntilReleased)
{
    const std::uint64_t available = AvailableMemoryBytes();
    // Keeps the doubling below from overflowing, and stops here when the available memory is
    // unknown and reads as the largest number.
    ASSERT_LT(available, std::numeric_limits<std::uint64_t>::max() / 4);
    // Reservations are counted for the whole process, so the test compares with this start value
    // and not with zero.
    std::uint64_t before = ReservedMemoryBytes();
    {
        MemoryReservation held;
        // Twice what is available stays above it even if the free memory changes meanwhile; the
        // room must then read 0 and not wrap around.
        held.Add(2 * available);
        EXPECT_EQ(ReservedMemoryBytes(), before + 2 * available);
        EXPECT_EQ(UnreservedMemoryBytes(), 0u);
        EXPECT_EQ(FileLoadBudgetBytes(), 0u);
        MemoryReservation moved(std::move(held));
        // The move empties the source and leaves the total as it was, so the two destructors
        // together give the amount back once.
        EXPECT_EQ(held.Bytes(), 0u);
        EXPECT_EQ(moved.Bytes(), 2 * available);
        EXPECT_EQ(FileLoadBudgetBytes(), 0u);
    }
    EXPECT_EQ(ReservedMemoryBytes(), before);
    EXPECT_GT(FileLoadBudgetBytes(), 0u);
    MemoryReservation released;
    released.Add(2 * available);
    // Gives the amount back at once, while the object still lives.
    released.Release();
    EXPECT_EQ(ReservedMemoryBytes(), before);
    EXPECT_GT(UnreservedMemoryBytes(), 0u);
}

}  // namespace
