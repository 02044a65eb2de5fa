// vesk_clipper_process PATH: one process that reads a ring set and unites
// it with Clipper, the peer of vesk_union_process. Prints the output's path
// count and area.
#include "ClipperUnion.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    RingSet set;
    if (!ReadRingSet(argv[1], set)) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    ClipperLib::Paths solution;
    const double area = ClipperUnionArea(ToClipper(AllRings(set.polygons), set.scaleBits), set.scaleBits, solution);
    std::printf("paths %zu area %.6f\n", solution.size(), area);
    return 0;
}
