// Shape models drawn from vertex arrays against the same triangles, edges and
// corners drawn a vertex at a time in blocks restarted every 50,000 triangles
// (10,000 for points and lines): the frames match pixel for pixel in every
// colour scheme, shading mode and state, through the lists (compiled at once
// or in pieces between frames) and without them.
#include "../scene/GlTestView.h"
#include "../scene/PieceSize.h"
#include "../scene/SceneFixture.h"
#include "ModelFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// The size has little to spare: of the 51,200 triangles 576 are deleted and 528 have two equal
// corners, 6 of them being both, so 50,102 faces are left. That is 102 past the restart at 50,000,
// and a slightly smaller grid would no longer reach it.
constexpr int kGrid = 160;  // 2 x 160 x 160 = 51,200 triangles: past every restart

// A rippled sheet over the view, its columns spaced unevenly so that the
// triangles fall into several draft and area classes; every 97th triangle
// has two equal corners, every 89th is deleted, and every 13th corner has
// no vertex normal of its own.
std::unique_ptr<CQvModel> MakeSheet()
{
    auto model = std::make_unique<CQvModel>();
    const auto height = [](int i, int j) { return 30.0f * std::sin(float(i) * 0.11f) * std::cos(float(j) * 0.07f); };
    for (int j = 0; j <= kGrid; ++j) {
        for (int i = 0; i <= kGrid; ++i) {
            const float u = float(i) / kGrid;
            // x runs from 20 to 180 with the square of u: the first column is 160 / 160² = 0.00625
            // wide and the last about 1.99. y rises by 1 a row, also from 20 to 180.
            model->Vertices.emplace_back(20.0f + 160.0f * u * u, 20.0f + float(j), height(i, j));
            TQvVector3f n(std::sin(float(i) * 0.3f), std::cos(float(j) * 0.2f), 1.0f);
            n.Normalize();
            model->VertexNormals.push_back(n);
        }
    }
    // Depends on the row-by-row order in which the vertices were pushed, 161 to a row: at(0, 1) is
    // 161.
    const auto at = [](int i, int j) { return static_cast<std::int32_t>(j * (kGrid + 1) + i); };
    const auto add = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        const std::size_t index = model->Triangles.size();
        CQvIndexedTriangle t;
        // Triangles 5, 102, 199 and so on become (a, a, c), which has no area but still has one
        // edge and two distinct corners to draw.
        const std::int32_t corners[3] = {a, index % 97 == 5 ? a : b, c};
        for (int k = 0; k < 3; ++k) {
            t.Vertex[k] = corners[k];
            // Counts corners through the whole sheet: corner 0 of triangle 0 and corner 1 of
            // triangle 4 (4 x 3 + 1 = 13) get -1. Smooth shading has to fall back to the face
            // normal there.
            t.Normal[k] = (index * 3 + static_cast<std::size_t>(k)) % 13 == 0 ? -1 : corners[k];
        }
        const TQvPointList& v = model->Vertices;
        // Taken from a, b and c rather than from the stored corners: a triangle with two equal
        // corners would give a zero cross product and no direction to normalize.
        TQvVector3f n = Cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                              v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        n.Normalize();
        t.FaceNormal = static_cast<std::int32_t>(model->FaceNormals.size());
        model->FaceNormals.push_back(n);
        // The face normal is already stored, so normals and triangles keep the same numbering. The
        // deleted triangle stays in the list and later in the group, where drawing has to skip it.
        if (index % 89 == 7)
            t.Vertex[0] = t.Vertex[1] = t.Vertex[2] = -1;
        model->Triangles.push_back(t);
    };
    for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and run
            // counter-clockwise seen from +z, so their face normals point to the side the light
            // comes from.
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    auto group = std::make_unique<CQvGroup>();
    group->Name = u"Sheet";
    // A plain pointer to the heap object, which stays valid when the unique_ptr is returned.
    group->Owner = model.get();
    for (std::size_t t = 0; t < model->Triangles.size(); ++t)
        group->TriangleIndices.push_back(static_cast<std::int32_t>(t));
    model->Groups.push_back(std::move(group));
    return model;
}

