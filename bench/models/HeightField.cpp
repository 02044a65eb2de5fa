/*
 * Generates a smooth wavy surface as an indexed model and saves models as binary STL.
 * MakeHeightField samples the analytic height and its slope at each grid point, then cuts each
 * grid cell into two triangles that share those vertices. WriteStl follows the indices back to
 * coordinates and face normals, gathering bytes in memory and writing them in large blocks.
 */
#include "HeightField.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

float Height(double x, double y)
{
    return static_cast<float>(20.0 * std::sin(x * 0.031) * std::cos(y * 0.027) + 5.0 * std::sin((x + y) * 0.11));
}

// Takes central differences of Height over 0.01 to each side; the normal of z = f(x, y) is
// (-df/dx, -df/dy, 1) scaled to unit length.
TQvVector3f HeightNormal(double x, double y)
{
    const double h = 0.01;
    TQvVector3f n(static_cast<float>(-(Height(x + h, y) - Height(x - h, y)) / (2 * h)),
                  static_cast<float>(-(Height(x, y + h) - Height(x, y - h)) / (2 * h)), 1.0f);
    n.Normalize();
    return n;
}

}  // namespace

std::unique_ptr<CQvModel> MakeHeightField(int n)
{
    auto model = std::make_unique<CQvModel>();
    const double step = 1000.0 / n;
    // Rows hold n + 1 points, one more than the cells, so for n = 2 at(1, 2) is 2 * 3 + 1 = 7. The
    // vertex loops below must keep j outside and i inside to match.
    const auto at = [n](int i, int j) { return static_cast<std::int32_t>(j * (n + 1) + i); };
    model->Vertices.reserve(static_cast<std::size_t>(n + 1) * (n + 1));
    model->VertexNormals.reserve(model->Vertices.capacity());
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const double x = i * step, y = j * step;
            model->Vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), Height(x, y));
            model->VertexNormals.push_back(HeightNormal(x, y));
        }
    }
    const std::size_t triangles = 2 * static_cast<std::size_t>(n) * n;
    model->Triangles.reserve(triangles);
    model->FaceNormals.reserve(triangles);
    auto group = std::make_unique<CQvGroup>();
    group->Name = u"HeightField";
    group->Owner = model.get();
    group->TriangleIndices.reserve(triangles);
    // The face normal and group entry take their indices from the list sizes before the push, so
    // the order of these steps matters. Corners must come counter-clockwise seen from above for
    // the cross product to point up.
    const auto add = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        CQvIndexedTriangle t;
        const std::int32_t corners[3] = {a, b, c};
        // One index serves both lists because vertices and vertex normals were appended in pairs.
        for (int k = 0; k < 3; ++k)
            t.Vertex[k] = t.Normal[k] = corners[k];
        t.FaceNormal = static_cast<std::int32_t>(model->FaceNormals.size());
        const TQvPointList& v = model->Vertices;
        TQvVector3f normal = Cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                   v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        normal.Normalize();
        model->FaceNormals.push_back(normal);
        group->TriangleIndices.push_back(static_cast<std::int32_t>(model->Triangles.size()));
        model->Triangles.push_back(t);
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    model->Groups.push_back(std::move(group));
    return model;
}

// Inverts triangles = 2 n^2 and rounds: 1,000,000 gives n = 707, which makes 999,698 triangles.
int HeightFieldGrid(std::int64_t triangles)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
}

// Binary STL, little-endian byte by byte: 80-byte header, count, then per
// triangle the normal, three corners and a zero attribute word.
bool WriteStl(const CQvModel& model, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Reserves the 80-byte header and the 4-byte count, filled in below at offset 80.
    std::vector<unsigned char> bytes(84, 0);
    const auto put32 = [&bytes](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    const auto putFloat = [&put32](float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        put32(bits);
    };
    const auto count = static_cast<std::uint32_t>(model.Triangles.size());
    for (int k = 0; k < 4; ++k)
        bytes[80 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(count >> (8 * k));
    bool ok = true;
    for (const CQvIndexedTriangle& t : model.Triangles) {
        const TQvVector3f& n = model.FaceNormals[static_cast<std::size_t>(t.FaceNormal)];
        putFloat(n.x), putFloat(n.y), putFloat(n.z);
        for (int c = 0; c < 3; ++c) {
            const TQvVector3f& p = model.Vertices[static_cast<std::size_t>(t.Vertex[c])];
            putFloat(p.x), putFloat(p.y), putFloat(p.z);
        }
        bytes.push_back(0), bytes.push_back(0);
        // Each triangle adds 50 bytes, so the first block goes out after 20,970 triangles, at
        // 1,048,584 bytes. After a failed write the buffer is still emptied, but nothing more is
        // written.
        if (bytes.size() > (1u << 20)) {
            ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            bytes.clear();
        }
    }
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write, and its own flush
    // error counts too.
    return std::fclose(file) == 0 && ok;
}

