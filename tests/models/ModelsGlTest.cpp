// Shape models and the tool model in a real context: picks of faces and
// corners, colours on screen, the two drawing passes, hidden and translucent
// tool parts, the label of a moved model and the smooth-shading fallback.
// The view maps model units to window pixels (y up), looking down -Z.
#include "../scene/GlTestView.h"
#include "../scene/SceneFixture.h"
#include "ModelFixture.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<GLuint>;

// Image rows run from the top down while window y runs up, so window row 0 is image row height -
// 1. The mask drops the alpha byte, which is why expected colours are masked too and a black
// background compares equal to 0.
QRgb PixelAt(const QImage& image, int x, int windowY)
{
    return image.pixel(x, image.height() - 1 - windowY) & 0xFFFFFF;
}

int Red(QRgb rgb)
{
    return qRed(rgb);
}

// One model unit becomes one pixel, so a point (80, 120, z) falls on window pixel (80, 120)
// whatever its z, as long as z stays within -1000 to 1000. The modelview matrix is left as the
// current one.
void LoadPixelMatrices(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Turns the name path of one selection hit into the form the shapes resolve. Both depths are zero,
// so whatever is resolved from it can rest on the names only.
CPickInformation HitOf(const Names& names)
{
    CPickInformation hit;
    hit.SetHit(static_cast<std::uint32_t>(names.size()), 0, 0, names.data());
    return hit;
}

class ModelsGlTest : public SceneTest {
protected:
    // The face pick relies on this: it expects exactly one hit, so the bottom of the cube must not
    // answer along with the top.
    ModelsGlTest() { m_manager->GeometricModelRenderBackFace = 0; }

    const CRenderingObjectGeometricModel& Source() const { return *m_manager->GetGeometricDefault(); }

    // Draws `object` as the object tree does: under its id, opaque pass then translucent.
    static void DrawAsTree(CRenderingObject& object, int mode)
    {
        // glLoadName replaces the top of the name stack and is an error on an empty one, so a slot
        // is pushed first. The id therefore comes first in each hit, and the pop leaves the stack
        // as it was.
        glPushName(0);
        glLoadName(static_cast<GLuint>(object.GetObjectId()));
        object.Draw(mode, false);
        // The translucent pass has to come last, because blending mixes with the colour already in
        // the frame.
        object.Draw(mode, true);
        glPopName();
    }

    CGlTestView m_view;
};

}  // namespace

TEST_F(ModelsGlTest, FacePickOnACubeNamesTheTriangleUnderTheCursor)
{
    // The cube spans 50 to 150 in x and y, with its top at z = 100. The top's two triangles meet
    // on the diagonal y = x: (120, 80) lies below it in triangle 2, (80, 120) above it in triangle
    // 3. The 3 pixel pick window stays well clear of the diagonal.
    OwnedModelObject cube(MakeCube({50, 50, 0}, 100), Source());
    CRenderingObjectGeometricModel& shape = *cube.Shape();
    const GLuint id = static_cast<GLuint>(shape.GetObjectId());
    m_picks->SetPickFilter(PEK_FACE, 1, 0, 0);
    const auto draw = [&] { DrawAsTree(shape, DM_SELECT); };
    // Seen from +Z the bottom is culled and the sides are edge-on: only the top is hit.
    EXPECT_EQ(m_view.Select(120, 80, 3, draw), (std::vector<Names>{{id, ROT_GEOMETRICMODEL, PEK_FACE, 2}}));
    const std::vector<Names> above = m_view.Select(80, 120, 3, draw);
    ASSERT_EQ(above, (std::vector<Names>{{id, ROT_GEOMETRICMODEL, PEK_FACE, 3}}));
    TQvVector3f point, triangle[3];
    // The point under the cursor is found from the window position, so the context must be current
    // and hold the pixel matrices. The corner pick below calls the same method without them.
    m_view.WithContext([&] {
        LoadPixelMatrices(m_view.width(), m_view.height());
        ASSERT_TRUE(shape.GetPickPoint(HitOf(above[0]), point, 80, 120));
    });
    EXPECT_NEAR(point.x, 80.0f, 1e-3f);
    EXPECT_NEAR(point.y, 120.0f, 1e-3f);
    // The point lies on the top face, z = 100, not at the depth passed in the hit, which is zero.
    // The tolerance absorbs float rounding.
    EXPECT_NEAR(point.z, 100.0f, 1e-3f);
    ASSERT_TRUE(shape.GetPickTriangle(HitOf(above[0]), triangle));
    EXPECT_EQ(triangle[2], TQvVector3f(50, 150, 100));
}