// The triangles of the group that the shape draws, in its order: the
// position, the triangle and its colour class.
void ForEachShown(const CRenderingObjectGeometricModel& shape,
                  const std::function<void(std::size_t, const CQvIndexedTriangle&, int)>& f)
{
    const CQvModel& model = *shape.GetModel();
    const std::vector<std::int32_t>& indices = shape.GetGroup()->TriangleIndices;
    // i is the position in the group, and GetColorClass takes that position, not the triangle's
    // index in the model. Deleted triangles are passed over before their class is asked for.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const CQvIndexedTriangle& t = model.Triangles[static_cast<std::size_t>(indices[i])];
        if (t.IsDeleted())
            continue;
        const int colorClass = shape.GetColorClass(i);
        if (shape.PassesColorFilter(colorClass))
            f(i, t, colorClass);
    }
}

// glBegin again after every `every` triangles.
void Restart(std::size_t every, GLenum primitive, std::size_t& drawn)
{
    // Call it inside a block and before the triangle's vertices. With 50,000, the first 50,000
    // calls just count; call 50,001 opens a new block and sets the count to 1 for the triangle
    // about to be drawn.
    if (++drawn <= every)
        return;
    glEnd();
    glBegin(primitive);
    drawn = 1;
}

// The reference: faces, edges and corners a vertex at a time.
class ImmediateShape {
public:
    // Keeps references, so shape, model and manager must outlive this object. Changes to the
    // shape's colours or state show in the next drawing.
    ImmediateShape(const CRenderingObjectGeometricModel& shape, const CManagerRenderingObject& manager)
        : m_shape(shape), m_model(*shape.GetModel()), m_manager(manager)
    {
    }

    void Faces() const
    {
        // Smooth shading needs vertex normals and shading mode 2. Otherwise the face normals
        // serve, and a model with neither kind is drawn without sending a normal.
        const bool smooth = !m_model.VertexNormals.empty() && m_manager.GetShadingMode() == 2;
        const bool flat = !smooth && !m_model.FaceNormals.empty();
        const bool draft = m_shape.GetFaceColorMode() == FCM_DRAFT;
        // Starting from no class makes the first triangle that has one send its colour.
        int previousClass = CRenderingObjectGeometricModel::kNoColorClass;
        std::size_t drawn = 0;
        glBegin(GL_TRIANGLES);
        ForEachShown(m_shape, [&](std::size_t, const CQvIndexedTriangle& t, int colorClass) {
            // Left out before Restart, so triangles without area do not count towards the block.
            if (!IsFace(t))
                return;
            Restart(50000, GL_TRIANGLES, drawn);
            // A colour is sent when the class changes and then holds for the following triangles,
            // across glEnd too. In other states than normal, the colour set before Faces stays in
            // force for the whole shape.
            if (colorClass != previousClass && colorClass != CRenderingObjectGeometricModel::kNoColorClass &&
                m_shape.GetState() == ROS_NORMAL)
                glColor4ubv(draft ? m_shape.GetFaceColorDraftBytes(colorClass)
                                  : m_shape.GetFaceColorAreaBytes(colorClass));
            previousClass = colorClass;
            for (int c = 0; c < 3; ++c) {
                // OpenGL keeps the current normal, so in flat shading the one sent before the
                // first corner serves the other two as well.
                if (smooth || (flat && c == 0))
                    Normal(t, c, smooth);
                Vertex(t, c);
            }
        });
        glEnd();
    }

    void Lines() const
    {
        std::size_t drawn = 0;
        glBegin(GL_LINES);
        ForEachShown(m_shape, [&](std::size_t, const CQvIndexedTriangle& t, int) {
            Restart(10000, GL_LINES, drawn);
            // Repeated corners must not give an edge of no length or the same edge twice. For (a,
            // a, c) the flags are false, true, false, leaving the edge a-c; (a, b, b) leaves a-b;
            // three distinct corners give three edges.
            const bool second = t.Vertex[1] != t.Vertex[0];
            const bool third = t.Vertex[2] != t.Vertex[0] && t.Vertex[2] != t.Vertex[1];
            const bool edge[3] = {second, third, second && third};
            for (int k = 0; k < 3; ++k) {
                if (edge[k])
                    Vertex(t, k), Vertex(t, (k + 1) % 3);
            }
        });
        glEnd();
    }

