// The solid test of a model whose triangles share no edge, in the three steps
// the dialog takes: listing the open edges (on a fresh model each time, so
// the weld is included), building the report text, and filling the report
// field with it (shown, offscreen unless QT_QPA_PLATFORM says otherwise).
// The model: 1M triangles on a 1000 x 1000 grid of 2 mm cells, three own
// vertices each, so 3M open edges and a report of 3M lines. The field is
// also filled from a tenth of the model: its time grows faster than the text.
//
// Run: bench/vesk_solid_test_bench
#include "app/OpenEdgeReport.h"
#include "app/ReportTextField.h"
#include "core/MeshMeasures.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::int64_t kTriangles = 1'000'000;

std::unique_ptr<CQvModel> SeparateTriangles(std::int64_t count)
{
    auto model = std::make_unique<CQvModel>();
    model->Vertices.reserve(static_cast<std::size_t>(3 * count));
    model->Triangles.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % 1000) * 2.0f, y = static_cast<float>(i / 1000) * 2.0f;
        const float z = static_cast<float>(i % 7) * 0.125f;
        const auto first = static_cast<std::int32_t>(model->Vertices.size());
        model->Vertices.insert(model->Vertices.end(), {{x, y, z}, {x + 1.0f, y, z}, {x, y + 1.0f, z}});
        CQvIndexedTriangle triangle;
        triangle.Vertex[0] = first;
        triangle.Vertex[1] = first + 1;
        triangle.Vertex[2] = first + 2;
        triangle.FaceNormal = static_cast<std::int32_t>(model->FaceNormals.size());
        model->FaceNormals.emplace_back(0.0f, 0.0f, 1.0f);
        model->Triangles.push_back(triangle);
    }
    return model;
}

void BM_ListOpenEdges(benchmark::State& state)
{
    std::size_t edges = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = SeparateTriangles(state.range(0));
        std::vector<OpenEdge> open;
        state.ResumeTiming();
        ListOpenEdges(model.get(), open);
        edges = open.size();
    }
    state.counters["open_edges"] = static_cast<double>(edges);
}

void BM_OpenEdgeReport(benchmark::State& state)
{
    auto model = SeparateTriangles(state.range(0));
    std::vector<OpenEdge> open;
    ListOpenEdges(model.get(), open);
    qsizetype length = 0;
    for (auto _ : state) {
        QString text = OpenEdgeReport(*model, open);
        state.PauseTiming();
        length = text.size();
        text = QString();  // the dialog keeps its text: freeing it is not part of the step
        state.ResumeTiming();
    }
    state.counters["text_MiB"] = static_cast<double>(length) * 2.0 / (1024.0 * 1024.0);
}

void BM_FillReportField(benchmark::State& state)
{
    auto model = SeparateTriangles(state.range(0));
    std::vector<OpenEdge> open;
    ListOpenEdges(model.get(), open);
    const QString text = OpenEdgeReport(*model, open);
    model.reset();
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::unique_ptr<QPlainTextEdit>(MakeReportTextField(nullptr));
        field->resize(480, 200);
        field->show();
        QApplication::processEvents();
        state.ResumeTiming();
        ShowReportText(field.get(), text);
        QApplication::processEvents();
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_ListOpenEdges)->Arg(kTriangles)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEdgeReport)->Arg(kTriangles)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillReportField)->Arg(kTriangles / 10)->Arg(kTriangles)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
