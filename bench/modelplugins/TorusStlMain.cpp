// vesk_torus_generate RINGS SEGMENTS PATH: writes the closed torus of
// 2 × RINGS × SEGMENTS triangles as binary STL.
#include "TorusStl.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RINGS SEGMENTS PATH\n", argv[0]);
        return 2;
    }
    const int rings = std::atoi(argv[1]);
    const int segments = std::atoi(argv[2]);
    if (rings < 3 || segments < 3) {
        std::fprintf(stderr, "%s: at least 3 rings and 3 segments\n", argv[0]);
        return 2;
    }
    if (!WriteTorusStl(MakeTorus(rings, segments), argv[3], true)) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
