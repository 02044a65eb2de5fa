/*
 * Checks the welding of equal vertices and the pairing of triangle corners across shared edges.
 * Small meshes have their tables written out by hand, while larger and random ones are compared
 * with the plain algorithms in the reference namespace. BuildMeshTopology welds first and pairs
 * second, because pairing compares vertex indices and would miss edges between unmerged copies.
 * Table entry 3 * t + c belongs to corner c of triangle t and holds the corners across its leaving
 * and arriving edges, or -1.
 */
#include "core/MeshMeasures.h"
#include "core/MeshTopology.h"

#include "MeshFixtures.h"
#include "MeshReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using fixtures::MakeModel;
using fixtures::MakeSoup;
using fixtures::Triangle;

namespace {

// Copies the indices into plain arrays, so that a whole mesh can be compared with one expression.
std::vector<Triangle> VertexIndices(const CQvModel& model)
{
    std::vector<Triangle> out;
    for (const CQvIndexedTriangle& t : model.Triangles)
        out.push_back({t.Vertex[0], t.Vertex[1], t.Vertex[2]});
    return out;
}

void ExpectSameTables(const std::vector<EdgePairingEntry>& a, const std::vector<EdgePairingEntry>& b)
{
    // Different sizes end this helper before the loop could read past the shorter table, but the
    // calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].acrossLeaving, b[k].acrossLeaving) << "corner " << k;
        EXPECT_EQ(a[k].acrossArriving, b[k].acrossArriving) << "corner " << k;
    }
}

// Against the plain algorithms: the same merged vertices, indices and table.
void ExpectSameAsReference(const std::vector<TQvVector3f>& vertices, const std::vector<Triangle>& triangles)
{
    // Both ways change the model in place, so each gets its own, built from the same input.
    auto fast = MakeModel(vertices, triangles);
    auto plain = MakeModel(vertices, triangles);
    ASSERT_TRUE(BuildMeshTopology(fast.get()));
    reference::WeldVertices(*plain);
    reference::BuildHalfEdgeTwins(*plain);
    ASSERT_EQ(fast->Vertices.size(), plain->Vertices.size());
    for (std::size_t i = 0; i < fast->Vertices.size(); ++i) {
        EXPECT_EQ(fast->Vertices[i], plain->Vertices[i]);
        // Float equality treats +0 and -0 as the same, so the sign is compared separately to show
        // that the same occurrence was kept.
        EXPECT_EQ(std::signbit(fast->Vertices[i].x), std::signbit(plain->Vertices[i].x));
    }
    EXPECT_EQ(VertexIndices(*fast), VertexIndices(*plain));
    ExpectSameTables(fast->EdgePairing, plain->EdgePairing);
}

}  // namespace

TEST(MeshTopology, ModelWithoutTrianglesIsValidWithoutWelding)
{
    // The two equal points would merge if welding ran, so the count of 2 below shows that it did
    // not.
    auto model = MakeModel({{1, 1, 1}, {1, 1, 1}}, {});
    EXPECT_TRUE(BuildMeshTopology(model.get()));
    EXPECT_TRUE(model->EdgePairing.empty());
    EXPECT_EQ(model->Vertices.size(), 2u);
    EXPECT_FALSE(BuildMeshTopology(nullptr));
    EXPECT_FALSE(WeldVertices(nullptr));
    EXPECT_FALSE(BuildHalfEdgeTwins(nullptr));
}

TEST(MeshTopology, TetrahedronSoupWeldsToFirstOccurrencesAndPairsEveryCorner)
{
    auto model = MakeSoup(fixtures::TetrahedronVertices(), fixtures::TetrahedronTriangles());
    ASSERT_EQ(model->Vertices.size(), 12u);
    ASSERT_TRUE(BuildMeshTopology(model.get()));
    // First occurrences: 0, 2, 1 (triangle 0), then 3 (triangle 1).
    EXPECT_EQ(model->Vertices, (TQvPointList{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}}));
    EXPECT_EQ(VertexIndices(*model), (std::vector<Triangle>{{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {2, 1, 3}}));
    ASSERT_EQ(model->EdgePairing.size(), 12u);
    for (std::size_t k = 0; k < 12; ++k) {
        const EdgePairingEntry& e = model->EdgePairing[k];
        ASSERT_GE(e.acrossLeaving, 0);
        ASSERT_GE(e.acrossArriving, 0);
        // The two links are inverse: going across the leaving edge and back across the arriving
        // edge returns to the same corner.
        EXPECT_EQ(model->EdgePairing[e.acrossLeaving].acrossArriving, static_cast<std::int32_t>(k));
        const CQvIndexedTriangle& t = model->Triangles[k / 3];
        // The partner is a corner at the same vertex, not just any corner of the neighbouring
        // triangle.
        EXPECT_EQ(model->Triangles[e.acrossLeaving / 3].Vertex[e.acrossLeaving % 3], t.Vertex[k % 3]);
    }

    // A second call changes nothing, even where welding would now merge.
    model->Vertices.push_back({0, 0, 0});
    // The added point repeats vertex 0, so welding again would bring the count back from 5 to 4.
    // It stays because the model already has its table.
    std::vector<EdgePairingEntry> before = model->EdgePairing;
    ASSERT_TRUE(BuildMeshTopology(model.get()));
    EXPECT_EQ(model->Vertices.size(), 5u);
    ExpectSameTables(model->EdgePairing, before);
}

