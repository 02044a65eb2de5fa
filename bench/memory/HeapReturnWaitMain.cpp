// vesk_heap_return_wait: how long a thread that allocates waits while its
// heap is given back on another thread, for a heap fragmented on purpose
// (the worst a program can make): the main heap filled with blocks of 4,000
// bytes, their pages written, and 7 of every 8 freed, so that a page or more
// lies free between every two blocks still in use. The main thread then
// starts the return and, every 10 ms until it ends, allocates a block of
// 4 KiB (larger than the allocator's per-thread cache serves, so each takes
// the heap's lock); its longest lateness is the wait.
//
//   vesk_heap_return_wait return|trim MIB
//     return: the program's return (ReturnHeapInBackground).
//     trim:   the C library's malloc_trim on a thread of its own, as the
//             program returned the heap before.
// One line: the heap's size, the time the program's return took the free
// memory on the main thread (counted as a wait), the return's time on its
// thread, the longest wait, the resident sizes before and after. Never part
// of the test run.
#include "bench/support/PeakMemory.h"
#include "platform/HeapReturn.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlock = 4000;
constexpr int kKeptOneIn = 8;
constexpr auto kTick = std::chrono::milliseconds(10);

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The blocks kept of `mib` MiB written and 7 in 8 freed.
std::vector<char*> Fragment(std::size_t mib)
{
    std::vector<char*> blocks((mib << 20) / kBlock);
    for (char*& block : blocks) {
        block = static_cast<char*>(std::malloc(kBlock));
        std::memset(block, 1, kBlock);
    }
    std::vector<char*> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % kKeptOneIn == 0)
            kept.push_back(blocks[i]);
        else
            std::free(blocks[i]);
    }
    return kept;
}

// Ticks every 10 ms, allocating, until `ended`: the longest lateness in ms.
double LongestLateness(const std::atomic<bool>& ended)
{
    double longest = 0;
    std::unique_ptr<char[]> held;
    auto due = Clock::now() + kTick;
    while (!ended.load()) {
        std::this_thread::sleep_until(due);
        held.reset(new char[4096]);
        const auto now = Clock::now();
        longest = std::max(longest, Ms(now - due));
        due = now + kTick;
    }
    return longest;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string how = argc == 3 ? argv[1] : "";
    const std::size_t mib = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 0;
    if ((how != "return" && how != "trim") || mib == 0) {
        std::fprintf(stderr, "usage: %s return|trim MIB\n", argv[0]);
        return 2;
    }
    SetUpHeapForReturns();
    const std::vector<char*> kept = Fragment(mib);
    const double rssBefore = double(StatusKb("VmRSS")) / 1024;
    std::atomic<bool> ended{false};
    double returnMs = 0;
    // The program's return takes the free memory on this thread first.
    double takeMs = 0;
    std::thread waiter;
    if (how == "trim") {
        waiter = std::thread([&] {
            const auto start = Clock::now();
            malloc_trim(0);
            returnMs = Ms(Clock::now() - start);
            ended = true;
        });
    } else {
        const auto start = Clock::now();
        ReturnHeapInBackground();
        takeMs = Ms(Clock::now() - start);
        waiter = std::thread([&] {
            WaitForHeapReturn();
            returnMs = LastHeapReturnSeconds() * 1e3;
            ended = true;
        });
    }
    const double longest = std::max(takeMs, LongestLateness(ended));
    waiter.join();
    std::printf("%s %zu MiB: taken in %.1f ms, returned in %.1f ms on its thread, longest wait %.1f ms, resident "
                "%.1f -> %.1f MiB\n",
                how.c_str(), mib, takeMs, returnMs, longest, rssBefore, double(StatusKb("VmRSS")) / 1024);
    for (char* block : kept)
        std::free(block);
    return 0;
}
