// Small meshes for the topology and measure tests.
#pragma once

#include "core/QvModel.h"

#include <array>
#include <memory>
#include <vector>

namespace fixtures {

using Triangle = std::array<std::int32_t, 3>;

// A model of the given vertices and triangles with one face normal per
// triangle, made as the exchange block makes them.
inline std::unique_ptr<CQvModel> MakeModel(const std::vector<TQvVector3f>& vertices,
                                           const std::vector<Triangle>& triangles)
{
    auto model = std::make_unique<CQvModel>();
    model->Vertices.assign(vertices.begin(), vertices.end());
    for (const Triangle& t : triangles) {
        CQvIndexedTriangle triangle;
        if (t[0] != -1 && t[1] != -1 && t[2] != -1)
            std::copy(t.begin(), t.end(), triangle.Vertex);
        triangle.FaceNormal = static_cast<std::int32_t>(model->Triangles.size());
        TQvVector3f n(0, 0, 1);
        if (!triangle.IsDeleted()) {
            const TQvVector3f& v0 = vertices[t[0]];
            TQvVector3f cross = Cross(vertices[t[1]] - v0, vertices[t[2]] - vertices[t[1]]);
            if (!(cross == TQvVector3f(0, 0, 0))) {
                cross.Normalize();
                n = cross;
            }
        }
        model->FaceNormals.push_back(n);
        model->Triangles.push_back(triangle);
    }
    return model;
}

// The same triangles with one vertex per corner, as a triangle soup is stored.
inline std::unique_ptr<CQvModel> MakeSoup(const std::vector<TQvVector3f>& vertices,
                                          const std::vector<Triangle>& triangles)
{
    std::vector<TQvVector3f> corners;
    std::vector<Triangle> separate;
    for (const Triangle& t : triangles) {
        auto first = static_cast<std::int32_t>(corners.size());
        for (std::int32_t v : t)
            corners.push_back(vertices[v]);
        separate.push_back({first, first + 1, first + 2});
    }
    return MakeModel(corners, separate);
}

inline std::vector<TQvVector3f> CubeVertices(float x = 0, float y = 0, float z = 0)
{
    return {{x, y, z},         {x + 1, y, z},     {x + 1, y + 1, z},     {x, y + 1, z},
            {x, y, z + 1},     {x + 1, y, z + 1}, {x + 1, y + 1, z + 1}, {x, y + 1, z + 1}};
}

// The unit cube's 12 triangles, counter-clockwise seen from outside.
inline std::vector<Triangle> CubeTriangles()
{
    return {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
            {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
}

inline std::vector<TQvVector3f> TetrahedronVertices() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; }

inline std::vector<Triangle> TetrahedronTriangles() { return {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}; }

}  // namespace fixtures
