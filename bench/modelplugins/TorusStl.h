// The closed torus the model benchmarks read: vertex (ring, segment), two
// triangles a quad, outward faces; written as binary or text STL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TorusMesh {
    std::vector<float> vertices;        // x, y, z a vertex
    std::vector<std::int32_t> corners;  // three vertex indices a triangle
};

// 2 × rings × segments triangles.
TorusMesh MakeTorus(int rings, int segments);

// Writes the triangles as unshared facets; false on a write error.
bool WriteTorusStl(const TorusMesh& mesh, const std::string& path, bool binary);
