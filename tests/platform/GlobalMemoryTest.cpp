/*
 * Checks the handle-based memory blocks through their whole life: allocate, lock to get a pointer,
 * unlock, free. The lock count, read back through the flags, ties these calls together, and a
 * handle that is freed or was never given out must yield each call's failure result. The last test
 * adds a byte budget that applies to a thread while a scope is open on it.
 */
#include "platform/GlobalMemory.h"
#include "platform/LoadBudget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

TEST(GlobalMemory, ZeroInitBlockIsZeroFilledAndSized)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 100u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // Zero here means that no lock is left, not that the call failed.
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

// A model-sized block has a mapping of its own; it behaves as any other.
TEST(GlobalMemory, LargeBlocksWorkAsAnyOther)
{
    // 6 MiB and 3 bytes, so not a whole number of pages: a size rounded up to pages would fail the
    // exact comparison below.
    const std::size_t bytes = (std::size_t(6) << 20) + 3;
    for (unsigned flags : {GMEM_MOVEABLE | GMEM_ZEROINIT, GMEM_MOVEABLE}) {
        HGLOBAL block = GlobalAlloc(flags, bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), bytes);
        auto* data = static_cast<unsigned char*>(GlobalLock(block));
        ASSERT_NE(data, nullptr);
        // Without the zero-fill flag the contents are unspecified, so they are not looked at
        // before being written.
        if (flags & GMEM_ZEROINIT) {
            EXPECT_EQ(data[0], 0);
            EXPECT_EQ(data[bytes / 2], 0);
            EXPECT_EQ(data[bytes - 1], 0);
        }
        std::memset(data, 0x5A, bytes);
        EXPECT_EQ(GlobalUnlock(block), 0);
        EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[bytes - 1], 0x5A);
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
        // Once freed, a large block's handle must be refused like a small one's: size 0, and a
        // free that hands the handle back.
        EXPECT_EQ(GlobalSize(block), 0u);
        EXPECT_EQ(GlobalFree(block), block);
    }
}

TEST(GlobalMemory, LockCountsInLowByteOfFlags)
{
    HGLOBAL block = GlobalAlloc(GHND, 8);
    EXPECT_EQ(GlobalFlags(block), 0u);
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    // Nested locks give the same address, and each needs its own unlock: the count goes 2, 1, 0.
    EXPECT_EQ(first, second);
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 2u);
    EXPECT_NE(GlobalUnlock(block), 0);  // still locked once
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 1u);
    EXPECT_EQ(GlobalUnlock(block), 0);  // now unlocked
    EXPECT_EQ(GlobalFlags(block), 0u);
    GlobalFree(block);
}

TEST(GlobalMemory, DataSurvivesUnlockAndRelock)
{
    HGLOBAL block = GlobalAlloc(GHND, 4);
    // Four bytes, so that the terminator is stored too and the string comparison below stays
    // within the block.
    std::memcpy(GlobalLock(block), "abc", 4);
    GlobalUnlock(block);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "abc");
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, UnlockOfUnlockedBlockFailsAndLeavesCountAtZero)
{
    HGLOBAL block = GlobalAlloc(GHND, 4);
    // Unlocking gives 0 both for a last unlock and for a block that was not locked, so the flags
    // are what show that the count did not drop below zero.
    EXPECT_EQ(GlobalUnlock(block), 0);
    EXPECT_EQ(GlobalFlags(block), 0u);
    EXPECT_NE(GlobalLock(block), nullptr);
    // A count that had wrapped or gone negative would not read exactly 1 after a single lock.
    EXPECT_EQ(GlobalFlags(block), 1u);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, BadAndFreedHandlesGiveFailureResults)
{
    HGLOBAL freed = GlobalAlloc(GHND, 32);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    // Never returned by an allocation here, so it stands for a handle that is not known at all,
    // beside a freed one and null.
    HGLOBAL invented = reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(0xDEADBEEF));
    for (HGLOBAL bad : {freed, invented, HGLOBAL{}}) {
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalUnlock(bad), 0);
        EXPECT_EQ(GlobalFlags(bad), GMEM_INVALID_HANDLE);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFree(bad), bad);  // double free refused
    }
}

TEST(GlobalMemory, FreedHandleNeverNamesANewerBlock)
{
    HGLOBAL old = GlobalAlloc(GHND, 16);
    GlobalFree(old);
    HGLOBAL fresh = GlobalAlloc(GHND, 16);
    // The sizes are equal and the first block is already freed, which is when a reused handle
    // would be most likely.
    EXPECT_NE(old, fresh);
    EXPECT_EQ(GlobalSize(old), 0u);
    GlobalFree(fresh);
}

TEST(GlobalMemory, EmptyBlockStillLocks)
{
    HGLOBAL block = GlobalAlloc(GHND, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    // An empty block still locks to a non-null pointer, so callers can tell it from a failed lock.
    EXPECT_NE(GlobalLock(block), nullptr);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

// Under a load's budget a block takes its bytes from it, and one that would
// pass it is refused with nullptr, taking nothing; elsewhere (no scope,
// another thread) nothing is counted.
TEST(GlobalMemory, BlocksUnderALoadBudgetDrawFromItAndFailCleanlyPastIt)
{
    LoadBudget budget(1000);
    HGLOBAL other = nullptr;
    {
        const LoadBudget::Scope scope(&budget);
        HGLOBAL first = GlobalAlloc(GHND, 600);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(budget.Left(), 400u);
        // One byte more than the 400 left; the refusal must leave those 400 for the later block.
        EXPECT_EQ(GlobalAlloc(GHND, 401), nullptr);
        EXPECT_EQ(budget.Left(), 400u);
        // 600 is more than the budget has left, so this succeeds only because the scope binds the
        // thread that opened it.
        std::thread([&] { other = GlobalAlloc(GHND, 600); }).join();
        EXPECT_NE(other, nullptr);
        // Exactly what is left: the limit itself is still allowed.
        HGLOBAL rest = GlobalAlloc(GHND, 400);
        EXPECT_NE(rest, nullptr);
        EXPECT_EQ(budget.Left(), 0u);
        for (HGLOBAL block : {first, rest})
            EXPECT_EQ(GlobalFree(block), nullptr);
        EXPECT_EQ(budget.Left(), 0u);  // freeing gives nothing back
    }
    // The budget is at 0 by now, so success shows that the closed scope no longer counts.
    HGLOBAL after = GlobalAlloc(GHND, 600);
    EXPECT_NE(after, nullptr);
    for (HGLOBAL block : {other, after})
        EXPECT_EQ(GlobalFree(block), nullptr);
}
