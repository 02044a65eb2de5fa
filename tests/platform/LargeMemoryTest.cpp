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
