// The arena of an NC load: where blocks come from, and that every chunk
// goes back to the system with its last block, however the codes are freed.
#include "core/NcCodeArena.h"
#include "core/NcReader.h"
#include "platform/MemoryBudget.h"

#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(NcCodeArena, BlocksComeFromTheArenaOnlyInsideItsScope)
{
    void* before = AllocateNcBlock(40);
    NcCodeArena arena(0);
    void* inside;
    void* innerHeap;
    {
        NcCodeArena::Scope scope(&arena);
        inside = AllocateNcBlock(40);
        {
            NcCodeArena::Scope heap(nullptr);
            innerHeap = AllocateNcBlock(40);
        }
        void* again = AllocateNcBlock(40);
        EXPECT_TRUE(IsNcArenaBlock(again));
        FreeNcBlock(again);
    }
    void* after = AllocateNcBlock(40);
    EXPECT_FALSE(IsNcArenaBlock(before));
    EXPECT_TRUE(IsNcArenaBlock(inside));
    EXPECT_FALSE(IsNcArenaBlock(innerHeap));
    EXPECT_FALSE(IsNcArenaBlock(after));
    for (void* block : {before, inside, innerHeap, after})
        FreeNcBlock(block);
    FreeNcBlock(nullptr);
}

// Under AddressSanitizer an overrun out of a placed block, into the gap
// before the next one or into the unplaced rest of the chunk, is caught as
// on the heap.
TEST(NcCodeArena, PlacedBlocksAreFencedUnderAddressSanitizer)
{
#if defined(__SANITIZE_ADDRESS__)
    NcCodeArena arena(0);
    auto* first = static_cast<char*>(arena.Place(13));
    auto* second = static_cast<char*>(arena.Place(40));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(__asan_region_is_poisoned(first, 13), nullptr);
    EXPECT_TRUE(__asan_address_is_poisoned(first + 13));
    EXPECT_TRUE(__asan_address_is_poisoned(second - 1));
    EXPECT_EQ(__asan_region_is_poisoned(second, 40), nullptr);
    EXPECT_TRUE(__asan_address_is_poisoned(second + 40));
    EXPECT_TRUE(__asan_address_is_poisoned(second + 4096));
    FreeNcBlock(first);
    FreeNcBlock(second);
#else
    GTEST_SKIP() << "built without AddressSanitizer";
#endif
}

TEST(NcCodeArena, AChunkGoesBackWithItsLastBlock)
{
    void* first;
    void* second;
    {
        NcCodeArena arena(0);
        NcCodeArena::Scope scope(&arena);
        first = AllocateNcBlock(100);
        second = AllocateNcBlock(100);
    }
    // The arena is gone; its blocks still hold their chunk.
    ASSERT_TRUE(IsNcArenaBlock(first));
    FreeNcBlock(first);
    EXPECT_TRUE(IsNcArenaBlock(second));
    FreeNcBlock(second);
    EXPECT_FALSE(IsNcArenaBlock(second));
}

TEST(NcCodeArena, FillsChunkAfterChunkAndGivesEachBackWhenEmptied)
{
    std::vector<void*> blocks;
    {
        NcCodeArena arena(3 * kNcArenaChunkBytes);
        NcCodeArena::Scope scope(&arena);
        for (std::size_t placed = 0; placed < 3 * kNcArenaChunkBytes; placed += 1000)
            blocks.push_back(AllocateNcBlock(1000));
        // A block of half a chunk would leave a chunk half empty: heap.
        void* large = AllocateNcBlock(kNcArenaChunkBytes / 2);
        EXPECT_FALSE(IsNcArenaBlock(large));
        FreeNcBlock(large);
    }
    for (void* block : blocks)
        ASSERT_TRUE(IsNcArenaBlock(block));
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(blocks.front()) / kNcArenaChunkBytes,
              reinterpret_cast<std::uintptr_t>(blocks.back()) / kNcArenaChunkBytes);
    for (void* block : blocks)
        FreeNcBlock(block);
    EXPECT_FALSE(IsNcArenaBlock(blocks.front()));
    EXPECT_FALSE(IsNcArenaBlock(blocks.back()));
}

TEST(NcCodeArena, CodesAndPointsDeletedAloneFreeTheirChunk)
{
    CQvNcCodeArc* arc;
    {
        NcCodeArena arena(0);
        NcCodeArena::Scope scope(&arena);
        arc = CQvNcCode::NewWithText<CQvNcCodeArc>("G02 I-10.", NCM_G02, NCW_I, 100.0f, TQvVector3f(10, 0, 0),
                                                   TQvVector3f(0, 0, 0), 10.0f, 1.5707964f, 6.2831855f, 0.001f);
    }
    ASSERT_TRUE(IsNcArenaBlock(arc));
    ASSERT_TRUE(IsNcArenaBlock(arc->Points.data()));
    // Drawn finer once the load is over, the points move to the heap; the
    // code still holds its chunk.
    arc->Tessellate(0.0001f);
    EXPECT_FALSE(IsNcArenaBlock(arc->Points.data()));
    EXPECT_TRUE(IsNcArenaBlock(arc));
    EXPECT_EQ(arc->Points.back(), TQvVector3f(10, 0, 0));
    const void* block = arc;
    delete arc;
    EXPECT_FALSE(IsNcArenaBlock(block));
}

