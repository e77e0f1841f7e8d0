// The summaries on a database of 100 000 postings over 200 objects: each pivot of one
// object as its sheet opens it against the same figures read by hand-written SQLite, the
// expenses rebuild, and on 2 000 works of one object: a month step of the chart (drop,
// create, open), its printout as PDF and the painting of a given number of rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "summary/Expenses.h"
#include "summary/GanttPainter.h"
#include "summary/GanttRows.h"
#include "summary/GanttView.h"
#include "summary/PivotDefs.h"

namespace {

constexpr int kObjects = 200;
constexpr int kObject = 100;      // the object read (its key is kFirstObject + 100)
constexpr int kFirstObject = 10;  // keys of the generated objects
constexpr int kChartObject = 5;   // the object of the 2 000 works

struct Database {
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> c;
    std::unique_ptr<db::SqlRunner> runner;

    Database() {
        path = dir.filePath("bench.mdb").toStdString();
        db::createSuppliedDatabase(path);
        c = jet::Connection::open(path);
        runner = std::make_unique<db::SqlRunner>(*c);
        db::KeyTexts texts;
        db::checkVersionAndUpgrade(*runner, texts, db::UpgradeContext{});
        c->begin();
        auto post = [this](const std::string& name, const char* unit, int currency, double amount,
                           double summa) {
            c->execute(
                "insert into Posts (Name_Post, Unit, ICurrency, Amount, Summa, Active, Commited) "
                "values (:N, :U, :C, :A, :S, true, true);",
                {{"N", jet::Value::text(name)},
                 {"U", jet::Value::text(unit)},
                 {"C", jet::Value::integer(currency)},
                 {"A", jet::Value::real(amount)},
                 {"S", jet::Value::real(summa)}});
            return c->lastInsertId();
        };
        // 500 postings per object: 125 works, 125 assignments, 125 supplies, 125 payments.
        for (int o = 0; o < kObjects; ++o) {
            const int id = kFirstObject + o;
            c->execute(
                "insert into ObjectTree (ID, OwnerID, Type, State, Title, AdditionalExpenses) "
                "values (:ID, 1, 2, 0, :T, 10);",
                {{"ID", jet::Value::integer(id)},
                 {"T", jet::Value::text("Obj " + std::to_string(o))}});
            for (int i = 0; i < 125; ++i) {
                const std::string name = "Work " + std::to_string(i % 40);
                const int currency = 2 + i % 3;
                const auto p = post(name, "m2", currency, 10 + i, 100 + i);
                c->execute("insert into Works (IObject, IPost) values (:O, :P);",
                           {{"O", jet::Value::integer(id)}, {"P", jet::Value::integer(p)}});
                const auto w = c->lastInsertId();
                const auto a = post(name, "m2", currency, 5, 40);
                c->execute("insert into PersonWork (IWork, IPost) values (:W, :P);",
                           {{"W", jet::Value::integer(w)}, {"P", jet::Value::integer(a)}});
                const auto s = post("Material " + std::to_string(i % 30), "kg", currency, 20, 60);
                c->execute("insert into Supply (IObject, IPost) values (:O, :P);",
                           {{"O", jet::Value::integer(id)}, {"P", jet::Value::integer(s)}});
                const auto pay = post("Pay", "", currency, 0, 70);
                c->execute("insert into Pays (IObject, IPost, Incoming) values (:O, :P, :I);",
                           {{"O", jet::Value::integer(id)},
                            {"P", jet::Value::integer(pay)},
                            {"I", jet::Value::boolean(i % 2 == 0)}});
            }
        }
        // The chart's object: 2 000 works spread over a year.
        c->execute(
            "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (:ID, 1, 2, 0, "
            "\"Chart\");",
            {{"ID", jet::Value::integer(kChartObject)}});
        for (int i = 0; i < 2000; ++i) {
            const auto p = post("Chart work " + std::to_string(i), "m2", 2, 1, 1);
            c->execute(
                "insert into Works (IObject, IPost, BeginDate, EndDate, Completion) values (:O, "
                ":P, DateSerial(2024, 1 + :M, 1 + :D), DateSerial(2024, 1 + :M, 10 + :D), :C);",
                {{"O", jet::Value::integer(kChartObject)},
                 {"P", jet::Value::integer(p)},
                 {"M", jet::Value::integer(i % 12)},
                 {"D", jet::Value::integer(i % 15)},
                 {"C", jet::Value::integer(i % 101)}});
        }
        c->commit();
    }
};

Database& database() {
    static Database d;
    return d;
}

int openedRows(const QString& statement) {
    data::TZarnADODataSet ds;
    ds.setConnection(database().c.get());
    ds.setCommandText(statement);
    ds.setParam("ID_Object", jet::Value::integer(kFirstObject + kObject));
    ds.setFloatDisplayFormat(QStringLiteral("0.##"));
    ds.open();
    return ds.rowCount();
}

void BM_Pivot(benchmark::State& state) {
    const auto kind = static_cast<summary::PivotKind>(state.range(0));
    const QString statement = summary::pivotStatement(summary::pivotDef(kind));
    database();
    for (auto _ : state)
        benchmark::DoNotOptimize(openedRows(statement));
    state.SetLabel(summary::pivotDef(kind).viewName);
}
BENCHMARK(BM_Pivot)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same figures by hand on SQLite: the object's rows of each side, grouped.
const char* const kHandWritten[3] = {
    "select p.Name_Post, p.Unit, c.Name_Currency, sum(wa), sum(pa), sum(wa) - sum(pa), sum(ws), "
    "sum(ps), sum(ws) / nullif(sum(wa), 0), sum(ps) / nullif(sum(pa), 0) from (select "
    "p.ID_Post as id, p.Amount as wa, 0.0 as pa, p.Summa as ws, 0.0 as ps from Works w join "
    "Posts p on w.IPost = p.ID_Post where w.IObject = ?1 and p.Active <> 0 union all select "
    "p.ID_Post, 0.0, p.Amount, 0.0, p.Summa from PersonWork pw join Works w on pw.IWork = "
    "w.ID_Work join Posts p on pw.IPost = p.ID_Post where w.IObject = ?1 and p.Active <> 0) t "
    "join Posts p on p.ID_Post = t.id left join Currency c on c.ID_Currency = p.ICurrency group "
    "by p.Name_Post, p.Unit, p.ICurrency",
    "select p.Name_Post, p.Unit, c.Name_Currency, sum(sa), sum(ra), sum(sa) - sum(ra), sum(ss), "
    "sum(rs) from (select p.ID_Post as id, p.Amount as sa, 0.0 as ra, p.Summa as ss, 0.0 as rs "
    "from Supply s join Posts p on s.IPost = p.ID_Post where s.IObject = ?1 and p.Active <> 0 "
    "union all select p.ID_Post, 0.0, p.Amount, 0.0, p.Summa from RasMat r join Posts p on "
    "r.IPost = p.ID_Post where r.IObject = ?1 and p.Active <> 0) t join Posts p on p.ID_Post = "
    "t.id left join Currency c on c.ID_Currency = p.ICurrency group by p.Name_Post, p.Unit, "
    "p.ICurrency",
    "select o.Path, p.Name_Post, case when y.Incoming <> 0 then p.Summa else -p.Summa end, "
    "c.Name_Currency, p.Comments, p.NDate, p.Active, p.Commited from Pays y left join Posts p on "
    "y.IPost = p.ID_Post left join Currency c on c.ID_Currency = p.ICurrency left join "
    "ObjectTree o on y.IObject = o.ID where y.IObject = ?1",
};

void BM_PivotHandWrittenSqlite(benchmark::State& state) {
    database();
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kHandWritten[state.range(0)], -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, kFirstObject + kObject);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                benchmark::DoNotOptimize(sqlite3_column_text(st, i));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_PivotHandWrittenSqlite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ExpensesRebuild(benchmark::State& state) {
    database();
    const QString statement =
        summary::expensesStatement({summary::ExpenseBase::Work, summary::ExpenseBase::Supply,
                                    summary::ExpenseBase::All, summary::ExpenseBase::Work});
    for (auto _ : state)
        benchmark::DoNotOptimize(openedRows(statement));
}
BENCHMARK(BM_ExpensesRebuild)->Unit(benchmark::kMillisecond);

std::vector<summary::GanttRow> chartRows(summary::YearMonth month) {
    Database& d = database();
    summary::createMonthView(*d.runner, summary::ChartKind::Work, month);
    data::TZarnADODataSet ds;
    ds.setConnection(d.c.get());
    ds.setCommandText(summary::chartViewStatement(summary::ChartKind::Work));
    ds.setParam("ID_Object", jet::Value::integer(kChartObject));
    ds.open();
    return summary::chartRows(ds, summary::ChartKind::Work);
}

void BM_ChartMonthStep(benchmark::State& state) {
    database();
    int m = 0;
    for (auto _ : state) {
        const auto rows = chartRows({2024, 1 + m++ % 12});
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ChartMonthStep)->Unit(benchmark::kMillisecond);

void BM_ChartPdf(benchmark::State& state) {
    const auto rows = chartRows({2024, 3});
    QTemporaryDir dir;
    summary::GanttPainter p(summary::ChartKind::Work, {2024, 3}, rows, {"Name"});
    for (auto _ : state)
        benchmark::DoNotOptimize(p.writePdf(dir.filePath("c.pdf"), "Chart — March 2024"));
    state.SetLabel(std::to_string(rows.size()) + " rows");
}
BENCHMARK(BM_ChartPdf)->Unit(benchmark::kMillisecond);

// Painting the part of the chart that shows: the cost follows the rows exposed, not
// the rows held.
void BM_ChartPaintRows(benchmark::State& state) {
    const auto rows = chartRows({2024, 3});
    summary::GanttPainter p(summary::ChartKind::Work, {2024, 3}, rows, {"Name"});
    const int shown = static_cast<int>(state.range(0));
    QImage img(p.width(), p.titleHeight + shown * p.rowHeight + 1, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&img);
        p.paint(painter, img.rect());
    }
}
BENCHMARK(BM_ChartPaintRows)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
