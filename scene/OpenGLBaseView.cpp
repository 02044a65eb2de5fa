#include "scene/OpenGLBaseView.h"

#include "scene/GlDisplayList.h"
#include "scene/GlDisplayListPieces.h"
#include "scene/SettingsProfile.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>
#include <GL/glu.h>

#include <utility>

namespace {

// Where Qt does not compose GL widgets into their windows (the offscreen
// platform, a display without GL), a GL widget can never draw, and its
// constructor says so in a warning, the only sign Qt gives of it.
QtMessageHandler g_probedHandler = nullptr;
bool g_glWidgetsRefused = false;

void NoteGlWidgetRefusal(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.startsWith(QLatin1String("QOpenGLWidget is not supported")))
        g_glWidgetsRefused = true;
    else if (g_probedHandler)
        g_probedHandler(type, context, text);
}

bool PlatformDrawsGlWidgets()
{
    g_probedHandler = qInstallMessageHandler(NoteGlWidgetRefusal);
    { const QOpenGLWidget probe; }
    qInstallMessageHandler(g_probedHandler);
    return !g_glWidgetsRefused;
}

// The context the view asks for: compatibility profile, 24-bit depth.
QSurfaceFormat RequestedFormat()
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    return format;
}

bool CanMakeContextCurrent(const QSurfaceFormat& format)
{
    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create())
        return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return false;
    context.doneCurrent();
    return true;
}

}  // namespace

COpenGLBaseView::COpenGLBaseView(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(RequestedFormat());
}

bool COpenGLBaseView::IsOpenGLAvailable()
{
    static const bool available = PlatformDrawsGlWidgets() && CanMakeContextCurrent(RequestedFormat());
    return available;
}

COpenGLBaseView::~COpenGLBaseView()
{
    // The widget's own destructor destroys the context; this object is gone by then.
    disconnect(m_contextTeardown);
}

void COpenGLBaseView::SetDepthFunc(GLenum func)
{
    m_depthFunc = func;
    if (MakeContextCurrent())
        glDepthFunc(func);
}

void COpenGLBaseView::SetClearColor(float r, float g, float b)
{
    m_clearColor[0] = r;
    m_clearColor[1] = g;
    m_clearColor[2] = b;
    if (MakeContextCurrent())
        glClearColor(r, g, b, 0.0f);
}

