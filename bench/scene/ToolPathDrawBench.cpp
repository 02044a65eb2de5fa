// Tool-path drawing under Mesa, frame by frame as the view paints: the first
// frame draws the path from its arrays, the next ones compile its display
// lists piece by piece, later frames replay them. Their floors take the
// vertex arrays the path draws, built beforehand: the array-compile floor
// compiles them into a list and calls it, the client-array floor draws them
// straight from memory.
//
// Programs: the NC core's benchmark generator, shape "mixed" (CAM-like pocket
// passes, about 15 % G02/G03 arcs with radii log-uniform in 0.5..20 mm), of
// 1 and 10 million lines, read with LoadNcFile (chord tolerance 0.001 mm),
// coloured by G code (the template's scheme). The files are written once to
// VESK_BENCH_DATA_DIR and reused.
//
// Run: LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x1024x24" bench/vesk_bench_toolpath

#include "../nc/NcProgramGenerator.h"
#include "core/NcReader.h"
#include "core/QvNcCodePtrArray.h"
#include "bench/support/BenchScene.h"
#include "scene/GlDisplayList.h"
#include "scene/RenderingObjectToolPath.h"

#include <QGuiApplication>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = CBenchScene::kWidth;
constexpr int kHeight = CBenchScene::kHeight;

// The generated program of `lines` lines, written on first use.
std::string ProgramFile(std::size_t lines)
{
    NcProgramStats stats;
    if (lines == 10'000'000)
        return BenchmarkProgram(VESK_BENCH_DATA_DIR, "mixed", stats);
    const std::string path = std::string(VESK_BENCH_DATA_DIR) + "/mixed-" + std::to_string(lines) + "-v1.nc";
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        std::fclose(existing);
        return path;
    }
    std::filesystem::create_directories(VESK_BENCH_DATA_DIR);
    NcProgramShape shape = BenchmarkShape("mixed");
    shape.lines = lines;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return {};
    const bool written = GenerateNcProgram(shape, file, stats);
    return std::fclose(file) == 0 && written ? path : std::string();
}

// One context and framebuffer for every benchmark, the scene's managers and
// one tool path per program size.
class Scene : public CBenchScene {
public:
    CRenderingObjectToolPath& Path(std::size_t codes)
    {
        std::unique_ptr<CRenderingObjectToolPath>& path = m_paths[codes];
        if (!path) {
            path = std::make_unique<CRenderingObjectToolPath>(*Manager().GetToolPathDefault());
            const std::string file = ProgramFile(codes);
            if (file.empty() || LoadNcFile(file.c_str(), &path->GetCodes(), nullptr) != 1)
                std::fprintf(stderr, "cannot make or read the program of %zu lines\n", codes);
            path->ResetCodeRange();
        }
        return *path;
    }

private:
    std::map<std::size_t, std::unique_ptr<CRenderingObjectToolPath>> m_paths;
};

Scene* g_scene = nullptr;

std::size_t CountVertices(const CRenderingObjectToolPath& path)
{
    struct Counter {
        std::size_t vertices = 0;
        void BeginStrip(int) {}
        void Vertex(const TQvVector3f&) { ++vertices; }
        void EndStrip() {}
    } counter;
    path.PlanLineStrips(counter);
    return counter.vertices;
}

// The first frame after a load: the lists are missing.
void BM_FirstFrame(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    TimeFrameAfterDrop(state, path, [&path] { BeginTopViewFrame(path); }, 0);
    state.counters["vertices"] = static_cast<double>(CountVertices(path));
}

// The frame after it: the pieces compiled so far through their lists, the
// rest from the arrays, and a step of the pieces compiled after the drawing.
void BM_CompileFrame(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    TimeFrameAfterDrop(state, path, [&path] { BeginTopViewFrame(path); }, 1);
    state.counters["vertices"] = static_cast<double>(CountVertices(path));
}

void BM_LaterFrame(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    BeginTopViewFrame(path);
    path.Draw(DM_RENDER, false);  // compiles
    glFinish();
    for (auto _ : state) {
        BeginTopViewFrame(path);
        path.Draw(DM_RENDER, false);
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(CountVertices(path));
}

// The floor of the first frame: the arrays the path draws, built beforehand,
// compiled into a list that is then called.
void BM_ArrayCompileFloor(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    const CGlVertexArrays arrays = path.LineArrays();
    double growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        BeginTopViewFrame(path);
        glFinish();
        const double before = ResidentMiB();
        state.ResumeTiming();
        glLineWidth(path.GetLineWidth());
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        arrays.Draw();
        glEndList();
        glCallList(list);
        glFinish();
        state.PauseTiming();
        growth = std::max(growth, ResidentMiB() - before);
        glDeleteLists(list, 1);
        state.ResumeTiming();
    }
    state.counters["vertices"] = static_cast<double>(arrays.VertexCount());
    state.counters["arrays_MiB"] = static_cast<double>(arrays.ByteSize()) / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = growth;
}

// The floor of later frames: the same arrays drawn straight from memory.
void BM_ClientArrayFloor(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    const CGlVertexArrays arrays = path.LineArrays();
    for (auto _ : state) {
        BeginTopViewFrame(path);
        glLineWidth(path.GetLineWidth());
        arrays.Draw();
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(arrays.VertexCount());
    state.counters["ranges"] = static_cast<double>(arrays.RangeCount());
}

BENCHMARK(BM_FirstFrame)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileFrame)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFrame)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArrayCompileFloor)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientArrayFloor)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::benchmark::Initialize(&argc, argv);
    Scene scene;
    g_scene = &scene;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    g_scene = nullptr;
    return 0;
}
