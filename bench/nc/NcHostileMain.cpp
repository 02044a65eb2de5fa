// vesk_nc_hostile BYTES [BUDGET]: writes a program of about BYTES bytes of
// "G2I-1000000." lines (full circles of radius 1000 m: at the default chord
// tolerance each takes the most chords an arc may have, about 9,100 points
// or 109 KB, from 13 bytes of text) and loads it once, timing the load to
// its result. BUDGET (bytes) replaces the machine's load budget. Prints
// "bytes lines result seconds peak_MiB"; result -1 is the load refused as
// the budget ran out. Never part of the test run.
#include "bench/support/PeakMemory.h"
#include "core/NcReader.h"
#include "platform/MemoryBudget.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr char kLine[] = "G2I-1000000.\n";

// Writes the lines into a fresh temporary file; its path, empty on failure.
std::string WriteProgram(std::size_t lines)
{
    char path[] = "/tmp/vesk-nc-hostile-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return {};
    std::FILE* file = fdopen(fd, "wb");
    bool written = file != nullptr;
    for (std::size_t i = 0; written && i < lines; ++i)
        written = std::fputs(kLine, file) >= 0;
    if (!file || std::fclose(file) != 0 || !written) {
        unlink(path);
        return {};
    }
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s BYTES [BUDGET]\n", argv[0]);
        return 2;
    }
    const std::size_t lines = std::strtoull(argv[1], nullptr, 10) / (sizeof kLine - 1);
    std::optional<FileLoadBudgetOverride> budget;
    if (argc == 3)
        budget.emplace(std::strtoull(argv[2], nullptr, 10));
    const std::string path = WriteProgram(lines);
    if (path.empty()) {
        std::perror("writing the program");
        return 1;
    }
    auto* array = new CQvNcCodePtrArray;
    const auto start = std::chrono::steady_clock::now();
    const int result = LoadNcFile(path.c_str(), array, nullptr);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    unlink(path.c_str());
    std::printf("%zu %zu %d %.2f %.0f\n", lines * (sizeof kLine - 1), lines, result, seconds.count(), StatusKb("VmHWM") / 1024.0);
    delete array;
    return 0;
}
