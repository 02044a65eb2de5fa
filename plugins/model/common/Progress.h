// Progress reports of the model plug-ins through the host's ProgressCallback.
#pragma once

#include "core/ProgressCallback.h"

#include <cstdint>

// A reader's units (lines, DXF groups, 3DS chunks, STL records): before each
// unit it reads, Tick reports (units read so far, total) whenever that
// count is a multiple of 10,000, and counts the unit.
class ProgressTicker {
public:
    ProgressTicker(ProgressCallbackProc callback, std::uint64_t total)
        : callback_(callback), total_(total) {}

    // False once the callback asked to cancel. Inline: it runs once a line.
    bool Tick()
    {
        if (callback_ && count_ % kReportEvery == 0 && !Report())
            return false;
        ++count_;
        return true;
    }
    std::uint64_t Count() const { return count_; }

private:
    static constexpr std::uint64_t kReportEvery = 10000;

    // The callback's answer to (count_, total_).
    bool Report() const;

    ProgressCallbackProc callback_;
    std::uint64_t total_;
    std::uint64_t count_ = 0;
};

// A writer's report before an element: false once the callback asked to
// cancel. Arguments beyond the int range are clamped.
bool ReportProgress(ProgressCallbackProc callback, std::uint64_t current, std::uint64_t total);