TEST(MeshTopology, WeldMergesSignedZerosButNotNeighbouringFloats)
{
    // The nearest float above 1, which is the smallest difference the weld has to keep apart.
    const float next = std::nextafter(1.0f, 2.0f);
    // Two triangles meeting along (0,0,0)-(1,0,0); the second's copies differ
    // by a zero's sign only in one case and by the last bit in the other.
    auto signedZero = MakeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, -0.0f, 0}, {-0.0f, 0, -0.0f}, {0, -1, 0}},
                                {{0, 1, 2}, {3, 4, 5}});
    ASSERT_TRUE(BuildMeshTopology(signedZero.get()));
    // The second triangle's first two points merge into vertices 1 and 0, leaving 6 - 2 = 4.
    EXPECT_EQ(signedZero->Vertices.size(), 4u);
    EXPECT_FALSE(std::signbit(signedZero->Vertices[0].x));  // the first occurrence's coordinates
    // After welding the second triangle is (1, 0, 3). Its corner at vertex 0 is number 1, so the
    // entry is 3 * 1 + 1 = 4.
    EXPECT_EQ(signedZero->EdgePairing[0].acrossLeaving, 4);

    auto lastBit = MakeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {next, 0, 0}, {0, 0, 0}, {0, -1, 0}},
                             {{0, 1, 2}, {3, 4, 5}});
    ASSERT_TRUE(BuildMeshTopology(lastBit.get()));
    // Only the repeated origin merges here. The triangles then share one vertex but no edge, so no
    // corner finds a partner.
    EXPECT_EQ(lastBit->Vertices.size(), 5u);
    for (const EdgePairingEntry& e : lastBit->EdgePairing) {
        EXPECT_EQ(e.acrossLeaving, -1);
        EXPECT_EQ(e.acrossArriving, -1);
    }
}

