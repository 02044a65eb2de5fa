// An allocation that fails while a program is read gives -1, an empty array
// and nothing leaked (memory: checked by the sanitizer build; descriptors:
// counted here).
#include "core/NcReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>

namespace {

// Allocations left before one fails; negative: none fails.
long g_allocationsLeft = -1;

}  // namespace

// All three kept out of line: inlined, the compiler would pair malloc and
// free with new and delete at every call and warn.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    if (g_allocationsLeft >= 0 && g_allocationsLeft-- == 0)
        throw std::bad_alloc();
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* block) noexcept
{
    std::free(block);
}

__attribute__((noinline)) void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

std::ptrdiff_t OpenDescriptors()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
}

TEST(NcAllocation, EveryFailedAllocationGivesAnErrorAndAnEmptyArray)
{
    const auto path = std::filesystem::temp_directory_path() / ("vesk-nc-alloc-" + std::to_string(getpid()));
    std::ofstream(path) << "N1 G90\nG00 X10. Y0.\nG02 X0. Y-10. I-10. F100\nG03 I5.\nG01 X1.\n\n";
    CQvNcCodePtrArray array;
    const std::ptrdiff_t descriptors = OpenDescriptors();
    int failures = 0;
    for (long failAt = 0; failAt < 1000; ++failAt) {
        g_allocationsLeft = failAt;
        const int result = LoadNcFile(path.c_str(), &array, nullptr);
        g_allocationsLeft = -1;
        if (result == NC_READ_LOADED)
            break;
        ++failures;
        EXPECT_EQ(result, NC_READ_ERROR) << failAt;
        EXPECT_TRUE(array.empty()) << failAt;
    }
    std::filesystem::remove(path);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_GE(failures, 8);
    EXPECT_EQ(array.size(), 6u);
}

}  // namespace
