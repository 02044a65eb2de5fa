// Polygon union: rings and polygons with holes are overlaid in a half-edge
// structure, split at every crossing by the plane sweep (SweepLine.h), and
// the faces of the resulting planar subdivision are emitted by coverage.
//
// Orientation: every half-edge has its face on the LEFT. Input outer rings
// run counter-clockwise and holes clockwise, so the filled side of every
// input ring lies left of its direction; output rings follow the same rule
// (outer counter-clockwise, holes clockwise).
//
// Labels: an input face is only ever used as a label. A point is covered when
// the labels that reach it hold a filled face; a face and its own parent
// cancel (being inside a polygon's hole undoes being inside the polygon).
#pragma once

#include "core/PolygonWithHoles.h"
#include "platform/VeskPlatform.h"

#include <cstdint>
#include <deque>
#include <vector>

struct THeVertex;
struct THeEdge;
struct THeHalfEdge;
struct THeFace;
struct TBoundaryCycle;

// Faces in insertion order, searched linearly: they stay short, and a face
// stops collecting once it is known to be covered.
using HeLabels = std::vector<THeFace*>;

struct THeVertex {
    float x = 0, y = 0;
    // The first half-edge created with this vertex as origin; the sweep
    // resets it to one half-edge of the linked fan.
    THeHalfEdge* incident = nullptr;
    // Set by the sweep: a half-edge of the edge immediately left of the
    // vertex, running downwards with the vertex on its left side. Null when
    // nothing lies to the left.
    THeHalfEdge* left = nullptr;
    // Set by the sweep: input faces that contain the vertex but are not
    // carried by its own half-edges.
    HeLabels labels;
};

// One input segment. Pieces made by splitting keep pointing to the record.
struct THeEdge {
    // After the sweep's initialisation: the half-edge starting at the lower
    // end point and running up to the part not yet swept.
    THeHalfEdge* first = nullptr;
    // Unit direction from the event where the edge (re)entered the status
    // down to its lower end; orders the edges leaving one event.
    double downX = 0, downY = 0;
    // The original upper end point (greater y, or equal y and smaller x).
    float upperX = 0, upperY = 0;
    // Status key: while the edge crosses the sweep line, keys order the
    // status left to right and lie strictly inside (-1e8, 1e8).
    double key = 0;
};

struct THeHalfEdge {
    THeVertex* origin = nullptr;
    THeEdge* edge = nullptr;
    // Before the overlay: the input faces on the left. After it: the one
    // result face on the left.
    HeLabels labels;
    THeHalfEdge* twin = nullptr;
    // The cycle around the face on the left: next leaves twin->origin.
    THeHalfEdge* next = nullptr;
    THeHalfEdge* previous = nullptr;
    TBoundaryCycle* cycle = nullptr;
    // A dead half-edge was merged into a coincident live one, its survivor;
    // it is in no cycle.
    bool dead = false;
    THeHalfEdge* survivor = nullptr;
};

struct THeFace {
    // Position in the array that owns the face (input faces: the key of FaceSet).
    std::uint32_t id = 0;
    // A half-edge of the outer cycle; null for the unbounded face.
    THeHalfEdge* outer = nullptr;
    // One half-edge per hole cycle.
    std::vector<THeHalfEdge*> inner;
    bool filled = false;
    // For a result face: the input faces that cover it.
    HeLabels labels;
    // For an unfilled input face: the filled face of its polygon.
    THeFace* parent = nullptr;
};

struct TBoundaryCycle {
    // The half-edge leaving the cycle's leftmost (then lowest) vertex; null
    // only for the unbounded cycle.
    THeHalfEdge* first = nullptr;
    // For a hole cycle the cycle that surrounds it; null for outer cycles.
    TBoundaryCycle* parent = nullptr;
    std::vector<TBoundaryCycle*> holes;
};

// Membership of input faces in one label list under construction: O(1)
// tests by stamping each face's id, O(1) clearing by a new stamp.
class FaceSet {
public:
    explicit FaceSet(size_t faceCount) : stamps_(faceCount, 0) {}
    void Clear();
    bool Has(const THeFace* f) const { return stamps_[f->id] == epoch_; }
    // True when the face was not in the set yet.
    bool Insert(const THeFace* f);

private:
    std::vector<std::uint32_t> stamps_;
    std::uint32_t epoch_ = 1;
};

// The objects of one pass. Deques keep every object at a fixed address while
// the sweep appends; array order is creation order.
struct HalfEdgeArrays {
    std::deque<THeVertex> vertices;
    std::deque<THeEdge> edges;
    std::deque<THeFace> inputFaces;
    std::deque<THeHalfEdge> halfEdges;
    std::deque<THeFace> resultFaces;

    THeVertex* NewVertex(float x, float y);
    THeEdge* NewEdge();
    THeFace* NewInputFace(bool filled, THeFace* parent);
    // Makes the half-edge the origin's incident and the edge's first
    // half-edge when they have none; with a twin, links both ways.
    THeHalfEdge* NewHalfEdge(THeVertex* origin, THeEdge* edge, HeLabels labels,
                             THeHalfEdge* twin);
};

// The union of the polygons (a point is covered when it lies inside the outer
// ring of some polygon and in none of that polygon's holes). False (out
// empty) for a degenerate ring or a failed sweep.
VESK_API bool MergePolygons(const std::vector<PolygonWithHoles>& input,
                            std::vector<PolygonWithHoles>& out);
// The union of the regions left of the rings.
VESK_API bool MergeRings(const std::vector<Ring>& rings, std::vector<PolygonWithHoles>& out);

// One pass each: the regions covered by no input polygon (the unbounded one
// as a polygon with an empty outer ring).
VESK_API bool UnionPolygonsWithHoles(const std::vector<PolygonWithHoles>& input,
                                     std::vector<PolygonWithHoles>& out);
VESK_API bool UnionRings(const std::vector<Ring>& rings, std::vector<PolygonWithHoles>& out);

// Building blocks, exposed for the sweep and its tests.
VESK_API bool BuildFromPolygonsWithHoles(const std::vector<PolygonWithHoles>& input,
                                         HalfEdgeArrays& arrays);
VESK_API bool BuildFromRings(const std::vector<Ring>& rings, HalfEdgeArrays& arrays);
VESK_API bool ComputeOverlayFaces(HalfEdgeArrays& arrays);
// The result faces that no filled input face covers, as polygons.
VESK_API bool ExtractPolygons(const HalfEdgeArrays& arrays, std::vector<PolygonWithHoles>& out);
