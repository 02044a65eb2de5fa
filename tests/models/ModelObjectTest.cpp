// Model objects without a context: transforms to the micrometre, their
// guards, the union box (none without a live triangle), measures, the state
// passed to the children and the tree's search for a shape model's model.
#include "../scene/SceneFixture.h"
#include "ModelFixture.h"
#include "core/Geometry.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Coordinates are in millimetres.
constexpr float kMicrometre = 0.001f;

void ExpectNear(const TQvVector3f& actual, const TQvVector3f& expected, float tolerance = kMicrometre)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class ModelObjectTest : public SceneTest {
protected:
    // The cube spans (10, 20, 30) to (12, 22, 32); the expected values in the tests below follow
    // from these corners.
    ModelObjectTest() : m_object(MakeCube({10, 20, 30}, 2), *m_manager->GetGeometricDefault()) {}

    CQvModel& Data() { return m_object.Data(); }
    CRenderingObjectModel& Model() { return *m_object.Model(); }

    OwnedModelObject m_object;
};

}  // namespace

TEST_F(ModelObjectTest, TranslateMovesVerticesOnly)
{
    // A copy for an exact comparison: normals are directions, and moving the model must not alter
    // them by a single rounding.
    const TQvPointList normals = Data().FaceNormals;
    // Mixes a tiny and a large step. Near 1,200 neighbouring floats are about 0.0001 apart, so the
    // result can still be held to the micrometre.
    ASSERT_TRUE(Model().Translate({0.001f, -1234.5f, 0.25f}));
    ExpectNear(Data().Vertices[0], {10.001f, -1214.5f, 30.25f});
    ExpectNear(Data().Vertices[7], {12.001f, -1212.5f, 32.25f});
    EXPECT_EQ(Data().FaceNormals, normals);
    TQvVector3f min, max;
    ASSERT_TRUE(Model().GetBoundingBox(min, max));  // the children's boxes follow
    ExpectNear(min, {10.001f, -1214.5f, 30.25f});
}

TEST_F(ModelObjectTest, RotateTurnsVerticesAboutTheLineAndNormalsWithThem)
{
    // About the vertical line through (11, 20, 0), a quarter turn.
    ASSERT_TRUE(Model().Rotate({11, 20, 0}, {11, 20, 5}, 90.0f));
    ExpectNear(Data().Vertices[0], {11, 19, 30});  // (10, 20, 30): one left of the line turns to one below it
    // Relative to the axis the corner is at (1, 2); the quarter turn takes (x, y) to (-y, x), so
    // (-2, 1), which is (9, 21).
    ExpectNear(Data().Vertices[3], {9, 21, 30});   // (12, 22, 30)
    // Normals turn without being moved by the position of the axis, so their components stay small
    // and the tolerance can be much tighter.
    ExpectNear(Data().FaceNormals[10], {0, 1, 0}, 1e-6f);  // +x turns to +y
    ExpectNear(Data().FaceNormals[2], {0, 0, 1}, 1e-6f);   // the top stays
}

TEST_F(ModelObjectTest, RotateByAnOddAngleAboutASlantedLineKeepsDistancesToIt)
{
    const TQvVector3f p0(1, 2, 3), p1(4, 6, 15);  // direction (3, 4, 12), length 13
    const TQvVector3f before = Data().Vertices[5];
    ASSERT_TRUE(Model().Rotate(p0, p1, 37.5f));
    const auto distanceToLine = [&](const TQvVector3f& p) {
        const TQvVector3f d = p - p0;
        // The length of the cross product divided by that of the direction is the distance to the
        // line. Corner 5 starts at (12, 20, 32): d is (11, 18, 29), the product (100, -45, -10),
        // and the distance about 8.47.
        return Cross(d, TQvVector3f(3, 4, 12)).Length() / 13.0f;
    };
    EXPECT_NEAR(distanceToLine(Data().Vertices[5]), distanceToLine(before), kMicrometre);
    // A rotation that did nothing would keep the distance too. At 8.47 from the line, 37.5 degrees
    // move the corner by about 5.4.
    EXPECT_GT((Data().Vertices[5] - before).Length(), 1.0f);
}