TEST(MeshTopology, OpenOrUnpairableTriangles)
{
    struct Row {
        const char* what;
        std::vector<Triangle> triangles;
        // One pair per corner, leaving side first, with three corners for each triangle, including
        // those that cannot be paired.
        std::vector<EdgePairingEntry> expected;
    } rows[] = {
        {"single triangle", {{0, 1, 2}}, {{-1, -1}, {-1, -1}, {-1, -1}}},
        {"neighbour running the same way", {{0, 1, 2}, {0, 1, 3}},
         {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {"neighbour running the other way", {{0, 1, 2}, {1, 0, 3}},
         {{4, -1}, {-1, 3}, {-1, -1}, {1, -1}, {-1, 0}, {-1, -1}}},
        {"deleted neighbour", {{0, 1, 2}, {-1, -1, -1}},
         {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
        {"neighbour with two equal vertices", {{0, 1, 2}, {0, 0, 1}},
         {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The four points differ, so welding keeps their numbers and the indices can be compared
        // with the input unchanged.
        auto model = MakeModel({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}}, row.triangles);
        ASSERT_TRUE(BuildMeshTopology(model.get()));
        // For (0, 1, 2) and (1, 0, 3), corner 0 leaves along the edge by which corner 4 arrives.
        // This gives {4, -1} for corner 0 and {-1, 0} for corner 4.
        ExpectSameTables(model->EdgePairing, row.expected);
        EXPECT_EQ(VertexIndices(*model), row.triangles);
    }
}

// The fifth triangle (0, 1, 4) claims the edge between 0 and 1 a second time.
TEST(MeshTopology, EdgeClaimedThreeTimesFollowsTheListOrder)
{
    std::vector<TQvVector3f> vertices = fixtures::TetrahedronVertices();
    vertices.push_back({1, 1, -1});
    std::vector<Triangle> tetrahedron = fixtures::TetrahedronTriangles();
    // Lists are scanned from the highest triangle down. Added last, (0, 1, 4) pairs with (0, 2, 1)
    // first, then (0, 1, 3) contests the edge and all three sides end up open. Placed first, it is
    // reached last, when the tetrahedron's corners are already settled, so only its own edges stay
    // open.
    struct Row {
        const char* what;
        std::vector<Triangle> triangles;
        std::vector<OpenEdge> open;
    } rows[] = {
        {"(0, 1, 4) after", {tetrahedron[0], tetrahedron[1], tetrahedron[2], tetrahedron[3], {0, 1, 4}},
         {{1, 0}, {0, 1}, {0, 1}, {1, 4}, {4, 0}}},
        {"(0, 1, 4) first", {{0, 1, 4}, tetrahedron[0], tetrahedron[1], tetrahedron[2], tetrahedron[3]},
         {{0, 1}, {1, 4}, {4, 0}}},
        // The fifth triangle takes the partner of (0, 2, 1), whose edge 1 -> 0 stays open.
        {"(1, 0, 4) after", {tetrahedron[0], tetrahedron[1], tetrahedron[2], tetrahedron[3], {1, 0, 4}},
         {{1, 0}, {0, 4}, {4, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto model = MakeModel(vertices, row.triangles);
        std::vector<OpenEdge> open;
        EXPECT_FALSE(ListOpenEdges(model.get(), open));
        EXPECT_EQ(open, row.open);
        ExpectSameAsReference(vertices, row.triangles);
    }
}

// A triangle with one -1 index keeps no index into the old numbering.
TEST(MeshTopology, WeldLeavesNoStaleIndex)
{
    auto model = MakeModel({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 2, 4}});
    model->Triangles.push_back(model->Triangles[0]);
    // Makes the second triangle (-1, 3, 4). Points 0 and 1 merge, as do 2 and 3, so the old
    // numbers 3 and 4 must become 1 and 2.
    model->Triangles[1].Vertex[0] = -1;
    model->Triangles[1].Vertex[1] = 3;
    model->FaceNormals.push_back({0, 0, 1});
    ASSERT_TRUE(BuildMeshTopology(model.get()));
    ASSERT_EQ(model->Vertices.size(), 3u);
    EXPECT_EQ(VertexIndices(*model), (std::vector<Triangle>{{0, 1, 2}, {-1, 1, 2}}));
    // A triangle with a single -1 takes no part in pairing, even though its other two indices are
    // valid.
    EXPECT_EQ(model->EdgePairing[3].acrossLeaving, -1);
    EXPECT_EQ(model->EdgePairing[4].acrossArriving, -1);
    float volume;
    // The volume must still be computable with such a triangle present. Its old indices 3 and 4
    // would lie outside the three remaining vertices.
    ASSERT_TRUE(CalcMeshVolume(model.get(), &volume));
}

// Random meshes full of shared, flipped, repeated, degenerate and deleted
// triangles, on few vertices so that degrees run high (the lookup by
// neighbour) and on more (the direct scan).
TEST(MeshTopology, SameResultsAsThePlainAlgorithms)
{
    // The fixed seed repeats the same meshes on each run, so a failing round can be reproduced.
    std::mt19937 random(20261217);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        // There are three times as many vertices as places, so odd rounds crowd 18 vertices onto
        // at most 6 points and even rounds spread 120 over at most 40.
        const int distinct = round % 2 ? 6 : 40;
        std::uniform_int_distribution<int> pick(0, distinct - 1);
        std::vector<TQvVector3f> vertices;
        for (int i = 0; i < 3 * distinct; ++i) {
            int p = pick(random);
            // Every third vertex gets -0 as its z, which has to weld with the +0 of the others.
            float zero = (i % 3) ? 0.0f : -0.0f;
            vertices.push_back({static_cast<float>(p % 5) + zero, static_cast<float>(p / 5), zero});
        }
        // Picks among the unwelded vertices, so many shared edges and triangles with repeated
        // corners appear only once the copies have merged.
        std::uniform_int_distribution<int> vertex(0, static_cast<int>(vertices.size()) - 1);
        std::vector<Triangle> triangles;
        for (int t = 0; t < 150; ++t) {
            // Nine of the 150 triangles are deleted ones, spread through the list so that later
            // triangles must keep their corner numbers.
            if (t % 17 == 0)
                triangles.push_back({-1, -1, -1});
            else
                triangles.push_back({vertex(random), vertex(random), vertex(random)});
        }
        ExpectSameAsReference(vertices, triangles);
    }
}

TEST(MeshTopology, HighDegreeFansMatchThePlainAlgorithms)
{
    // A cone apex shared by 200 triangles, listed shuffled, some flipped and duplicated.
    std::vector<TQvVector3f> vertices{{0, 0, 1}};
    std::vector<Triangle> triangles;
    const int rim = 200;
    for (int i = 0; i < rim; ++i) {
        double angle = 2 * 3.141592653589793 * i / rim;
        vertices.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0});
        // The remainder closes the fan: the last triangle is (0, 200, 1).
        triangles.push_back({0, 1 + i, 1 + (i + 1) % rim});
    }
    std::mt19937 random(7);
    // Shuffling separates neighbours on the rim, so a partner can be anywhere in the apex's list.
    std::shuffle(triangles.begin(), triangles.end(), random);
    ExpectSameAsReference(vertices, triangles);
    // The copy claims the same edges in the same direction as its original, which creates
    // contested edges at the apex and on the rim.
    triangles.push_back(triangles[5]);
    // Swapping two corners turns the triangle over, so it runs the same way as its neighbours
    // along their shared edges. Its copy then brings the number of triangles at the apex to 202.
    std::swap(triangles[9][1], triangles[9][2]);
    triangles.push_back(triangles[9]);
    std::shuffle(triangles.begin(), triangles.end(), random);
    ExpectSameAsReference(vertices, triangles);
}