TEST_F(ModelsGlTest, PointPickOnACubeNamesTheCornersUnderTheCursor)
{
    OwnedModelObject cube(MakeCube({50, 50, 0}, 100), Source());
    CRenderingObjectGeometricModel& shape = *cube.Shape();
    const GLuint id = static_cast<GLuint>(shape.GetObjectId());
    m_picks->EnablePickPointOnElement = 0;
    m_picks->SetPickFilter(PEK_POINT, 1, 1, 0);  // corners are shown for the pick while switched off
    // Several triangles share this corner, so one pick can return several hits. The expected path
    // is looked for among them instead of being compared with the whole list.
    const std::vector<Names> hits = m_view.Select(150, 150, 5, [&] { DrawAsTree(shape, DM_SELECT); });
    ASSERT_FALSE(hits.empty());
    // Triangle 2 is (4, 5, 7): its corner 2 is the top corner (150, 150, 100).
    EXPECT_NE(std::find(hits.begin(), hits.end(), Names{id, ROT_GEOMETRICMODEL, PEK_POINT, 2, 2}), hits.end());
    // A corner hit has one name more than a face hit: object id, object type, element kind,
    // triangle, then the corner's index 0 to 2 within that triangle.
    for (const Names& names : hits) {
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(names[2], static_cast<GLuint>(PEK_POINT));
        TQvVector3f point;
        ASSERT_TRUE(shape.GetPickPoint(HitOf(names), point, 150, 150));
        // Only x and y are checked, because the bottom corner (150, 150, 0) lies under the same
        // pixel as the top one. They are compared exactly, since a corner comes from the model and
        // not from the cursor.
        EXPECT_EQ(point.x, 150.0f);
        EXPECT_EQ(point.y, 150.0f);
    }
}

TEST_F(ModelsGlTest, MaterialColourReachesThePixels)
{
    OwnedModelObject cube(MakeCube({50, 50, 0}, 100), Source());
    CRenderingObjectGeometricModel& shape = *cube.Shape();
    CQvMaterial material;
    const float red[3] = {1, 0, 0};
    std::copy(red, red + 3, material.Ambient);
    // With no diffuse colour the lamps add no diffuse share, so white ambient light times the
    // ambient colour (1, 0, 0) gives pure red.
    std::fill(material.Diffuse, material.Diffuse + 3, 0.0f);
    shape.SetMaterial(material);
    // Ambient light alone: the pixel is the material's ambient colour.
    const auto draw = [&] {
        const float white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        DrawAsTree(shape, DM_RENDER);
    };
    EXPECT_EQ(PixelAt(m_view.Paint(draw), 100, 100), qRgb(255, 0, 0) & 0xFFFFFF);
    // A list name other than 0 shows that the first frame was compiled. Without that, the second
    // half of the test could not tell a dropped list from one that was never made.
    const GLuint list = shape.GetDisplayList(DL_FACES);
    EXPECT_NE(list, 0u);
    material.Ambient[0] = 0;
    material.Ambient[1] = 1;
    shape.SetMaterial(material);  // drops the face list: the next frame compiles the new colour
    // Ambient is now (0, 1, 0), so the pixel turns green. A list kept from the first frame would
    // replay red.
    EXPECT_EQ(PixelAt(m_view.Paint(draw), 100, 100), qRgb(0, 255, 0) & 0xFFFFFF);
}

TEST_F(ModelsGlTest, TranslucentGroupsDrawInTheSecondPassBlended)
{
    OwnedModelObject opaque(MakeCube({20, 50, 0}, 60), Source());
    OwnedModelObject translucent(MakeCube({120, 50, 0}, 60), Source());
    // A single face colour reaches the screen unshaded, so the value 200 can be compared exactly.
    for (CRenderingObjectGeometricModel* shape : {opaque.Shape(), translucent.Shape()}) {
        shape->SetFaceColorMode(FCM_SINGLE);
        shape->SetFaceColor(MakeColorValue(200, 200, 200));
    }
    translucent.Shape()->SetFaceAlpha(0.5f, false);
    // Each pass is painted into an image of its own, so a pixel shows what that pass alone drew.
    // The cubes' centres are at (50, 80) and (150, 80).
    const auto pass = [&](bool second) {
        return m_view.Paint([&] {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            opaque.Shape()->Draw(DM_RENDER, second);
            translucent.Shape()->Draw(DM_RENDER, second);
        });
    };
    const QImage first = pass(false);
    EXPECT_EQ(Red(PixelAt(first, 50, 80)), 200);
    EXPECT_EQ(PixelAt(first, 150, 80), 0u);
    const QImage second = pass(true);
    EXPECT_EQ(PixelAt(second, 50, 80), 0u);
    // 200 * 0.5 + 0 * 0.5 = 100. Rounding of the alpha and of the blend may shift it by one.
    EXPECT_NEAR(Red(PixelAt(second, 150, 80)), 100, 1);  // half over black
    // A selected translucent object is drawn opaque, in the first pass.
    translucent.Shape()->SetState(ROS_SELECTED);
    EXPECT_EQ(PixelAt(pass(false), 150, 80), qRgb(255, 128, 255) & 0xFFFFFF);
    // The selected object must leave the second pass when it moves to the first, or it would be
    // drawn twice.
    EXPECT_EQ(PixelAt(pass(true), 150, 80), 0u);
}

