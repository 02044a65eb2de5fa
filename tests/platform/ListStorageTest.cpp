/*
 * Exercises list storage on both sides of the size where blocks change from heap to mapping:
 * through vectors that use the list allocator, and through raw blocks that are allocated, grown,
 * freed or handed to a list. Raw blocks carry no size of their own here, so the caller passes the
 * byte count at each step. Ownership moves with the pointer: whoever adopts or takes a block
 * releases it, and an offer frees what nobody took by the end of its scope.
 */
#include "platform/GlobalMemory.h"
#include "platform/LargeMemory.h"
#include "platform/ListStorage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using List = std::vector<int, TQvListAllocator<int>>;

// Sizes on both sides of the line between heap and mapping.
constexpr std::size_t kSmall = 1000;
// The 17 extra ints outweigh what the division rounds off, so the byte count always lies above
// kHugePageWorthBytes.
constexpr std::size_t kLarge = kHugePageWorthBytes / sizeof(int) + 17;

TEST(ListStorage, ListsOfEverySizeBehaveAsVectors)
{
    for (std::size_t count : {kSmall, kLarge}) {
        List list(count, 3);
        list.push_back(4);
        list.resize(count / 2);
        // Growing again must write zeros over the old threes: with 1000 elements, 500 to 999 held
        // 3 before and read 0 now.
        list.resize(count);
        EXPECT_EQ(list[0], 3);
        EXPECT_EQ(list[count / 2], 0);
        List copy = list;
        EXPECT_EQ(copy, list);
        list.shrink_to_fit();
        EXPECT_EQ(list.size(), count);
    }
}

TEST(ListStorage, GrowingKeepsTheContents)
{
    for (std::size_t count : {kSmall, kLarge}) {
        auto* data = static_cast<int*>(AllocateListStorage(count * sizeof(int)));
        ASSERT_NE(data, nullptr);
        for (std::size_t i = 0; i < count; ++i)
            data[i] = static_cast<int>(i);
        // The old pointer is dead after this call; only the returned one is used and freed, with
        // the grown byte count.
        auto* grown = static_cast<int*>(GrowListStorage(data, count * sizeof(int), 3 * count * sizeof(int)));
        ASSERT_NE(grown, nullptr);
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(grown[i], static_cast<int>(i));
        grown[3 * count - 1] = 1;
        FreeListStorage(grown, 3 * count * sizeof(int));
    }
}

TEST(ListStorage, AdoptedStorageBecomesTheListWithItsContents)
{
    for (std::size_t count : {kSmall, kLarge}) {
        auto* data = static_cast<int*>(AllocateListStorage(count * sizeof(int)));
        ASSERT_NE(data, nullptr);
        for (std::size_t i = 0; i < count; ++i)
            data[i] = static_cast<int>(i) - 5;
        // Seven ones to start with, so adoption has to replace contents and not only fill an empty
        // list.
        List list(7, 1);
        AdoptListStorage(list, data, count);
        // The same address shows that nothing was copied; the list now owns the block, so the test
        // does not free it.
        EXPECT_EQ(list.data(), data);
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.front(), -5);
        EXPECT_EQ(list.back(), static_cast<int>(count) - 6);
        // Once adopted, a list value-initialises as any other.
        list.resize(count + 2);
        EXPECT_EQ(list.back(), 0);
    }
}

TEST(ListStorage, AnOfferNobodyTakesIsFreedAndOnlyTheExactSizeIsTaken)
{
    auto* data = static_cast<char*>(AllocateListStorage(kSmall * sizeof(int)));
    int outside = 0;
    {
        ListStorageOffer offer(data, kSmall * sizeof(int));
        EXPECT_TRUE(ListStorageOffer::Covers(data + 5));
        EXPECT_FALSE(ListStorageOffer::Covers(data + kSmall * sizeof(int)));
        EXPECT_FALSE(ListStorageOffer::Covers(&outside));
        // Another thread's lists never take it.
        std::thread([] { EXPECT_EQ(ListStorageOffer::Take(kSmall * sizeof(int)), nullptr); }).join();
        // This asks for 1000 bytes while 4000 are on offer: a larger block does not serve a
        // smaller request.
        EXPECT_EQ(ListStorageOffer::Take(kSmall), nullptr);
    }
    EXPECT_FALSE(ListStorageOffer::Covers(data + 5));
    EXPECT_EQ(ListStorageOffer::Take(kSmall * sizeof(int)), nullptr);
}

TEST(ListStorage, TheDataOfALargeBlockCanBeTakenOut)
{
    const std::size_t bytes = kLarge * sizeof(int);
    HGLOBAL large = GlobalAlloc(GHND, bytes);
    HGLOBAL small = GlobalAlloc(GHND, kSmall);
    ASSERT_NE(large, nullptr);
    static_cast<int*>(GlobalLock(large))[kLarge - 1] = 42;
    EXPECT_EQ(GlobalTakeData(large, nullptr), nullptr) << "a locked block keeps its data";
    GlobalUnlock(large);
    std::size_t taken = 0;
    void* data = GlobalTakeData(large, &taken);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(taken, bytes);
    // The handle outlives its data and reports size 0, while the bytes now belong to the taker.
    EXPECT_EQ(GlobalSize(large), 0u);
    List list;
    AdoptListStorage(list, data, kLarge);
    EXPECT_EQ(list.back(), 42);
    EXPECT_EQ(GlobalTakeData(small, &taken), nullptr) << "small blocks are not list storage";
    EXPECT_NE(GlobalSize(small), 0u);
    GlobalFree(small);
    EXPECT_EQ(GlobalTakeData(small, &taken), nullptr);
}

}  // namespace
