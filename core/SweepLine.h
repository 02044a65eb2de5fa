// Plane sweep over the half-edge structure of the polygon union: splits the
// edges at every crossing and every vertex lying on them, joins the
// half-edges at common vertices, merges coincident edges, and records for
// each vertex its left neighbour and the input faces that contain it.
//
// The sweep line moves DOWNWARDS: events run from the largest y to the
// smallest and, at equal y, from the smallest x to the largest. A horizontal
// edge therefore runs from its left end (upper) to its right end (lower).
#pragma once

#include "core/PolygonUnion.h"

// A point whose horizontal distance from an edge is below 1.8e-4 model units
// lies on it. False when an event has no half-edge to link, or when the status no longer
// holds an edge it must hold (inconsistent rounding): the structure is then
// unusable and the caller discards it.
VESK_API bool FindIntersections(HalfEdgeArrays& arrays);