TEST_F(ModelsGlTest, HiddenOrTranslucentToolPartsAreNeitherDrawnNorPicked)
{
    CToolModelRenderingObject& tool = m_manager->GetToolModel();
    const CRenderingObjectGeometricModel& source = *tool.GetTemplate(TP_TIP);
    OwnedModelObject tip(MakeCube({}, 40), source);
    OwnedModelObject shank(MakeCube({}, 40), source);
    OwnedModelObject holder(MakeCube({}, 40), source);
    // The order follows the TP_ indices, so shapes[TP_HOLDER] is the holder. The pointers are
    // taken before Release hands the objects to the tool, which keeps them alive for the later
    // checks.
    CRenderingObjectGeometricModel* shapes[3] = {tip.Shape(), shank.Shape(), holder.Shape()};
    for (CRenderingObjectGeometricModel* shape : shapes)
        shape->SetFaceColorMode(FCM_SINGLE);
    shapes[TP_HOLDER]->SetFaceAlpha(0.5f, false);
    tool.Set(QStringLiteral("T"), tip.Release(), shank.Release(), holder.Release(), {0, 0, 0}, {60, 0, 0},
             {120, 0, 0});
    // Part offsets add to this position. The 40 unit cubes then start at x = 20, 80 and 140, all
    // at y = 80, so their centres are (40, 100), (100, 100) and (160, 100).
    tool.SetPosition(20, 80, 0);
    tool.Visible[TP_SHANK] = 0;
    const auto draw = [&](int mode) {
        // This slot is where the tool puts the id of the part being drawn: the first name of a tip
        // hit is the tip shape's id, not the 0 pushed here.
        glPushName(0);
        tool.Draw(mode, nullptr, nullptr);
        glPopName();
    };
    const QImage image = m_view.Paint([&] { draw(DM_RENDER); });
    EXPECT_EQ(PixelAt(image, 40, 100), qRgb(192, 192, 192) & 0xFFFFFF);  // the tip, moved to (20, 80)
    EXPECT_EQ(PixelAt(image, 100, 100), 0u);                            // the hidden shank
    EXPECT_EQ(PixelAt(image, 160, 100), 0u);                            // the translucent holder
    m_picks->SetPickFilter(CManagerPickObject::kGeometricModelBit, 1, 0, 0);
    const auto select = [&](int x) { return m_view.Select(x, 100, 3, [&] { draw(DM_SELECT); }); };
    const std::vector<Names> tipHits = select(40);
    ASSERT_FALSE(tipHits.empty());
    EXPECT_EQ(tipHits[0][0], static_cast<GLuint>(shapes[TP_TIP]->GetObjectId()));
    EXPECT_TRUE(select(100).empty());
    EXPECT_TRUE(select(160).empty());
}

TEST_F(ModelsGlTest, LabelFollowsItsMovedModel)
{
    OwnedModelObject cube(MakeCube({20, 20, 0}, 10), Source());
    // The moved cube would cover x 140 to 150 and y 120 to 130, inside the counted area. With the
    // faces off they cannot be mistaken for label pixels.
    m_manager->GeometricModelRenderFace = 0;
    m_manager->GeometricModelRenderLabel = 1;
    cube.Data().ModelPosition = TQvVector3f(120, 100, 0);
    const QImage image = m_view.Paint([&] { DrawAsTree(*cube.Shape(), DM_RENDER); });
    // The anchor, corner 0 of the first triangle, moves from (20, 20) to (140, 120).
    const int h = image.height();
    // The counted areas are given in image rows, which run down: h - 160 to h - 120 is window y
    // 120 to 160, above and right of the moved anchor. The second area surrounds the old anchor
    // (20, 20) and must stay dark.
    EXPECT_GT(CountLitPixels(image, 140, h - 160, 200, h - 120), 0);
    EXPECT_EQ(CountLitPixels(image, 0, h - 80, 100, h), 0);
}

