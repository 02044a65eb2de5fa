// COpenGLTrackView: the camera of the 3D view. An orthographic view of the
// object matrix's world, looking down -Z at the rendering centre with +Y up,
// at a rendering rate in pixels per world unit; a left drag rotates about the
// rotation centre, a middle drag pans and the wheel zooms.
#pragma once

#include "scene/OpenGLBaseView.h"
#include "scene/ViewingCondition.h"

#include <QPoint>

class COpenGLTrackView : public COpenGLBaseView {
    Q_OBJECT
public:
    // What a mouse drag does.
    enum TrackingMode { TM_NONE = 0, TM_ROTATE = 1, TM_PAN = 2, TM_ZOOM = 3 };
    // Which point a zoom step keeps in place.
    enum ZoomCenter { ZC_WINDOW = 0, ZC_ROTATIONCENTER = 1, ZC_CURSOR = 2 };

    explicit COpenGLTrackView(QWidget* parent = nullptr);

    void SetupProjection() override;
    void SetupViewpoint() override;
    void SetupModelView() override;
    // The base's values, then section "OpenGLTrackView".
    void LoadSaveSettings(bool save) override;

    // Each of these reloads what it changes; the caller invalidates.
    void SetRenderingCenter(const TQvVector3f& center);
    void SetRenderingRate(float rate);
    // Turns the object matrix by angle degrees about the axis through the
    // displayed rotation centre, in world coordinates.
    void Rotate(float angle, float ax, float ay, float az);
    // out = M·(in, 1): a model point (a pick) as a world point.
    TQvVector3f& TransformPoint(TQvVector3f& out, const TQvVector3f& in) const;
    // One mouse step to (x, y), client device pixels with y down.
    void TrackMouse(int x, int y);

    const ViewingCondition& GetViewingCondition() const { return m_camera; }
    const float* GetObjectMatrix() const { return m_camera.objectMatrix; }
    const TQvVector3f& GetRotationCenter() const { return m_camera.rotationCenter; }
    void SetRotationCenter(const TQvVector3f& center) { m_camera.rotationCenter = center; }
    const TQvVector3f& GetRenderingCenter() const { return m_camera.renderingCenter; }
    float GetRenderingRate() const { return m_camera.renderingRate; }
    float GetRenderingRateMin() const { return m_renderingRateMin; }
    float GetRenderingRateMax() const { return m_renderingRateMax; }
    // Takes limits that are finite with 0 < min <= max (false, nothing
    // changed, otherwise); the current rate is not clamped to them.
    bool SetRenderingRateLimits(float rateMin, float rateMax);

    int GetTrackingMode() const { return m_trackingMode; }
    void SetTrackingMode(int mode) { m_trackingMode = mode; }
    void SetLastMousePosition(int x, int y);
    int GetZoomCenterMode() const { return m_zoomCenterMode; }
    void SetZoomCenterMode(int mode) { m_zoomCenterMode = mode; }
    float GetNearClip() const { return m_nearClip; }
    float GetFarClip() const { return m_farClip; }
    void SetFarClip(float farClip) { m_farClip = farClip; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // A Qt position in client device pixels.
    QPoint ToDevicePixels(const QPointF& position) const;

    // The current view state: object matrix, both centres, rate.
    ViewingCondition m_camera;
    int m_trackingMode = TM_NONE;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_zoomCenterMode = ZC_ROTATIONCENTER;
    // 0 < min <= max; a rate change clamps to them.
    float m_renderingRateMin = 0.001f;
    float m_renderingRateMax = 10000000.0f;
    float m_nearClip = 0.1f;
    float m_farClip = 1000.0f;
    // Where the cursor was at the last mouse event (client device pixels):
    // the point a cursor-centred zoom keeps in place.
    QPoint m_cursor;

private:
    float ClampRenderingRate(float rate) const;
    void TrackRotate(int dx, int dy);
    void TrackPan(int dx, int dy);
    void TrackZoom(int dy);
};