    void Points() const
    {
        std::size_t drawn = 0;
        glBegin(GL_POINTS);
        ForEachShown(m_shape, [&](std::size_t, const CQvIndexedTriangle& t, int) {
            // Counts triangles, not points: one triangle adds up to three points to the block.
            Restart(10000, GL_POINTS, drawn);
            Vertex(t, 0);
            // Each distinct corner is drawn once within the triangle, so (a, a, c) gives two
            // points. Corners shared with neighbouring triangles are drawn again by those.
            if (t.Vertex[1] != t.Vertex[0])
                Vertex(t, 1);
            if (t.Vertex[2] != t.Vertex[0] && t.Vertex[2] != t.Vertex[1])
                Vertex(t, 2);
        });
        glEnd();
    }

private:
    static bool IsFace(const CQvIndexedTriangle& t)
    {
        return t.Vertex[1] != t.Vertex[0] && t.Vertex[2] != t.Vertex[0] && t.Vertex[2] != t.Vertex[1];
    }
    void Vertex(const CQvIndexedTriangle& t, int c) const
    {
        glVertex3fv(&m_model.Vertices[static_cast<std::size_t>(t.Vertex[c])].x);
    }
    void Normal(const CQvIndexedTriangle& t, int c, bool smooth) const
    {
        // The vertex normal's index is checked and -1 falls back to the face normal. FaceNormal is
        // used unchecked, so the model must give each drawn triangle a valid one, as MakeSheet
        // does.
        const std::int32_t n = t.Normal[c];
        if (smooth && n >= 0 && static_cast<std::size_t>(n) < m_model.VertexNormals.size())
            glNormal3fv(&m_model.VertexNormals[static_cast<std::size_t>(n)].x);
        else
            glNormal3fv(&m_model.FaceNormals[static_cast<std::size_t>(t.FaceNormal)].x);
    }

    const CRenderingObjectGeometricModel& m_shape;
    const CQvModel& m_model;
    const CManagerRenderingObject& m_manager;
};

class ModelArraysTest : public SceneTest {
protected:
    // m_shape refers into m_sheet, so m_sheet has to be declared first. m_view comes before both
    // and is therefore destroyed after the shape.
    ModelArraysTest() : m_sheet(MakeSheet(), *m_manager->GetGeometricDefault()), m_shape(*m_sheet.Shape())
    {
        m_manager->GeometricModelRenderLine = 1;
        m_manager->GeometricModelRenderPoint = 1;
    }

    // Depth test on, one light from above and the side.
    static void Scene(const std::function<void()>& draw)
    {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        // The fourth component 0 makes this a direction instead of a position. glLightfv
        // transforms it by the modelview matrix current at this call, so it is set before draw has
        // a chance to change the matrix.
        const float light[4] = {0.3f, 0.2f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        draw();
        glDisable(GL_LIGHT0);
    }

    // Each part in a frame of its own, reference first, then twice through
    // the shape (compiling, then replaying its lists); with `deferring`, in
    // frames as the view paints them, two pieces of the part's list compiled
    // between two frames, until every piece is.
    void ExpectSameFrames(const char* what, bool deferring = false)
    {
        const ImmediateShape reference(m_shape, *m_manager);
        const struct {
            const char* part;
            std::function<void()> immediate;
            std::function<void()> arrays;
        } parts[] = {
            {"faces",
             [&] {
                 // Saves the enables and the depth settings, so that the polygon offset and the
                 // culling switched here do not leak into what is drawn next.
                 glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
                 glEnable(GL_POLYGON_OFFSET_FILL);
                 glDisable(GL_CULL_FACE);
                 // Has to come before Faces, which sends colours of its own just for triangles
                 // with a class in the normal state; the material, single-colour and selected
                 // cases rely on this one.
                 m_shape.ApplyFaceColor();
                 reference.Faces();
                 glPopAttrib();
             },
             [&] { m_shape.DrawFaces(DM_RENDER, false); }},
            {"lines",
             [&] {
                 glLineWidth(m_shape.GetLineWidth());
                 m_shape.ApplyLineColor();
                 reference.Lines();
             },
             [&] { m_shape.DrawLines(DM_RENDER); }},
            {"points",
             [&] {
                 glPointSize(m_shape.GetPointSize());
                 m_shape.ApplyPointColor();
                 reference.Points();
             },
             [&] { m_shape.DrawPoints(DM_RENDER); }},
        };
        for (const auto& part : parts) {
            // One reference frame serves all the comparisons of this part. The count of lit pixels
            // keeps two empty frames from passing as equal.
            const QImage expected = m_view.Paint([&] { Scene(part.immediate); });
            EXPECT_GT(CountLitPixels(expected, 0, 0, expected.width(), expected.height()), 2000)
                << what << ", " << part.part;
            bool left = true;
            // At least two frames are painted in both modes. When deferring, the loop goes on
            // while pieces are left, and the limit of 100 ends it if compiling never finishes.
            for (int frame = 0; frame < 2 || (deferring && left && frame < 100); ++frame) {
                const QImage image = m_view.Paint([&] {
                    if (deferring)
                        CGlDisplayList::BeginDeferringFrame();
                    Scene(part.arrays);
                    CGlDisplayList::EndDeferringFrame();
                });
                EXPECT_TRUE(image == expected) << what << ", " << part.part << ", frame " << frame;
                // Runs between two paints and with the context made current, as compiling display
                // lists needs one. The result says whether another frame is due.
                if (deferring)
                    m_view.WithContext([&] { left = CGlDisplayListPieces::CompilePending(2); });
            }
        }
    }

    CGlTestView m_view;
    OwnedModelObject m_sheet;
    CRenderingObjectGeometricModel& m_shape;
};

}  // namespace

