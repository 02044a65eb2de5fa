// Mesh topology: welding of exactly equal vertices and the edge-pairing
// table that links every triangle corner to the corners of the same vertex
// across its two edges (see EdgePairingEntry in QvModel.h).
//
// Corner c (0, 1, 2) of triangle t has the corner index 3·t + c. A valid
// triangle has three vertex indices within the vertex list and pairwise
// different; only valid triangles are paired. A triangle with a -1 vertex
// index is deleted and never paired.
#pragma once

#include "core/QvModel.h"

#include <cstddef>

// Three vertex indices within the vertex list and pairwise different.
VESK_API bool IsValidTriangle(const CQvIndexedTriangle& triangle, std::size_t vertexCount);

// Makes the model's edge-pairing table valid: when it does not hold one
// entry per corner, welds the vertices and rebuilds it. True when the table
// is valid afterwards; false for a null model or when the memory is not
// there (the table is then empty).
VESK_API bool BuildMeshTopology(CQvModel* model);

// Merges vertices whose coordinates are exactly equal (+0 and -0 alike) and
// rewrites the triangles' vertex indices. Merged vertices keep the order and
// coordinates of their first occurrence; unused vertices are kept too.
VESK_API bool WeldVertices(CQvModel* model);

// Rebuilds the edge-pairing table over the current vertex indices. An edge
// shared by two valid triangles running along it in opposite directions is
// paired; edges run the same way, or claimed a second time (three or more
// triangles on one edge), stay open, including the pairing the second claim
// broke. Which claims are noticed follows a fixed order: vertices in
// increasing index, the triangles at a vertex in decreasing index, each
// looking for partners only further down that list.
VESK_API bool BuildHalfEdgeTwins(CQvModel* model);
