// A triangle model in memory: shared vertex, vertex-normal and face-normal
// lists, triangles indexing them, and owned named groups of triangles.
#pragma once

#include "core/QvGroup.h"
#include "core/QvIndexedTriangle.h"
#include "core/QvPointList.h"
#include "core/QvVector3.h"

#include <cstdint>
#include <memory>
#include <vector>

// The two neighbours of one triangle corner across its two edges: the
// corner index (3·triangle + corner) of the same vertex in the triangle
// across the edge leaving this corner (corner c to c+1) and across the edge
// arriving at it (c+2 to c); -1 for an open edge. In a finished table
// X.acrossLeaving == Y exactly when Y.acrossArriving == X, both corners hold
// the same vertex, and no corner is its own partner.
struct EdgePairingEntry {
    std::int32_t acrossLeaving = -1;
    std::int32_t acrossArriving = -1;
};

// The triangles, held as the points are (QvPointList.h).
using TQvTriangleList = std::vector<CQvIndexedTriangle, TQvListAllocator<CQvIndexedTriangle>>;

class VESK_API CQvModel {
public:
    CQvModel();
    virtual ~CQvModel();
    CQvModel(const CQvModel&) = delete;
    CQvModel& operator=(const CQvModel&) = delete;

    // Invariants kept by the builders: every non-negative vertex index is
    // below the vertex count; while VertexNormals is not empty every
    // non-negative normal index is below its count; every non-negative face
    // normal index is below the face-normal count.
    TQvPointList Vertices;
    TQvPointList VertexNormals;  // may be empty (a model read without normals)
    // One entry per corner, valid only while it holds 3 × Triangles.size()
    // entries; any change of the triangles empties it and BuildMeshTopology
    // rebuilds it on demand.
    std::vector<EdgePairingEntry> EdgePairing;
    TQvPointList FaceNormals;  // unit normals, (0, 0, 1) for a degenerate triangle
    TQvTriangleList Triangles;
    // Owned; each group's Owner is this model. Declared after the lists so
    // the groups are destroyed first.
    std::vector<std::unique_ptr<CQvGroup>> Groups;
    // Added to every vertex when the model is drawn moved.
    TQvVector3f ModelPosition;
};
