// Projected outline and polygon union.
//
// - Outline: a perforated plate of 1M jittered triangles, traced by division
//   count 1000 and 4000 (raster, tracing and union together), and the union
//   of its traced rings alone.
// - Union alone: many overlapping staircase rings; one square with many
//   square holes overlapped by a second such square.
// Each ring set is also united by Clipper (integer coordinates scaled by a
// power of two, nonzero fill rule); the two areas, summed in double from the
// output rings, must agree to 1e-6 relative.
#include "ClipperUnion.h"
#include "RingSets.h"
#include "core/PolygonUnion.h"
#include "core/ProjectedOutline.h"
#include "core/QvModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

const CQvModel& Plate()
{
    static std::unique_ptr<CQvModel> plate = MakePerforatedPlate(1000000);
    return *plate;
}

const RingSet& Set(const std::string& name)
{
    static std::map<std::string, RingSet> cache;
    auto [it, added] = cache.try_emplace(name);
    if (added)
        MakeRingSet(name, it->second);
    return it->second;
}

std::string TracedName(std::int64_t divisions)
{
    return "traced" + std::to_string(divisions);
}

void BM_OutlineByCount(benchmark::State& state)
{
    const CQvModel& plate = Plate();
    std::vector<PolygonWithHoles> out;
    for (auto _ : state) {
        if (!TraceProjectedOutlineByCount(&plate, int(state.range(0)), out))
            state.SkipWithError("outline failed");
    }
    state.counters["polygons"] = double(out.size());
    state.counters["area"] = AreaOf(out);
}
BENCHMARK(BM_OutlineByCount)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void UniteSet(benchmark::State& state, const RingSet& set)
{
    std::vector<PolygonWithHoles> out;
    for (auto _ : state) {
        if (!UniteRingSet(set, out))
            state.SkipWithError("union failed");
    }
    state.counters["rings"] = double(AllRings(set.polygons).size());
    state.counters["area"] = AreaOf(out);
}

void BM_MergeTracedRings(benchmark::State& state)
{
    UniteSet(state, Set(TracedName(state.range(0))));
}
BENCHMARK(BM_MergeTracedRings)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_MergeStaircases(benchmark::State& state)
{
    UniteSet(state, Set("staircases"));
}
BENCHMARK(BM_MergeStaircases)->Unit(benchmark::kMillisecond);

void BM_MergePerforatedSquares(benchmark::State& state)
{
    UniteSet(state, Set("perforated"));
}
BENCHMARK(BM_MergePerforatedSquares)->Unit(benchmark::kMillisecond);

// Runs Clipper on the set and checks its area against ours.
void RunClipper(benchmark::State& state, const RingSet& set)
{
    std::vector<PolygonWithHoles> ours;
    UniteRingSet(set, ours);
    const double ourArea = AreaOf(ours);
    ClipperLib::Paths paths = ToClipper(AllRings(set.polygons), set.scaleBits);
    ClipperLib::Paths solution;
    double area = 0;
    for (auto _ : state)
        area = ClipperUnionArea(paths, set.scaleBits, solution);
    state.counters["area"] = area;
    state.counters["relDiff"] = std::fabs(area - ourArea) / std::fabs(ourArea);
    if (std::fabs(area - ourArea) > 1e-6 * std::fabs(ourArea))
        state.SkipWithError("areas disagree");
}

void BM_ClipperTracedRings(benchmark::State& state)
{
    RunClipper(state, Set(TracedName(state.range(0))));
}
BENCHMARK(BM_ClipperTracedRings)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ClipperStaircases(benchmark::State& state)
{
    RunClipper(state, Set("staircases"));
}
BENCHMARK(BM_ClipperStaircases)->Unit(benchmark::kMillisecond);

void BM_ClipperPerforatedSquares(benchmark::State& state)
{
    RunClipper(state, Set("perforated"));
}
BENCHMARK(BM_ClipperPerforatedSquares)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
