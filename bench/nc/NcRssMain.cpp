// vesk_nc_rss PATH: loads one NC program and prints the growth of this
// process's resident memory that the loaded array still holds:
// "codes growth_bytes bytes_per_code".
#include "core/NcReader.h"

#include <cstdio>
#include <unistd.h>

namespace {

long ResidentBytes()
{
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
    std::fclose(statm);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    auto* array = new CQvNcCodePtrArray;
    const long before = ResidentBytes();
    const int result = LoadNcFile(argv[1], array, nullptr);
    const long after = ResidentBytes();
    if (result != NC_READ_LOADED || before < 0 || after < 0) {
        std::fprintf(stderr, "%s: not loaded (%d)\n", argv[1], result);
        delete array;
        return 1;
    }
    const double growth = double(after - before);
    std::printf("%zu %.0f %.1f\n", array->size(), growth, growth / double(array->size()));
    delete array;
    return 0;
}
