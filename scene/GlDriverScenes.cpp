#include "scene/GlDriverScenes.h"

#include "platform/HeapReturn.h"

#include <GL/gl.h>
#include <cstring>

namespace {

// Frames a round submits without a pause: several times the scenes the
// frames of a large object keep busy at once.
constexpr int kRoundFrames = 16;
// Twice the driver's 64 scenes.
constexpr int kMostRounds = 8;
// A round that gives back less than this found no scene with bins (a
// scene's bins are 64 KiB blocks; a large frame's fill 36 MiB).
constexpr std::size_t kNothingBack = std::size_t{1} << 20;
// Rounds running that give nothing back before the cycling ends: a round
// whose frames the rasterizer kept up with reached only the first scenes.
constexpr int kQuietRounds = 2;

void SubmitRound()
{
    for (int i = 0; i < kRoundFrames; ++i) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFlush();
    }
}

}  // namespace

bool DriverKeepsSceneBins(const char* renderer)
{
    return renderer && std::strstr(renderer, "llvmpipe");
}

int CycleDriverScenes()
{
    if (!DriverKeepsSceneBins(reinterpret_cast<const char*>(glGetString(GL_RENDERER))))
        return 0;
    // Whatever the state, each clear must reach the whole target to begin a
    // scene of its own.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    int rounds = 0;
    std::size_t inUse = MeasureHeap().inUse;
    for (int quiet = 0; quiet < kQuietRounds && rounds < kMostRounds; ++rounds) {
        SubmitRound();
        const std::size_t now = MeasureHeap().inUse;
        quiet = inUse > now + kNothingBack ? 0 : quiet + 1;
        inUse = now;
    }
    glPopAttrib();
    return rounds * kRoundFrames;
}
