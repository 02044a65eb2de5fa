// vesk_nc_generate straight|mixed LINES PATH: writes a benchmark program.
#include "NcProgramGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Exits with 2 for a wrong argument count and 1 when the file cannot be opened, generated or
// closed.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s straight|mixed LINES PATH\n", argv[0]);
        return 2;
    }
    NcProgramShape shape = BenchmarkShape(argv[1]);
    // The named shape comes first, then the requested line count replaces its own.
    shape.lines = std::strtoull(argv[2], nullptr, 10);
    std::FILE* file = std::fopen(argv[3], "wb");
    if (!file) {
        std::perror(argv[3]);
        return 1;
    }
    NcProgramStats stats;
    const bool written = GenerateNcProgram(shape, file, stats);
    // Closing comes before the test of written, so the file is closed even when generation failed.
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[3]);
        return 1;
    }
    std::printf("%zu lines, %zu bytes, mean line %.1f bytes, %zu arcs (%.1f %%)\n", stats.lines, stats.bytes,
                stats.MeanLineLength(), stats.arcs, 100.0 * double(stats.arcs) / double(stats.lines));
    return 0;
}
