// The selection pass sends OpenGL only what can hit the pick volume: for a
// table of views, and after changes of the geometry, the raw select buffer of
// the culled pass is word for word that of the full pass. The scene: a tool
// path (a raster of lines over a wavy floor, arcs at the row ends and one
// large arc) and a height-field model, each more than one block of elements.
// The view shows model units at 2 pixels each, centred on the origin, in a
// 200 x 200 window.
#include "../models/ModelFixture.h"
#include "../scene/SceneFixture.h"
#include "scene/OpenGLUtilView.h"
#include "scene/PickPlanes.h"
#include "scene/PickVolume.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QRect>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

namespace {

constexpr int kSize = 200;
constexpr float kRate = 2.0f;

// A pick view over a tree, with the clip planes of the main view: plane k is
// enabled with its equation (model coordinates) while it is in `planes`.
class TreePickView : public COpenGLUtilView {
public:
    CTreeCtrlRenderingObject* tree = nullptr;
    std::map<int, std::array<double, 4>> planes;

    void RenderScene() override { tree->DrawAll(DM_RENDER, nullptr, nullptr); }
    void RenderForPick() override
    {
        for (const auto& [k, equation] : planes) {
            glClipPlane(GL_CLIP_PLANE0 + k, equation.data());
            glEnable(GL_CLIP_PLANE0 + k);
        }
        tree->DrawAll(DM_SELECT, nullptr, nullptr);
        for (const auto& entry : planes)
            glDisable(GL_CLIP_PLANE0 + entry.first);
    }

