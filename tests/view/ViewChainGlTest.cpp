// The view chain in a real OpenGL context: projection box, a synthetic mouse
// drag and wheel turning and zooming the scene, lights switching, and a new
// context after re-parenting.
#include "../scene/FakeRenderingObject.h"
#include "../scene/PieceSize.h"
#include "scene/GlVertexArrays.h"
#include "scene/OpenGLLightView.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QTest>
#include <QWheelEvent>
#include <GL/glu.h>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A light view that draws what the test gives it and counts context changes.
class TestView : public COpenGLLightView {
public:
    std::function<void()> scene;
    int initializations = 0;
    int releases = 0;

    bool InitializeOpenGL() override
    {
        bool made = COpenGLLightView::InitializeOpenGL();
        initializations += made ? 1 : 0;
        return made;
    }
    void RenderScene() override
    {
        if (scene)
            scene();
    }

    // Window position (y up) of a model point under the view's matrices.
    QPointF Project(const TQvVector3f& p)
    {
        makeCurrent();
        GLdouble modelView[16], projection[16];
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble x = 0, y = 0, z = 0;
        gluProject(p.x, p.y, p.z, modelView, projection, viewport, &x, &y, &z);
        return QPointF(x, y);
    }

protected:
    void ReleaseOpenGLResources() override
    {
        ++releases;
        COpenGLLightView::ReleaseOpenGLResources();
    }
};

void ShowAt(QWidget& widget, int w, int h)
{
    widget.resize(w, h);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
}

QColor CentrePixel(TestView& view)
{
    QImage image = view.grabFramebuffer();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A red square in the plane x = 5: edge-on from the front, facing the viewer
// once the model's front has turned to the right.
void DrawSideSquare()
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(5.0f, -5.0f, -5.0f);
    glVertex3f(5.0f, 5.0f, -5.0f);
    glVertex3f(5.0f, 5.0f, 5.0f);
    glVertex3f(5.0f, -5.0f, 5.0f);
    glEnd();
}

TEST(ViewChainGl, RateTenShowsOneTenthOfTheClientSizeInWorldUnits)
{
    TestView view;
    ShowAt(view, 1000, 800);
    ASSERT_TRUE(view.IsOpenGLReady());
    EXPECT_EQ(view.GetClientWidth(), 1000);
    EXPECT_EQ(view.GetClientHeight(), 800);
    view.makeCurrent();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], 2.0 / 100.0, 1e-9);
    EXPECT_NEAR(projection[5], 2.0 / 80.0, 1e-9);
    EXPECT_EQ(view.initializations, 1);
}

TEST(ViewChainGl, LeftDragOverHalfTheSmallerSideTurnsTheFrontRight)
{
    TestView view;
    view.scene = DrawSideSquare;
    ShowAt(view, 400, 300);
    EXPECT_EQ(CentrePixel(view), QColor(0, 0, 0));

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 150));
    EXPECT_EQ(view.GetTrackingMode(), COpenGLTrackView::TM_ROTATE);
    QTest::mouseMove(&view, QPoint(250, 150));  // 150 pixels = min(400, 300) / 2
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(250, 150));
    EXPECT_EQ(view.GetTrackingMode(), COpenGLTrackView::TM_NONE);

    TQvVector3f front;
    view.TransformPoint(front, TQvVector3f(0, 0, 1));
    EXPECT_NEAR(front.x, 1.0f, 1e-5);
    EXPECT_NEAR(front.y, 0.0f, 1e-5);
    EXPECT_NEAR(front.z, 0.0f, 1e-5);
    EXPECT_EQ(CentrePixel(view), QColor(255, 0, 0));
}

TEST(ViewChainGl, MiddleDragPansWithTheMouse)
{
    TestView view;
    ShowAt(view, 400, 300);
    QTest::mousePress(&view, Qt::MiddleButton, {}, QPoint(200, 150));
    QTest::mouseMove(&view, QPoint(230, 140));
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, QPoint(230, 140));
    EXPECT_FLOAT_EQ(view.GetRenderingCenter().x, -3.0f);
    EXPECT_FLOAT_EQ(view.GetRenderingCenter().y, -1.0f);
    // The origin follows the mouse: 30 right, 10 up.
    QPointF origin = view.Project(TQvVector3f());
    EXPECT_NEAR(origin.x(), 230.0, 1e-3);
    EXPECT_NEAR(origin.y(), 160.0, 1e-3);
}

