#include "Progress.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kReportEvery = 10000;

int ClampToInt(std::uint64_t value)
{
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

bool ProgressTicker::Tick()
{
    if (callback_ && count_ % kReportEvery == 0 &&
        callback_(ClampToInt(count_), ClampToInt(total_)) == 0)
        return false;
    ++count_;
    return true;
}

bool ReportProgress(ProgressCallbackProc callback, std::uint64_t current, std::uint64_t total)
{
    return !callback || callback(ClampToInt(current), ClampToInt(total)) != 0;
}
