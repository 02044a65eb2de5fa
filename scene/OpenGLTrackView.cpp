/*
 * Keeps the camera of an orthographic view and turns mouse input into rotation, panning and
 * zooming. Each mouse handler first stores the cursor in device pixels; a left or middle press
 * picks the tracking mode, and TrackMouse passes the movement since the last position to one of
 * three track functions. These change m_camera and reload the matrices that depend on it, after
 * which TrackMouse asks for a repaint.
 */
#include "scene/OpenGLTrackView.h"

#include "scene/SettingsProfile.h"
#include "scene/WindowProjection.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

namespace {

// 4x4 matrices column-major, element [column * 4 + row].
using Matrix = double[16];

// out = a·b, where b acts first on a point. The result is built in a local array because Rotate
// passes the same matrix as b and out.
void Multiply(const Matrix a, const Matrix b, Matrix out)
{
    Matrix product;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    std::copy(product, product + 16, out);
}

void Translation(double x, double y, double z, Matrix out)
{
    const Matrix t = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    std::copy(t, t + 16, out);
}

// The matrix of glRotate: angle in degrees about the normalised axis.
void Rotation(double angle, double x, double y, double z, Matrix out)
{
    // The axis must not be zero, since its length divides here; Rotate filters that case out.
    const double length = std::sqrt(x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
    const double radians = angle * M_PI / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double k = 1.0 - c;
    const Matrix r = {x * x * k + c,     y * x * k + z * s, x * z * k - y * s, 0,
                      x * y * k - z * s, y * y * k + c,     y * z * k + x * s, 0,
                      x * z * k + y * s, y * z * k - x * s, z * z * k + c,     0,
                      0,                 0,                 0,                 1};
    std::copy(r, r + 16, out);
}

}  // namespace

COpenGLTrackView::COpenGLTrackView(QWidget* parent) : COpenGLBaseView(parent)
{
    // Every move reaches TrackMouse, as on a native window; without a tracking
    // mode it does nothing.
    setMouseTracking(true);
}

void COpenGLTrackView::SetupProjection()
{
    const double w = m_clientWidth;
    const double h = m_clientHeight;
    const double r = m_camera.renderingRate;
    // Multiplies onto the current matrix instead of loading one, which lets picking put its pick
    // matrix in front. With w = 800 and r = 2 the view spans -200 to 200 world units.
    glOrtho(-w * 0.5 / r, w * 0.5 / r, -h * 0.5 / r, h * 0.5 / r, m_nearClip, m_farClip);
}

void COpenGLTrackView::SetupViewpoint()
{
    const TQvVector3f& c = m_camera.renderingCenter;
    // The eye distance is the mean of the clip distances, so the visible depth reaches equally far
    // before and behind the centre: 0.1 and 1000 give 500.05, with 499.95 units either way.
    const double eyeDistance = (static_cast<double>(m_nearClip) + m_farClip) * 0.5;
    gluLookAt(c.x, c.y, c.z + eyeDistance, c.x, c.y, c.z, 0.0, 1.0, 0.0);
}

void COpenGLTrackView::SetupModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The viewpoint goes first, so the object matrix acts on a point before the camera does.
    SetupViewpoint();
    glMultMatrixf(m_camera.objectMatrix);
}

void COpenGLTrackView::SetRenderingCenter(const TQvVector3f& center)
{
    m_camera.renderingCenter = center;
    ReloadModelView();
}

float COpenGLTrackView::ClampRenderingRate(float rate) const
{
    if (rate < m_renderingRateMin)
        return m_renderingRateMin;
    if (rate > m_renderingRateMax)
        return m_renderingRateMax;
    return rate;
}

bool COpenGLTrackView::SetRenderingRateLimits(float rateMin, float rateMax)
{
    // The rate divides every pixel step: limits that are not finite, not
    // positive or crossed keep the ones the view has.
    if (!(std::isfinite(rateMin) && std::isfinite(rateMax) && rateMin > 0.0f && rateMin <= rateMax))
        return false;
    m_renderingRateMin = rateMin;
    m_renderingRateMax = rateMax;
    return true;
}

