// COpenGLBaseView: the first link of the 3D view chain. Owns the view's OpenGL
// context (compatibility profile, 24-bit depth) and the paint frame. The
// chain's operations are plain virtuals called from Qt's GL callbacks; code
// outside those callbacks reaches GL only through ReloadProjection,
// ReloadModelView or MakeContextCurrent, which do nothing while no context is
// ready.
#pragma once

#include <QMetaObject>
#include <QOpenGLWidget>
#include <GL/gl.h>

class COpenGLBaseView : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit COpenGLBaseView(QWidget* parent = nullptr);
    ~COpenGLBaseView() override;

    // Whether the view can draw here: Qt draws GL widgets on this platform
    // and a context of the view's format can be made current (on a surface
    // of its own); found out once a process. Where it cannot, a window that
    // holds the view crashes at its first flush, so the view is kept out of
    // every window.
    static bool IsOpenGLAvailable();

    // The chain's operations, in their order.
    virtual bool InitializeOpenGL();
    virtual void SetupModelView();
    virtual void SetupProjection();
    virtual void SetupViewpoint();
    virtual void RenderScene();
    virtual void PreRender();
    virtual void PostRender();

    // Section "OpenGLBaseView"; every link loads and saves its parent's
    // values first. true saves.
    virtual void LoadSaveSettings(bool save);

    bool IsOpenGLReady() const { return m_openGLReady; }
    // Makes the view's context current; false (and nothing done) without one.
    bool MakeContextCurrent();
    // GL_PROJECTION, identity, SetupProjection, back to GL_MODELVIEW.
    void ReloadProjection();
    // SetupModelView with the context current.
    void ReloadModelView();

    // Client size in device pixels; 0 until the first non-empty resize.
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }

    // The depth function and the clear colour are stored (a new context takes
    // them) and set at once in the view's context when it is ready.
    GLenum GetDepthFunc() const { return m_depthFunc; }
    void SetDepthFunc(GLenum func);
    const float* GetClearColor() const { return m_clearColor; }
    // Alpha 0.
    void SetClearColor(float r, float g, float b);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    // Forgets everything bound to a context that is going away; the context
    // is current while it runs. Overrides call the base version last.
    virtual void ReleaseOpenGLResources();

    // Applied by InitializeOpenGL.
    GLenum m_depthFunc = GL_LEQUAL;
    float m_clearColor[3] = {0.0f, 0.0f, 0.0f};
    int m_clientWidth = 0;
    int m_clientHeight = 0;

private:
    void OnContextAboutToBeDestroyed();
    // Compiles a few pieces of the display lists that wait for them, then
    // comes again while any is left; the events that came meanwhile go first.
    void CompileListPieces();
    void ScheduleListPieces();

    // Initialisation is tried once per context: a context that cannot serve
    // the fixed-function pipeline leaves the view inert until Qt makes a new one.
    bool m_initializeTried = false;
    bool m_openGLReady = false;
    QMetaObject::Connection m_contextTeardown;
    bool m_piecesScheduled = false;  // a CompileListPieces call is queued
};
