// The cost of reporting progress: one ProgressCallback call with the dialog
// shown, and LoadNcFile of the straight 10-million-line program with the
// program's callback against the same load without a dialog. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "NcProgramGenerator.h"
#include "app/DialogProgress.h"
#include "app/ProgressCallback.h"
#include "core/NcReader.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_program;

void BM_ProgressCallback(benchmark::State& state)
{
    ProgressCallback(-1, 0);
    int current = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ProgressCallback(current, 10'000'000));
        current = (current + 1) % 10'000'000;
    }
    ProgressCallback(0, -1);
}

void BM_LoadNcFile(benchmark::State& state, bool withDialog)
{
    for (auto _ : state) {
        CQvNcCodePtrArray array;
        if (withDialog)
            ProgressCallback(-1, 0);
        if (LoadNcFile(g_program.c_str(), &array, ProgressCallback) != NC_READ_LOADED)
            state.SkipWithError("not loaded");
        ProgressCallback(0, -1);
        state.PauseTiming();
        // Every load starts from a heap that holds no freed codes, as the
        // first load in the program does.
        array.Clear();
        malloc_trim(0);
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    const char* dir = std::getenv("VESK_NC_BENCH_DIR");
    NcProgramStats stats;
    g_program = BenchmarkProgram(dir ? dir : "/tmp/vesk-nc-bench", "straight", stats);
    if (g_program.empty()) {
        std::fprintf(stderr, "cannot write the straight program\n");
        return 1;
    }
    benchmark::RegisterBenchmark("ProgressCallback", BM_ProgressCallback);
    benchmark::RegisterBenchmark("LoadNcFile/straight/dialog", BM_LoadNcFile, true)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("LoadNcFile/straight/no_dialog", BM_LoadNcFile, false)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