void COpenGLTrackView::SetRenderingRate(float rate)
{
    m_camera.renderingRate = ClampRenderingRate(rate);
    ReloadProjection();
}

void COpenGLTrackView::Rotate(float angle, float ax, float ay, float az)
{
    // A zero axis or angle is the identity rotation: the matrix stays bit for bit.
    if (angle != 0.0f && (ax != 0.0f || ay != 0.0f || az != 0.0f)) {
        // The centre is transformed with the old matrix, before any step changes it. With c = (5,
        // 0, 0), 90 degrees about z take the world point (6, 0, 0) to (1, 0, 0), then (0, 1, 0),
        // then (5, 1, 0), while c itself returns to (5, 0, 0).
        TQvVector3f c;
        TransformPoint(c, m_camera.rotationCenter);
        Matrix m, step, tmp;
        std::copy(m_camera.objectMatrix, m_camera.objectMatrix + 16, m);
        // M' = T(c')·R·T(-c')·M: the displayed rotation centre stays in place.
        Translation(-c.x, -c.y, -c.z, tmp);
        Multiply(tmp, m, m);
        Rotation(angle, ax, ay, az, step);
        Multiply(step, m, m);
        Translation(c.x, c.y, c.z, tmp);
        Multiply(tmp, m, m);
        std::transform(m, m + 16, m_camera.objectMatrix,
                       [](double v) { return static_cast<float>(v); });
    }
    ReloadModelView();
}

TQvVector3f& COpenGLTrackView::TransformPoint(TQvVector3f& out, const TQvVector3f& in) const
{
    const float* m = m_camera.objectMatrix;
    const TQvVector3f p = in;  // out may be in
    out.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    out.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    out.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    return out;
}

void COpenGLTrackView::SetLastMousePosition(int x, int y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void COpenGLTrackView::TrackMouse(int x, int y)
{
    // The step is measured before the cases overwrite the last position. In other modes that
    // position stays as it was, so whoever starts a mode must set it first.
    const int dx = x - m_lastMouseX;
    const int dy = y - m_lastMouseY;
    switch (m_trackingMode) {
    case TM_ROTATE:
        SetLastMousePosition(x, y);
        TrackRotate(dx, dy);
        break;
    case TM_PAN:
        SetLastMousePosition(x, y);
        TrackPan(dx, dy);
        break;
    case TM_ZOOM:
        SetLastMousePosition(x, y);
        TrackZoom(dy);
        break;
    default:
        return;
    }
    update();
}

void COpenGLTrackView::TrackRotate(int dx, int dy)
{
    // Half the smaller window side turns 90 degrees; the axis (dy, dx, 0) turns
    // the model's front the way the mouse goes.
    const float d = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // In an 800 x 600 window a step of (30, 40) has length 50 and turns 50 * 180 / 600 = 15
    // degrees.
    const float angle = d * 180.0f / static_cast<float>(std::min(m_clientWidth, m_clientHeight));
    Rotate(angle, static_cast<float>(dy), static_cast<float>(dx), 0.0f);
}

void COpenGLTrackView::TrackPan(int dx, int dy)
{
    const float r0 = m_camera.renderingRate;
    // The centre moves against the mouse so that the scene follows it: at rate 2, ten pixels to
    // the right shift the centre by -5. The signs differ because mouse y grows downwards.
    m_camera.renderingCenter.x -= dx / r0;
    m_camera.renderingCenter.y += dy / r0;
    ReloadModelView();
}

void COpenGLTrackView::TrackZoom(int dy)
{
    const float r0 = m_camera.renderingRate;
    // Moving the mouse up zooms in; 500 pixels double or halve the rate.
    const bool keepRotationCenter = m_zoomCenterMode == ZC_ROTATIONCENTER && MakeContextCurrent();
    float p0[2] = {0.0f, 0.0f};
    // The rotation centre's window position is taken before the rate changes and again after the
    // projection is reloaded; the difference is the drift to undo. Without a context this is
    // skipped and the zoom is about the window centre.
    if (keepRotationCenter)
        ProjectToWindow(p0, m_camera.rotationCenter);
    const float exponent = static_cast<float>(-dy) * 0.002f;
    const float r1 = static_cast<float>(std::pow(2.0, static_cast<double>(exponent)) * r0);
    m_camera.renderingRate = ClampRenderingRate(r1);
    ReloadProjection();

    TQvVector3f& center = m_camera.renderingCenter;
    if (keepRotationCenter) {
        float p1[2];
        ProjectToWindow(p1, m_camera.rotationCenter);
        center.x += (p1[0] - p0[0]) / r1;
        center.y += (p1[1] - p0[1]) / r1;
        ReloadModelView();
    } else if (m_zoomCenterMode == ZC_CURSOR) {
        // Cursor offset from the window centre, with y up. For cx = 200 and a rate going from 1 to
        // 2, the centre moves by (400 - 200) / 2 = 100; the point under the cursor stays 100 + 200
        // / 2 = 200 units from the old centre.
        const float cx = m_cursor.x() - m_clientWidth * 0.5f;
        const float cy = -(m_cursor.y() - m_clientHeight * 0.5f);
        TQvVector3f moved = center;
        moved.x += (cx * r1 / r0 - cx) / r1;
        moved.y += (cy * r1 / r0 - cy) / r1;
        SetRenderingCenter(moved);
    }
}

QPoint COpenGLTrackView::ToDevicePixels(const QPointF& position) const
{
    const qreal ratio = devicePixelRatioF();
    // floor rather than truncation keeps steps even across zero when a drag leaves the window: at
    // ratio 1, -0.5 becomes -1, not 0.
    return QPoint(static_cast<int>(std::floor(position.x() * ratio)),
                  static_cast<int>(std::floor(position.y() * ratio)));
}

void COpenGLTrackView::mousePressEvent(QMouseEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        // Without this the first move would jump by the distance from an earlier position.
        SetLastMousePosition(m_cursor.x(), m_cursor.y());
        m_trackingMode = event->button() == Qt::LeftButton ? TM_ROTATE : TM_PAN;
    }
    event->accept();
}

