// Projected outline and polygon union.
//
// - Outline: a perforated plate of 1M jittered triangles, traced by division
//   count 1000 and 4000 (raster, tracing and union together), and the union
//   of its traced rings alone.
// - Union alone: many overlapping staircase rings; one square with many
//   square holes overlapped by a second such square.
// With Clipper (VESK_BENCH_CLIPPER) each ring set is also united by Clipper
// (integer coordinates scaled by a power of two, nonzero fill rule) and the
// two areas, summed in double from the output rings, must agree to 1e-6.
#include "core/MonoMap.h"
#include "core/PolygonUnion.h"
#include "core/ProjectedOutline.h"
#include "core/QvModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#ifdef VESK_BENCH_CLIPPER
#include <clipper.hpp>
#endif

namespace {

// 1000 × 500 quads over [0, 100] × [0, 50], two triangles each, with holes
// punched out by 40 discs: 1M triangles when no quad is punched.
std::unique_ptr<CQvModel> MakePerforatedPlate(int quadsX, int quadsY)
{
    auto model = std::make_unique<CQvModel>();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    const float step = 100.0f / float(quadsX);
    for (int j = 0; j <= quadsY; ++j)
        for (int i = 0; i <= quadsX; ++i)
            model->Vertices.push_back({i * step + jitter(random), j * step + jitter(random), 0});
    struct Disc {
        float x, y, r;
    };
    std::vector<Disc> discs;
    std::uniform_real_distribution<float> where(5, 95), radius(0.5f, 3.0f);
    for (int k = 0; k < 40; ++k)
        discs.push_back({where(random), where(random) * 0.5f, radius(random)});
    auto punched = [&](float x, float y) {
        for (const Disc& d : discs)
            if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) < d.r * d.r)
                return true;
        return false;
    };
    auto index = [&](int i, int j) { return j * (quadsX + 1) + i; };
    for (int j = 0; j < quadsY; ++j) {
        for (int i = 0; i < quadsX; ++i) {
            CQvIndexedTriangle a, b;
            int v00 = index(i, j), v10 = index(i + 1, j), v11 = index(i + 1, j + 1), v01 = index(i, j + 1);
            a.Vertex[0] = v00, a.Vertex[1] = v10, a.Vertex[2] = v11;
            b.Vertex[0] = v00, b.Vertex[1] = v11, b.Vertex[2] = v01;
            if (punched((i + 0.5f) * step, (j + 0.5f) * step)) {
                // Punched quads stay as deleted triangles, as after an edit.
                a = b = CQvIndexedTriangle();
            }
            model->Triangles.push_back(a);
            model->Triangles.push_back(b);
        }
    }
    return model;
}

const CQvModel& Plate()
{
    static std::unique_ptr<CQvModel> plate = MakePerforatedPlate(1000, 500);
    return *plate;
}

const std::vector<Ring>& TracedRings(int divisions)
{
    static std::map<int, std::vector<Ring>> cache;
    auto [it, added] = cache.try_emplace(divisions);
    if (added) {
        bool ok = false;
        CQvMonoMap map(&Plate(), divisions, ok);
        CQvMonoMap::VisitedMarks visited(size_t(map.CountX()) * map.CountY(), 0);
        if (ok)
            map.TraceAllBoundaries(visited, it->second);
    }
    return it->second;
}

Ring Staircase(float x, float y, int steps, float tread)
{
    Ring ring{{x, y}};
    for (int k = 0; k < steps; ++k) {
        ring.push_back({x + (k + 1) * tread, y + k * tread});
        ring.push_back({x + (k + 1) * tread, y + (k + 1) * tread});
    }
    ring.push_back({x, y + steps * tread});
    return ring;
}

