// Model transforms on the height field of 1M and 10M triangles (shared
// vertices, one normal per vertex and one per face): a rotation about a line
// and a translation as the transform dialogs run them, each checking that
// every image stays within the float range before any point is written, and
// the bare in-place pass over the same lists as their floor.
//
// Counters: model_MiB, the model's point lists; growth_MiB, the peak resident
// memory above the model during the timed steps (the check holds no copy, so
// it stays near 0).
//
// Run: bench/vesk_bench_transform
#include "HeightField.h"
#include "bench/support/PeakMemory.h"
#include "core/Geometry.h"
#include "scene/RenderingObjectModel.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One model in memory at a time: made on first use for its size.
CRenderingObjectModel& ModelOf(std::int64_t triangles)
{
    static std::map<std::int64_t, std::unique_ptr<CRenderingObjectModel>> models;
    if (!models.count(triangles))
        models.clear();
    std::unique_ptr<CRenderingObjectModel>& model = models[triangles];
    if (!model)
        model = std::make_unique<CRenderingObjectModel>(MakeHeightField(HeightFieldGrid(triangles)).release());
    return *model;
}

double PointListsMiB(const CQvModel& model)
{
    const std::size_t points = model.Vertices.size() + model.VertexNormals.size() + model.FaceNormals.size();
    return static_cast<double>(points * sizeof(TQvVector3f)) / (1024.0 * 1024.0);
}

// Times `step` on the model of state.range(0) triangles, recording the peak
// growth; `step` gives false when the transform was refused.
template <typename Step>
void RunOnModel(benchmark::State& state, Step step)
{
    CRenderingObjectModel& model = ModelOf(state.range(0));
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    for (auto _ : state) {
        if (!step(model)) {
            state.SkipWithError("refused");
            break;
        }
    }
    state.counters["model_MiB"] = PointListsMiB(*model.GetModel());
    state.counters["growth_MiB"] = static_cast<double>(StatusKb("VmHWM:") - before) / 1024.0;
}

// A small turn about a slanted line: vertices and both normal lists.
void BM_Rotate(benchmark::State& state)
{
    RunOnModel(state, [](CRenderingObjectModel& m) { return m.Rotate({500, 500, 0}, {501, 502, 3}, 0.5f); });
}

void BM_Translate(benchmark::State& state)
{
    RunOnModel(state, [](CRenderingObjectModel& m) { return m.Translate({0.25f, -0.5f, 1.0f}); });
}

// The floor of the rotation: the same matrices applied in place, unchecked.
void BM_RotateUncheckedFloor(benchmark::State& state)
{
    Matrix4d rotation, aboutLine;
    MakeRotationMatrix4d({1, 2, 3}, &rotation, 0.5 * 3.141592653589793 / 180.0);
    aboutLine = rotation;
    RunOnModel(state, [&](CRenderingObjectModel& m) {
        CQvModel& data = *m.GetModel();
        TransformPoints(data.FaceNormals, &rotation);
        TransformPoints(data.VertexNormals, &rotation);
        return TransformPoints(data.Vertices, &aboutLine);
    });
}

}  // namespace

BENCHMARK(BM_Rotate)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Translate)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateUncheckedFloor)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
