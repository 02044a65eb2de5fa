// Camera arithmetic of the track view, without an OpenGL context: rate
// limits, wheel zoom factor, rotation about the rotation centre and panning.
#include "scene/OpenGLLightView.h"

#include <QApplication>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The notch size travels as the event's vertical angle delta, with an empty pixel delta, at the
// fixed position (10, 10). sendEvent delivers it before returning, so a test can read the new
// camera state on the next line.
void SendWheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST(TrackView, StartsAtIdentityAndRateTen)
{
    COpenGLTrackView view;
    const ViewingCondition& camera = view.GetViewingCondition();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.objectMatrix[i], identity[i]) << i;
    EXPECT_EQ(camera.rotationCenter, TQvVector3f());
    EXPECT_EQ(camera.renderingCenter, TQvVector3f());
    EXPECT_EQ(camera.renderingRate, 10.0f);
    EXPECT_EQ(view.GetZoomCenterMode(), COpenGLTrackView::ZC_ROTATIONCENTER);
    EXPECT_EQ(view.GetTrackingMode(), COpenGLTrackView::TM_NONE);
}

// Requests outside 0.001 to 1e7 end on the nearer limit, and zero and negative rates count as too
// small. The comparison is exact because a clamped rate is the limit itself and 5 passes through
// unchanged.
TEST(TrackView, SetRenderingRateClampsToLimits)
{
    const struct {
        float requested, expected;
    } cases[] = {{0.0001f, 0.001f}, {0.0f, 0.001f}, {-5.0f, 0.001f},
                 {2e7f, 1e7f},      {5.0f, 5.0f},   {0.001f, 0.001f}};
    COpenGLTrackView view;
    for (const auto& c : cases) {
        view.SetRenderingRate(c.requested);
        EXPECT_EQ(view.GetRenderingRate(), c.expected) << c.requested;
    }
}

// One notch is a delta of 120 and multiplies the rate by 2^0.08, about 1.057018: 10 becomes
// 10.5701804 forwards and 10 / 1.057018 = 9.4605765 backwards. The last two cases start on a limit
// and must stay there.
TEST(TrackView, WheelNotchZoomsByTwoToThePowerPointZeroEight)
{
    const struct {
        float start;
        int delta;
        float expected;
    } cases[] = {{10.0f, 120, 10.5701804f},
                 {10.0f, -120, 9.4605765f},
                 {0.001f, -120, 0.001f},
                 {1e7f, 120, 1e7f}};
    for (const auto& c : cases) {
        COpenGLTrackView view;
        // Zooming about the window leaves the rendering centre at the origin, which is checked
        // below; the default mode is ZC_ROTATIONCENTER.
        view.SetZoomCenterMode(COpenGLTrackView::ZC_WINDOW);
        view.SetRenderingRate(c.start);
        SendWheel(&view, c.delta);
        // The tolerance scales with the expected value because the cases span 0.001 to 1e7.
        EXPECT_NEAR(view.GetRenderingRate(), c.expected, c.expected * 1e-6) << c.delta;
        EXPECT_EQ(view.GetTrackingMode(), COpenGLTrackView::TM_NONE);
        EXPECT_EQ(view.GetRenderingCenter(), TQvVector3f());
    }
}

// A quarter turn about Y must pivot on (5, 0, 0). Turning about the origin instead would carry
// that point to (0, 0, -5).
TEST(TrackView, RotateKeepsTheDisplayedRotationCenterInPlace)
{
    COpenGLTrackView view;
    view.SetRotationCenter(TQvVector3f(5, 0, 0));
    view.Rotate(90.0f, 0.0f, 1.0f, 0.0f);
    TQvVector3f center;
    view.TransformPoint(center, TQvVector3f(5, 0, 0));
    EXPECT_NEAR(center.x, 5.0f, 1e-5);
    EXPECT_NEAR(center.y, 0.0f, 1e-5);
    EXPECT_NEAR(center.z, 0.0f, 1e-5);
    // The model's front (+Z) turns to the right (+X) about the centre.
    TQvVector3f front;
    // This point lies one unit in front of the centre. Its offset (0, 0, 1) turns into (1, 0, 0),
    // which gives (6, 0, 0).
    view.TransformPoint(front, TQvVector3f(5, 0, 1));
    EXPECT_NEAR(front.x, 6.0f, 1e-5);
    EXPECT_NEAR(front.z, 0.0f, 1e-5);
}