    // The hit count and the words of the hit records of a pass at client
    // point (x, y), culled or full.
    std::vector<GLuint> Select(int x, int y, bool full)
    {
        std::vector<GLuint> buffer(kSelectBufferSize, 0xDEADBEEF);
        CPickVolume::ForceFullPass(full);
        MakeContextCurrent();
        const GLint count = RenderSelection(x, y, buffer.data());
        CPickVolume::ForceFullPass(false);
        std::size_t used = 0;
        for (GLint i = 0; i < count; ++i)
            used += 3 + buffer[used];
        buffer.resize(used);
        buffer.insert(buffer.begin(), static_cast<GLuint>(count));
        return buffer;
    }
};

float Floor(float x, float y)
{
    return -3.0f + 2.0f * std::cos(x / 10.0f) * std::cos(y / 10.0f);
}

// 24 x 24 quads over [x0, x1] x [-45, 45], row by row from -y: 1152 triangles.
std::unique_ptr<CQvModel> HeightField(float x0, float x1)
{
    constexpr int n = 24;
    std::vector<TQvVector3f> corners;
    auto at = [&](int i, int j) {
        const float x = x0 + (x1 - x0) * float(i) / n;
        const float y = -45.0f + 90.0f * float(j) / n;
        return TQvVector3f(x, y, Floor(x, y));
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            corners.insert(corners.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            corners.insert(corners.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
    return MakeTriangles(corners);
}

class PickCulling : public SceneTest {
protected:
    void SetUp() override
    {
        m_picks->EnablePickPointOnElement = 0;
        Show();
    }
    void TearDown() override { tree.DeleteAllItems(); }

    void Show()
    {
        view.tree = &tree;
        view.resize(kSize, kSize);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.SetRenderingRate(kRate);
        front = view.GetViewingCondition();
    }

    // An 80-degree arc of radius 40 over the top; then the raster: 100 rows
    // of 10 lines at y = -40 .. 39.2, a rapid move up at each row's end and
    // a quarter arc after every seventh row.
    CRenderingObjectToolPath* AddToolPath()
    {
        auto* path = new CRenderingObjectToolPath(*m_manager->GetToolPathDefault());
        const float r = 40.0f;
        path->SetMachiningStartPoint(TQvVector3f(-r * std::sin(0.698f), r * std::cos(0.698f), 2.0f));
        CQvNcCodePtrArray& codes = path->GetCodes();
        NcProgramBuilder build(codes);
        build.Arc(TQvVector3f(0, 0, 2.0f), 1.396f);
        for (int row = 0; row < 100; ++row) {
            const float y = -40.0f + 0.8f * float(row);
            for (int k = 1; k <= 10; ++k) {
                const float x = row % 2 ? 40.0f - 8.0f * float(k) : -40.0f + 8.0f * float(k);
                build.Line(k == 1 ? NCM_G00 : NCM_G01, TQvVector3f(x, y, Floor(x, y) + 1.0f), 50.0f * float(k));
            }
            if (row % 7 == 6)
                build.QuarterArc(codes.back()->EndPoint + TQvVector3f(0, 0.4f, 0));
        }
        path->SetArcPrecision(0.01f);
        path->ResetCodeRange();
        tree.InsertObject(path, nullptr);
        return path;
    }

    // A model object with its shape model in the tree.
    CRenderingObjectGeometricModel* AddModel(std::unique_ptr<CQvModel> data)
    {
        OwnedModelObject owned(std::move(data), *m_manager->GetGeometricDefault());
        CRenderingObjectGeometricModel* shape = owned.Shape();
        std::vector<CRenderingObject*> objects = owned.Release();
        QTreeWidgetItem* item = tree.InsertObject(objects[0], nullptr);
        for (std::size_t i = 1; i < objects.size(); ++i)
            tree.InsertObject(objects[i], item);
        return shape;
    }

    // Every point of a grid over `area` (client pixels): the culled pass
    // equals the full one. Returns the number of hits of the full passes.
    int ExpectSameBuffers(const QRect& area = QRect(0, 0, kSize, kSize), int step = 50)
    {
        int hits = 0;
        for (int y = area.top() + step / 2; y <= area.bottom(); y += step) {
            for (int x = area.left() + step / 2; x <= area.right(); x += step) {
                SCOPED_TRACE(testing::Message() << "pick at " << x << ", " << y);
                const std::vector<GLuint> full = view.Select(x, y, true);
                EXPECT_EQ(view.Select(x, y, false), full);
                hits += static_cast<int>(full[0]);
            }
        }
        return hits;
    }

    CTreeCtrlRenderingObject tree;
    TreePickView view;
    ViewingCondition front;  // centred on the origin, looking down -Z
};

// Whatever is drawn for selection, and however the view and the objects are
// placed, the culled pass names the same hits in the same order with the
// same depths.
TEST_F(PickCulling, TheCulledPassWritesTheFullPassesBuffer)
{
    struct Case {
        const char* name;
        int filter;
        std::function<void(TreePickView&, CRenderingObjectToolPath&, CRenderingObjectGeometricModel&)> setUp;
    };
    using P = CRenderingObjectToolPath;
    using G = CRenderingObjectGeometricModel;
    const Case cases[] = {
        {"front, every kind", 7, [](TreePickView&, P&, G&) {}},
        {"turned", 7, [](TreePickView& v, P&, G&) { v.Rotate(50.0f, 1.0f, 0.6f, 0.2f); }},
        {"zoomed", 7, [](TreePickView& v, P&, G&) { v.SetRenderingRate(kRate * 6.0f); }},
        {"translated model", 7,
         [](TreePickView&, P&, G& shape) { shape.GetModel()->ModelPosition = TQvVector3f(27, -9, 4); }},
        {"user plane", 7, [](TreePickView& v, P&, G&) { v.planes[2] = {0.6, 0.8, 0.0, -3.0}; }},
        {"cross section", 7, [](TreePickView& v, P&, G&) { v.planes[0] = {0.0, 0.0, 1.0, 3.0}; }},
        {"turned with a user plane", 7,
         [](TreePickView& v, P&, G&) {
             v.Rotate(-70.0f, 0.3f, 1.0f, 0.0f);
             v.planes[4] = {-0.5, 0.2, 0.8, 6.0};
         }},
        {"lines", PEK_LINE, [](TreePickView&, P&, G&) {}},
        {"points", PEK_POINT, [](TreePickView&, P&, G&) {}},
        {"faces", PEK_FACE, [](TreePickView&, P&, G&) {}},
        {"a range of drawn codes", 7,
         [](TreePickView&, P& path, G&) {
             path.SetDrawStart(310);
             path.SetDrawEnd(905);
         }},
        {"hidden colour classes", 7,
         [](TreePickView&, P& path, G& shape) {
             path.SetLineColorMode(LCM_CODE);
             path.SetCodeColorFlags(0x5);  // G00 and G02 only
             shape.SetFaceColorMode(FCM_DRAFT);
             shape.SetDraftDirection(1.0f, 0.0f, 1.0f);
             shape.SetDraftColorFlags(0x2);  // 0.001 to 45 degrees
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P* path = AddToolPath();
        G* shape = AddModel(HeightField(-45.0f, 45.0f));
        view.planes.clear();
        view.SetViewingCondition(front);
        m_picks->SetPickFilter(c.filter, 0, 1, 0);
        c.setUp(view, *path, *shape);
        const std::size_t culled = CPickPlanes::CulledCount();
        EXPECT_GT(ExpectSameBuffers(), 10);
        // The culled passes did leave something out.
        EXPECT_GT(CPickPlanes::CulledCount(), culled);
        tree.DeleteAllItems();
    }
}

// A segment and a triangle cross the pick region though each of their
// vertices lies outside it, on different planes: both are hit.
TEST_F(PickCulling, PrimitivesWhoseVerticesAreOutsideDifferentPlanesAreKept)
{
    auto* path = new CRenderingObjectToolPath(*m_manager->GetToolPathDefault());
    path->SetMachiningStartPoint(TQvVector3f(-60, -1, 0));
    NcProgramBuilder(path->GetCodes()).Line(NCM_G01, TQvVector3f(60, 1, 0));
    path->ResetCodeRange();
    tree.InsertObject(path, nullptr);
    CRenderingObjectGeometricModel* shape = AddModel(MakeTriangles({{-60, -40, -1}, {60, -40, -1}, {0, 60, -1}}));
    m_picks->SetPickFilter(PEK_LINE | PEK_FACE, 0, 1, 0);
    const std::vector<GLuint> full = view.Select(kSize / 2, kSize / 2, true);
    EXPECT_EQ(view.Select(kSize / 2, kSize / 2, false), full);
    const auto hasName = [&](GLuint id) { return std::find(full.begin(), full.end(), id) != full.end(); };
    EXPECT_EQ(full[0], 2u);
    EXPECT_TRUE(hasName(static_cast<GLuint>(path->GetObjectId())));
    EXPECT_TRUE(hasName(static_cast<GLuint>(shape->GetObjectId())));
}

// Points a few units of the last place either side of the region's edges:
// rounding decides which are hit, the same in both passes.
TEST_F(PickCulling, VerticesOnTheRegionsEdgesWithinRounding)
{
    auto* path = new CRenderingObjectToolPath(*m_manager->GetToolPathDefault());
    path->SetMachiningStartPoint(TQvVector3f(0, 0, 0));
    NcProgramBuilder build(path->GetCodes());
    // The region of a pick at the window's centre reaches 2.5 units each way.
    for (const float edge : {2.5f, -2.5f}) {
        float inward = edge;
        float outward = edge;
        for (int ulp = 0; ulp < 6; ++ulp) {
            for (const float at : {inward, outward}) {
                build.Line(NCM_G01, TQvVector3f(at, 0.3f, 0));
                build.Line(NCM_G01, TQvVector3f(-0.7f, at, 0));
            }
            inward = std::nextafter(inward, 0.0f);
            outward = std::nextafter(outward, 2 * edge);
        }
    }
    path->ResetCodeRange();
    tree.InsertObject(path, nullptr);
    m_picks->SetPickFilter(PEK_POINT, 0, 1, 0);
    const std::vector<GLuint> full = view.Select(kSize / 2, kSize / 2, true);
    EXPECT_GT(full[0], 0u);
    EXPECT_EQ(view.Select(kSize / 2, kSize / 2, false), full);
}

// The boxes kept from an earlier pick follow a model's translation, a
// facet deletion and a change of arc precision.
TEST_F(PickCulling, APickAfterTheGeometryChanged)
{
    CRenderingObjectToolPath* path = AddToolPath();
    path->SetArcPrecision(39.6f);  // the top arc is one chord at y = 30.6, in the first block
    CRenderingObjectGeometricModel* shape = AddModel(HeightField(-45.0f, -15.0f));
    m_picks->SetPickFilter(7, 0, 1, 0);
    EXPECT_GT(ExpectSameBuffers(), 0);

    ASSERT_TRUE(shape->GetParentModel()->Translate(TQvVector3f(45, 0, 0)));
    const std::vector<GLuint> moved = view.Select(150, 100, true);
    EXPECT_EQ(view.Select(150, 100, false), moved);
    EXPECT_GT(moved[0], 0u);

    // The first rows' triangles go: the rows up to y = 10 move into the first block.
    std::vector<std::size_t> firstRows(200);
    std::iota(firstRows.begin(), firstRows.end(), 0);
    ASSERT_TRUE(shape->DeleteTriangles(firstRows));
    EXPECT_GT(ExpectSameBuffers(QRect(100, 80, 60, 30), 10), 0);

    path->SetArcPrecision(0.01f);
    const std::vector<GLuint> top = view.Select(kSize / 2, 24, true);  // (0, 38): under the arc's crown
    EXPECT_EQ(view.Select(kSize / 2, 24, false), top);
    EXPECT_GT(top[0], 0u);

    // The path starts elsewhere: its first segment leaves the first block's box.
    path->SetMachiningStartPoint(TQvVector3f(48, 48, 2));
    const std::vector<GLuint> corner = view.Select(189, 6, true);
    EXPECT_EQ(view.Select(189, 6, false), corner);
    EXPECT_GT(corner[0], 0u);

    // The codes change in place (here they move), then the range is reset.
    for (CQvNcCode* code : path->GetCodes())
        code->Translate(TQvVector3f(0, -60, 0));
    path->ResetCodeRange();
    EXPECT_GT(ExpectSameBuffers(QRect(0, 100, kSize, 100)), 0);
}

}  // namespace
