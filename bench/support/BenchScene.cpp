/*
 * Prepares an offscreen OpenGL context and measures the time and resident-memory growth of a frame
 * drawn after an object's display lists were dropped. Constructing a CBenchScene makes its context
 * current, and the frame functions issue GL calls that need it. A frame is begun first, which
 * clears the target and sets the projection, and is then drawn inside a deferral bracket.
 */
#include "BenchScene.h"

#include "scene/GlDisplayList.h"
#include "scene/GlDisplayListPieces.h"

#include <QSurfaceFormat>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

void BeginTopViewFrame(CRenderingObject& object)
{
    TQvVector3f min;
    TQvVector3f max;
    object.GetBoundingBox(min, max);
    CGlDisplayList::DeleteDropped();
    glViewport(0, 0, CBenchScene::kWidth, CBenchScene::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The eye looks down negative z, so near and far are the negated z bounds, widened by 1000. A
    // box with z from 0 to 50 gives near -1050 and far 1000.
    glOrtho(min.x, max.x, min.y, max.y, -max.z - 1000.0f, -min.z + 1000.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    // The kernel counts in pages: 25600 resident pages of 4096 bytes give 100 MiB.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void DeferringFrame(CRenderingObject& object)
{
    CGlDisplayList::BeginDeferringFrame();
    object.Draw(DM_RENDER, false);
    CGlDisplayListPieces::CompileStep();
    // Waits for the GL work, so a timed caller counts its execution and not just its submission.
    glFinish();
    CGlDisplayList::EndDeferringFrame();
}

void TimeFrameAfterDrop(benchmark::State& state, CRenderingObject& object, const std::function<void()>& beginFrame,
                        int framesBefore)
{
    double growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        object.DeleteDisplayLists(DL_ALL);
        for (int frame = 0; frame < framesBefore; ++frame) {
            beginFrame();
            DeferringFrame(object);
        }
        beginFrame();
        // Finishes the clear while the clock is paused, or its cost would fall into the timed
        // frame.
        glFinish();
        const double before = ResidentMiB();
        state.ResumeTiming();
        DeferringFrame(object);
        state.PauseTiming();
        // The first time shows the growth: later ones reuse freed memory.
        growth = std::max(growth, ResidentMiB() - before);
        state.ResumeTiming();
    }
    state.counters["rss_growth_MiB"] = growth;
}

CBenchScene::CBenchScene()
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    m_surface.setFormat(format);
    m_surface.create();
    m_context.setFormat(format);
    m_context.create();
    m_context.makeCurrent(&m_surface);
    CGlDisplayList::WatchContext(&m_context);
    // Needs the context made current above, since it creates GL objects.
    m_fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
    m_fbo->bind();
    m_picks = std::make_unique<CManagerPickObject>();
    m_manager = std::make_unique<CManagerRenderingObject>();
    m_overlays = std::make_unique<CManagerTemporaryObject>();
}

CBenchScene::~CBenchScene()
{
    m_overlays.reset();
    m_manager.reset();
    m_picks.reset();
}
