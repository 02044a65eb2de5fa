// How much memory one file load may take, so that a file that asks for more
// than the machine has fails its load instead of exhausting the machine.
#pragma once

#include "VeskPlatform.h"

#include <cstdint>
#include <optional>
#include <string>

// Where the kernel tells the memory left; the defaults describe the running
// process.
struct MemoryInfoFiles {
    std::string meminfo = "/proc/meminfo";
    std::string mountinfo = "/proc/self/mountinfo";
    std::string cgroup = "/proc/self/cgroup";
    std::string status = "/proc/self/status";
    // Soft limits of the address space (RLIMIT_AS) and of the data segment
    // (RLIMIT_DATA) in bytes, UINT64_MAX for none; nullopt: the process's own.
    std::optional<std::uint64_t> addressSpaceLimit;
    std::optional<std::uint64_t> dataLimit;
};

// The bytes the process can still take: the least of
// - MemAvailable;
// - for each cgroup v2 memory limit of the process's cgroup and of every
//   cgroup above it: memory.max less memory.current, plus the inactive file
//   pages of memory.stat (page cache the kernel reclaims before it kills);
// - the same for cgroup v1: memory.limit_in_bytes (or the lower
//   hierarchical_memory_limit of memory.stat, which also holds the limits
//   above the mounted part) less memory.usage_in_bytes plus
//   total_inactive_file;
// - RLIMIT_AS less VmSize and RLIMIT_DATA less VmData.
// Every mount of a hierarchy that holds the process's cgroup is read.
// UINT64_MAX when nothing is known (no /proc, no limits).
VESK_API std::uint64_t AvailableMemoryBytes(const MemoryInfoFiles& files = MemoryInfoFiles());

// What is available less what the loaded objects reserved for drawings not
// made yet (MemoryReservation.h).
VESK_API std::uint64_t UnreservedMemoryBytes();

// The most one file load may take, asked at its start: half of what is
// available and not reserved, since what is loaded is then drawn (display
// lists hold every point again) and the rest of the system goes on. What a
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