class NcArenaLoad : public ::testing::Test {
protected:
    void TearDown() override { fs::remove(path); }

    // A program of `lines` moves, every fifth an arc.
    void Write(int lines)
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < lines; ++i)
            out << "N" << i << (i % 5 == 4 ? " G02 X1. Y0. I-1.\n" : " G01 X1. Y1.\n");
    }

    const CQvNcCodeArc& Arc(std::size_t i) { return dynamic_cast<const CQvNcCodeArc&>(*array.at(i)); }

    fs::path path = fs::temp_directory_path() / ("vesk-nc-arena-" + std::to_string(getpid()) + ".nc");
    CQvNcCodePtrArray array;
};

TEST_F(NcArenaLoad, ALargeProgramIsPlacedInChunksThatClearGivesBack)
{
    Write(100000);
    ASSERT_EQ(LoadNcFile(path.c_str(), &array, nullptr), NC_READ_LOADED);
    ASSERT_EQ(array.size(), 100000u);
    const void* first = array.front();
    const void* last = array.back();
    const void* points = Arc(4).Points.data();
    EXPECT_TRUE(IsNcArenaBlock(first));
    EXPECT_TRUE(IsNcArenaBlock(last));
    EXPECT_TRUE(IsNcArenaBlock(points));
    EXPECT_STREQ(array.back()->Text, "N99999 G02 X1. Y0. I-1.");
    EXPECT_EQ(Arc(99999).Points.back(), TQvVector3f(1, 0, 200));
    array.Clear();
    EXPECT_FALSE(IsNcArenaBlock(first));
    EXPECT_FALSE(IsNcArenaBlock(last));
    EXPECT_FALSE(IsNcArenaBlock(points));
}

TEST_F(NcArenaLoad, ASmallProgramStaysOnTheHeap)
{
    Write(100);
    ASSERT_EQ(LoadNcFile(path.c_str(), &array, nullptr), NC_READ_LOADED);
    EXPECT_FALSE(IsNcArenaBlock(array.front()));
    EXPECT_FALSE(IsNcArenaBlock(Arc(4).Points.data()));
}

// The progress function runs inside the load: a block placed there lands
// where the load's own blocks land, in the chunk being filled. Noted with
// whether it lay in a chunk then.
std::vector<std::pair<const void*, bool>> g_loadBlocks;

int VESK_CALL NoteWhereTheLoadPlaces(int, int)
{
    void* block = AllocateNcBlock(8);
    g_loadBlocks.emplace_back(block, IsNcArenaBlock(block));
    FreeNcBlock(block);
    return 1;
}

TEST_F(NcArenaLoad, ALoadThatWouldPassItsBudgetFailsAndGivesBackWhatItPlaced)
{
    const struct {
        const char* what;
        int lines;
        const char* line;
        std::uint64_t budget;
        bool arena;
    } cases[] = {
        // Arcs of 23 chords in chunks: the second chunk is beyond the budget.
        {"arena", 50000, "G2I-.1\n", 4 << 20, true},
        // Arcs of 2,221 chords on the heap.
        {"heap", 100, "G2I-1000.\n", 1 << 20, false},
    };
    for (const auto& c : cases) {
        {
            std::ofstream out(path, std::ios::binary);
            for (int i = 0; i < c.lines; ++i)
                out << c.line;
        }
        g_loadBlocks.clear();
        {
            FileLoadBudgetOverride budget(c.budget);
            EXPECT_EQ(LoadNcFile(path.c_str(), &array, NoteWhereTheLoadPlaces), NC_READ_ERROR) << c.what;
        }
        EXPECT_TRUE(array.empty()) << c.what;
        ASSERT_GT(g_loadBlocks.size(), 1u) << c.what;
        // Every chunk the load began is gone (the heap's blocks: the
        // sanitizer build's leak check).
        for (const auto& [block, inArena] : g_loadBlocks) {
            EXPECT_EQ(inArena, c.arena) << c.what;
            EXPECT_FALSE(IsNcArenaBlock(block)) << c.what;
        }
        // Within the machine's budget the same program loads.
        ASSERT_EQ(LoadNcFile(path.c_str(), &array, nullptr), NC_READ_LOADED) << c.what;
        EXPECT_EQ(array.size(), static_cast<std::size_t>(c.lines)) << c.what;
        EXPECT_EQ(IsNcArenaBlock(array.back()), c.arena) << c.what;
        array.Clear();
    }
}

}  // namespace
