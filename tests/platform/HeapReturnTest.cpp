// Heap returns: a take tells how far the heap's use fell since the first
// request, so that a small close gives nothing back.
#include "platform/HeapReturn.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

// Blocks well below the allocator's mapping threshold, so they live in a heap.
constexpr std::size_t kBlock = 512;

std::vector<std::unique_ptr<char[]>> Allocate(std::size_t bytes)
{
    std::vector<std::unique_ptr<char[]>> blocks(bytes / kBlock);
    for (auto& block : blocks)
        block.reset(new char[kBlock]);
    return blocks;
}

}  // namespace

TEST(HeapReturn, ATakeTellsHowFarTheHeapsUseFellSinceTheFirstRequest)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap statistics";
#endif
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    TakeHeapReturnRequest();
    EXPECT_EQ(TakeHeapReturnRequest(), 0u) << "no request";
    const struct {
        std::size_t before, after;  // freed before and after the first request
        std::size_t least, most;    // the fall the take tells
    } cases[] = {{0, 32 * kMiB, 31 * kMiB, 35 * kMiB},  // each block carries a header
                 {32 * kMiB, 0, 0, kMiB},
                 {16 * kMiB, 16 * kMiB, 15 * kMiB, 18 * kMiB}};
    for (const auto& c : cases) {
        auto early = Allocate(c.before);
        auto late = Allocate(c.after);
        early.clear();
        RequestHeapReturn();
        late.clear();
        RequestHeapReturn();  // a later request of the same batch moves nothing
        EXPECT_TRUE(IsHeapReturnRequested());
        const std::size_t fell = TakeHeapReturnRequest();
        EXPECT_GE(fell, c.least) << c.before << " " << c.after;
        EXPECT_LE(fell, c.most) << c.before << " " << c.after;
        EXPECT_FALSE(IsHeapReturnRequested());
    }
}

TEST(HeapReturn, ABackgroundReturnCompletesOnItsOwnThread)
{
    const struct {
        void (*start)();
        bool onCaller;  // the return runs on the thread that asks for it
    } cases[] = {{ReturnHeap, true}, {ReturnHeapInBackground, false}};
    for (const auto& c : cases) {
        const unsigned before = HeapReturnCount();
        c.start();
        WaitForHeapReturn();
        EXPECT_EQ(HeapReturnCount(), before + 1);
        EXPECT_EQ(LastHeapReturnThread() == std::this_thread::get_id(), c.onCaller) << c.onCaller;
    }
}
