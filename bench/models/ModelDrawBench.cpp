// Model drawing under Mesa: the first frame compiles the display lists of a
// shape model, later frames replay them; the floor draws the same triangles,
// with the same normals and material, from client vertex arrays.
//
// Models: a height field over a 1000 x 1000 mm square, a regular grid of n x n
// quads split into two triangles each (2 n^2 triangles: 1M and 10M), with
// shared vertices, one normal per vertex and one per face; drawn by the
// template "GeometricDefault" (material colour, lit, smooth shading), seen
// from above in a 1024 x 768 frame. f3d, when installed, is timed from launch
// to its written image on the same model as a binary STL file.
//
// Run: LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x1024x24" bench/vesk_bench_models
#include "core/QvModel.h"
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

float Height(double x, double y)
{
    return static_cast<float>(20.0 * std::sin(x * 0.031) * std::cos(y * 0.027) + 5.0 * std::sin((x + y) * 0.11));
}

TQvVector3f HeightNormal(double x, double y)
{
    const double h = 0.01;
    TQvVector3f n(static_cast<float>(-(Height(x + h, y) - Height(x - h, y)) / (2 * h)),
                  static_cast<float>(-(Height(x, y + h) - Height(x, y - h)) / (2 * h)), 1.0f);
    n.Normalize();
    return n;
}

// A grid of n x n quads (2 n^2 triangles) in one group.
std::unique_ptr<CQvModel> MakeHeightField(int n)
{
    auto model = std::make_unique<CQvModel>();
    const double step = 1000.0 / n;
    const auto at = [n](int i, int j) { return static_cast<std::int32_t>(j * (n + 1) + i); };
    model->Vertices.reserve(static_cast<std::size_t>(n + 1) * (n + 1));
    model->VertexNormals.reserve(model->Vertices.capacity());
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const double x = i * step, y = j * step;
            model->Vertices.emplace_back(static_cast<float>(x), static_cast<float>(y), Height(x, y));
            model->VertexNormals.push_back(HeightNormal(x, y));
        }
    }
    const std::size_t triangles = 2 * static_cast<std::size_t>(n) * n;
    model->Triangles.reserve(triangles);
    model->FaceNormals.reserve(triangles);
    auto group = std::make_unique<CQvGroup>();
    group->Name = u"HeightField";
    group->Owner = model.get();
    group->TriangleIndices.reserve(triangles);
    const auto add = [&](std::int32_t a, std::int32_t b, std::int32_t c) {
        CQvIndexedTriangle t;
        const std::int32_t corners[3] = {a, b, c};
        for (int k = 0; k < 3; ++k)
            t.Vertex[k] = t.Normal[k] = corners[k];
        t.FaceNormal = static_cast<std::int32_t>(model->FaceNormals.size());
        const TQvPointList& v = model->Vertices;
        TQvVector3f normal = Cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                   v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        normal.Normalize();
        model->FaceNormals.push_back(normal);
        group->TriangleIndices.push_back(static_cast<std::int32_t>(model->Triangles.size()));
        model->Triangles.push_back(t);
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    model->Groups.push_back(std::move(group));
    return model;
}

// The grid size for a triangle count.
int GridFor(std::int64_t triangles)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
}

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
            drawn->model = std::make_unique<CRenderingObjectModel>(MakeHeightField(GridFor(triangles)).release());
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

void BM_FirstFrame(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    double growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        drawn.shape->DeleteDisplayLists(DL_ALL);
        g_scene->BeginFrame();
        glFinish();
        const double before = ResidentMiB();
        state.ResumeTiming();
        drawn.shape->Draw(DM_RENDER, false);
        glFinish();
        state.PauseTiming();
        growth = std::max(growth, ResidentMiB() - before);  // the first compile allocates, later ones reuse
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(drawn.shape->GetGroup()->TriangleIndices.size());
    state.counters["rss_growth_MiB"] = growth;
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

// The corners of every triangle, position and vertex normal, in drawing order.
struct CornerArrays {
    std::vector<float> xyz;
    std::vector<float> normals;
};

CornerArrays ExpandCorners(const CQvModel& model)
{
    CornerArrays arrays;
    arrays.xyz.reserve(model.Triangles.size() * 9);
    arrays.normals.reserve(model.Triangles.size() * 9);
    for (const CQvIndexedTriangle& t : model.Triangles) {
        for (int c = 0; c < 3; ++c) {
            const TQvVector3f& p = model.Vertices[static_cast<std::size_t>(t.Vertex[c])];
            const TQvVector3f& n = model.VertexNormals[static_cast<std::size_t>(t.Normal[c])];
            arrays.xyz.insert(arrays.xyz.end(), {p.x, p.y, p.z});
            arrays.normals.insert(arrays.normals.end(), {n.x, n.y, n.z});
        }
    }
    return arrays;
}

void BM_VertexArrayFloor(benchmark::State& state)
{
    DrawnModel& drawn = g_scene->Model(state.range(0));
    drawn.shape->DeleteDisplayLists(DL_ALL);
    const CornerArrays arrays = ExpandCorners(*drawn.model->GetModel());
    const CQvMaterial& material = drawn.shape->GetGroup()->Material;
    const auto corners = static_cast<GLsizei>(arrays.xyz.size() / 3);
    for (auto _ : state) {
        g_scene->BeginFrame();
        glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.Ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.Diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.Specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, arrays.xyz.data());
        glNormalPointer(GL_FLOAT, 0, arrays.normals.data());
        glDrawArrays(GL_TRIANGLES, 0, corners);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_LIGHTING);
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(corners / 3);
}

// Binary STL, little-endian byte by byte: 80-byte header, count, then per
// triangle the normal, three corners and a zero attribute word.
bool WriteStl(const CQvModel& model, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<unsigned char> bytes(84, 0);
    const auto put32 = [&bytes](std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    const auto putFloat = [&put32](float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, 4);
        put32(bits);
    };
    const auto count = static_cast<std::uint32_t>(model.Triangles.size());
    for (int k = 0; k < 4; ++k)
        bytes[80 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(count >> (8 * k));
    bool ok = true;
    for (const CQvIndexedTriangle& t : model.Triangles) {
        const TQvVector3f& n = model.FaceNormals[static_cast<std::size_t>(t.FaceNormal)];
        putFloat(n.x), putFloat(n.y), putFloat(n.z);
        for (int c = 0; c < 3; ++c) {
            const TQvVector3f& p = model.Vertices[static_cast<std::size_t>(t.Vertex[c])];
            putFloat(p.x), putFloat(p.y), putFloat(p.z);
        }
        bytes.push_back(0), bytes.push_back(0);
        if (bytes.size() > (1u << 20)) {
            ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            bytes.clear();
        }
    }
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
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
BENCHMARK(BM_LaterFrame)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VertexArrayFloor)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstFrame)->Arg(10000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFrame)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VertexArrayFloor)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
