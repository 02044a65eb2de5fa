/*
 * Builds a torus as an indexed mesh and writes it as an STL facet list, binary or text. MakeTorus
 * lays out a ring-by-segment vertex grid and joins it with wrapped indices, so the surface closes
 * without duplicate vertices. WriteTorusStl then looks up each corner by index and repeats its
 * coordinates in every facet, since STL has no shared vertices.
 */
#include "TorusStl.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace {

std::string Number(float value)
{
    char text[32];
    // to_chars ignores the locale and writes no terminating null, so the string ends at the
    // returned pointer; 52.5 becomes 5.250000e+01.
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6).ptr);
}

}  // namespace

TorusMesh MakeTorus(int rings, int segments)
{
    TorusMesh mesh;
    const double pi = 3.141592653589793, major = 40.0, minor = 12.5;
    for (int r = 0; r < rings; ++r) {
        double u = 2 * pi * r / rings;
        for (int s = 0; s < segments; ++s) {
            double v = 2 * pi * s / segments;
            double w = major + minor * std::cos(v);
            mesh.vertices.insert(mesh.vertices.end(),
                                 {static_cast<float>(w * std::cos(u)), static_cast<float>(w * std::sin(u)),
                                  static_cast<float>(minor * std::sin(v))});
        }
    }
    // The remainders join the last ring and segment to the first: with 3 rings of 4 segments,
    // at(3, 4) is vertex 0.
    auto at = [&](int r, int s) { return (r % rings) * segments + (s % segments); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // Both triangles run from the ring direction towards the segment direction, which
            // makes their faces point outward.
            mesh.corners.insert(mesh.corners.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            mesh.corners.insert(mesh.corners.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    }
    return mesh;
}

bool WriteTorusStl(const TorusMesh& mesh, const std::string& path, bool binary)
{
    std::ofstream out(path, std::ios::binary);
    std::size_t count = mesh.corners.size() / 3;
    if (binary) {
        std::string header(80, '\0');
        header.replace(0, 5, "torus");
        out << header;
        auto u32 = static_cast<std::uint32_t>(count);
        char bytes[4] = {char(u32), char(u32 >> 8), char(u32 >> 16), char(u32 >> 24)};
        out.write(bytes, 4);
    } else {
        out << "solid torus\n";
    }
    std::string record;
    for (std::size_t t = 0; t < count; ++t) {
        record.clear();
        if (binary)
            record.append(12, '\0');
        else
            record += "  facet normal 0 0 0\n    outer loop\n";
        for (int k = 0; k < 3; ++k) {
            const float* p = &mesh.vertices[3 * std::size_t(mesh.corners[3 * t + k])];
            if (binary)
                record.append(reinterpret_cast<const char*>(p), 12);  // little-endian host
            else
                record += "      vertex " + Number(p[0]) + " " + Number(p[1]) + " " + Number(p[2]) + "\n";
        }
        record += binary ? std::string(2, '\0') : "    endloop\n  endfacet\n";
        out << record;
    }
    if (!binary)
        out << "endsolid torus\n";
    // Closing first flushes the buffer, so a late write failure, like a failed open, shows in the
    // returned stream state.
    out.close();
    return static_cast<bool>(out);
}
