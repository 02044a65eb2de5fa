#include "scene/GlDriverScenes.h"

#include <GL/gl.h>

namespace {

// Several times the scenes that the frames of a large object keep busy at once.
constexpr int kSubmittedFrames = 16;

}  // namespace

void CycleDriverScenes()
{
    // Whatever the state, each clear must reach the whole target to begin a
    // scene of its own.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    for (int i = 0; i < kSubmittedFrames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
    }
    glPopAttrib();
}
