// The timesheet sheet on 10 000 and 100 000 Tabel rows spread over years (20 people
// of one object, a row a person a day): switching the month against the bare month
// statement on the connection, moving the cursor to a day that has a row (no
// statement), and to a day without one (one insert and one reopen of dsTabel, which
// holds the shown month and the placeholder).
//
// The databases are made once into MARVOLIN_BENCH_TABEL_DB + "-<rows>.db" (default
// /tmp/marvolin_tabel_bench-<rows>.db) and reused while they hold the expected rows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "TabelBenchDb.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "sheets/people/TabelSheet.h"
#include "sheets/rules/TabelMonth.h"
#include "tree/ObjectTree.h"

using namespace tabelbench;

namespace {

// The databases of the runs, closed by main while the application still stands (their
// clean-up statement failed when it ran among the static destructors).
std::map<int, std::unique_ptr<Bench>>& benches() {
    static std::map<int, std::unique_ptr<Bench>> all;
    return all;
}

Bench& bench(int rows) {
    auto& b = benches()[rows];
    if (!b)
        b = std::make_unique<Bench>(rows, QStringLiteral(TABEL_BENCH_LANG_FILE));
    return *b;
}

struct Page {
    QWidget page;
    std::unique_ptr<app::Sheet> sheet;
    sheets::TabelSheet* tabel = nullptr;
    explicit Page(Bench& b) {
        page.setObjectName(QStringLiteral("TabSheetTabel"));
        sheet = app::sheetInfo("TabSheetTabel")->factory(b, &page);
        tabel = static_cast<sheets::TabelSheet*>(sheet.get());
        tabel->editTabelDate->setDate(QDate(2026, 11, 1));
        tabel->activate();
    }
    ~Page() { sheet->deactivate(); }
    void focus(int row, int day) {
        tabel->viewDataset()->setRecNo(row);
        tabel->grid()->setCurrentColumn(
            tabel->grid()->columnByField(QStringLiteral("ext%1").arg(day)));
        tabel->followCursor();
    }
};

void BM_BareMonthStatement(benchmark::State& state) {
    Bench& b = bench(int(state.range(0)));
    const std::string sql =
        sheets::tabelMonthStatement(sheets::tabelMonthInitialStatement(), 10, 2026, false)
            .toStdString();
    for (auto _ : state) {
        const jet::Result r = b.db->query(sql, {{"ID_Object", jet::Value::integer(1)}});
        benchmark::DoNotOptimize(r.rows.size());
    }
}
BENCHMARK(BM_BareMonthStatement)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MonthSwitch(benchmark::State& state) {
    Page p(bench(int(state.range(0))));
    bool october = false;
    for (auto _ : state) {
        october = !october;
        p.tabel->showMonth(october ? QDate(2026, 10, 1) : QDate(2026, 11, 1));
        benchmark::DoNotOptimize(p.tabel->viewDataset()->recordCount());
    }
    if (p.tabel->viewDataset()->recordCount() != kPeople)
        state.SkipWithError("the month does not show its people");
}
BENCHMARK(BM_MonthSwitch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MoveToADayWithARow(benchmark::State& state) {
    Bench& b = bench(int(state.range(0)));
    Page p(b);
    p.focus(1, 3);
    const std::int64_t before = b.db->scalar("select count(*) from Tabel").toInt();
    int day = 0;
    for (auto _ : state) {
        day = day == 3 ? 4 : 3;
        p.focus(1 + day % kPeople, day);
    }
    if (b.db->scalar("select count(*) from Tabel").toInt() != before)
        state.SkipWithError("a row was made for a day that had one");
}
BENCHMARK(BM_MoveToADayWithARow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Each move makes the day's row; between moves (untimed) the row is removed again.
void BM_MoveToAnEmptyDay(benchmark::State& state) {
    Bench& b = bench(int(state.range(0)));
    Page p(b);
    p.focus(1, 3);
    const std::int64_t before = b.db->scalar("select count(*) from Tabel").toInt();
    for (auto _ : state) {
        p.focus(1, 7);
        state.PauseTiming();
        if (b.db->scalar("select count(*) from Tabel").toInt() != before + 1)
            state.SkipWithError("the day's row was not made");
        b.db->execute("delete from Tabel where IPerson is not null and Hours is null");
        p.focus(1, 3);
        data::ReopenKeepPosition(*p.tabel->editData());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveToAnEmptyDay)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benches().clear();
    return 0;
}