TEST(TrackView, RotateByZeroLeavesTheMatrixBitIdentical)
{
    COpenGLTrackView view;
    view.Rotate(30.0f, 1.0f, 2.0f, 0.5f);
    // This has to be a copy, since the matrix is compared with it after further calls to Rotate.
    ViewingCondition before = view.GetViewingCondition();
    view.Rotate(0.0f, 1.0f, 0.0f, 0.0f);
    // An axis of length zero has no direction to turn about, so this call must do nothing even
    // though its angle is 45.
    view.Rotate(45.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.GetObjectMatrix()[i], before.objectMatrix[i]) << i;
}

TEST(TrackView, PanMovesTheRenderingCenterAgainstTheMouse)
{
    COpenGLTrackView view;
    view.SetTrackingMode(COpenGLTrackView::TM_PAN);
    // TrackMouse works from the difference to the last position, so that position has to be set
    // before the move.
    view.SetLastMousePosition(100, 100);
    view.TrackMouse(110, 120);  // right 10, down 20 pixels at rate 10
    // At this rate a pixel is 0.1 world units. The centre moves against the mouse, so 10 pixels
    // right give -1; window y grows downwards, so 20 pixels down give +2.
    EXPECT_FLOAT_EQ(view.GetRenderingCenter().x, -1.0f);
    EXPECT_FLOAT_EQ(view.GetRenderingCenter().y, 2.0f);
    EXPECT_EQ(view.GetRenderingCenter().z, 0.0f);
}

TEST(TrackView, MoveWithoutTrackingModeChangesNothing)
{
    COpenGLTrackView view;
    view.SetLastMousePosition(5, 5);
    view.TrackMouse(300, 200);
    EXPECT_EQ(view.GetRenderingCenter(), TQvVector3f());
    EXPECT_EQ(view.GetRenderingRate(), 10.0f);
    EXPECT_EQ(view.GetObjectMatrix()[0], 1.0f);
}

TEST(LightView, DefaultsLightZeroOnlyFromTheViewer)
{
    COpenGLLightView view;
    const LightSetting& light0 = view.GetLight(0);
    EXPECT_TRUE(light0.enabled);
    EXPECT_EQ(light0.position[2], 1.0f);
    // A fourth coordinate of 0 makes this a directional light, here shining along the view axis
    // from the viewer's side.
    EXPECT_EQ(light0.position[3], 0.0f);
    EXPECT_EQ(light0.diffuse[0], 1.0f);
    EXPECT_EQ(light0.specular[1], 0.2f);
    for (int i = 1; i < COpenGLLightView::LightCount; ++i)
        EXPECT_FALSE(view.GetLight(i).enabled) << i;
    EXPECT_EQ(view.GetLight(1).position[0], -1.0f);
    EXPECT_EQ(view.GetLight(2).diffuse[2], 0.1f);
    // In OpenGL a cutoff of 180 means the light has no cone and spreads in all directions.
    EXPECT_EQ(view.GetLight(3).spotCutoff, 180.0f);
    EXPECT_EQ(view.GetLightModelAmbient()[0], 0.2f);
    EXPECT_TRUE(view.GetLightModelTwoSide());
    EXPECT_EQ(view.GetLightModelLocalViewer(), 0.0f);
}

TEST(LightView, SetLightParameterStoresOnlyWhatItKnows)
{
    COpenGLLightView view;
    // The final 0 tells the two calls apart: as a diffuse alpha it is dropped and 1 stays, while
    // as the fourth coordinate of a position it is stored.
    const float values[4] = {0.5f, 0.25f, 0.125f, 0.0f};
    view.SetLightParameter(1, GL_DIFFUSE, values);
    EXPECT_EQ(view.GetLight(1).diffuse[1], 0.25f);
    EXPECT_EQ(view.GetLight(1).diffuse[3], 1.0f);  // alpha kept
    view.SetLightParameter(2, GL_POSITION, values);
    EXPECT_EQ(view.GetLight(2).position[3], 0.0f);
    EXPECT_EQ(view.GetLight(2).position[0], 0.5f);

    const LightSetting before = view.GetLight(3);
    // Light 3 must come through unchanged, both after a parameter that is not stored and after
    // calls with the indexes 4 and -1.
    view.SetLightParameter(3, GL_SPOT_EXPONENT, values);
    view.SetLightParameter(4, GL_DIFFUSE, values);
    view.SetLightParameter(-1, GL_DIFFUSE, values);
    EXPECT_EQ(view.GetLight(3).spotExponent, before.spotExponent);
    EXPECT_EQ(view.GetLight(3).diffuse[0], before.diffuse[0]);
}

}  // namespace