TEST_F(ModelObjectTest, ScaleAboutAPointIsTranslateScaleTranslate)
{
    const TQvVector3f centre(11, 21, 31);
    // Scale works about the origin, so the centre is brought there first. Corner 0 goes from (10,
    // 20, 30) to (-1, -1, -1), then to (-2.5, -2.5, -2.5), and back to (8.5, 18.5, 28.5).
    ASSERT_TRUE(Model().Translate({-11, -21, -31}));
    ASSERT_TRUE(Model().Scale(2.5f));
    ASSERT_TRUE(Model().Translate(centre));
    ExpectNear(Data().Vertices[0], {8.5f, 18.5f, 28.5f});
    ExpectNear(Data().Vertices[7], {13.5f, 23.5f, 33.5f});
    // Scaling all axes alike keeps directions, so the normal must still have length 1 exactly.
    EXPECT_EQ(Data().FaceNormals[10], TQvVector3f(1, 0, 0));
}

TEST_F(ModelObjectTest, RefusedTransformsLeaveTheModelAsItWas)
{
    const TQvPointList vertices = Data().Vertices;
    const TQvPointList normals = Data().FaceNormals;
    // Transforms that would change nothing report success, and those without a meaning report
    // failure. An axis given by two equal points is refused even for an angle of 0, so the axis
    // counts before the angle.
    const struct {
        const char* what;
        bool (*run)(CRenderingObjectModel&);
        bool expected;
    } cases[] = {
        {"translate by zero", [](CRenderingObjectModel& m) { return m.Translate({0, 0, 0}); }, true},
        {"rotate about a point", [](CRenderingObjectModel& m) { return m.Rotate({1, 1, 1}, {1, 1, 1}, 90); }, false},
        {"rotate about a point by 0", [](CRenderingObjectModel& m) { return m.Rotate({1, 1, 1}, {1, 1, 1}, 0); },
         false},
        {"rotate by 0", [](CRenderingObjectModel& m) { return m.Rotate({0, 0, 0}, {0, 0, 1}, 0); }, true},
        {"scale by 0", [](CRenderingObjectModel& m) { return m.Scale(0); }, false},
        {"scale by -1", [](CRenderingObjectModel& m) { return m.Scale(-1); }, false},
        {"scale by 1", [](CRenderingObjectModel& m) { return m.Scale(1); }, true},
    };
    // The cases share one cube. That works because none may change it, and a case that did would
    // also upset the comparisons after it.
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(Model()), c.expected) << c.what;
        EXPECT_EQ(Data().Vertices, vertices) << c.what;
        EXPECT_EQ(Data().FaceNormals, normals) << c.what;
    }
}

// A transform that would take a vertex or normal out of the float range
// fails and writes nothing, bit for bit; the box stays finite. A normal that
// was not finite before is no reason to fail.
TEST_F(ModelObjectTest, TransformsBeyondTheFloatRangeChangeNothing)
{
    using Transform = bool (*)(CRenderingObjectModel&);
    // The largest float is about 3.4e38. The first shift fits, while a second one would reach
    // 6e38.
    const Transform shift = [](CRenderingObjectModel& m) { return m.Translate({3e38f, 0, 0}); };
    const struct {
        const char* what;
        Transform before;  // succeeds first, or null
        Transform run;
    } cases[] = {
        {"scale by 1e38", nullptr, [](CRenderingObjectModel& m) { return m.Scale(1e38f); }},
        {"scale by infinity", nullptr, [](CRenderingObjectModel& m) { return m.Scale(INFINITY); }},
        {"scale by NaN", nullptr, [](CRenderingObjectModel& m) { return m.Scale(NAN); }},
        {"translate by 3e38 twice", shift, shift},
        {"translate by NaN", nullptr, [](CRenderingObjectModel& m) { return m.Translate({0, NAN, 0}); }},
        {"rotate half a turn about a far line", nullptr,
         [](CRenderingObjectModel& m) { return m.Rotate({3e38f, 0, 0}, {3e38f, 0, 1}, 180); }},
        {"rotate by infinity", nullptr,
         [](CRenderingObjectModel& m) { return m.Rotate({0, 0, 0}, {0, 0, 1}, INFINITY); }},
    };
    // Compared as bytes because NaN is not equal to itself: with the NaN normal planted below, ==
    // would report a difference where there is none.
    const auto sameBits = [](const TQvPointList& a, const TQvPointList& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TQvVector3f)) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh cube for each case, since a first transform that succeeds leaves it far away.
        OwnedModelObject cube(MakeCube({10, 20, 30}, 2), *m_manager->GetGeometricDefault());
        CQvModel& data = cube.Data();
        data.VertexNormals.assign(data.Vertices.size(), TQvVector3f(0, 0, 1));
        data.VertexNormals[3].x = NAN;
        if (c.before) {
            ASSERT_TRUE(c.before(*cube.Model()));
        }
        // Copied after the first transform, so that the comparison covers just the one that has to
        // fail.
        const TQvPointList vertices = data.Vertices, faceNormals = data.FaceNormals;
        const TQvPointList vertexNormals = data.VertexNormals;
        EXPECT_FALSE(c.run(*cube.Model()));
        EXPECT_TRUE(sameBits(data.Vertices, vertices));
        EXPECT_TRUE(sameBits(data.FaceNormals, faceNormals));
        EXPECT_TRUE(sameBits(data.VertexNormals, vertexNormals));
        TQvVector3f min, max;
        ASSERT_TRUE(cube.Model()->GetBoundingBox(min, max));
        EXPECT_TRUE(std::isfinite(min.x) && std::isfinite(max.x) && std::isfinite(max.y) && std::isfinite(max.z));
    }
    // The other half of the rule, on the fixture's cube: with a NaN already among the normals the
    // rotation succeeds, and the finite normals turn from +x to +y.
    Data().VertexNormals.assign(Data().Vertices.size(), TQvVector3f(1, 0, 0));
    Data().VertexNormals[3].x = NAN;
    ASSERT_TRUE(Model().Rotate({11, 20, 0}, {11, 20, 5}, 90.0f));
    ExpectNear(Data().Vertices[0], {11, 19, 30});
    ExpectNear(Data().VertexNormals[0], {0, 1, 0}, 1e-6f);
}

