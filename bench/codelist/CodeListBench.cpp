// The NC code list of a 10-million-line program (the NC core's generator,
// shape "mixed", read with LoadNcFile): the time to open it (construction,
// first show and paint of its rows), the resident memory it adds, and 1,000
// steps of the drawing range's end by cutting runs, forward from the first
// code and back from the last, each followed by the paint it causes.
//
// Run: bench/vesk_bench_codelist (offscreen), or under xvfb-run with QT_QPA_PLATFORM=xcb.
#include "../nc/NcProgramGenerator.h"
#include "app/DialogRenderingObjectCodeList.h"
#include "bench/support/BenchScene.h"
#include "core/NcReader.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectToolPath.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

CRenderingObjectToolPath* g_path = nullptr;

void BM_Open(benchmark::State& state)
{
    double added = 0.0;
    for (auto _ : state) {
        const double before = ResidentMiB();
        auto dialog = std::make_unique<CDialogRenderingObjectCodeList>(g_path);
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        added = ResidentMiB() - before;
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rss_added_MiB"] = added;
}

void BM_StepsByRuns(benchmark::State& state, bool forward)
{
    CDialogRenderingObjectCodeList dialog(g_path);
    dialog.UpdateUnit = CLSU_CUTTING_RUN;
    dialog.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        g_path->SetDrawStart(0);
        g_path->SetDrawEnd(forward ? 0 : g_path->GetCodeCount() - 1);
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            dialog.Step(forward);
            QApplication::processEvents();
        }
    }
    state.counters["end_after"] = g_path->GetDrawEnd();
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    CManagerPickObject picks;
    CManagerRenderingObject manager;
    NcProgramStats stats;
    const std::string program = BenchmarkProgram(VESK_BENCH_DATA_DIR, "mixed", stats);
    CRenderingObjectToolPath path(*manager.GetToolPathDefault());
    if (program.empty() || LoadNcFile(program.c_str(), &path.GetCodes(), nullptr) != NC_READ_LOADED) {
        std::fprintf(stderr, "cannot make or read the 10-million-line program\n");
        return 1;
    }
    path.ResetCodeRange();
    g_path = &path;
    benchmark::RegisterBenchmark("CodeList/Open", BM_Open)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("CodeList/1000StepsByRuns/forward", BM_StepsByRuns, true)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("CodeList/1000StepsByRuns/backward", BM_StepsByRuns, false)
        ->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_path = nullptr;
    return 0;
}
