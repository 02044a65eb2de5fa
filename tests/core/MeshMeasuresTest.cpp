#include "core/MeshMeasures.h"

#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using fixtures::MakeModel;
using fixtures::MakeSoup;
using fixtures::Triangle;

namespace {

std::vector<Triangle> Reversed(std::vector<Triangle> triangles)
{
    for (Triangle& t : triangles)
        std::swap(t[1], t[2]);
    return triangles;
}

TQvVector3f Unit(float x, float y, float z)
{
    TQvVector3f v(x, y, z);
    v.Normalize();
    return v;
}

void ExpectNear(const TQvVector3f& actual, const TQvVector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6);
    EXPECT_NEAR(actual.y, expected.y, 1e-6);
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

}  // namespace

TEST(MeshMeasures, EmptyModel)
{
    CQvModel model;
    float volume = -1;
    EXPECT_TRUE(CalcMeshVolume(&model, &volume));
    EXPECT_EQ(volume, 0.0f);
    std::vector<OpenEdge> open{{1, 2}};
    EXPECT_FALSE(ListOpenEdges(&model, open));
    EXPECT_TRUE(open.empty());
    EXPECT_FALSE(CalcMeshVolume(nullptr, &volume));
    EXPECT_FALSE(CalcMeshVolume(&model, nullptr));
    EXPECT_FALSE(ListOpenEdges(nullptr, open));
    EXPECT_FALSE(AverageVertexNormals(nullptr, 30));
}

// Far from the origin a single-precision sum loses the volume entirely; the
// sum relative to the model's own first vertex keeps it.
TEST(MeshMeasures, VolumeOfClosedMeshes)
{
    struct Row {
        const char* what;
        std::vector<TQvVector3f> vertices;
        std::vector<Triangle> triangles;
        float volume;
    } rows[] = {
        {"unit cube", fixtures::CubeVertices(), fixtures::CubeTriangles(), 1.0f},
        {"unit cube reversed", fixtures::CubeVertices(), Reversed(fixtures::CubeTriangles()), -1.0f},
        {"unit cube moved", fixtures::CubeVertices(3, -7, 12), fixtures::CubeTriangles(), 1.0f},
        {"unit cube far away", fixtures::CubeVertices(50000, 70000, -30000), fixtures::CubeTriangles(), 1.0f},
        {"tetrahedron", fixtures::TetrahedronVertices(), fixtures::TetrahedronTriangles(), 1.0f / 6.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto model = MakeModel(row.vertices, row.triangles);
        model->Triangles.push_back(CQvIndexedTriangle());  // a deleted triangle adds nothing
        float volume = 0;
        ASSERT_TRUE(CalcMeshVolume(model.get(), &volume));
        EXPECT_FLOAT_EQ(volume, row.volume);
    }
}

TEST(MeshMeasures, ClosedMeshesHaveNoOpenEdge)
{
    auto cube = MakeModel(fixtures::CubeVertices(), fixtures::CubeTriangles());
    std::vector<OpenEdge> open;
    EXPECT_TRUE(ListOpenEdges(cube.get(), open));
    EXPECT_TRUE(open.empty());

    auto soup = MakeSoup(fixtures::CubeVertices(), fixtures::CubeTriangles());
    ASSERT_EQ(soup->Vertices.size(), 36u);
    EXPECT_TRUE(ListOpenEdges(soup.get(), open));
    EXPECT_EQ(soup->Vertices.size(), 8u);

    auto tetrahedron = MakeSoup(fixtures::TetrahedronVertices(), fixtures::TetrahedronTriangles());
    EXPECT_TRUE(ListOpenEdges(tetrahedron.get(), open));
}

TEST(MeshMeasures, OpenEdgesRunInTheirTrianglesDirection)
{
    auto triangle = MakeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    std::vector<OpenEdge> open;
    EXPECT_FALSE(ListOpenEdges(triangle.get(), open));
    EXPECT_EQ(open, (std::vector<OpenEdge>{{0, 1}, {1, 2}, {2, 0}}));

    // The cube without its top face (triangles 2 and 3): the rim of the box.
    std::vector<Triangle> box = fixtures::CubeTriangles();
    box.erase(box.begin() + 2, box.begin() + 4);
    auto openBox = MakeModel(fixtures::CubeVertices(), box);
    EXPECT_FALSE(ListOpenEdges(openBox.get(), open));
    EXPECT_EQ(open, (std::vector<OpenEdge>{{5, 4}, {6, 5}, {7, 6}, {4, 7}}));
}

TEST(MeshMeasures, CubeNormalsStayFlatBelowTheRightAngle)
{
    for (float angle : {0.0f, 30.0f, 90.0f}) {
        SCOPED_TRACE(angle);
        auto cube = MakeModel(fixtures::CubeVertices(), fixtures::CubeTriangles());
        ASSERT_TRUE(AverageVertexNormals(cube.get(), angle));
        ASSERT_EQ(cube->VertexNormals.size(), 36u);
        for (std::size_t t = 0; t < 12; ++t)
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(cube->Triangles[t].Normal[c], static_cast<std::int32_t>(3 * t + c));
                EXPECT_EQ(cube->VertexNormals[3 * t + c], cube->FaceNormals[t]);
            }
    }
}