TEST_F(ModelObjectTest, ModelsWithoutLiveTrianglesHaveNoBox)
{
    // Values that no box here would have, so that a failed call that wrote to them would show.
    TQvVector3f min(7, 7, 7), max(8, 8, 8);
    CRenderingObjectModel empty(new CQvModel);
    EXPECT_FALSE(empty.GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(7, 7, 7));
    EXPECT_EQ(max, TQvVector3f(8, 8, 8));

    std::vector<std::size_t> all(12);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    m_object.Shape()->DeleteTriangles(all);
    // Keeps a box computed before the deletion from answering for triangles that are gone.
    m_object.Shape()->ClearBoundingBox();
    EXPECT_FALSE(m_object.Shape()->GetBoundingBox(min, max));
    EXPECT_FALSE(Model().GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(7, 7, 7));
}

TEST_F(ModelObjectTest, TheBoxUnitesTheChildrenThatHaveOne)
{
    // A second group of one triangle away from the cube, and an empty third one.
    CQvModel& data = Data();
    // Becomes vertex 8 after the cube's 0 to 7, and the triangle becomes number 12 after 0 to 11;
    // the new triangle and the group below use these numbers.
    data.Vertices.push_back({-5, 0, 100});
    data.Triangles.push_back({{0, 1, 8}, {-1, -1, -1}, 0});
    auto second = std::make_unique<CQvGroup>();
    second->Owner = &data;
    second->TriangleIndices = {12};
    auto third = std::make_unique<CQvGroup>();
    third->Owner = &data;
    // The shapes are locals declared after their groups, so they are destroyed first. They also go
    // before the fixture's model, which drops a child when it is deleted.
    CRenderingObjectGeometricModel secondShape(second.get(), *m_manager->GetGeometricDefault());
    CRenderingObjectGeometricModel thirdShape(third.get(), *m_manager->GetGeometricDefault());
    Model().AddChild(&secondShape);
    Model().AddChild(&thirdShape);
    TQvVector3f min, max;
    ASSERT_TRUE(Model().GetBoundingBox(min, max));
    // The new triangle reaches from (-5, 0, 30) to (12, 20, 100), and the cube adds y up to 22.
    // The empty group must not pull the box towards the origin or make the call fail.
    EXPECT_EQ(min, TQvVector3f(-5, 0, 30));
    EXPECT_EQ(max, TQvVector3f(12, 22, 100));
}

