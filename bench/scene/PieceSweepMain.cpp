// Where list pieces cost once compiled, for one piece size per process (so
// that each run starts from a fresh heap and driver). Needs an X display (run
// it under xvfb-run, Mesa llvmpipe). Modes:
//
//   vesk_piece_sweep PROGRAM VERTICES [trim] [blocks]
//       the tool path of PROGRAM cut into pieces of VERTICES (0: the
//       program's own size, by the bytes a list keeps; a huge number: one
//       list per drawing), compiled step by step as the view does: the first
//       frame, the compile, the later frame (median of 7) and the resident
//       size at each stage; "trim" gives the heap's free pages back before
//       the later frames, "blocks" tells how much the heap grew per piece.
//   vesk_piece_sweep pair PROGRAM VERTICES [ROUNDS]
//       the same program twice in one process, cut and whole: their later
//       frames alternate, and the ratio's median and spread are printed.
//   vesk_piece_sweep synthetic N K [COLOURS]
//       K lists of N line vertices each (COLOURS bytes of colour a vertex):
//       the heap each list takes, in bytes per vertex and per list.
#include "core/NcReader.h"
#include "bench/support/BenchScene.h"
#include "scene/GlDisplayList.h"
#include "scene/GlDisplayListPieces.h"
#include "scene/RenderingObjectToolPath.h"

#include <QGuiApplication>

#include <GL/gl.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double HeapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double HeapFreeMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.fordblks) / (1024.0 * 1024.0);
}

// K lists of N coloured line vertices each: the driver's storage per list.
int Synthetic(std::size_t n, std::size_t k, int colorSize)
{
    CBenchScene scene;
    const GLenum primitive = GL_LINES;
    CGlVertexArrays arrays(colorSize, false);
    arrays.Reserve(n * k);
    arrays.BeginRange(primitive);
    std::uint8_t color[4] = {10, 20, 30, 255};
    for (std::size_t i = 0; i < n * k; ++i) {
        color[0] = static_cast<std::uint8_t>(i);
        arrays.SetColor(color);
        arrays.Vertex(TQvVector3f(float(i % 1000), float(i / 1000 % 1000), float(i % 7)));
    }
    glFinish();
    const double heap0 = HeapInUseMiB();
    const double rss0 = ResidentMiB();
    std::vector<GLuint> lists(k);
    const double t0 = Now();
    for (std::size_t j = 0; j < k; ++j) {
        CGlVertexArrays::Range call{primitive, static_cast<GLint>(j * n), static_cast<GLsizei>(n)};
        lists[j] = glGenLists(1);
        glNewList(lists[j], GL_COMPILE);
        arrays.Draw(&call, &call + 1, false);
        glEndList();
    }
    const double compile = Now() - t0;
    glFinish();
    const double heap1 = HeapInUseMiB();
    const double rss1 = ResidentMiB();
    std::vector<double> frames;
    for (int f = 0; f < 5; ++f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const double t = Now();
        for (GLuint list : lists)
            glCallList(list);
        glFinish();
        frames.push_back(Now() - t);
    }
    std::sort(frames.begin(), frames.end());
    const double bytes = (heap1 - heap0) * 1024.0 * 1024.0;
    std::printf("n %zu k %zu compile %.3f call %.3f heap %.1f MiB rss %.1f MiB: %.1f B/vertex, %.0f B/list over 28 B/vertex\n",
                n, k, compile, frames[2], heap1 - heap0, rss1 - rss0, bytes / double(n * k),
                (bytes - 28.0 * double(n * k)) / double(k));
    return 0;
}

