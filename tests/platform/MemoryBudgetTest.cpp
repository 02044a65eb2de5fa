// What the machine can give a load: MemAvailable, lowered by the cgroup v2
// limits of the process's cgroup and those above it, read from a made-up
// /proc and cgroup tree.
#include "platform/MemoryBudget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
const std::string kMemInfo = "MemTotal:       8192 kB\nMemFree:        1024 kB\nMemAvailable:   4096 kB\n";

// memory.max and memory.current of one cgroup folder below the mount.
struct Limit {
    std::string folder;
    std::string max;
    std::string current;
};

struct Case {
    const char* what;
    std::string meminfo;  // empty: no meminfo file
    std::string mountRoot;
    std::string cgroupLine;
    std::vector<Limit> limits;
    std::uint64_t expected;
};

class MemoryBudget : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { fs::create_directories(mount); }
    void TearDown() override { fs::remove_all(dir); }

    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

    MemoryInfoFiles Files(const Case& c)
    {
        MemoryInfoFiles files{(dir / "meminfo").string(), (dir / "mountinfo").string(), (dir / "cgroup").string()};
        if (!c.meminfo.empty())
            Write(files.meminfo, c.meminfo);
        // A version 1 hierarchy first, which is not the one.
        Write(files.mountinfo, "35 31 0:32 / /sys/fs/cgroup/memory rw - cgroup cgroup rw,memory\n"
                               "41 31 0:38 " + c.mountRoot + " " + (dir / "cg\\040v2").string() +
                                   " rw,relatime shared:9 - cgroup2 cgroup2 rw\n");
        Write(files.cgroup, "4:memory:/elsewhere\n" + c.cgroupLine + "\n");
        for (const Limit& limit : c.limits) {
            fs::create_directories(mount / limit.folder);
            Write(mount / limit.folder / "memory.max", limit.max + "\n");
            Write(mount / limit.folder / "memory.current", limit.current + "\n");
        }
        return files;
    }

    fs::path dir = fs::temp_directory_path() / ("vesk-memory-" + std::to_string(getpid()));
    fs::path mount = dir / "cg v2";
};

TEST_P(MemoryBudget, AvailableIsTheLeastOfMemAvailableAndEveryCgroupsRoom)
{
    const Case& c = GetParam();
    EXPECT_EQ(AvailableMemoryBytes(Files(c)), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MemoryBudget,
    ::testing::Values(
        Case{"no limit anywhere", kMemInfo, "/", "0::/a/b", {}, 4096 * 1024},
        Case{"the own cgroup's limit less its use", kMemInfo, "/", "0::/a/b", {{"a/b", "3000000", "1000000"}},
             2000000},
        Case{"a parent's limit counts; max means none", kMemInfo, "/", "0::/a/b",
             {{"a/b", "max", "5"}, {"a", "1500000", "1000000"}}, 500000},
        Case{"the least room of all levels", kMemInfo, "/", "0::/a/b",
             {{"a/b", "900000", "100000"}, {"a", "1500000", "1000000"}, {"", "9000000", "10"}}, 500000},
        Case{"use above the limit leaves nothing", kMemInfo, "/", "0::/a/b", {{"a/b", "100", "200"}}, 0},
        Case{"a limit above MemAvailable", kMemInfo, "/", "0::/a", {{"a", "99999999999", "0"}}, 4096 * 1024},
        Case{"the mount shows the hierarchy from the process's namespace", kMemInfo, "/ns", "0::/ns/b",
             {{"b", "1000", "0"}}, 1000},
        Case{"a cgroup outside the mounted part", kMemInfo, "/ns", "0::/other", {{"", "1000", "0"}},
             4096 * 1024},
        Case{"no meminfo: only the cgroup", "", "/", "0::/", {{"", "1000", "1"}}, 999},
        Case{"nothing known", "", "/", "0::/", {}, kUnlimited}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FileLoadBudget, OverridesNestAndEndWithTheirScope)
{
    const std::uint64_t machine = FileLoadBudgetBytes();
    EXPECT_LE(machine, AvailableMemoryBytes());
    {
        FileLoadBudgetOverride outer(1000);
        EXPECT_EQ(FileLoadBudgetBytes(), 1000u);
        {
            FileLoadBudgetOverride inner(0);
            EXPECT_EQ(FileLoadBudgetBytes(), 0u);
        }
        EXPECT_EQ(FileLoadBudgetBytes(), 1000u);
    }
    EXPECT_GT(FileLoadBudgetBytes(), 1000u);
}

}  // namespace
