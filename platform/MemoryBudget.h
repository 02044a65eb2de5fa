// How much memory one file load may take, so that a file that asks for more
// than the machine has fails its load instead of exhausting the machine.
#pragma once

#include "VeskPlatform.h"

#include <cstdint>
#include <string>

// Where the kernel tells the memory left; the defaults describe the running
// process.
struct MemoryInfoFiles {
    std::string meminfo = "/proc/meminfo";
    std::string mountinfo = "/proc/self/mountinfo";
    std::string cgroup = "/proc/self/cgroup";
};

// The bytes the machine can still give: MemAvailable, lowered to the room
// left under each cgroup v2 memory limit (memory.max less memory.current)
// of the process's cgroup and of every cgroup above it. UINT64_MAX when the
// kernel tells nothing (no /proc).
VESK_API std::uint64_t AvailableMemoryBytes(const MemoryInfoFiles& files = MemoryInfoFiles());

// The most one file load may take, asked at its start: half of what is
// available, since what is loaded is then drawn (display lists hold every
// point again) and the rest of the system goes on. What a
// FileLoadBudgetOverride sets while one lives.
VESK_API std::uint64_t FileLoadBudgetBytes();

// Makes FileLoadBudgetBytes answer `bytes` while it lives (tests, fuzz
// targets). Overrides nest; not for use by two threads at once.
class VESK_API FileLoadBudgetOverride {
public:
    explicit FileLoadBudgetOverride(std::uint64_t bytes);
    ~FileLoadBudgetOverride();
    FileLoadBudgetOverride(const FileLoadBudgetOverride&) = delete;
    FileLoadBudgetOverride& operator=(const FileLoadBudgetOverride&) = delete;

private:
    bool m_outerSet;
    std::uint64_t m_outerBytes;
};
