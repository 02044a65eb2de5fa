// Mesh topology and measures on large triangle soups: a closed UV sphere
// (poles of high degree, the rest of degree 6) stored with one vertex per
// corner, as an STL reader delivers it.
//
// Each run starts from a fresh soup (made outside the timing). Counters:
// model_MiB, the model's own lists; growth_MiB, the peak resident memory
// above the model during the timed step. The reference runs check that the
// fast versions give the same merged vertices, indices and table as the
// plain algorithms.
#include "core/MeshMeasures.h"
#include "core/MeshTopology.h"

#include "MeshReference.h"
#include "bench/support/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>

namespace {

// Rings and segments for about the triangle count asked for: 2·s·(r - 1) triangles.
std::unique_ptr<CQvModel> MakeSphereSoup(std::int64_t triangles)
{
    const int segments = triangles >= 10'000'000 ? 4000 : 1000;
    const int rings = static_cast<int>(triangles / (2 * segments)) + 1;
    const double radius = 25.0, pi = 3.141592653589793;
    const TQvVector3f centre(100, 200, 50);
    auto point = [&](int ring, int segment) {
        if (ring == 0)
            return centre + TQvVector3f(0, 0, static_cast<float>(radius));
        if (ring == rings)
            return centre - TQvVector3f(0, 0, static_cast<float>(radius));
        double theta = pi * ring / rings, phi = 2 * pi * (segment % segments) / segments;
        return centre + TQvVector3f(static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
                                    static_cast<float>(radius * std::sin(theta) * std::sin(phi)),
                                    static_cast<float>(radius * std::cos(theta)));
    };
    auto model = std::make_unique<CQvModel>();
    const std::size_t count = 2 * static_cast<std::size_t>(segments) * (rings - 1);
    model->Vertices.reserve(3 * count);
    model->Triangles.reserve(count);
    auto add = [&](const TQvVector3f& a, const TQvVector3f& b, const TQvVector3f& c) {
        auto first = static_cast<std::int32_t>(model->Vertices.size());
        model->Vertices.insert(model->Vertices.end(), {a, b, c});
        CQvIndexedTriangle t;
        t.Vertex[0] = first;
        t.Vertex[1] = first + 1;
        t.Vertex[2] = first + 2;
        t.FaceNormal = static_cast<std::int32_t>(model->Triangles.size());
        model->Triangles.push_back(t);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            if (i != rings - 1)  // the last ring's would have two south poles
                add(point(i, j), point(i + 1, j), point(i + 1, j + 1));
            if (i != 0)  // the first ring's would have two north poles
                add(point(i, j), point(i + 1, j + 1), point(i, j + 1));
        }
    model->FaceNormals.assign(model->Triangles.size(), TQvVector3f(0, 0, 1));
    return model;
}

// A cone of `degree` triangles around one apex, listed in shuffled order:
// the apex's corner list is as long as the degree.
std::unique_ptr<CQvModel> MakeFanSoup(std::int64_t degree)
{
    auto model = std::make_unique<CQvModel>();
    auto rim = [&](std::int64_t i) {
        double angle = 2 * 3.141592653589793 * static_cast<double>(i % degree) / static_cast<double>(degree);
        return TQvVector3f(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)), 0);
    };
    std::vector<std::int64_t> order(degree);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(12345));
    for (std::int64_t i : order) {
        auto first = static_cast<std::int32_t>(model->Vertices.size());
        model->Vertices.insert(model->Vertices.end(), {TQvVector3f(0, 0, 1), rim(i), rim(i + 1)});
        CQvIndexedTriangle t;
        t.Vertex[0] = first;
        t.Vertex[1] = first + 1;
        t.Vertex[2] = first + 2;
        model->Triangles.push_back(t);
    }
    model->FaceNormals.assign(model->Triangles.size(), TQvVector3f(0, 0, 1));
    return model;
}

template <typename T, typename A>
double MiB(const std::vector<T, A>& list)
{
    return static_cast<double>(list.capacity() * sizeof(T)) / (1024.0 * 1024.0);
}

