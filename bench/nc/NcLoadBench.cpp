// Loading 10-million-line NC programs: LoadNcFile against a floor that only
// reads the file, splits its lines and strtod's every number; memory per
// code from a separate process; the share of tessellation in the mixed
// program.
//
// The programs are written to $VESK_NC_BENCH_DIR (default /tmp/vesk-nc-bench)
// at start.
#include "NcProgramGenerator.h"
#include "NcStrtodFloor.h"
#include "core/NcReader.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Program {
    std::string kind;
    std::string path;
    NcProgramStats stats;
};

std::vector<Program> g_programs;

int VESK_CALL NoDialog(int, int)
{
    return 1;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void SetProgramCounters(benchmark::State& state, const Program& program)
{
    state.counters["lines"] = double(program.stats.lines);
    state.counters["mean_line_bytes"] = program.stats.MeanLineLength();
    state.counters["arc_share_pct"] = 100.0 * double(program.stats.arcs) / double(program.stats.lines);
}

// (a) LoadNcFile as the program calls it; on the mixed program also the time
// that re-tessellating every arc takes, as a share of the load.
void BM_LoadNcFile(benchmark::State& state, const Program* program)
{
    double load = 0.0, tessellation = 0.0;
    for (auto _ : state) {
        CQvNcCodePtrArray array;
        const auto start = std::chrono::steady_clock::now();
        if (LoadNcFile(program->path.c_str(), &array, NoDialog) != NC_READ_LOADED)
            state.SkipWithError("not loaded");
        const auto loaded = std::chrono::steady_clock::now();
        array.SetArcPrecision(array.ArcPrecision);
        const auto tessellated = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(loaded - start));
        load += Seconds(loaded - start);
        tessellation += Seconds(tessellated - loaded);
        state.PauseTiming();
        // Every load starts from a heap that holds no freed codes, as the
        // first load in the program does.
        array.Clear();
        malloc_trim(0);
        state.ResumeTiming();
    }
    SetProgramCounters(state, *program);
    state.counters["ns_per_line"] = 1e9 * load / double(state.iterations()) / double(program->stats.lines);
    if (program->stats.arcs) {
        state.counters["tessellation_s"] = tessellation / double(state.iterations());
        state.counters["tessellation_share_pct"] = 100.0 * tessellation / load;
    }
}

// (b) The floor: the same file read at once, cut into lines, and every
// number after a letter converted with strtod; no objects.
void BM_StrtodFloor(benchmark::State& state, const Program* program)
{
    double load = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const NcFloorResult result = RunStrtodFloor(program->path);
        benchmark::DoNotOptimize(result);
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        load += seconds;
    }
    SetProgramCounters(state, *program);
    state.counters["ns_per_line"] = 1e9 * load / double(state.iterations()) / double(program->stats.lines);
}

// Resident-memory growth of a process that only loads the file, per code.
void BM_MemoryPerCode(benchmark::State& state, const Program* program)
{
    long long codes = 0;
    double growth = 0.0, perCode = 0.0;
    for (auto _ : state) {
        const std::string command = std::string(VESK_NC_RSS_PROGRAM) + " '" + program->path + "'";
        std::FILE* child = popen(command.c_str(), "r");
        if (!child || std::fscanf(child, "%lld %lf %lf", &codes, &growth, &perCode) != 3)
            state.SkipWithError("the loading process failed");
        if (child)
            pclose(child);
    }
    SetProgramCounters(state, *program);
    state.counters["codes"] = double(codes);
    state.counters["rss_growth_MB"] = growth / 1e6;
    state.counters["bytes_per_code"] = perCode;
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* dir = std::getenv("VESK_NC_BENCH_DIR");
    for (const char* kind : {"straight", "mixed"}) {
        Program program{kind, {}, {}};
        program.path = BenchmarkProgram(dir ? dir : "/tmp/vesk-nc-bench", kind, program.stats);
        if (program.path.empty()) {
            std::fprintf(stderr, "cannot write the %s program\n", kind);
            return 1;
        }
        g_programs.push_back(program);
    }
    for (const Program& program : g_programs) {
        const Program* p = &program;
        benchmark::RegisterBenchmark(("LoadNcFile/" + p->kind).c_str(), BM_LoadNcFile, p)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("StrtodFloor/" + p->kind).c_str(), BM_StrtodFloor, p)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("MemoryPerCode/" + p->kind).c_str(), BM_MemoryPerCode, p)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