TEST_F(ModelsGlTest, LeaderLinePointsAwayFromTheBoxCentre)
{
    OwnedModelObject cube(MakeCube({100, 100, 0}, 20), Source());
    m_manager->GeometricModelRenderFace = 0;
    m_manager->GeometricModelRenderLabel = 1;
    // Counts window pixels from 80 to 99 on both axes, stopping just short of the anchor at (100,
    // 100).
    const auto belowLeftOfAnchor = [&] {
        const QImage image = m_view.Paint([&] { DrawAsTree(*cube.Shape(), DM_RENDER); });
        return CountLitPixels(image, 80, image.height() - 99, 99, image.height() - 80);
    };
    // Without a leader the label stands above and right of the anchor (100, 100).
    EXPECT_EQ(belowLeftOfAnchor(), 0);
    // The centre is (110, 110, 10): the leader runs 20 units towards (88.5, 88.5).
    m_manager->GeometricModelLeaderLineLength = 20;
    // From the centre to the anchor is (-10, -10, -10), about 17.3 long. Scaled to 20 units that
    // is about -11.5 on each axis, so the line ends near 88.5, inside the counted square. Part of
    // its length goes into depth and is not seen on screen.
    EXPECT_GT(belowLeftOfAnchor(), 0);
}

TEST_F(ModelsGlTest, MovingAModelByItsPositionKeepsItsList)
{
    OwnedModelObject cube(MakeCube({20, 20, 0}, 40), Source());
    CRenderingObjectGeometricModel& shape = *cube.Shape();
    shape.SetFaceColorMode(FCM_SINGLE);
    const auto paint = [&] { return m_view.Paint([&] { DrawAsTree(shape, DM_RENDER); }); };
    EXPECT_NE(PixelAt(paint(), 40, 40), 0u);
    const GLuint list = shape.GetDisplayList(DL_FACES);
    ASSERT_NE(list, 0u);
    // The list holds the unmoved geometry and the position is applied when it is drawn. The cube's
    // centre goes from (40, 40) to (140, 140) with the same list name.
    cube.Data().ModelPosition = TQvVector3f(100, 100, 0);
    const QImage moved = paint();
    EXPECT_EQ(PixelAt(moved, 40, 40), 0u);
    EXPECT_NE(PixelAt(moved, 140, 140), 0u);
    EXPECT_EQ(shape.GetDisplayList(DL_FACES), list);
}

TEST_F(ModelsGlTest, SmoothShadingFallsBackToTheFaceNormalOfACornerWithoutOne)
{
    // Two triangles facing +Z; the first has vertex normals along +X, the
    // second none. Lit from +Z only, a +X normal stays dark.
    OwnedModelObject model(MakeTriangles({{20, 20, 0}, {80, 20, 0}, {20, 80, 0}, {120, 120, 0}, {180, 120, 0},
                                          {120, 180, 0}}),
                           Source());
    CQvModel& data = model.Data();
    data.VertexNormals = {TQvVector3f(1, 0, 0)};
    // All three corners of the first triangle point to the single entry of VertexNormals. The
    // second triangle is left as it was built.
    data.Triangles[0].Normal[0] = data.Triangles[0].Normal[1] = data.Triangles[0].Normal[2] = 0;
    CRenderingObjectGeometricModel& shape = *model.Shape();
    CQvMaterial material;
    std::fill(material.Ambient, material.Ambient + 3, 0.0f);
    // With black ambient and white diffuse the pixel depends on the angle between normal and light
    // alone: +X against +Z gives 0, +Z against +Z gives full white.
    std::fill(material.Diffuse, material.Diffuse + 3, 1.0f);
    shape.SetMaterial(material);
    const auto draw = [&] {
        const float black[4] = {0, 0, 0, 1};
        const float fromZ[4] = {0, 0, 1, 0};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        // The last component 0 makes this a direction, not a place. OpenGL transforms it by the
        // modelview matrix current at this call, so it is set inside the draw.
        glLightfv(GL_LIGHT0, GL_POSITION, fromZ);
        glEnable(GL_LIGHT0);
        DrawAsTree(shape, DM_RENDER);
        glDisable(GL_LIGHT0);
    };
    ASSERT_EQ(m_manager->GetShadingMode(), 2);
    const QImage smooth = m_view.Paint(draw);
    EXPECT_EQ(PixelAt(smooth, 30, 30), 0u);
    EXPECT_EQ(PixelAt(smooth, 130, 130), qRgb(255, 255, 255) & 0xFFFFFF);
    m_manager->SetShadingMode(1);
    // SetShadingMode reaches only shapes in the tree or the tool, and this one is in neither.
    // Without dropping its list by hand, the next frame would replay the smooth-shaded one.
    shape.DeleteDisplayLists(DL_FACES);
    const QImage flat = m_view.Paint(draw);
    EXPECT_EQ(PixelAt(flat, 30, 30), qRgb(255, 255, 255) & 0xFFFFFF);
    // The second triangle used its face normal in both modes, so its colour must not change.
    EXPECT_EQ(PixelAt(flat, 130, 130), PixelAt(smooth, 130, 130));
}

