// Model drawing under Mesa, frame by frame as the view paints: the first
// frame draws the shape model from its arrays, the next ones compile its
// display lists piece by piece (a step after each frame), later frames
// replay them. Their floors take the face arrays the shape draws (positions
// and normals), built beforehand: the array-compile floor compiles them into
// a list and calls it, the client-array floor draws them straight from
// memory, both lit by the shape's material.
//
// Models: a height field over a 1000 x 1000 mm square, a regular grid of n x n
// quads split into two triangles each (2 n^2 triangles: 1M and 10M), with
// shared vertices, one normal per vertex and one per face; drawn by the
// template "GeometricDefault" (material colour, lit, smooth shading), seen
// from above in a 1024 x 768 frame. f3d, when installed, is timed from launch
// to its written image on the same model as a binary STL file.
//
// Run: LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x1024x24" bench/vesk_bench_models
#include "HeightField.h"
#include "bench/support/BenchScene.h"
#include "scene/GlDisplayList.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectModel.h"

#include <QGuiApplication>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int kWidth = CBenchScene::kWidth;
constexpr int kHeight = CBenchScene::kHeight;

// A model object with its one shape model (destroyed first: it reads the model's group).
struct DrawnModel {
    std::unique_ptr<CRenderingObjectModel> model;
    std::unique_ptr<CRenderingObjectGeometricModel> shape;
};

// One context and framebuffer for every benchmark, the scene's managers and
// one model per size.
class Scene : public CBenchScene {
public:
    ~Scene() { m_models.clear(); }

    DrawnModel& Model(std::int64_t triangles)
    {
        if (!m_models.count(triangles))
            m_models.clear();  // one large model in memory at a time
        std::unique_ptr<DrawnModel>& drawn = m_models[triangles];
        if (!drawn) {
            drawn = std::make_unique<DrawnModel>();
            drawn->model = std::make_unique<CRenderingObjectModel>(MakeHeightField(HeightFieldGrid(triangles)).release());
            drawn->shape = std::make_unique<CRenderingObjectGeometricModel>(
                drawn->model->GetModel()->Groups[0].get(), *Manager().GetGeometricDefault());
            drawn->model->AddChild(drawn->shape.get());
        }
        return *drawn;
    }

    // The paint's frame: dropped lists deleted, cleared, the field in view, one light.
    void BeginFrame()
    {
        CGlDisplayList::DeleteDropped();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_NORMALIZE);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 1010, -10, 1010, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float fromAbove[4] = {0.3f, 0.2f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, fromAbove);
        glEnable(GL_LIGHT0);
    }

private:
    std::map<std::int64_t, std::unique_ptr<DrawnModel>> m_models;
};

Scene* g_scene = nullptr;

// The first frame after a load: the lists are missing.
void BM_FirstFrame(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    TimeFrameAfterDrop(state, *drawn.shape, [] { g_scene->BeginFrame(); }, 0);
    state.counters["triangles"] = static_cast<double>(drawn.shape->GetGroup()->TriangleIndices.size());
}

// The frame after it: the pieces compiled so far through their lists, the
// rest from the arrays, and a step of the pieces compiled after the drawing.
void BM_CompileFrame(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    TimeFrameAfterDrop(state, *drawn.shape, [] { g_scene->BeginFrame(); }, 1);
    state.counters["triangles"] = static_cast<double>(drawn.shape->GetGroup()->TriangleIndices.size());
}

void BM_LaterFrame(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    g_scene->BeginFrame();
    drawn.shape->Draw(DM_RENDER, false);  // compiles
    glFinish();
    for (auto _ : state) {
        g_scene->BeginFrame();
        drawn.shape->Draw(DM_RENDER, false);
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(drawn.shape->GetGroup()->TriangleIndices.size());
}

// The floor of the first frame: the face arrays the shape draws, built
// beforehand, compiled into a list that is then called.
void BM_ArrayCompileFloor(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    drawn.shape->DeleteDisplayLists(DL_ALL);
    g_scene->BeginFrame();
    const CGlVertexArrays arrays = drawn.shape->FaceArrays();
    double growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        g_scene->BeginFrame();
        glFinish();
        const double before = ResidentMiB();
        state.ResumeTiming();
        glPushAttrib(GL_ENABLE_BIT);
        drawn.shape->ApplyFaceColor();
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        arrays.Draw();
        glEndList();
        glCallList(list);
        glPopAttrib();
        glFinish();
        state.PauseTiming();
        growth = std::max(growth, ResidentMiB() - before);
        glDeleteLists(list, 1);
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(arrays.VertexCount() / 3);
    state.counters["arrays_MiB"] = static_cast<double>(arrays.ByteSize()) / (1024.0 * 1024.0);
    state.counters["rss_growth_MiB"] = growth;
}

// The floor of later frames: the same arrays drawn straight from memory.
void BM_ClientArrayFloor(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    g_scene->BeginFrame();
    const CGlVertexArrays arrays = drawn.shape->FaceArrays();
    for (auto _ : state) {
        g_scene->BeginFrame();
        glPushAttrib(GL_ENABLE_BIT);
        drawn.shape->ApplyFaceColor();
        arrays.Draw();
        glPopAttrib();
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(arrays.VertexCount() / 3);
}

// For information: f3d from launch to its written image.
void BM_F3dLaunchToImage(benchmark::State& state)
{
    const std::string stl = "/tmp/vesk_bench_models_" + std::to_string(state.range(0)) + ".stl";
    const std::string png = stl + ".png";
    if (!WriteStl(*g_scene->Model(state.range(0)).model->GetModel(), stl)) {
        state.SkipWithError("cannot write the STL file");
        return;
    }
    const std::string command = "f3d --resolution=1024,768 --output=" + png + " " + stl + " >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            state.SkipWithError("f3d failed");
            break;
        }
        state.SetIterationTime(elapsed.count());
    }
    std::remove(png.c_str());
    std::remove(stl.c_str());
}

BENCHMARK(BM_FirstFrame)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileFrame)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFrame)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArrayCompileFloor)->Arg(1000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientArrayFloor)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstFrame)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileFrame)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFrame)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ArrayCompileFloor)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientArrayFloor)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ::benchmark::Initialize(&argc, argv);
    if (access("/usr/bin/f3d", X_OK) == 0) {
        for (std::int64_t triangles : {1000000, 10000000})
            benchmark::RegisterBenchmark("BM_F3dLaunchToImage", BM_F3dLaunchToImage)
                ->Arg(triangles)
                ->Iterations(2)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    Scene scene;
    g_scene = &scene;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    g_scene = nullptr;
    return 0;
}
