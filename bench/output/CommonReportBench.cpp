// The common report over an object's active works: reading its sections' tables
// (preparing the data) against laying them out in pages, and the PDF of the pages, at
// 2 000, 20 000 and 100 000 rows (the cost per row is shown as the rate).
#include <benchmark/benchmark.h>

#include "CommonReportDb.h"
#include "output/report/ReportEngine.h"
#include "output/report/data/layouts/Layouts.h"

namespace {

using namespace reportbench;

// Only module.common for object 2 is timed. The database holds rows / 10 inactive works beside the
// active ones, so a frxWork table whose size is not exactly `rows` skips the benchmark.
void BM_PrepareData(benchmark::State& state) {
    const int rows = int(state.range(0));
    BenchDb& b = database(rows);
    const report::TDMReport module(*b.connection, kTexts);
    for (auto _ : state) {
        report::ReportData d = module.common(request(), 2);
        if (d.tables["frxWork"].rows.size() != std::size_t(rows))
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(d);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_LayOut(benchmark::State& state) {
    // The lay-out needs a GUI application, so one is made offscreen if none exists yet.
    ensureGui();
    const int rows = int(state.range(0));
    BenchDb& b = database(rows);
    const report::TDMReport module(*b.connection, kTexts);
    // The data and the layout are built once, before the loop, so only layOut is timed; the pages
    // counter keeps the last iteration's page count.
    const report::ReportData d = module.common(request(), 2);
    const report::ReportLayout layout = report::commonReportLayout(request().sections, keys);
    std::size_t pages = 0;
    for (auto _ : state) {
        report::LaidOutReport r = report::layOut(layout, d);
        pages = r.pages.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["pages"] = double(pages);
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_Pdf(benchmark::State& state) {
    ensureGui();
    const int rows = int(state.range(0));
    BenchDb& b = database(rows);
    const report::TDMReport module(*b.connection, kTexts);
    const report::LaidOutReport r = report::layOut(
        report::commonReportLayout(request().sections, keys), module.common(request(), 2));
    const QString file = b.dir.filePath("r.pdf");
    for (auto _ : state) {
        // Each iteration writes the same pages to the same file, replacing the previous one; a
        // failed write skips the benchmark.
        if (!report::writePdf(r, file))
            state.SkipWithError("PDF not written");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

// Each argument is the number of active works; database(rows) builds one database per count on
// first use, outside the timed loop, and later benchmarks reuse it.
BENCHMARK(BM_PrepareData)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOut)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
