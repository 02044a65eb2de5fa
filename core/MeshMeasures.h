// Measures of one triangle model: its signed volume, its open edges (the
// solid test) and the averaging of its vertex normals across edges whose
// faces meet at less than a given angle (smooth shading with creases).
//
// Rings and fans count as positive when counter-clockwise seen from outside
// a closed mesh: such a mesh has a positive volume.
#pragma once

#include "core/QvModel.h"

#include <cstdint>
#include <vector>

// An edge leaving a corner that has no partner across it, in its triangle's direction.
struct OpenEdge {
    std::int32_t from;
    std::int32_t to;
    bool operator==(const OpenEdge&) const = default;
};

// The signed volume of the triangles without a -1 vertex index, from the
// raw vertices (the display offset is not added). Summed in double relative
// to the first vertex of the first such triangle, so a closed model far
// from the origin gives its true volume. False for a null model or out pointer.
VESK_API bool CalcMeshVolume(const CQvModel* model, float* volume);

// Every open edge of the valid triangles, in triangle and corner order.
// Welds the model first when its edge-pairing table is stale. True exactly
// when the model has triangles, its topology builds and no edge is open.
VESK_API bool ListOpenEdges(CQvModel* model, std::vector<OpenEdge>& out);

// Gives every corner its own vertex normal: the normalised sum of the face
// normals of the run of corners around its vertex joined across edges whose
// faces meet at less than `maxAngleDegrees`, or its own face normal alone.
// VertexNormals becomes one entry per corner and triangle t refers to 3t,
// 3t + 1, 3t + 2 (deleted ones too). False, with the model unchanged, for a
// null model, a model without one face normal per triangle, or a topology
// that cannot be built.
VESK_API bool AverageVertexNormals(CQvModel* model, float maxAngleDegrees);
