// What the drawing benchmarks share: an offscreen compatibility context with
// a framebuffer of a fixed size, the scene's managers, and the resident size.
#pragma once

#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>

// Resident memory of this process in MiB.
double ResidentMiB();

class CBenchScene {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    // Makes the context current with the framebuffer bound, then the managers.
    CBenchScene();
    // The managers go in reverse order; the context stays current until then.
    ~CBenchScene();

    CManagerRenderingObject& Manager() { return *m_manager; }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    std::unique_ptr<CManagerPickObject> m_picks;
    std::unique_ptr<CManagerRenderingObject> m_manager;
    std::unique_ptr<CManagerTemporaryObject> m_overlays;
};
