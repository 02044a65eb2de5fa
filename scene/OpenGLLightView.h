// COpenGLLightView: the light model and four lights of the 3D view. The lights
// are placed after the viewpoint and before the object matrix, so they stay
// fixed to the viewer while the model turns.
#pragma once

#include "scene/OpenGLTrackView.h"

#include <cstdint>

// One OpenGL light. A fresh record holds OpenGL's defaults for a light other
// than light 0.
struct LightSetting {
    std::uint8_t enabled = 0;
    float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // w = 0: a direction
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float diffuse[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float spotDirection[3] = {0.0f, 0.0f, -1.0f};
    float spotExponent = 0.0f;
    float spotCutoff = 180.0f;  // degrees
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

class COpenGLLightView : public COpenGLTrackView {
    Q_OBJECT
public:
    static constexpr int LightCount = 4;

    explicit COpenGLLightView(QWidget* parent = nullptr);

    bool InitializeOpenGL() override;
    void SetupModelView() override;
    // The track view's values, then section "OpenGLLightView": the light
    // model and the enable flags (positions, colours and spots are not stored).
    void LoadSaveSettings(bool save) override;
    // Loads the enabled lights and disables the others (GL_LIGHT0 + i).
    void SetupLights();
    // Stores GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR (three values, alpha kept),
    // GL_POSITION (four) or GL_SPOT_DIRECTION (three) of light 0..3; anything
    // else is ignored. The caller reloads the model view and invalidates.
    void SetLightParameter(int light, GLenum parameter, const float* values);

    LightSetting& GetLight(int light) { return m_lights[light]; }
    const LightSetting& GetLight(int light) const { return m_lights[light]; }
    const float* GetLightModelAmbient() const { return m_lightModelAmbient; }
    float GetLightModelLocalViewer() const { return m_lightModelLocalViewer; }
    std::uint8_t GetLightModelTwoSide() const { return m_lightModelTwoSide; }
    // Stored (a new context takes it) and set at once in a ready context.
    void SetLightModelTwoSide(bool twoSide);

protected:
    float m_lightModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    // 0: the viewer at infinity.
    float m_lightModelLocalViewer = 0.0f;
    std::uint8_t m_lightModelTwoSide = 1;
    LightSetting m_lights[LightCount];
};