TEST(MeshMeasures, CubeCornerAveragesEachFaceOnce)
{
    auto cube = MakeModel(fixtures::CubeVertices(), fixtures::CubeTriangles());
    ASSERT_TRUE(AverageVertexNormals(cube.get(), 100));
    // Two bottom, two front and one side face meet at the origin.
    const TQvVector3f expected = Unit(-1, -2, -2);
    int atOrigin = 0;
    for (std::size_t t = 0; t < 12; ++t)
        for (int c = 0; c < 3; ++c)
            if (cube->Triangles[t].Vertex[c] == 0) {
                ExpectNear(cube->VertexNormals[3 * t + c], expected);
                ++atOrigin;
            }
    EXPECT_EQ(atOrigin, 5);
}

// Two triangles folded along their shared edge so their faces meet at 60
// degrees: an open fan of two corners at each end of the fold.
TEST(MeshMeasures, CreaseBelowAndAboveTheAngle)
{
    const float s = std::sqrt(3.0f) / 2;
    auto fold = [&] { return MakeModel({{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -0.5f, -s}}, {{0, 1, 2}, {1, 0, 3}}); };
    auto flat = fold();
    ASSERT_TRUE(AverageVertexNormals(flat.get(), 50));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(flat->VertexNormals[k], flat->FaceNormals[k / 3]);

    auto smooth = fold();
    ASSERT_TRUE(AverageVertexNormals(smooth.get(), 70));
    TQvVector3f expected = smooth->FaceNormals[0] + smooth->FaceNormals[1];
    expected.Normalize();
    for (int k : {0, 1, 3, 4})  // the corners on the fold
        ExpectNear(smooth->VertexNormals[k], expected);
    EXPECT_EQ(smooth->VertexNormals[2], smooth->FaceNormals[0]);
    EXPECT_EQ(smooth->VertexNormals[5], smooth->FaceNormals[1]);
}

// A flat hexagon fan around vertex 0 with face normals set by hand, so that
// the pairs y1|y2 and y3|y4 are creases. The run through y5 and y0 goes on
// over the wrap: {y2, y3} and {y4, y5, y0, y1}.
TEST(MeshMeasures, ClosedFanRunWrapsAround)
{
    std::vector<TQvVector3f> vertices{{0, 0, 0}};
    std::vector<Triangle> triangles;
    for (int i = 0; i < 6; ++i) {
        double angle = 3.141592653589793 * i / 3;
        vertices.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0});
        triangles.push_back({0, 1 + i, 1 + (i + 1) % 6});
    }
    triangles.push_back({-1, -1, -1});
    auto fan = MakeModel(vertices, triangles);
    // y_i is corner 0 of triangle i; azimuths 0, 10, 60, 70, -30, -20 degrees.
    const double degrees[] = {0, 10, 60, 70, -30, -20};
    for (int i = 0; i < 6; ++i) {
        double a = degrees[i] * 3.141592653589793 / 180;
        fan->FaceNormals[i] = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), 0};
    }
    ASSERT_TRUE(AverageVertexNormals(fan.get(), 30));
    const auto& f = fan->FaceNormals;
    TQvVector3f runA = f[2] + f[3];
    runA.Normalize();
    TQvVector3f runB = ((f[4] + f[5]) + f[0]) + f[1];
    runB.Normalize();
    for (int i : {2, 3})
        EXPECT_EQ(fan->VertexNormals[3 * i], runA) << i;
    for (int i : {4, 5, 0, 1})
        EXPECT_EQ(fan->VertexNormals[3 * i], runB) << i;
    ASSERT_EQ(fan->VertexNormals.size(), 21u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(fan->Triangles[6].Normal[c], 18 + c);  // the deleted triangle too
    EXPECT_TRUE(fan->Triangles[6].IsDeleted());
}

TEST(MeshMeasures, OpenFanWithACreaseMakesTwoRuns)
{
    // Four triangles around vertex 0, open between the first and the last;
    // the middle pair meets at 90 degrees.
    auto fan = MakeModel({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}},
                         {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
    fan->FaceNormals[0] = Unit(0, 0.1f, 1);
    fan->FaceNormals[1] = Unit(0, -0.1f, 1);
    fan->FaceNormals[2] = Unit(1, 0, 0);
    ASSERT_TRUE(AverageVertexNormals(fan.get(), 45));
    TQvVector3f run = fan->FaceNormals[1] + fan->FaceNormals[0];
    run.Normalize();
    EXPECT_EQ(fan->VertexNormals[0], run);
    EXPECT_EQ(fan->VertexNormals[3], run);
    EXPECT_EQ(fan->VertexNormals[6], fan->FaceNormals[2]);
}

TEST(MeshMeasures, AveragingNeedsOneFaceNormalPerTriangle)
{
    auto cube = MakeModel(fixtures::CubeVertices(), fixtures::CubeTriangles());
    cube->FaceNormals.pop_back();
    cube->VertexNormals = {{0, 0, 1}};
    EXPECT_FALSE(AverageVertexNormals(cube.get(), 30));
    EXPECT_EQ(cube->VertexNormals.size(), 1u);
}