TEST_F(ModelObjectTest, VolumeOnlyForAClosedModel)
{
    // The start value differs from both expected results, 2 x 2 x 2 = 8 and the 0 stored on
    // failure, so each shows that the call wrote it.
    float volume = -1.0f;
    ASSERT_TRUE(Model().CalcVolume(&volume));
    EXPECT_NEAR(volume, 8.0f, 1e-5f);
    EXPECT_FALSE(Model().CalcVolume(nullptr));
    // One missing triangle leaves a hole, and an open surface encloses no volume.
    m_object.Shape()->DeleteTriangles({5});
    EXPECT_FALSE(Model().CalcVolume(&volume));
    EXPECT_EQ(volume, 0.0f);
}

TEST_F(ModelObjectTest, OutlineIsTheSquareSeenFromAbove)
{
    // Starts with three entries to show that the call replaces what is in the vector instead of
    // adding to it.
    std::vector<PolygonWithHoles> outline(3);
    ASSERT_TRUE(Model().CalcProjectedOutline(0.1, outline));
    ASSERT_EQ(outline.size(), 1u);
    // The raster covers the 2 x 2 square, widened by at most one cell on each side.
    const float area = PolygonWithHolesArea(outline[0]);
    EXPECT_GE(area, 4.0f);
    // The cells are 0.1 wide: one more on each side makes 2 + 2 x 0.1 = 2.2, so the area may be up
    // to 4.84.
    EXPECT_LE(area, 2.2f * 2.2f);
    // A cell size of zero is refused, and the outline of the call before must not be left behind.
    EXPECT_FALSE(Model().CalcProjectedOutline(0.0, outline));
    EXPECT_TRUE(outline.empty());
}

TEST_F(ModelObjectTest, StateReachesEveryChild)
{
    Model().SetState(ROS_SELECTED);
    EXPECT_EQ(m_object.Shape()->GetState(), ROS_SELECTED);
    Model().SetState(ROS_NORMAL);
    EXPECT_EQ(m_object.Shape()->GetState(), ROS_NORMAL);
}

TEST_F(ModelObjectTest, AChildGoingAwayLeavesTheModel)
{
    // Built without OwnedModelObject, which would delete the shape a second time.
    auto model = std::make_unique<CRenderingObjectModel>(MakeCube({}, 1).release());
    auto* shape = new CRenderingObjectGeometricModel(model->GetModel()->Groups[0].get(),
                                                     *m_manager->GetGeometricDefault());
    model->AddChild(shape);
    EXPECT_TRUE(model->HasChild(shape));
    // The destructor has to take the shape out of the model's children. The box and the state set
    // below go through that list and would otherwise reach a deleted object.
    delete shape;
    EXPECT_TRUE(model->GetChildren().empty());
    TQvVector3f min, max;
    EXPECT_FALSE(model->GetBoundingBox(min, max));
    model->SetState(ROS_SELECTED);
}

TEST_F(SceneTest, TreeFindsTheModelOfAShapeModel)
{
    CTreeCtrlRenderingObject tree;
    OwnedModelObject first(MakeCube({}, 1), *m_manager->GetGeometricDefault());
    OwnedModelObject second(MakeCube({5, 0, 0}, 1), *m_manager->GetGeometricDefault());
    CRenderingObjectGeometricModel* secondShape = second.Shape();
    for (OwnedModelObject* owned : {&first, &second}) {
        // Release hands the objects to the tree, so first and second delete nothing at the end.
        // The model comes first in the list and becomes the top-level item, with its shapes below
        // it.
        const std::vector<CRenderingObject*> objects = owned->Release();
        QTreeWidgetItem* item = tree.InsertObject(objects[0], nullptr);
        for (std::size_t i = 1; i < objects.size(); ++i)
            tree.InsertObject(objects[i], item);
    }
    CRenderingObjectModel* secondModel = tree.FindModel(secondShape);
    ASSERT_NE(secondModel, nullptr);
    EXPECT_EQ(tree.GetObject(tree.topLevelItem(1)), secondModel);
    // The search stays below the given item: the first model's item does not find the second
    // model's shape.
    EXPECT_EQ(tree.FindModelOfChild(tree.topLevelItem(0), secondShape), nullptr);
    EXPECT_EQ(tree.FindModel(secondModel), nullptr);  // a model is no child
    // A shape's item has no children, so the search ends with null there.
    EXPECT_EQ(tree.FindModelOfChild(tree.topLevelItem(0)->child(0), secondShape), nullptr);
    m_manager->Tree = &tree;
    m_manager->UpdateRenderingObjects(DL_ALL);
    // The tree is a local of this test, so the manager must not keep its address.
    m_manager->Tree = nullptr;
}
