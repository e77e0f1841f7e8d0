// The report engine on a plain one-section report of 2 000, 20 000 and 100 000 rows:
// the lay-out alone and the PDF of the laid-out pages. Items are rows, so the cost per
// row reads off the items-per-second column.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "ReportSample.h"
#include "output/report/ReportEngine.h"

namespace {

// Builds the layout and data once, outside the loop, so only layOut is timed. The page count kept
// is the one from the last iteration.
void BM_LayOut(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const report::ReportLayout layout = report::sample::worksLayout();
    const report::ReportData data = report::sample::worksData(rows);
    std::size_t pages = 0;
    for (auto _ : state) {
        const report::LaidOutReport r = report::layOut(layout, data);
        pages = r.pages.size();
        // Without this the compiler could drop the lay-out whose result goes unused.
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LayOut)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    // Lays out once before the loop, so each iteration times only the PDF writing. Every iteration
    // overwrites the same file.
    const report::LaidOutReport r =
        report::layOut(report::sample::worksLayout(), report::sample::worksData(rows));
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    for (auto _ : state) {
        if (!report::writePdf(r, path))
            state.SkipWithError("the PDF was not written");
    }
    state.counters["pages"] = static_cast<double>(r.pages.size());
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_WritePdf)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the user waits for: the data to the PDF file.
void BM_LayOutAndPdf(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const report::ReportLayout layout = report::sample::worksLayout();
    const report::ReportData data = report::sample::worksData(rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    for (auto _ : state) {
        // The laid-out report is a temporary that lives until writePdf returns, so lay-out and
        // writing are timed together.
        if (!report::writePdf(report::layOut(layout, data), path))
            state.SkipWithError("the PDF was not written");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_LayOutAndPdf)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps any QT_QPA_PLATFORM the caller has set. Otherwise the offscreen
    // platform lets the benchmarks run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Created before any benchmark runs and kept alive until main returns.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
