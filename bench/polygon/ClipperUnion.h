// Clipper's union of a ring set (the benchmark peer): the rings in integer
// coordinates, united under the nonzero fill rule.
#pragma once

#include "RingSets.h"

#include <clipper.hpp>

// Model units scaled by 2^scaleBits and rounded (exact for the sets' grids).
ClipperLib::Paths ToClipper(const std::vector<Ring>& rings, int scaleBits);

// Unites the paths into solution; the covered area in model units.
double ClipperUnionArea(const ClipperLib::Paths& paths, int scaleBits, ClipperLib::Paths& solution);
