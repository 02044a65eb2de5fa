/*
 * Runs a test's drawing callback in a real OpenGL context and hands back its pixels or its
 * selection hits. Paint keeps the callback in m_draw only while grabFramebuffer leads to paintGL,
 * which calls it under the pixel projection. WithContext runs work without a frame, and Select
 * builds on it with a projection narrowed to the pick box.
 */
#include "GlTestView.h"

#include "scene/GlDisplayList.h"

#include <QImage>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <GL/glu.h>

CGlTestView::CGlTestView(int width, int height)
{
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    setFormat(format);
    resize(width, height);
}

void CGlTestView::initializeGL()
{
    CGlDisplayList::WatchContext(context());
}

void CGlTestView::LoadPixelProjection()
{
    glViewport(0, 0, width(), height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width(), 0.0, height(), -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CGlTestView::paintGL()
{
    // Done here because the context is current during a paint, as deleting lists needs.
    CGlDisplayList::DeleteDropped();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    LoadPixelProjection();
    if (m_draw)
        m_draw();
    glFinish();
}

QImage CGlTestView::Paint(const std::function<void()>& draw)
{
    m_draw = draw;
    QImage image = grabFramebuffer();
    // Cleared so that a later paint, such as the grab in WithContext, does not call a callback
    // whose captures are gone.
    m_draw = nullptr;
    return image;
}

void CGlTestView::WithContext(const std::function<void()>& work)
{
    // A widget not yet shown has no context; grabbing a frame creates it and runs initializeGL.
    if (!isValid())
        grabFramebuffer();
    makeCurrent();
    work();
    doneCurrent();
}

std::vector<std::vector<GLuint>> CGlTestView::Select(int x, int y, int size, const std::function<void()>& draw)
{
    std::vector<std::vector<GLuint>> hits;
    WithContext([&] {
        std::vector<GLuint> buffer(65536);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glViewport(0, 0, width(), height());
        GLint viewport[4] = {0, 0, width(), height()};
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Must come before glOrtho: it then acts on the projected coordinates and stretches the
        // box over the whole viewport.
        gluPickMatrix(x, y, size, size, viewport);
        glOrtho(0.0, width(), 0.0, height(), -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        std::size_t at = 0;
        for (GLint i = 0; i < count; ++i) {
            // A record is the name count, two depths, then the names: with 2 names it takes 5
            // entries. If the buffer overflows, count is -1 and no hits are returned.
            const GLuint names = buffer[at];
            hits.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(at + 3),
                              buffer.begin() + static_cast<std::ptrdiff_t>(at + 3 + names));
            at += 3 + names;
        }
    });
    return hits;
}

int CountLitPixels(const QImage& image, int x0, int y0, int x1, int y1)
{
    int lit = 0;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
            // The mask drops alpha, which is 255 in opaque black and would count as lit.
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                ++lit;
        }
    }
    return lit;
}