TEST_F(ModelArraysTest, ArraysDrawTheFramesOfImmediateDrawing)
{
    // The cases build on each other: each changes the shape and manager as the one before left
    // them. The single colour is thus drawn flat, the selected shape is still translucent by area,
    // and the last case keeps both alpha and area colours. Reordering them changes what is tested.
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"material, smooth", [] {}},
        {"material, flat", [&] { m_manager->SetShadingMode(1), m_shape.DeleteDisplayLists(DL_ALL); }},
        {"single colour", [&] { m_shape.SetFaceColorMode(FCM_SINGLE); }},
        {"by draft angle, class 2 hidden",
         [&] {
             m_shape.SetFaceColorMode(FCM_DRAFT);
             // 0xFB is 1111 1011 in binary: bit 2 is clear, which hides class 2, and the other
             // seven bits are set.
             m_shape.SetDraftColorFlags(0xFB);
         }},
        {"by area", [&] { m_shape.SetFaceColorMode(FCM_AREA); }},
        {"translucent by area", [&] { m_shape.SetFaceAlpha(0.5f, false); }},
        {"selected, by area", [&] { m_shape.SetState(ROS_SELECTED); }},
        {"normal without lists",
         [&] {
             // Back to the normal state, so that the class colours are drawn again, this time with
             // the three lists switched off.
             m_shape.SetState(ROS_NORMAL);
             m_manager->GeometricModelUseDisplayListFace = 0;
             m_manager->GeometricModelUseDisplayListLine = 0;
             m_manager->GeometricModelUseDisplayListPoint = 0;
         }},
    };
    for (const auto& c : cases) {
        c.set();
        ExpectSameFrames(c.what);
        // What a drawing asks for before it builds its arrays covers them.
        m_view.WithContext([&] {
            EXPECT_GE(m_shape.ArraysBytes(DL_FACES), m_shape.FaceArrays().ByteSize()) << c.what;
            EXPECT_GE(m_shape.ArraysBytes(DL_LINES), m_shape.LineArrays().ByteSize()) << c.what;
            EXPECT_GE(m_shape.ArraysBytes(DL_POINTS), m_shape.PointArrays().ByteSize()) << c.what;
        });
    }
}

TEST_F(ModelArraysTest, ListsCompiledInPiecesBetweenFramesDrawTheFramesOfImmediateDrawing)
{
    // Kept in a local for the length of the test. If the size were too large to split one of the
    // sheet's lists, the check for more than one piece below would fail.
    const PieceSize size(10000);
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"material, smooth", [] {}},
        {"by draft angle, class 2 hidden",
         [&] {
             m_shape.SetFaceColorMode(FCM_DRAFT);
             m_shape.SetDraftColorFlags(0xFB);
         }},
    };
    for (const auto& c : cases) {
        c.set();
        ExpectSameFrames(c.what, true);
        for (DisplayListMask which : {DL_POINTS, DL_LINES, DL_FACES}) {
            // More than one piece shows that the list was really split. Equal counts show that the
            // frame loop ended because the work was done and not at its limit of 100 frames.
            const auto [compiled, pieces] = m_shape.GetDisplayListPieces(which);
            EXPECT_GT(pieces, 1u) << c.what << ", list " << which;
            EXPECT_EQ(compiled, pieces) << c.what << ", list " << which;
        }
    }
}
