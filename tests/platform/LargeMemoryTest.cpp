#include "platform/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(LargeMemory, MappedBlocksAreAlignedZeroFilledAndGivenBackInParts)
{
    const std::size_t bytes = 3 * kHugePageBytes;
    auto* data = static_cast<unsigned char*>(MapLargeBlock(bytes, kHugePageBytes));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % kHugePageBytes, 0u);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[bytes - 1], 0);
    std::memset(data, 1, bytes);
    // Each huge page can go back on its own.
    UnmapLargeBlock(data + kHugePageBytes, kHugePageBytes);
    EXPECT_EQ(data[kHugePageBytes - 1], 1);
    EXPECT_EQ(data[2 * kHugePageBytes], 1);
    UnmapLargeBlock(data, kHugePageBytes);
    UnmapLargeBlock(data + 2 * kHugePageBytes, kHugePageBytes);
    EXPECT_EQ(MapLargeBlock(0, kHugePageBytes), nullptr);
}

TEST(LargeMemory, ReservingInHugePagesKeepsTheVectorUsable)
{
    std::vector<int> small, large;
    ReserveInHugePages(small, 10);
    ReserveInHugePages(large, kHugePageWorthBytes);
    EXPECT_GE(small.capacity(), 10u);
    EXPECT_GE(large.capacity(), kHugePageWorthBytes);
    large.assign(kHugePageWorthBytes, 7);
    EXPECT_EQ(large.back(), 7);
    AdviseHugePages(nullptr, kHugePageWorthBytes);
}

// A vector that grows from heap blocks into mapped ones (and back when it
// shrinks to fit) keeps its contents at every step.
TEST(LargeMemory, HugePageAllocatorKeepsTheVectorWhileItMoves)
{
    std::vector<std::uint32_t, HugePageAllocator<std::uint32_t>> values;
    for (std::uint32_t i = 0; i < 3 * kHugePageBytes / sizeof(std::uint32_t); ++i)
        values.push_back(i);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % kHugePageBytes, 0u);
    values.resize(1000);
    values.shrink_to_fit();
    ASSERT_EQ(values.size(), 1000u);
    for (std::uint32_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], i);
}

TEST(LargeMemory, DiscardingGivesBackOnlyTheWholePagesInsideTheRange)
{
    const std::size_t page = 4096;
    std::vector<unsigned char> block(8 * page + 100, 1);
    // The range starts 100 bytes into the block's first whole page and ends
    // 100 bytes into its fifth: the second, third and fourth whole pages go.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block.data());
    const std::size_t first = (page - start % page) % page;  // offset of the first whole page
    DiscardPages(block.data() + first + 100, 4 * page);
    for (std::size_t i = 0; i < block.size(); ++i) {
        const bool discarded = i >= first + page && i < first + 4 * page;
        ASSERT_EQ(block[i], discarded ? 0 : 1) << i;
    }
    DiscardPages(nullptr, page);
    DiscardPages(block.data() + first + 1, page);  // no whole page inside
    EXPECT_EQ(block[first + 1], 1);
    EXPECT_EQ(block[first + page - 1], 1);
}
