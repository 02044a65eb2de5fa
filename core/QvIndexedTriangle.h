// One triangle of a model: indices into the model's shared lists, -1 meaning none.
#pragma once

#include <cstdint>

// A plain value held by the million in the model's triangle list, so it
// carries no vtable: 28 bytes.
struct CQvIndexedTriangle {
    std::int32_t Vertex[3] = {-1, -1, -1};  // into Vertices, in winding order
    std::int32_t Normal[3] = {-1, -1, -1};  // into VertexNormals, one per corner
    std::int32_t FaceNormal = -1;           // into FaceNormals

    // A default triangle is the prototype of a deleted one (all seven -1);
    // assigning it deletes a triangle, which keeps its place in the list.
    // A triangle is deleted as soon as any Vertex index is -1 (vertex-normal
    // averaging rewrites the Normal indices of deleted triangles too, so
    // those are no test).
    bool IsDeleted() const { return Vertex[0] == -1 || Vertex[1] == -1 || Vertex[2] == -1; }
};
static_assert(sizeof(CQvIndexedTriangle) == 28);
