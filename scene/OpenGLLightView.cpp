/*
 * Keeps a light model and four light records as plain members and passes them to OpenGL in two
 * steps. InitializeOpenGL sends the light model once the track view has accepted the context, and
 * SetupModelView rebuilds the model-view matrix and reloads the lights on the way.
 * SetLightParameter only changes a record, whereas the two-sided switch also goes straight to a
 * ready context.
 */
#include "scene/OpenGLLightView.h"

#include "scene/SettingsProfile.h"

#include <algorithm>

namespace {

// Leaves the fourth component alone, so the record's alpha of 1 survives.
void SetRgb(float* target, float r, float g, float b)
{
    target[0] = r;
    target[1] = g;
    target[2] = b;
}

}  // namespace

COpenGLLightView::COpenGLLightView(QWidget* parent) : COpenGLTrackView(parent)
{
    // Light 0: white, from the viewer's side, with a weak specular part.
    m_lights[0].enabled = 1;
    SetRgb(m_lights[0].diffuse, 1.0f, 1.0f, 1.0f);
    SetRgb(m_lights[0].specular, 0.2f, 0.2f, 0.2f);
    // With w = 0 this is a direction towards the light, at 45 degrees between left and front.
    // Lights 1 to 3 start with enabled at 0, so these values wait until a flag is set.
    const float left[4] = {-1.0f, 0.0f, 1.0f, 0.0f};
    std::copy(left, left + 4, m_lights[1].position);
    SetRgb(m_lights[1].diffuse, 0.2f, 0.2f, 0.2f);
    const float top[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    std::copy(top, top + 4, m_lights[2].position);
    SetRgb(m_lights[2].diffuse, 0.1f, 0.1f, 0.1f);
}

bool COpenGLLightView::InitializeOpenGL()
{
    if (!COpenGLTrackView::InitializeOpenGL())
        return false;
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, m_lightModelAmbient);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, m_lightModelLocalViewer);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m_lightModelTwoSide ? 1 : 0);
    return true;
}

void COpenGLLightView::SetLightModelTwoSide(bool twoSide)
{
    m_lightModelTwoSide = twoSide ? 1 : 0;
    if (MakeContextCurrent())
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, m_lightModelTwoSide);
}

void COpenGLLightView::SetupModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // OpenGL transforms a light's position and spot direction by the model-view matrix current
    // when they are set, so calling SetupLights after the glMultMatrixf would make the lights turn
    // with the model.
    SetupViewpoint();
    SetupLights();
    glMultMatrixf(m_camera.objectMatrix);
}

void COpenGLLightView::SetupLights()
{
    for (int i = 0; i < LightCount; ++i) {
        const GLenum light = GL_LIGHT0 + i;
        const LightSetting& s = m_lights[i];
        if (!s.enabled) {
            // The context keeps a light on until told otherwise, so a flag cleared since the last
            // pass needs this call.
            glDisable(light);
            continue;
        }
        glEnable(light);
        glLightfv(light, GL_POSITION, s.position);
        glLightfv(light, GL_AMBIENT, s.ambient);
        glLightfv(light, GL_DIFFUSE, s.diffuse);
        glLightfv(light, GL_SPECULAR, s.specular);
        glLightfv(light, GL_SPOT_DIRECTION, s.spotDirection);
        glLightf(light, GL_SPOT_EXPONENT, s.spotExponent);
        glLightf(light, GL_SPOT_CUTOFF, s.spotCutoff);
        glLightf(light, GL_CONSTANT_ATTENUATION, s.constantAttenuation);
        glLightf(light, GL_LINEAR_ATTENUATION, s.linearAttenuation);
        glLightf(light, GL_QUADRATIC_ATTENUATION, s.quadraticAttenuation);
    }
}

void COpenGLLightView::SetLightParameter(int light, GLenum parameter, const float* values)
{
    if (light < 0 || light >= LightCount)
        return;
    LightSetting& s = m_lights[light];
    switch (parameter) {
    case GL_AMBIENT:
        std::copy(values, values + 3, s.ambient);
        break;
    case GL_DIFFUSE:
        std::copy(values, values + 3, s.diffuse);
        break;
    case GL_SPECULAR:
        std::copy(values, values + 3, s.specular);
        break;
    case GL_POSITION:
        std::copy(values, values + 4, s.position);
        break;
    case GL_SPOT_DIRECTION:
        std::copy(values, values + 3, s.spotDirection);
        break;
    default:
        break;
    }
}

void COpenGLLightView::LoadSaveSettings(bool save)
{
    // Loading makes no GL call for this class's values: the enable flags take effect at the next
    // SetupLights, the light model at the next InitializeOpenGL.
    COpenGLTrackView::LoadSaveSettings(save);
    CSettingsProfile profile(QStringLiteral("OpenGLLightView"));
    for (int i = 0; i < 4; ++i)
        profile.ExchangeReal(save, QStringLiteral("LightModelAmbient[%1]").arg(i), m_lightModelAmbient[i]);
    // The name is historical: the value is the local-viewer switch.
    profile.ExchangeReal(save, QStringLiteral("LightModelReflectionAngle"), m_lightModelLocalViewer);
    profile.ExchangeFlag(save, QStringLiteral("LightModelTwoSide"), m_lightModelTwoSide);
    for (int i = 0; i < LightCount; ++i)
        profile.ExchangeFlag(save, QStringLiteral("Light%1Enable").arg(i), m_lights[i].enabled);
}
