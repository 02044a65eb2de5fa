// vesk_union_process PATH: one process that reads a ring set and unites it
// with our union, as a whole-process peer of vesk_clipper_process. Prints
// the output's polygon count and area.
#include "RingSets.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    RingSet set;
    std::vector<PolygonWithHoles> out;
    if (!ReadRingSet(argv[1], set) || !UniteRingSet(set, out)) {
        std::fprintf(stderr, "%s: cannot unite %s\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("polygons %zu area %.6f\n", out.size(), AreaOf(out));
    return 0;
}