// Two paths of the same program, one cut into pieces of `size`, one whole:
// frames alternate between them.
int Pair(const char* file, std::size_t size, int rounds)
{
    CBenchScene scene;
    CRenderingObjectToolPath whole(*scene.Manager().GetToolPathDefault());
    CRenderingObjectToolPath cut(*scene.Manager().GetToolPathDefault());
    for (CRenderingObjectToolPath* path : {&whole, &cut}) {
        if (LoadNcFile(file, &path->GetCodes(), nullptr) != 1)
            return 1;
        path->ResetCodeRange();
        CGlDisplayListPieces::SetPieceVertices(path == &whole ? static_cast<std::size_t>(-1) : size);
        BeginTopViewFrame(*path);
        CGlDisplayList::BeginDeferringFrame();
        path->Draw(DM_RENDER, false);
        CGlDisplayList::EndDeferringFrame();
        while (CGlDisplayListPieces::CompilePending(1000000)) {
        }
        glFinish();
    }
    const auto frame = [](CRenderingObjectToolPath& path) {
        BeginTopViewFrame(path);
        const double t = Now();
        path.Draw(DM_RENDER, false);
        glFinish();
        return Now() - t;
    };
    frame(whole);
    frame(cut);
    std::vector<double> ratios;
    double sumWhole = 0;
    double sumCut = 0;
    for (int r = 0; r < rounds; ++r) {
        const double a = frame(whole);
        const double b = frame(cut);
        ratios.push_back(b / a);
        sumWhole += a;
        sumCut += b;
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("size %zu pieces %zu: whole %.3f s cut %.3f s, ratio median %.3f (%.3f-%.3f)\n", size,
                cut.GetDisplayListPieces(DL_LINES).second + cut.GetDisplayListPieces(DL_POINTS).second,
                sumWhole / rounds, sumCut / rounds, ratios[ratios.size() / 2], ratios.front(), ratios.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 3)
        return 2;
    if (std::strcmp(argv[1], "pair") == 0)
        return Pair(argv[2], std::strtoull(argv[3], nullptr, 10), argc > 4 ? std::atoi(argv[4]) : 10);
    if (std::strcmp(argv[1], "synthetic") == 0)
        return Synthetic(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10),
                         argc > 4 ? std::atoi(argv[4]) : 3);
    const std::size_t pieceVertices = std::strtoull(argv[2], nullptr, 10);
    bool trim = false;
    bool blocks = false;
    for (int i = 3; i < argc; ++i) {
        trim = trim || std::strcmp(argv[i], "trim") == 0;
        blocks = blocks || std::strcmp(argv[i], "blocks") == 0;
    }
    CGlDisplayListPieces::SetPieceVertices(pieceVertices);
    CBenchScene scene;
    CRenderingObjectToolPath path(*scene.Manager().GetToolPathDefault());
    if (LoadNcFile(argv[1], &path.GetCodes(), nullptr) != 1)
        return 1;
    path.ResetCodeRange();
    glFinish();
    const double rssLoaded = ResidentMiB();
    const double t0 = Now();
    BeginTopViewFrame(path);
    CGlDisplayList::BeginDeferringFrame();
    path.Draw(DM_RENDER, false);
    glFinish();
    CGlDisplayList::EndDeferringFrame();
    const double first = Now() - t0;
    const double rssFirst = ResidentMiB();
    const std::size_t pieces = path.GetDisplayListPieces(DL_LINES).second + path.GetDisplayListPieces(DL_POINTS).second;
    const double t1 = Now();
    double peak = rssFirst;
    int steps = 0;
    if (blocks) {
        // One piece at a time: the heap's growth per piece.
        std::vector<int> histogram(8);
        double last = HeapInUseMiB();
        int pieceCount = 0;
        double total = 0;
        for (bool left = true; left; ++pieceCount) {
            left = CGlDisplayListPieces::CompilePending(1);
            const double now = HeapInUseMiB();
            const double d = now - last;
            last = now;
            total += d;
            ++histogram[d < 0.01 ? 0 : d < 0.5 ? 1 : d < 0.99 ? 2 : d < 1.02 ? 3 : d < 2 ? 4 : 5];
        }
        std::printf("pieces %d growth %.1f MiB: <0.01 %d, <0.5 %d, <0.99 %d, ~1 %d, <2 %d, more %d\n", pieceCount, total,
                    histogram[0], histogram[1], histogram[2], histogram[3], histogram[4], histogram[5]);
    }
    while (CGlDisplayListPieces::CompileStep()) {
        ++steps;
        peak = std::max(peak, ResidentMiB());
    }
    glFinish();
    const double compile = Now() - t1;
    const double rssDone = ResidentMiB();
    const double heapUse = HeapInUseMiB();
    const double heapFree = HeapFreeMiB();
    if (trim)
        malloc_trim(0);
    const double rssTrim = ResidentMiB();
    std::vector<double> frames;
    for (int k = 0; k < 7; ++k) {
        BeginTopViewFrame(path);
        const double t = Now();
        path.Draw(DM_RENDER, false);
        glFinish();
        frames.push_back(Now() - t);
    }
    std::sort(frames.begin(), frames.end());
    const double rssAfter = ResidentMiB();
    std::printf("piece %zu pieces %zu first %.2f compile %.2f steps %d later %.3f (min %.3f max %.3f) "
                "rss loaded %.0f first %.0f peak %.0f done %.0f trimmed %.0f after %.0f lists %.0f heap use %.0f free %.0f\n",
                pieceVertices, pieces, first, compile, steps, frames[3], frames[0], frames[6], rssLoaded, rssFirst, peak,
                rssDone, rssTrim, rssAfter, rssAfter - rssLoaded, heapUse, heapFree);
    return 0;
}
