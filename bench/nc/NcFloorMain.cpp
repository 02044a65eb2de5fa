// vesk_nc_floor PATH: the strtod floor of an NC load as a whole process,
// the peer of vesk_nc_rss. Prints the line count and the sum of the numbers.
#include "NcStrtodFloor.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const NcFloorResult result = RunStrtodFloor(argv[1]);
    if (!result.read) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("%zu %g\n", result.lines, result.sum);
    return 0;
}