TEST(ViewChainGl, ZoomKeepsTheRotationCenterOnScreen)
{
    TestView view;
    view.SetRotationCenter(TQvVector3f(5, 3, 0));
    ShowAt(view, 400, 300);
    QPointF before = view.Project(view.GetRotationCenter());
    EXPECT_NEAR(before.x(), 250.0, 1e-3);
    EXPECT_NEAR(before.y(), 180.0, 1e-3);
    for (int delta : {120, 120, -360}) {
        QTest::mouseMove(&view, QPoint(30, 40));
        QWheelEvent wheel(QPointF(30, 40), view.mapToGlobal(QPointF(30, 40)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&view, &wheel);
        QPointF after = view.Project(view.GetRotationCenter());
        EXPECT_NEAR(after.x(), 250.0, 1e-3) << delta;
        EXPECT_NEAR(after.y(), 180.0, 1e-3) << delta;
    }
    EXPECT_NE(view.GetRenderingRate(), 10.0f);
}

TEST(ViewChainGl, CursorZoomKeepsThePointUnderTheCursor)
{
    TestView view;
    view.SetZoomCenterMode(COpenGLTrackView::ZC_CURSOR);
    ShowAt(view, 400, 300);
    // Client (300, 100) shows world (10, 5) at rate 10.
    QWheelEvent wheel(QPointF(300, 100), view.mapToGlobal(QPointF(300, 100)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    const float r = view.GetRenderingRate();
    EXPECT_NEAR(r, 10.5701804f, 1e-5);
    EXPECT_NEAR(view.GetRenderingCenter().x + 100.0f / r, 10.0f, 1e-4);
    EXPECT_NEAR(view.GetRenderingCenter().y + 50.0f / r, 5.0f, 1e-4);
    QPointF shown = view.Project(TQvVector3f(10, 5, 0));
    EXPECT_NEAR(shown.x(), 300.0, 1e-2);
    EXPECT_NEAR(shown.y(), 200.0, 1e-2);  // y up
}

TEST(ViewChainGl, LightsSwitchOnAndOff)
{
    TestView view;
    view.scene = [] {
        glEnable(GL_LIGHTING);
        glNormal3f(0.0f, 0.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex3f(-5.0f, -5.0f, 0.0f);
        glVertex3f(5.0f, -5.0f, 0.0f);
        glVertex3f(5.0f, 5.0f, 0.0f);
        glVertex3f(-5.0f, 5.0f, 0.0f);
        glEnd();
        glDisable(GL_LIGHTING);
    };
    ShowAt(view, 200, 200);
    const int lit = CentrePixel(view).red();
    EXPECT_NEAR(lit, 214, 2);  // ambient 0.2 x 0.2 + diffuse 1 x 0.8

    view.GetLight(0).enabled = false;
    view.ReloadModelView();
    EXPECT_NEAR(CentrePixel(view).red(), 10, 2);  // the light model's ambient only
    view.makeCurrent();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));

    view.GetLight(1).enabled = true;
    view.ReloadModelView();
    view.makeCurrent();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    const int side = CentrePixel(view).red();
    EXPECT_GT(side, 10 + 20);
    EXPECT_LT(side, lit);
}

TEST(ViewChainGl, ReparentingMakesAndInitialisesANewContext)
{
    auto view = new TestView;
    ShowAt(*view, 200, 200);
    ASSERT_EQ(view->initializations, 1);
    QWidget host;
    host.resize(300, 300);
    view->setParent(&host);
    view->resize(200, 200);
    ShowAt(host, 300, 300);
    view->show();
    view->grabFramebuffer();
    EXPECT_TRUE(view->IsOpenGLReady());
    EXPECT_EQ(view->releases, 1);
    EXPECT_EQ(view->initializations, 2);
}

TEST(ViewChainGl, AnEmptyResizeKeepsSizeAndMatrices)
{
    TestView view;
    ShowAt(view, 200, 160);
    view.resize(0, 100);
    view.grabFramebuffer();
    EXPECT_EQ(view.GetClientWidth(), 200);
    EXPECT_EQ(view.GetClientHeight(), 160);
    view.makeCurrent();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0], 2.0 / 20.0, 1e-7);
}

