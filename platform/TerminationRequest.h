// The request to end the program, as a termination signal makes it.
//
// The signal's handler sets it beside its pipe write, and the steps that can
// hold the GUI thread for seconds (a model's conversion, a new object's
// extent, the arrays a frame builds and its draw calls from them) look at it
// as they go and stop, leaving nothing half-made, so that the event loop soon
// gets to the close the signal asked for. It stays set until cleared: once
// asked to end, the program starts no long step anew.
#pragma once

#include "VeskPlatform.h"

// Sets the request. Async-signal-safe: one store to a lock-free atomic.
VESK_API void RequestTermination() noexcept;
// Whether the request was made since it was last cleared. Cheap enough for
// inner loops, though they look every few thousand items.
VESK_API bool IsTerminationRequested() noexcept;
// Forgets the request, for a program (or a test) that goes on running.
VESK_API void ClearTerminationRequest() noexcept;

// How many items an inner loop may go through between two looks at the
// request: a few milliseconds of the longest loops.
constexpr std::size_t kTerminationPollItems = std::size_t{1} << 16;

// An inner loop's look at the request: at its first item, then once every
// kTerminationPollItems items.
class CTerminationPoll {
public:
    // Counts one item; true when the request is made and was looked at now.
    bool Requested() noexcept
    {
        if (--m_untilLook != 0)
            return false;
        m_untilLook = kTerminationPollItems;
        return IsTerminationRequested();
    }

private:
    std::size_t m_untilLook = 1;  // items left until the next look
};