void COpenGLTrackView::mouseReleaseEvent(QMouseEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton)
        m_trackingMode = TM_NONE;
    event->accept();
}

void COpenGLTrackView::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    TrackMouse(m_cursor.x(), m_cursor.y());
    event->accept();
}

void COpenGLTrackView::wheelEvent(QWheelEvent* event)
{
    m_cursor = ToDevicePixels(event->position());
    // One notch (120) is a 40-pixel zoom step; forward zooms in.
    const int d = static_cast<qint16>(event->angleDelta().y()) / 3;
    // The step is simulated: the last position is put at the cursor, then TrackMouse gets a move
    // of -d. One notch gives dy = -40 and a factor of 2^0.08, about 1.057. Resetting the mode
    // keeps later plain moves from zooming.
    m_trackingMode = TM_ZOOM;
    SetLastMousePosition(m_cursor.x(), m_cursor.y());
    TrackMouse(m_cursor.x() - d, m_cursor.y() - d);
    m_trackingMode = TM_NONE;
    event->accept();
}

void COpenGLTrackView::LoadSaveSettings(bool save)
{
    COpenGLBaseView::LoadSaveSettings(save);
    CSettingsProfile profile(QStringLiteral("OpenGLTrackView"));
    float rateMin = m_renderingRateMin;
    float rateMax = m_renderingRateMax;
    profile.ExchangeReal(save, QStringLiteral("RenderingRate_min"), rateMin);
    profile.ExchangeReal(save, QStringLiteral("RenderingRate_max"), rateMax);
    // The limits are tried as a pair; checked one by one, a valid new range could clash with the
    // old one.
    SetRenderingRateLimits(rateMin, rateMax);
    // TrackZoom tests for modes 1 and 2 only; another stored number zooms about the window centre.
    profile.ExchangeInt(save, QStringLiteral("ZoomCenterMode"), m_zoomCenterMode);
}
