// What display lists made from vertex arrays cost on this driver: for each
// layout the scene draws, the growth of the process's address space (VmSize),
// data segment (VmData) and resident memory (VmRSS) once every piece of a list
// of N vertices is compiled and the arrays are gone, per vertex, with the
// resident peak while compiling; then the growth of a frame that draws the N
// vertices from the arrays and of one that calls the lists (the driver's
// frame memory). Each layout is measured in a process of its own, after a
// small list of it was compiled and drawn (the driver's code for the layout
// made). Needs an X display or QT_QPA_PLATFORM=offscreen.
//
// Run: LP_NUM_THREADS=4 xvfb-run -a build/bench/vesk_list_cost [VERTICES]

#include "bench/support/BenchScene.h"
#include "bench/support/PeakMemory.h"
#include "scene/GlDisplayList.h"
#include "scene/GlDisplayListPieces.h"

#include <QGuiApplication>

#include <GL/gl.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Layout {
    const char* name;
    GLenum primitive;
    int colorSize;
    bool normals;
};

const Layout kLayouts[] = {
    {"lines, colour", GL_LINES, 3, false},
    {"line strip, no colour", GL_LINE_STRIP, 0, false},
    {"points, no colour", GL_POINTS, 0, false},
    {"triangles, normals", GL_TRIANGLES, 0, true},
    {"triangles, colour and normals", GL_TRIANGLES, 4, true},
};

// The process's VmSize, VmData and VmRSS in bytes, once the heap has given
// back what it can.
struct Usage {
    double size;
    double data;
    double rss;
};

Usage Measure()
{
    glFinish();
    malloc_trim(0);
    return {StatusKb("VmSize:") * 1024.0, StatusKb("VmData:") * 1024.0, StatusKb("VmRSS:") * 1024.0};
}

// `vertices` vertices of the layout in ranges of 1000, each a small
// scribble (a few pixels from one vertex to the next) somewhere on the
// framebuffer, as a program's moves or a fine mesh are. No two vertices are
// alike, so that the driver cannot fold any.
CGlVertexArrays MakeArrays(const Layout& layout, std::size_t vertices)
{
    CGlVertexArrays arrays(layout.colorSize, layout.normals);
    arrays.Reserve(vertices);
    std::uint8_t color[4] = {200, 100, 50, 255};
    unsigned seed = 12345;
    for (std::size_t k = 0; k < vertices; ++k) {
        if (k % 1000 == 0)
            arrays.BeginRange(layout.primitive);
        seed = seed * 1103515245u + 12345u;
        const float x = float(k / 1000 % 1000) + float(seed >> 16 & 1023) / 64.0f;
        const float y = float(k / 1000 % 700) + float(seed >> 6 & 1023) / 64.0f;
        color[1] = static_cast<std::uint8_t>(k);
        if (layout.colorSize != 0)
            arrays.SetColor(color);
        if (layout.normals)
            arrays.SetNormal(TQvVector3f(0.0f, float(k % 1000) / 1000.0f, 1.0f));
        arrays.Vertex(TQvVector3f(x, y, float(k) * 1e-7f));
    }
    return arrays;
}

void Report(const char* what, const Usage& before, const Usage& after, double peak, std::size_t vertices)
{
    const double n = double(vertices);
    std::printf("%-32s %-18s VmSize %7.1f  VmData %7.1f  VmRSS %7.1f  peak RSS %7.1f bytes/vertex\n", what, "",
                (after.size - before.size) / n, (after.data - before.data) / n, (after.rss - before.rss) / n,
                (peak - before.rss) / n);
}

void ReportFrame(const char* what, const Usage& before, const Usage& after, double peak)
{
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("%-32s %-18s VmSize %+7.1f  VmData %+7.1f  peak RSS %+7.1f MiB\n", "", what,
                (after.size - before.size) / kMiB, (after.data - before.data) / kMiB, (peak - before.rss) / kMiB);
}

void MeasureLayout(const Layout& layout, std::size_t vertices)
{
    CGlDisplayListPieces pieces;
    pieces.SetArrays(MakeArrays(layout, 1000));
    pieces.Draw();
    pieces.Drop();
    CGlDisplayList::DeleteDropped();
    const Usage start = Measure();
    ResetPeak();
    pieces.SetArrays(MakeArrays(layout, vertices));
    while (CGlDisplayListPieces::CompilePending(1000)) {
    }
    const double compilePeak = StatusKb("VmHWM:") * 1024.0;
    const Usage compiled = Measure();
    Report(layout.name, start, compiled, compilePeak, vertices);

    // Frames after one to warm the driver up: the lists, then the arrays.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pieces.Draw();
    Usage before = Measure();
    ResetPeak();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pieces.Draw();
    ReportFrame("frame of lists", before, Measure(), StatusKb("VmHWM:") * 1024.0);
    const CGlVertexArrays arrays = MakeArrays(layout, vertices);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    arrays.Draw();
    before = Measure();
    ResetPeak();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    arrays.Draw();
    ReportFrame("frame of arrays", before, Measure(), StatusKb("VmHWM:") * 1024.0);
    pieces.Drop();
}

// Measures the layout in a new context with the scene's managers.
int MeasureInProcess(int argc, char** argv, const Layout& layout, std::size_t vertices)
{
    QGuiApplication app(argc, argv);
    CBenchScene scene;
    glViewport(0, 0, CBenchScene::kWidth, CBenchScene::kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, CBenchScene::kWidth, 0, CBenchScene::kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (&layout == kLayouts)
        std::printf("%zu vertices, renderer %s\n", vertices, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    MeasureLayout(layout, vertices);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::size_t vertices = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000000;
    for (const Layout& layout : kLayouts) {
        const pid_t child = fork();
        if (child == 0)
            return MeasureInProcess(argc, argv, layout, vertices);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the measure of %s failed\n", layout.name);
            return 1;
        }
    }
    return 0;
}