Ring Square(float x0, float y0, float side, bool clockwise)
{
    Ring ring{{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

// Overlapping staircases on a grid of 1/8 units (exact after scaling).
const std::vector<PolygonWithHoles>& Staircases()
{
    static std::vector<PolygonWithHoles> set = [] {
        std::vector<PolygonWithHoles> polygons;
        std::mt19937 random(5);
        std::uniform_int_distribution<int> cell(0, 800);
        for (int k = 0; k < 400; ++k)
            polygons.push_back({Staircase(cell(random) / 8.0f, cell(random) / 8.0f, 60, 0.25f), {}});
        return polygons;
    }();
    return set;
}

// Two squares of 100 × 100 holes each, the second shifted by half a pitch.
const std::vector<PolygonWithHoles>& PerforatedSquares()
{
    static std::vector<PolygonWithHoles> set = [] {
        std::vector<PolygonWithHoles> polygons;
        for (float shift : {0.0f, 0.5f}) {
            PolygonWithHoles p{Square(shift, shift, 200, false), {}};
            for (int j = 0; j < 100; ++j)
                for (int i = 0; i < 100; ++i)
                    p.Holes.push_back(Square(shift + 0.5f + 2 * i, shift + 0.5f + 2 * j, 1, true));
            polygons.push_back(std::move(p));
        }
        return polygons;
    }();
    return set;
}

double RingArea(const Ring& ring)
{
    double twice = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Point2f& a = ring[i];
        const Point2f& b = ring[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return twice / 2;
}

double AreaOf(const std::vector<PolygonWithHoles>& polygons)
{
    double area = 0;
    for (const PolygonWithHoles& p : polygons) {
        area += RingArea(p.Outer);
        for (const Ring& hole : p.Holes)
            area += RingArea(hole);
    }
    return area;
}

std::vector<Ring> AllRings(const std::vector<PolygonWithHoles>& polygons)
{
    std::vector<Ring> rings;
    for (const PolygonWithHoles& p : polygons) {
        rings.push_back(p.Outer);
        rings.insert(rings.end(), p.Holes.begin(), p.Holes.end());
    }
    return rings;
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

void BM_MergeTracedRings(benchmark::State& state)
{
    const std::vector<Ring>& rings = TracedRings(int(state.range(0)));
    std::vector<PolygonWithHoles> out;
    for (auto _ : state) {
        if (!MergeRings(rings, out))
            state.SkipWithError("union failed");
    }
    state.counters["rings"] = double(rings.size());
    state.counters["area"] = AreaOf(out);
}
BENCHMARK(BM_MergeTracedRings)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_MergeStaircases(benchmark::State& state)
{
    std::vector<PolygonWithHoles> out;
    for (auto _ : state) {
        if (!MergePolygons(Staircases(), out))
            state.SkipWithError("union failed");
    }
    state.counters["area"] = AreaOf(out);
}
BENCHMARK(BM_MergeStaircases)->Unit(benchmark::kMillisecond);

void BM_MergePerforatedSquares(benchmark::State& state)
{
    std::vector<PolygonWithHoles> out;
    for (auto _ : state) {
        if (!MergePolygons(PerforatedSquares(), out))
            state.SkipWithError("union failed");
    }
    state.counters["area"] = AreaOf(out);
}
BENCHMARK(BM_MergePerforatedSquares)->Unit(benchmark::kMillisecond);

#ifdef VESK_BENCH_CLIPPER

// Integer coordinates: model units scaled by 2^scaleBits (exact for the
// grids used here).
ClipperLib::Paths ToClipper(const std::vector<Ring>& rings, int scaleBits)
{
    ClipperLib::Paths paths;
    for (const Ring& ring : rings) {
        ClipperLib::Path path;
        for (const Point2f& p : ring)
            path.push_back({ClipperLib::cInt(std::llround(std::ldexp(double(p.x), scaleBits))),
                            ClipperLib::cInt(std::llround(std::ldexp(double(p.y), scaleBits)))});
        paths.push_back(std::move(path));
    }
    return paths;
}

double ClipperUnionArea(const ClipperLib::Paths& paths, int scaleBits, ClipperLib::Paths& solution)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const ClipperLib::Path& path : solution)
        area += ClipperLib::Area(path);
    return std::ldexp(area, -2 * scaleBits);
}

// Runs Clipper on the rings and checks its area against the given one.
void RunClipper(benchmark::State& state, const std::vector<Ring>& rings, int scaleBits, double ourArea)
{
    ClipperLib::Paths paths = ToClipper(rings, scaleBits);
    ClipperLib::Paths solution;
    double area = 0;
    for (auto _ : state)
        area = ClipperUnionArea(paths, scaleBits, solution);
    state.counters["area"] = area;
    state.counters["relDiff"] = std::fabs(area - ourArea) / std::fabs(ourArea);
    if (std::fabs(area - ourArea) > 1e-6 * std::fabs(ourArea))
        state.SkipWithError("areas disagree");
}

// The traced rings lie on the raster's grid lines (floats below 128): 2^24
// keeps every bit of them but those of coordinates within 1e-3 of zero.
void BM_ClipperTracedRings(benchmark::State& state)
{
    const std::vector<Ring>& rings = TracedRings(int(state.range(0)));
    std::vector<PolygonWithHoles> ours;
    MergeRings(rings, ours);
    RunClipper(state, rings, 24, AreaOf(ours));
}
BENCHMARK(BM_ClipperTracedRings)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_ClipperStaircases(benchmark::State& state)
{
    std::vector<PolygonWithHoles> ours;
    MergePolygons(Staircases(), ours);
    RunClipper(state, AllRings(Staircases()), 3, AreaOf(ours));
}
BENCHMARK(BM_ClipperStaircases)->Unit(benchmark::kMillisecond);

void BM_ClipperPerforatedSquares(benchmark::State& state)
{
    std::vector<PolygonWithHoles> ours;
    MergePolygons(PerforatedSquares(), ours);
    RunClipper(state, AllRings(PerforatedSquares()), 1, AreaOf(ours));
}
BENCHMARK(BM_ClipperPerforatedSquares)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
