// Tool-path drawing under Mesa: the first frame compiles the display lists,
// later frames replay them; the floor draws the same vertices, strip by strip
// in the same colours, from a client vertex array.
//
// Programs: a random walk of moves in a 1000 x 1000 mm field at Z 5:
// 80 % G01 lines of up to 5 mm, 15 % G02/G03 arcs sweeping 15 to 45 degrees
// with radii 2 to 10 mm (chord tolerance 0.001 mm), 5 % G00 rapids to a
// random point of the field. Coloured by G code (the template's scheme).
//
// Run: LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1280x1024x24" bench/vesk_bench_toolpath
#include "core/QvNcCodePtrArray.h"
#include "scene/GlDisplayList.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObjectToolPath.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Deterministic 64-bit linear congruential generator.
class Random {
public:
    double Next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(m_state >> 11) * (1.0 / 9007199254740992.0);
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint64_t m_state = 0x5EEDu;
};

void FillProgram(CQvNcCodePtrArray& codes, std::size_t count)
{
    Random random;
    codes.reserve(count);
    TQvVector3f at(500.0f, 500.0f, 5.0f);
    codes.MachiningStartPoint = at;
    for (std::size_t i = 0; i < count; ++i) {
        const double pick = random.Next();
        const bool outside = at.x < 0 || at.x > 1000 || at.y < 0 || at.y > 1000;
        if (pick < 0.05 || outside) {
            at = TQvVector3f(static_cast<float>(random.Between(0, 1000)), static_cast<float>(random.Between(0, 1000)), 5);
            codes.push_back(new CQvNcCodeLine("G00", NCM_G00 | NCM_G17 | NCM_G90, NCW_XYZ, codes.RapidFeedrate, at));
        } else if (pick < 0.85) {
            at = at + TQvVector3f(static_cast<float>(random.Between(-5, 5)), static_cast<float>(random.Between(-5, 5)), 0);
            codes.push_back(new CQvNcCodeLine("G01", NCM_G01 | NCM_G17 | NCM_G90, NCW_XYZ | NCW_F, 1200.0f, at));
        } else {
            const bool clockwise = random.Next() < 0.5;
            const float radius = static_cast<float>(random.Between(2, 10));
            const float sweep = static_cast<float>(random.Between(15, 45) * M_PI / 180.0) * (clockwise ? 1.0f : -1.0f);
            const float start = static_cast<float>(random.Between(-M_PI, M_PI));
            const TQvVector3f center(at.x - radius * std::sin(start), at.y - radius * std::cos(start), at.z);
            at = TQvVector3f(center.x + radius * std::sin(start + sweep), center.y + radius * std::cos(start + sweep), at.z);
            codes.push_back(new CQvNcCodeArc(clockwise ? "G02" : "G03",
                                             (clockwise ? NCM_G02 : NCM_G03) | NCM_G17 | NCM_G90,
                                             NCW_XYZ | NCW_I | NCW_J, 800.0f, at, center, radius, start, sweep,
                                             codes.ArcPrecision));
        }
    }
}

// The strips a tool path draws, as one client vertex array.
struct VertexArrayPlan {
    struct Strip {
        GLint first;
        GLsizei count;
        int colorClass;
    };
    std::vector<float> xyz;
    std::vector<Strip> strips;
    void BeginStrip(int colorClass) { strips.push_back({static_cast<GLint>(xyz.size() / 3), 0, colorClass}); }
    void Vertex(const TQvVector3f& p)
    {
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
        ++strips.back().count;
    }
    void EndStrip() {}
};

double ResidentMiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One context and framebuffer for every benchmark, the scene's managers and
// one tool path per program size.
class Scene {
public:
    Scene()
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
        m_fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight,
                                                           QOpenGLFramebufferObject::CombinedDepthStencil);
        m_fbo->bind();
        m_picks = std::make_unique<CManagerPickObject>();
        m_manager = std::make_unique<CManagerRenderingObject>();
        m_overlays = std::make_unique<CManagerTemporaryObject>();
    }

    CRenderingObjectToolPath& Path(std::size_t codes)
    {
        std::unique_ptr<CRenderingObjectToolPath>& path = m_paths[codes];
        if (!path) {
            path = std::make_unique<CRenderingObjectToolPath>(*m_manager->GetToolPathDefault());
            FillProgram(path->GetCodes(), codes);
            path->ResetCodeRange();
        }
        return *path;
    }

    // The paint's frame: dropped lists deleted, cleared, the field in view.
    void BeginFrame()
    {
        CGlDisplayList::DeleteDropped();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10, 1010, -10, 1010, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

private:
    QOffscreenSurface m_surface;
    QOpenGLContext m_context;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    std::unique_ptr<CManagerPickObject> m_picks;
    std::unique_ptr<CManagerRenderingObject> m_manager;
    std::unique_ptr<CManagerTemporaryObject> m_overlays;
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

void BM_FirstFrame(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    double growth = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        path.DeleteDisplayLists(DL_ALL);
        g_scene->BeginFrame();
        glFinish();
        const double before = ResidentMiB();
        state.ResumeTiming();
        path.Draw(DM_RENDER, false);
        glFinish();
        state.PauseTiming();
        growth = ResidentMiB() - before;
        state.ResumeTiming();
    }
    state.counters["vertices"] = static_cast<double>(CountVertices(path));
    state.counters["rss_growth_MiB"] = growth;
}

void BM_LaterFrame(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    g_scene->BeginFrame();
    path.Draw(DM_RENDER, false);  // compiles
    glFinish();
    for (auto _ : state) {
        g_scene->BeginFrame();
        path.Draw(DM_RENDER, false);
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(CountVertices(path));
}

void BM_VertexArrayFloor(benchmark::State& state)
{
    CRenderingObjectToolPath& path = g_scene->Path(static_cast<std::size_t>(state.range(0)));
    VertexArrayPlan plan;
    path.PlanLineStrips(plan);
    const std::uint8_t colors[4][3] = {{255, 0, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 0}};
    for (auto _ : state) {
        g_scene->BeginFrame();
        glLineWidth(path.GetLineWidth());
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, plan.xyz.data());
        for (const VertexArrayPlan::Strip& strip : plan.strips) {
            glColor3ubv(colors[strip.colorClass]);
            glDrawArrays(GL_LINE_STRIP, strip.first, strip.count);
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glFinish();
    }
    state.counters["vertices"] = static_cast<double>(plan.xyz.size() / 3);
    state.counters["strips"] = static_cast<double>(plan.strips.size());
}

BENCHMARK(BM_FirstFrame)->Arg(1000000)->Arg(10000000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterFrame)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VertexArrayFloor)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
