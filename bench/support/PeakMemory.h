// The resident memory of this benchmark process and its peak, from
// /proc/self, for the counters of memory growth during a timed step.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

// Resident memory in kB from /proc/self/status ("VmRSS" now, "VmHWM" the peak).
inline long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field) + 1));
    return 0;
}

// Restarts the peak (VmHWM) at the current resident size.
inline void ResetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