TEST(ViewChainGl, AContextWithoutFixedFunctionsLeavesTheViewInert)
{
    TestView view;
    QSurfaceFormat core;
    core.setVersion(3, 3);
    core.setProfile(QSurfaceFormat::CoreProfile);
    view.setFormat(core);
    bool drawn = false;
    view.scene = [&drawn] { drawn = true; };
    ShowAt(view, 200, 200);
    view.grabFramebuffer();
    EXPECT_FALSE(view.IsOpenGLReady());
    EXPECT_EQ(view.initializations, 0);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(view.GetClientWidth(), 0);  // later resizes do not try again
    view.resize(300, 300);
    view.grabFramebuffer();
    EXPECT_FALSE(view.IsOpenGLReady());
    view.SetRenderingRate(20.0f);  // the camera still works without drawing
    EXPECT_EQ(view.GetRenderingRate(), 20.0f);
}

}  // namespace

namespace {

// A red square facing the viewer, drawn through a lines list; counts how
// often its drawing runs (directly or into the list).
class ListedSquare : public CFakeRenderingObject {
public:
    void DrawLines(int mode) override
    {
        DrawThroughList(DL_LINES, MayUseList(mode), false, [this] {
            ++draws;
            glColor3f(1.0f, 0.0f, 0.0f);
            glRectf(-5.0f, -5.0f, 5.0f, 5.0f);
        });
    }
    int draws = 0;
};

}  // namespace

TEST(ViewChainGl, AMissingListIsDrawnDirectlyAndCompiledInTheFrameThatFollows)
{
    TestView view;
    ListedSquare square;
    view.scene = [&] { square.DrawLines(DM_RENDER); };
    ShowAt(view, 400, 300);
    QTest::qWait(50);
    // The first frame drew the square directly, the one it asked for compiled it.
    EXPECT_NE(square.GetDisplayList(DL_LINES), 0u);
    EXPECT_EQ(square.draws, 2);
    const QImage frame = view.grabFramebuffer();
    EXPECT_EQ(frame.pixelColor(200, 150), QColor(255, 0, 0));
    EXPECT_EQ(square.draws, 2);
    // A dropped list: drawn directly again, the same pixels, then compiled.
    square.DeleteDisplayLists(DL_LINES);
    EXPECT_TRUE(view.grabFramebuffer() == frame);
    EXPECT_EQ(square.GetDisplayList(DL_LINES), 0u);
    EXPECT_EQ(square.draws, 3);
    QTest::qWait(50);
    EXPECT_NE(square.GetDisplayList(DL_LINES), 0u);
    EXPECT_EQ(square.draws, 4);
}

namespace {

// Four red squares in a row, as triangles of vertex arrays drawn through a
// list made in pieces; counts how often the arrays are built.
class PiecedSquares : public CFakeRenderingObject {
public:
    void DrawLines(int mode) override
    {
        glColor3f(1.0f, 0.0f, 0.0f);
        DrawArraysThroughList(DL_LINES, MayUseList(mode), [this] {
            ++builds;
            CGlVertexArrays arrays;
            arrays.BeginRange(GL_TRIANGLES);
            for (int k = 0; k < 4; ++k) {
                const float x = -9.0f + 5.0f * float(k);
                for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {3, 3}, {0, 0}, {3, 3}, {0, 3}})
                    arrays.Vertex(TQvVector3f(x + float(dx), float(dy) - 1.5f, 0.0f));
            }
            return arrays;
        });
    }
    int builds = 0;
};

}  // namespace

TEST(ViewChainGl, AListMadeInPiecesCompilesInStepsAfterAndBetweenFramesWithoutAskingForOne)
{
    const PieceSize size(6);  // a square a piece
    TestView view;
    PiecedSquares squares;
    int frames = 0;
    view.scene = [&] {
        ++frames;
        squares.DrawLines(DM_RENDER);
    };
    ShowAt(view, 400, 300);
    const QImage first = view.grabFramebuffer();
    const int shown = frames;
    const auto compiled = [&] { return squares.GetDisplayListPieces(DL_LINES); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return compiled().second > 0 && compiled().first == compiled().second; }));
    EXPECT_EQ(compiled().second, 4u);
    EXPECT_EQ(squares.builds, 1);
    EXPECT_FALSE(CGlDisplayListPieces::IsAnyPending());
    QTest::qWait(50);
    EXPECT_EQ(frames, shown);  // the pieces were compiled without a frame
    int red = 0;
    for (int x = 0; x < first.width(); ++x)
        red += first.pixelColor(x, first.height() / 2) == QColor(255, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 40);
    EXPECT_TRUE(view.grabFramebuffer() == first);  // from the lists now
    // A frame moves them on a step by itself, with no event in between.
    squares.DeleteDisplayLists(DL_LINES);
    EXPECT_TRUE(view.grabFramebuffer() == first);
    EXPECT_EQ(squares.builds, 2);
    EXPECT_EQ(compiled().first, 4u);
}