TEST_F(ModelsGlTest, ShadingModeDropsTheFaceListsOfTreeAndToolShapesOnly)
{
    CTreeCtrlRenderingObject tree;
    m_manager->Tree = &tree;
    OwnedModelObject inTree(MakeCube({20, 20, 0}, 40), Source());
    OwnedModelObject inTool(MakeCube({100, 100, 0}, 40), Source());
    CRenderingObjectGeometricModel* treeShape = inTree.Shape();
    CRenderingObjectGeometricModel* toolShape = inTool.Shape();
    const std::vector<CRenderingObject*> objects = inTree.Release();
    // Release gives the model first, then its shape. The inner call inserts the model at the root,
    // and its result serves as the parent of the shape.
    tree.InsertObject(objects[1], tree.InsertObject(objects[0], nullptr));
    m_manager->GetToolModel().Set(QStringLiteral("T"), inTool.Release(), {}, {}, {}, {}, {});
    CRenderingObjectAxis& axis = *m_manager->GetMainAxis();
    m_view.Paint([&] {
        glPushName(0);
        tree.DrawAll(DM_RENDER, nullptr, nullptr);
        m_manager->GetToolModel().Draw(DM_RENDER, nullptr, nullptr);
        // The axis is the control: its line list is compiled in the same frame and must survive
        // the change of shading mode.
        axis.Draw(DM_RENDER, false);
        glPopName();
    });
    ASSERT_NE(treeShape->GetDisplayList(DL_FACES), 0u);
    ASSERT_NE(toolShape->GetDisplayList(DL_FACES), 0u);
    ASSERT_NE(axis.GetDisplayList(DL_LINES), 0u);
    m_manager->SetShadingMode(2);  // unchanged: nothing dropped
    EXPECT_NE(treeShape->GetDisplayList(DL_FACES), 0u);
    m_manager->SetShadingMode(1);
    EXPECT_EQ(treeShape->GetDisplayList(DL_FACES), 0u);
    EXPECT_EQ(toolShape->GetDisplayList(DL_FACES), 0u);
    EXPECT_NE(axis.GetDisplayList(DL_LINES), 0u);
    // The tree is local and ends before the fixture's manager, which must not keep a pointer to
    // it.
    m_manager->Tree = nullptr;
}

TEST_F(ModelsGlTest, ATransformDropsTheListsOfTheModelsShapesAndANullOneKeepsThem)
{
    CTreeCtrlRenderingObject tree;
    m_manager->Tree = &tree;
    OwnedModelObject owned(MakeCube({20, 20, 0}, 40), Source());
    CRenderingObjectModel* model = owned.Model();
    CRenderingObjectGeometricModel* shape = owned.Shape();
    const std::vector<CRenderingObject*> objects = owned.Release();
    tree.InsertObject(objects[1], tree.InsertObject(objects[0], nullptr));
    const auto paint = [&] {
        m_view.Paint([&] {
            glPushName(0);
            tree.DrawAll(DM_RENDER, nullptr, nullptr);
            glPopName();
        });
    };
    paint();
    const GLuint list = shape->GetDisplayList(DL_FACES);
    ASSERT_NE(list, 0u);
    // A zero move still succeeds, but the vertices stay where they are, so the compiled list
    // remains valid.
    ASSERT_TRUE(model->Translate({0, 0, 0}));
    EXPECT_EQ(shape->GetDisplayList(DL_FACES), list);
    // Unlike a change of ModelPosition, this makes the compiled geometry stale. The box minimum
    // moves from (20, 20, 0) to (120, 20, 0), and the next paint compiles a new list.
    ASSERT_TRUE(model->Translate({100, 0, 0}));
    EXPECT_EQ(shape->GetDisplayList(DL_FACES), 0u);
    TQvVector3f min, max;
    ASSERT_TRUE(tree.GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(120, 20, 0));
    paint();
    EXPECT_NE(shape->GetDisplayList(DL_FACES), 0u);
    m_manager->Tree = nullptr;
}
