/*
 * Passes 64-bit counts to the int callback, clamped to the int maximum, and reads a nonzero answer
 * as permission to go on.
 */
#include "Progress.h"

#include <algorithm>
#include <limits>

namespace {

int ClampToInt(std::uint64_t value)
{
    return static_cast<int>(std::min<std::uint64_t>(value, std::numeric_limits<int>::max()));
}

}  // namespace

bool ProgressTicker::Report() const
{
    // Tick has already ruled out a null callback.
    return callback_(ClampToInt(count_), ClampToInt(total_)) != 0;
}

bool ReportProgress(ProgressCallbackProc callback, std::uint64_t current, std::uint64_t total)
{
    return !callback || callback(ClampToInt(current), ClampToInt(total)) != 0;
}
