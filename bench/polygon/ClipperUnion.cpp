/*
 * Converts float rings to Clipper's integer coordinates, unites them and scales the resulting area
 * back to model units.
 */
#include "ClipperUnion.h"

#include <cmath>

ClipperLib::Paths ToClipper(const std::vector<Ring>& rings, int scaleBits)
{
    ClipperLib::Paths paths;
    for (const Ring& ring : rings) {
        ClipperLib::Path path;
        for (const Point2f& p : ring)
            path.push_back({ClipperLib::cInt(std::llround(std::ldexp(double(p.x), scaleBits))),
                            ClipperLib::cInt(std::llround(std::ldexp(double(p.y), scaleBits)))});
        paths.push_back(std::move(path));
    }
    return paths;
}

double ClipperUnionArea(const ClipperLib::Paths& paths, int scaleBits, ClipperLib::Paths& solution)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // Clipper gives holes the opposite orientation to outer rings, so their signed areas subtract.
    double area = 0;
    for (const ClipperLib::Path& path : solution)
        area += ClipperLib::Area(path);
    // Both axes were scaled, so the area shrinks by twice the bits: at 3 bits, 64 becomes 1.
    return std::ldexp(area, -2 * scaleBits);
}
