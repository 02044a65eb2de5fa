// vesk_rings_generate NAME PATH: writes the ring set NAME (traced1000,
// traced4000, staircases, perforated) to PATH.
#include "RingSets.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s traced1000|traced4000|staircases|perforated PATH\n", argv[0]);
        return 2;
    }
    RingSet set;
    if (!MakeRingSet(argv[1], set)) {
        std::fprintf(stderr, "%s: unknown ring set %s\n", argv[0], argv[1]);
        return 2;
    }
    if (!WriteRingSet(argv[2], set)) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
