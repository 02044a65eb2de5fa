// Heap returns: a take tells how far the heap's use fell since the first
// request, so that a small close gives nothing back; a return gives the free
// pages back on its own thread while the heap goes on serving the caller.
#include "platform/HeapReturn.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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

constexpr std::size_t kPage = 4096;

// The resident pages of [data, data + bytes), both page-aligned; the memory
// need not be in use.
std::size_t ResidentPages(const char* data, std::size_t bytes)
{
    std::vector<unsigned char> pages(bytes / kPage);
    if (mincore(const_cast<char*>(data), bytes, pages.data()) != 0)
        return static_cast<std::size_t>(-1);
    std::size_t resident = 0;
    for (const unsigned char page : pages)
        resident += page & 1;
    return resident;
}

// The whole pages of a block given back past its first bytes (the
// allocator's links).
std::size_t ResidentPagesGivenBack(const void* data, std::size_t bytes)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(data) + 4 * sizeof(void*);
    const auto first = (begin + kPage - 1) & ~(kPage - 1);
    const auto last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
    return ResidentPages(reinterpret_cast<const char*>(first), last - first);
}

// A background return held while it gives its pages back, until the test's
// thread has used its heap (or for 10 s, when that thread cannot).
struct HeldReturn {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::size_t residentGivenBack = 0;  // of the block given back when held
    bool served = false;
    bool timedOut = false;
};

HeldReturn g_held;

void HoldReturn(const void* data, std::size_t bytes)
{
    std::unique_lock<std::mutex> lock(g_held.mutex);
    g_held.held = true;
    g_held.residentGivenBack = ResidentPagesGivenBack(data, bytes);
    g_held.changed.notify_all();
    g_held.timedOut = !g_held.changed.wait_for(lock, std::chrono::seconds(10), [] { return g_held.served; });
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

TEST(HeapReturn, TheHeapServesItsThreadWhileAReturnGivesItsPagesBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap of the C library";
#endif
    SetUpHeapForReturns();
    // Free stretches of 1 MiB with resident pages, each between blocks in use,
    // three times what a return leaves with its pages.
    constexpr std::size_t kStretch = std::size_t{1} << 20;
    std::vector<char*> blocks(6 * kHeapKeptFree / kStretch + 1);
    for (char*& block : blocks) {
        block = static_cast<char*>(std::malloc(kStretch));
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kStretch);
    }
    std::vector<const char*> stretches;
    for (std::size_t i = 1; i + 1 < blocks.size(); i += 2) {
        stretches.push_back(blocks[i]);
        std::free(std::exchange(blocks[i], nullptr));
    }
    const std::size_t inUse = MeasureHeap().inUse;
    g_held.held = g_held.served = g_held.timedOut = false;
    g_held.residentGivenBack = 0;
    SetHeapReturnPause(HoldReturn);
    ReturnHeapInBackground();
    {
        std::unique_lock<std::mutex> lock(g_held.mutex);
        g_held.changed.wait_for(lock, std::chrono::seconds(10), [] { return g_held.held; });
    }
    // Blocks that take the heap's lock, while the return holds what it took.
    const auto more = Allocate(std::size_t{4} << 20);
    {
        std::lock_guard<std::mutex> lock(g_held.mutex);
        g_held.served = true;
        g_held.changed.notify_all();
    }
    WaitForHeapReturn();
    SetHeapReturnPause(nullptr);
    EXPECT_TRUE(g_held.held) << "no return held while it gave its pages back";
    EXPECT_EQ(g_held.residentGivenBack, 0u) << "the pages of the first block given back";
    EXPECT_FALSE(g_held.timedOut) << "the heap kept its thread waiting while the return was held";
    // All pages back but those of the free memory left (the first page of a
    // stretch holds the allocator's links, the last the next block's).
    std::size_t resident = 0;
    for (const char* stretch : stretches) {
        const auto first = (reinterpret_cast<std::uintptr_t>(stretch) + kPage - 1) & ~(kPage - 1);
        resident += ResidentPages(reinterpret_cast<const char*>(first + kPage), kStretch - 2 * kPage);
    }
    EXPECT_LE(resident, kHeapKeptFree / kPage);
    // What the return took is free again: the heap holds what it held and the
    // blocks allocated meanwhile.
    EXPECT_LE(MeasureHeap().inUse, inUse + (std::size_t{5} << 20));
    for (char* block : blocks)
        std::free(block);
}
