// What the drawing benchmarks share: an offscreen compatibility context with
// a framebuffer of a fixed size, the scene's managers, the resident size and
// the timing of the frames that follow a drop of display lists.
#pragma once

#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObject.h"

#include <benchmark/benchmark.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <functional>
#include <memory>

// Resident memory of this process in MiB.
double ResidentMiB();

// A frame as the view paints it: a missing list is drawn from its arrays and
// left to the next frame to compile; missing pieces of lists are drawn from
// their arrays and a step of them compiled after the drawing.
void DeferringFrame(CRenderingObject& object);

// Times the frame that comes `framesBefore` frames after the object's lists
// were dropped (0: the first frame, which draws from arrays; 1: the frame
// that compiles), every frame begun by `beginFrame`; reports the largest
// resident growth of a timed frame as "rss_growth_MiB".
void TimeFrameAfterDrop(benchmark::State& state, CRenderingObject& object, const std::function<void()>& beginFrame,
                        int framesBefore);

// The paint's frame of the bench scene's framebuffer: dropped lists
// deleted, cleared, the object's box in view from above.
void BeginTopViewFrame(CRenderingObject& object);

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
