// Writes the benchmark height field of about N triangles as a binary STL
// file: vesk_stl_generate N PATH (bench/launch.sh uses it).
#include "HeightField.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TRIANGLES PATH\n", argv[0]);
        return 2;
    }
    const long long triangles = std::atoll(argv[1]);
    if (triangles <= 0 || !WriteStl(*MakeHeightField(HeightFieldGrid(triangles)), argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
