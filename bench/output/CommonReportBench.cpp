// The common report over an object's active works: reading its sections' tables
// (preparing the data) against laying them out in pages, and the PDF of the pages, at
// 2 000, 20 000 and 100 000 rows (the cost per row is shown as the rate).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"
#include "output/report/ReportEngine.h"
#include "output/report/data/DMReport.h"
#include "output/report/data/layouts/Layouts.h"

namespace {

void ensureGui() {
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "report_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A database whose object 2 ("Объект 1") has `rows` active works in the three
// currencies, and a few inactive ones.
struct BenchDb {
    explicit BenchDb(int rows) {
        path = dir.filePath("b.mdb").toStdString();
        db::createSuppliedDatabase(path);
        connection = jet::Connection::open(path);
        db::SqlRunner runner(*connection);
        db::KeyTexts texts;
        db::checkVersionAndUpgrade(runner, texts, db::UpgradeContext{});
        jet::Transaction t(*connection);
        for (int i = 0; i < rows + rows / 10; ++i) {
            const bool active = i < rows;
            connection->execute(
                "insert into Posts (ID_Post, Name_Post, Unit, ICurrency, Amount, Cost, Summa, "
                "Active, Commited, NDate) values (:I, :N, \"м2\", :C, 2, 5.5, 11, :A, true, "
                "#1/15/2024#);",
                {{"I", jet::Value::integer(i + 1)},
                 {"N", jet::Value::text("Работа " + std::to_string(i))},
                 {"C", jet::Value::integer(2 + i % 3)},
                 {"A", jet::Value::boolean(active)}});
            connection->execute("insert into Works (IObject, IPost) values (2, :P);",
                                {{"P", jet::Value::integer(i + 1)}});
        }
        t.commit();
    }
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> connection;
};

BenchDb& database(int rows) {
    static std::map<int, std::unique_ptr<BenchDb>> made;
    auto& slot = made[rows];
    if (!slot)
        slot = std::make_unique<BenchDb>(rows);
    return *slot;
}

report::CommonReportRequest request() {
    report::CommonReportRequest r;
    r.sections[report::SecWork] = true;
    r.sections[report::SecSummary] = true;
    r.objectPath = QStringLiteral("Объект 1");
    r.dateCondition = QStringLiteral(" Between #1/1/2024# and #12/31/2024#");
    return r;
}

const report::TextOf keys = [](const QString& key) { return key; };
const db::KeyTexts kTexts;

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
    ensureGui();
    const int rows = int(state.range(0));
    BenchDb& b = database(rows);
    const report::TDMReport module(*b.connection, kTexts);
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
        if (!report::writePdf(r, file))
            state.SkipWithError("PDF not written");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

BENCHMARK(BM_PrepareData)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOut)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Arg(2000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