bool COpenGLBaseView::InitializeOpenGL()
{
    if (m_initializeTried)
        return false;
    m_initializeTried = true;
    QOpenGLContext* glContext = context();
    if (!glContext || !glContext->isValid()
        || glContext->format().profile() == QSurfaceFormat::CoreProfile)
        return false;

    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(m_depthFunc);
    glEnable(GL_NORMALIZE);
    glPolygonOffset(1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    m_openGLReady = true;
    return true;
}

void COpenGLBaseView::SetupProjection()
{
    double w = m_clientWidth;
    double h = m_clientHeight;
    glOrtho(-w / 2 / 10, w / 2 / 10, -h / 2 / 10, h / 2 / 10, 0.1, 1000.0);
}

void COpenGLBaseView::SetupViewpoint()
{
    gluLookAt(0.0, 0.0, 500.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void COpenGLBaseView::SetupModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetupViewpoint();
}

void COpenGLBaseView::RenderScene() {}
void COpenGLBaseView::PreRender() {}
void COpenGLBaseView::PostRender() {}

bool COpenGLBaseView::MakeContextCurrent()
{
    if (!m_openGLReady)
        return false;
    makeCurrent();
    return true;
}

void COpenGLBaseView::ReloadProjection()
{
    if (!MakeContextCurrent())
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetupProjection();
    glMatrixMode(GL_MODELVIEW);
}

void COpenGLBaseView::ReloadModelView()
{
    if (MakeContextCurrent())
        SetupModelView();
}

void COpenGLBaseView::initializeGL()
{
    // Qt makes a new context when the widget moves to another window; the old
    // one announces its end first.
    m_initializeTried = false;
    m_openGLReady = false;
    disconnect(m_contextTeardown);
    m_contextTeardown = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
                                &COpenGLBaseView::OnContextAboutToBeDestroyed);
    CGlDisplayList::WatchContext(context());
    InitializeOpenGL();
}

void COpenGLBaseView::resizeGL(int w, int h)
{
    // Qt gives the size in logical pixels; GL works in device pixels.
    const int cx = qRound(w * devicePixelRatioF());
    const int cy = qRound(h * devicePixelRatioF());
    if (cx <= 0 || cy <= 0)
        return;
    if (!m_openGLReady && !InitializeOpenGL())
        return;
    m_clientWidth = cx;
    m_clientHeight = cy;
    glViewport(0, 0, cx, cy);
    ReloadProjection();
    SetupModelView();
}

void COpenGLBaseView::paintGL()
{
    // Lists dropped by setters outside painting go now, with the context current.
    CGlDisplayList::DeleteDropped();
    if (!m_openGLReady)
        return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A missing list is drawn from its arrays now and compiled in the frame
    // asked for here, once this one is on screen; missing pieces of lists
    // are compiled a step at a time, after each frame and between frames.
    CGlDisplayList::BeginDeferringFrame();
    PreRender();
    glPushMatrix();
    RenderScene();
    glPopMatrix();
    PostRender();
    // Every frame moves the pieces on a step too, so that they are done
    // even while frames follow each other without a pause.
    CGlDisplayListPieces::CompileStep();
    glFinish();
    if (CGlDisplayList::EndDeferringFrame())
        QTimer::singleShot(0, this, [this] { update(); });
    if (CGlDisplayListPieces::IsAnyPending())
        ScheduleListPieces();
}

void COpenGLBaseView::ScheduleListPieces()
{
    if (std::exchange(m_piecesScheduled, true))
        return;
    QTimer::singleShot(0, this, &COpenGLBaseView::CompileListPieces);
}

void COpenGLBaseView::CompileListPieces()
{
    m_piecesScheduled = false;
    if (!m_openGLReady || !CGlDisplayListPieces::IsAnyPending())
        return;
    makeCurrent();
    const bool left = CGlDisplayListPieces::CompileStep();
    doneCurrent();
    if (left)
        ScheduleListPieces();
}

void COpenGLBaseView::ReleaseOpenGLResources() {}

void COpenGLBaseView::OnContextAboutToBeDestroyed()
{
    makeCurrent();
    ReleaseOpenGLResources();
    m_openGLReady = false;
    m_initializeTried = false;
    doneCurrent();
}

namespace {

// The depth functions by name, GL_NEVER (0x200) to GL_ALWAYS (0x207).
const char* const kDepthFuncNames[] = {"GL_NEVER",   "GL_LESS",     "GL_EQUAL",  "GL_LEQUAL",
                                       "GL_GREATER", "GL_NOTEQUAL", "GL_GEQUAL", "GL_ALWAYS"};

}  // namespace

void COpenGLBaseView::LoadSaveSettings(bool save)
{
    CSettingsProfile profile(QStringLiteral("OpenGLBaseView"));
    const QString depthFunc = QStringLiteral("DepthFunc");
    if (save) {
        if (m_depthFunc >= GL_NEVER && m_depthFunc <= GL_ALWAYS)
            profile.WriteString(depthFunc, QLatin1String(kDepthFuncNames[m_depthFunc - GL_NEVER]));
    } else {
        const QString name = profile.GetString(depthFunc);
        for (GLenum func = GL_NEVER; func <= GL_ALWAYS; ++func)
            if (name == QLatin1String(kDepthFuncNames[func - GL_NEVER]))
                m_depthFunc = func;
    }
    profile.ExchangeReal(save, QStringLiteral("ClearColor_R"), m_clearColor[0]);
    profile.ExchangeReal(save, QStringLiteral("ClearColor_G"), m_clearColor[1]);
    profile.ExchangeReal(save, QStringLiteral("ClearColor_B"), m_clearColor[2]);
}
