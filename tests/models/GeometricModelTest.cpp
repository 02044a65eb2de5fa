// Shape models without a context: colour classes with the template's
// borders, the alpha in tables and material, triangle deletion, the box and
// the material test of the import.
#include "../scene/SceneFixture.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

// Template() hands out the manager's default shape as const, so a test that wants to change the
// scheme has to go through m_manager, as the copy test does.
class ShapeModelTest : public SceneTest {
protected:
    const CRenderingObjectGeometricModel& Template() const { return *m_manager->GetGeometricDefault(); }
};

}  // namespace

TEST_F(ShapeModelTest, DraftClassesFollowTheTemplateBorders)
{
    const struct {
        TQvVector3f normal;
        TQvVector3f draft;
        int expected;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 1}, 0},                  // 0 degrees
        {{0, 0, 1}, {0, 0, 0}, 0},                  // a zero direction measures against +Z
        {{0, 0.70710678f, 0.70710678f}, {0, 0, 1}, 2},  // 45 is not below 45
        {{1, 0, 0}, {0, 0, 1}, 4},                  // 90 is not below 90, but below 90.001
        {{1, 0, 0}, {0, 0, 0}, 4},
        {{0, 0, -1}, {0, 0, 1}, 7},                 // 180
        {{0, 0, 1}, {0, 0, -2}, 7},                 // the direction is normalised
        {{0, -1, 0}, {0, 1, 0}, 7},
    };
    // The class is the number of borders that the angle between normal and draft direction has
    // reached, which is why 45 degrees already falls in class 2.
    for (const auto& c : cases) {
        OwnedModelObject object(MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Template());
        object.Data().FaceNormals[0] = c.normal;  // the angle reads the stored normal
        CRenderingObjectGeometricModel& shape = *object.Shape();
        shape.SetFaceColorMode(FCM_DRAFT);
        shape.SetDraftDirection(c.draft.x, c.draft.y, c.draft.z);
        EXPECT_EQ(shape.GetColorClass(0), c.expected) << c.normal.x << " " << c.normal.y << " " << c.normal.z;
    }
}

TEST_F(ShapeModelTest, AreaClassesFollowTheTemplateBorders)
{
    const struct {
        float width;  // a right triangle of width x 1: area width / 2
        int expected;
    } cases[] = {{0.01f, 0}, {0.1f, 1}, {0.5f, 2}, {1.9f, 2}, {2.0f, 3}, {20.0f, 4}, {2000.0f, 6}, {20000.0f, 7}};
    // An area on a border belongs to the class above it: width 1.9 gives 0.95 and class 2, while
    // width 2.0 gives exactly 1.0 and class 3.
    for (const auto& c : cases) {
        OwnedModelObject object(MakeTriangles({{0, 0, 0}, {c.width, 0, 0}, {0, 1, 0}}), Template());
        object.Shape()->SetFaceColorMode(FCM_AREA);
        EXPECT_EQ(object.Shape()->GetColorClass(0), c.expected) << c.width;
    }
}

TEST_F(ShapeModelTest, SingleAndMaterialModesHaveNoClassAndOtherModesClassOne)
{
    OwnedModelObject object(MakeCube({}, 1), Template());
    CRenderingObjectGeometricModel& shape = *object.Shape();
    // No mode has been set yet, so this checks the one taken over from the template.
    EXPECT_EQ(shape.GetColorClass(0), CRenderingObjectGeometricModel::kNoColorClass);
    shape.SetFaceColorMode(FCM_SINGLE);
    EXPECT_EQ(shape.GetColorClass(0), CRenderingObjectGeometricModel::kNoColorClass);
    // An unknown mode is stored as it is. Each triangle then gets class 1, yet the filter refuses
    // that class.
    shape.SetFaceColorMode(9);
    EXPECT_EQ(shape.GetColorClass(0), 1);
    EXPECT_FALSE(shape.PassesColorFilter(1));  // a mode outside 0..3 draws no triangle
}

TEST_F(ShapeModelTest, ClassMasksAlwaysKeepTheNoClassBit)
{
    OwnedModelObject object(MakeCube({}, 1), Template());
    CRenderingObjectGeometricModel& shape = *object.Shape();
    shape.SetFaceColorMode(FCM_DRAFT);
    // Bit n stands for class n, and 0x400 for triangles without a class is added whatever the
    // caller passes. 0x001 becomes 0x401, so class 0 passes and class 4 does not.
    shape.SetDraftColorFlags(0x001);
    EXPECT_EQ(shape.GetDraftColorFlags(), 0x401u);
    EXPECT_TRUE(shape.PassesColorFilter(0));
    EXPECT_FALSE(shape.PassesColorFilter(4));
    EXPECT_TRUE(shape.PassesColorFilter(CRenderingObjectGeometricModel::kNoColorClass));
}

TEST_F(ShapeModelTest, FaceAlphaReachesTablesAndMaterial)
{
    OwnedModelObject object(MakeCube({}, 1), Template());
    CRenderingObjectGeometricModel& shape = *object.Shape();
    // An alpha of 0.5 lies at 127.5 on a scale of 255, and the tables must hold 128, not the
    // truncated 127.
    shape.SetFaceAlpha(0.5f, false);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(shape.GetFaceColorDraftBytes(i)[3], 128);
    // This is a reference, so the last check sees the alpha written by the second call, where 1.5
    // is limited to 1.
    const CQvMaterial& material = shape.GetGroup()->Material;
    EXPECT_EQ(material.Ambient[3], 0.5f);
    EXPECT_EQ(material.Diffuse[3], 0.5f);
    EXPECT_EQ(material.Specular[3], 0.5f);
    shape.SetFaceAlpha(1.5f, false);
    EXPECT_EQ(shape.GetFaceAlpha(), 1.0f);
    EXPECT_EQ(material.Diffuse[3], 1.0f);
}