double ModelMiB(const CQvModel& m)
{
    return MiB(m.Vertices) + MiB(m.VertexNormals) + MiB(m.EdgePairing) + MiB(m.FaceNormals) + MiB(m.Triangles);
}

// Times `step` on a fresh soup prepared by `prepare`, recording the peak
// memory growth; `step` gives false when the result is wrong.
template <typename Prepare, typename Step>
void RunOnSoup(benchmark::State& state, Prepare prepare, Step step)
{
    double growth = 0, modelSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = MakeSphereSoup(state.range(0));
        prepare(*model);
        modelSize = ModelMiB(*model);
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        state.ResumeTiming();
        if (!step(*model)) {
            state.SkipWithError("wrong result");
            break;
        }
        state.PauseTiming();
        growth = static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0;
        model.reset();
        state.ResumeTiming();
    }
    state.counters["model_MiB"] = modelSize;
    state.counters["growth_MiB"] = growth;
}

void Nothing(CQvModel&) {}

void BM_WeldVertices(benchmark::State& state)
{
    RunOnSoup(state, Nothing, [](CQvModel& m) { return WeldVertices(&m); });
}

void BM_BuildHalfEdgeTwins(benchmark::State& state)
{
    RunOnSoup(state, [](CQvModel& m) { WeldVertices(&m); }, [](CQvModel& m) { return BuildHalfEdgeTwins(&m); });
}

void BM_BuildMeshTopology(benchmark::State& state)
{
    RunOnSoup(state, Nothing, [](CQvModel& m) { return BuildMeshTopology(&m); });
}

// The open-edge scan over a built table; the sphere is closed.
void BM_ListOpenEdges(benchmark::State& state)
{
    RunOnSoup(state, [](CQvModel& m) { BuildMeshTopology(&m); },
              [](CQvModel& m) {
                  std::vector<OpenEdge> open;
                  return ListOpenEdges(&m, open);
              });
}

// The soup's polyhedron is a little smaller than the sphere (4/3·pi·25^3 = 65450).
void BM_CalcMeshVolume(benchmark::State& state)
{
    RunOnSoup(state, Nothing, [&](CQvModel& m) {
        float volume = 0;
        CalcMeshVolume(&m, &volume);
        state.counters["volume"] = volume;
        return volume > 65000 && volume < 65450;
    });
}

// A vertex of high degree: the plain scan costs the square of the degree.
void BM_BuildMeshTopologyFan(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto model = MakeFanSoup(state.range(0));
        state.ResumeTiming();
        BuildMeshTopology(model.get());
    }
}

// The plain algorithms (ordered set, scanned lists), and a check that the
// fast versions give exactly their results.
template <std::unique_ptr<CQvModel> (*Make)(std::int64_t)>
void BM_ReferenceWeldAndPair(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto plain = Make(state.range(0));
        state.ResumeTiming();
        reference::WeldVertices(*plain);
        reference::BuildHalfEdgeTwins(*plain);
        state.PauseTiming();
        auto fast = Make(state.range(0));
        BuildMeshTopology(fast.get());
        bool same = fast->Vertices == plain->Vertices &&
                    std::memcmp(fast->Triangles.data(), plain->Triangles.data(),
                                fast->Triangles.size() * sizeof(CQvIndexedTriangle)) == 0 &&
                    std::memcmp(fast->EdgePairing.data(), plain->EdgePairing.data(),
                                fast->EdgePairing.size() * sizeof(EdgePairingEntry)) == 0;
        if (!same)
            state.SkipWithError("the fast topology differs from the plain algorithms");
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_WeldVertices)->Arg(1'000'000)->Arg(10'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildHalfEdgeTwins)->Arg(1'000'000)->Arg(10'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMeshTopology)->Arg(1'000'000)->Arg(10'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOpenEdges)->Arg(1'000'000)->Arg(10'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcMeshVolume)->Arg(1'000'000)->Arg(10'000'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMeshTopologyFan)->Arg(20'000)->Arg(200'000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceWeldAndPair<MakeSphereSoup>)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceWeldAndPair<MakeFanSoup>)->Arg(20'000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