TEST_F(ShapeModelTest, CopiesTakeTheTemplateSchemeAndTheGroupName)
{
    // The default shape is changed before the object is built, since the copy takes over its
    // scheme at that moment.
    CRenderingObjectGeometricModel& source = *m_manager->GetGeometricDefault();
    source.SetFaceColorMode(FCM_AREA);
    source.SetFaceAlpha(0.25f, false);
    OwnedModelObject object(MakeCube({}, 1), source);
    const CRenderingObjectGeometricModel& shape = *object.Shape();
    EXPECT_EQ(shape.GetName(), QStringLiteral("Cube"));
    EXPECT_EQ(shape.GetFaceColorMode(), FCM_AREA);
    EXPECT_EQ(shape.GetFaceColorArea(7), MakeColorValue(255, 0, 0));
    EXPECT_EQ(shape.GetAreaColorThresholds()[2], 1.0f);
    EXPECT_EQ(shape.GetLineColor(), MakeColorValue(128, 128, 0));
    EXPECT_EQ(shape.GetGroup()->Material.Diffuse[3], 0.25f);
    // The shape refers to the object's own model and does not hold a copy, so changes to the data
    // reach it.
    EXPECT_EQ(shape.GetModel(), &object.Data());
}

TEST_F(ShapeModelTest, InformationReportsTheExtentAndTriangleCount)
{
    OwnedModelObject object(MakeCube({1, 2, 3}, 2), Template());
    // The cube starts at (1, 2, 3) with edge 2, so its far corner is (3, 4, 5). Six sides of two
    // triangles make 12.
    EXPECT_EQ(object.Shape()->GetInformation(),
              QStringLiteral("NAME : Cube\r\nMAX : (    3.0000,    4.0000,    5.0000 )\r\n"
                             "min : (    1.0000,    2.0000,    3.0000 )\r\n三角形数 : 12\r\n"));
}

TEST_F(ShapeModelTest, BoxFollowsTheModelPositionWhileMovementRenderingIsOn)
{
    OwnedModelObject object(MakeCube({}, 1), Template());
    object.Data().ModelPosition = TQvVector3f(1, 2, 3);
    TQvVector3f min, max;
    ASSERT_TRUE(object.Shape()->GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(1, 2, 3));
    EXPECT_EQ(max, TQvVector3f(2, 3, 4));
    // The switch belongs to the manager and is read on each call, so the same shape now answers
    // with the box of its stored vertices and leaves out the position.
    m_manager->MovementRendering = 0;
    ASSERT_TRUE(object.Shape()->GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(0, 0, 0));
}

TEST_F(ShapeModelTest, DeletingTrianglesCompactsTheGroupAndKeepsTheirPlaces)
{
    OwnedModelObject object(MakeCube({}, 1), Template());
    CQvModel& model = object.Data();
    // One entry for each corner of the 12 triangles. Deleting must empty the table, since it would
    // still describe the removed triangles.
    model.EdgePairing.resize(36);
    // Positions 2 and 3 (the top), a repeated one and one beyond the group.
    ASSERT_TRUE(object.Shape()->DeleteTriangles({2, 3, 3, 99}));
    // DeleteTriangles takes positions in the group, which here equal the triangle indices. The
    // repeated 3 must not remove a further triangle, and 99 is ignored without failing the call.
    const std::vector<std::int32_t> expected = {0, 1, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(object.Shape()->GetGroup()->TriangleIndices, expected);
    // The triangle array keeps its length and deleted entries are just marked, so the indices left
    // in the group stay valid.
    ASSERT_EQ(model.Triangles.size(), 12u);
    EXPECT_TRUE(model.Triangles[2].IsDeleted());
    EXPECT_EQ(model.Triangles[3].FaceNormal, -1);
    EXPECT_FALSE(model.Triangles[4].IsDeleted());
    EXPECT_TRUE(model.EdgePairing.empty());
}

TEST_F(ShapeModelTest, MaterialChangesAreNoticedAndAlphasKept)
{
    OwnedModelObject object(MakeCube({}, 1), Template());
    CRenderingObjectGeometricModel& shape = *object.Shape();
    EXPECT_FALSE(shape.IsMaterialModified());
    shape.SetFaceAlpha(0.5f, false);
    EXPECT_FALSE(shape.IsMaterialModified());  // alphas do not count
    CQvMaterial material;
    material.Diffuse[1] = 0.1f;
    material.Diffuse[3] = 0.9f;
    shape.SetMaterial(material);
    EXPECT_TRUE(shape.IsMaterialModified());
    EXPECT_EQ(shape.GetGroup()->Material.Diffuse[1], 0.1f);
    // The shape keeps its own alpha of 0.5 and drops the 0.9 that came with the new material.
    EXPECT_EQ(shape.GetGroup()->Material.Diffuse[3], 0.5f);
    CQvMaterial read;
    shape.GetMaterial(read);
    EXPECT_EQ(read.Diffuse[1], 0.1f);
    // Reading the material out gives alpha 1 in place of the shape's 0.5, so the display alpha
    // does not leak into the caller's material.
    EXPECT_EQ(read.Diffuse[3], 1.0f);
}
