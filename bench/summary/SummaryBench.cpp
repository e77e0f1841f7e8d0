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
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Functions.h"
#include "summary/Expenses.h"
#include "summary/GanttPainter.h"
#include "summary/GanttRows.h"
#include "summary/GanttView.h"
#include "summary/PivotDefs.h"

namespace {

// Two hundred objects are generated, with keys kFirstObject to kFirstObject + 199, that is 10 to
// 209.
constexpr int kObjects = 200;
constexpr int kObject = 100;      // the object read (its key is kFirstObject + 100)
constexpr int kFirstObject = 10;  // keys of the generated objects
// Key 5 lies below kFirstObject, so the chart's object never meets a generated key.
constexpr int kChartObject = 5;   // the object of the 2 000 works

// Builds the whole database once in a temporary folder. Members are destroyed in reverse order:
// runner, made from *c, goes before the connection, and the connection closes before dir removes
// the folder.
struct Database {
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> c;
    std::unique_ptr<db::SqlRunner> runner;

    Database() {
        path = dir.filePath("bench.mdb").toStdString();
        // The supplied database is created at path, opened and brought to the current version
        // before any row is inserted, so the inserts meet the upgraded tables.
        db::createSuppliedDatabase(path);
        c = jet::Connection::open(path);
        runner = std::make_unique<db::SqlRunner>(*c);
        db::KeyTexts texts;
        db::checkVersionAndUpgrade(*runner, texts, db::UpgradeContext{});
        // Every generated row goes in under this one transaction, committed at the end of the
        // constructor, so later readers, the separate SQLite connection included, see the finished
        // data.
        c->begin();
        // Inserts one active, committed posting and returns its new key; each caller links that
        // key from its own table (Works, Supply, Pays and so on).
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
        // A list of 300 people in 5 statuses; each object employs 10 of them.
        std::int64_t statuses[5];
        for (int k = 0; k < 5; ++k) {
            c->execute("insert into PersonStatus (Name_PersonStatus) values (:N);",
                       {{"N", jet::Value::text("Status " + std::to_string(k))}});
            // Keys are read back rather than assumed, so the people below refer to whatever keys
            // the statuses received.
            statuses[k] = c->lastInsertId();
        }
        std::vector<std::int64_t> list;
        for (int k = 0; k < 300; ++k) {
            // Status k % 5 gives 60 people to each of the 5 statuses.
            c->execute("insert into PersonList (IPersonStatus, FIO) values (:S, :F);",
                       {{"S", jet::Value::integer(statuses[k % 5])},
                        {"F", jet::Value::text("Person " + std::to_string(k))}});
            list.push_back(c->lastInsertId());
        }
        // 500 postings per object: 125 works, 125 assignments, 125 supplies, 125 payments to
        // its people; and 60 consumptions and the 10 people's rates.
        for (int o = 0; o < kObjects; ++o) {
            // For o = 100 (kObject) this is key 110, the object every pivot reads.
            const int id = kFirstObject + o;
            c->execute(
                "insert into ObjectTree (ID, OwnerID, Type, State, Title, AdditionalExpenses) "
                "values (:ID, 1, 2, 0, :T, 10);",
                {{"ID", jet::Value::integer(id)},
                 {"T", jet::Value::text("Obj " + std::to_string(o))}});
            std::int64_t people[10];
            for (int k = 0; k < 10; ++k) {
                const auto rate = post("Rate", "h", 2, 1, 10);
                // Each person gets its own "Rate" posting. The list entry (o * 7 + k) % 300 makes
                // neighbouring objects share some people: object 0 takes entries 0 to 9, object 1
                // takes 7 to 16, object 100 takes 100 to 109.
                c->execute("insert into Persons (IPersonList, IObject, IPost) values (:L, :O, :P);",
                           {{"L", jet::Value::integer(list[std::size_t(o * 7 + k) % list.size()])},
                            {"O", jet::Value::integer(id)},
                            {"P", jet::Value::integer(rate)}});
                people[k] = c->lastInsertId();
            }
            for (int i = 0; i < 60; ++i) {
                // Consumptions are named "material" with unit "KG" while the supplies below use
                // "Material" and "kg"; only case differs, so the case-blind grouping of the
                // supplies pivot merges them where the currency matches too.
                const auto r = post("material " + std::to_string(i % 30), "KG", 2 + i % 3, 4, 15);
                c->execute("insert into RasMat (IObject, IPost) values (:O, :P);",
                           {{"O", jet::Value::integer(id)}, {"P", jet::Value::integer(r)}});
            }
            // Name i % 40 and currency 2 + i % 3 repeat together every 120 steps, so the 125 works
            // make 120 distinct groups: i = 120 to 124 fall into the groups of i = 0 to 4, which
            // then each sum two rows.
            for (int i = 0; i < 125; ++i) {
                const std::string name = "Work " + std::to_string(i % 40);
                const int currency = 2 + i % 3;
                const auto p = post(name, "m2", currency, 10 + i, 100 + i);
                c->execute("insert into Works (IObject, IPost) values (:O, :P);",
                           {{"O", jet::Value::integer(id)}, {"P", jet::Value::integer(p)}});
                const auto w = c->lastInsertId();
                // The assignment takes the work's name and currency, so in the works pivot it
                // lands in the same group as its work.
                const auto a = post(name, "m2", currency, 5, 40);
                c->execute("insert into PersonWork (IWork, IPost) values (:W, :P);",
                           {{"W", jet::Value::integer(w)}, {"P", jet::Value::integer(a)}});
                const auto s = post("Material " + std::to_string(i % 30), "kg", currency, 20, 60);
                c->execute("insert into Supply (IObject, IPost) values (:O, :P);",
                           {{"O", jet::Value::integer(id)}, {"P", jet::Value::integer(s)}});
                // Payments have an empty unit and no amount; Incoming alternates with i, so the
                // payments pivot shows half the sums positive and half negative, spread over the
                // object's 10 people by i % 10.
                const auto pay = post("Pay", "", currency, 0, 70);
                c->execute(
                    "insert into Pays (IObject, IPerson, IPost, Incoming) values (:O, :W, :P, :I);",
                    {{"O", jet::Value::integer(id)},
                     {"W", jet::Value::integer(people[i % 10])},
                     {"P", jet::Value::integer(pay)},
                     {"I", jet::Value::boolean(i % 2 == 0)}});
            }
        }
        // The chart's object: 2 000 works spread over a year.
        c->execute(
            "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (:ID, 1, 2, 0, "
            "\"Chart\");",
            {{"ID", jet::Value::integer(kChartObject)}});
        // Each work begins and ends in the same month of 2024, nine days apart: i = 14 gives month
        // 1 + 2 = March, days 15 to 24. Months cycle with i % 12, so 167 works (i % 12 == 2) lie
        // in March; Completion runs 0 to 100.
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

// A function-local static: the database is built on the first call only, and every benchmark calls
// this before its loop so the build is never timed.
Database& database() {
    static Database d;
    return d;
}

// Opens a new dataset on the statement for object 110 and returns its row count, so each call
// times the whole open, not a reuse.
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
    // Arguments 0, 1 and 2 select the three pivot kinds; kHandWritten keeps its queries in the
    // same order.
    const auto kind = static_cast<summary::PivotKind>(state.range(0));
    // The statement is built once, outside the loop, so only the open is timed.
    const QString statement = summary::pivotStatement(summary::pivotDef(kind));
    database();
    for (auto _ : state)
        benchmark::DoNotOptimize(openedRows(statement));
    state.SetLabel(summary::pivotDef(kind).viewName);
}
BENCHMARK(BM_Pivot)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same figures written by hand for SQLite: the object's rows of each side read
// straight from the tables, summed, rounded and emptied at 0 as the views do, grouped
// by name and unit without regard to case (the collation the program registers),
// the persons and currencies looked up by key. Each gives the columns of the view in
// its order; `sameRows` checks that they give the pivot's figures.
const char* const kHandWritten[3] = {
    R"(with t as (
  select p.ICurrency as cur, p.Name_Post as name, p.Unit as unit, p.Amount as wa, 0.0 as pa,
         p.Summa as ws, 0.0 as ps
    from Works w join Posts p on p.ID_Post = w.IPost where w.IObject = ?1 and p.Active
  union all
  select p.ICurrency, p.Name_Post, p.Unit, 0.0, p.Amount, 0.0, p.Summa
    from PersonWork a join Works w on w.ID_Work = a.IWork join Posts p on p.ID_Post = a.IPost
   where w.IObject = ?1 and p.Active),
g as (
  select cur, name, unit, round(sum(wa), 2) as wa, round(sum(pa), 2) as pa,
         round(sum(ws), 6) as ws, round(sum(ps), 6) as ps
    from t group by name collate JETNOCASE, unit collate JETNOCASE, cur)
select c.ID_Currency, o.ID, o.Path, g.name, g.unit, c.Name_Currency, nullif(wa, 0.0),
       nullif(pa, 0.0), nullif(wa - pa, 0.0), nullif(ws, 0.0), nullif(ps, 0.0),
       nullif(ws / nullif(wa, 0.0), 0.0), nullif(ps / nullif(pa, 0.0), 0.0),
       nullif(ws / nullif(wa, 0.0) - ps / nullif(pa, 0.0), 0.0)
  from g left join Currency c on c.ID_Currency = g.cur join ObjectTree o on o.ID = ?1)",
    R"(with t as (
  select p.ICurrency as cur, p.Name_Post as name, p.Unit as unit, p.Amount as sa, 0.0 as ra,
         p.Summa as ss, 0.0 as rs
    from Supply s join Posts p on p.ID_Post = s.IPost where s.IObject = ?1 and p.Active
  union all
  select p.ICurrency, p.Name_Post, p.Unit, 0.0, p.Amount, 0.0, p.Summa
    from RasMat r join Posts p on p.ID_Post = r.IPost where r.IObject = ?1 and p.Active),
g as (
  select cur, name, unit, round(sum(sa), 2) as sa, round(sum(ra), 2) as ra,
         round(sum(ss), 6) as ss, round(sum(rs), 6) as rs
    from t group by name collate JETNOCASE, unit collate JETNOCASE, cur)
select c.ID_Currency, o.ID, o.Path, g.name, g.unit, c.Name_Currency, nullif(sa, 0.0),
       nullif(ra, 0.0), nullif(sa - ra, 0.0), nullif(ss, 0.0), nullif(rs, 0.0),
       nullif(ss / nullif(sa, 0.0), 0.0), nullif(rs / nullif(ra, 0.0), 0.0),
       nullif(rs / nullif(ra, 0.0) - ss / nullif(sa, 0.0), 0.0)
  from g left join Currency c on c.ID_Currency = g.cur join ObjectTree o on o.ID = ?1)",
    R"(select o.Path, p.Name_Post, st.Name_PersonStatus, l.FIO,
       case when y.Incoming then p.Summa else -p.Summa end, c.Name_Currency, p.Comments, p.NDate,
       case when p.Active then '+' else '-' end, case when p.Commited then '+' else '-' end,
       c.ID_Currency, o.ID, e.ID_Person, l.ID_PersonList, st.ID_PersonStatus, p.ID_Post
  from Pays y left join Posts p on p.ID_Post = y.IPost
  left join Currency c on c.ID_Currency = p.ICurrency
  left join Persons e on e.ID_Person = y.IPerson
  left join PersonList l on l.ID_PersonList = e.IPersonList
  left join PersonStatus st on st.ID_PersonStatus = l.IPersonStatus
  join ObjectTree o on o.ID = y.IObject
 where y.IObject = ?1)",
};

// SQLite hands the collation two byte ranges with lengths and no terminating zero, so they are
// wrapped as string_views; the sign of jet::compareNoCase's result orders them, making the
// hand-written grouping match the layer's.
int jetNoCase(void*, int n1, const void* p1, int n2, const void* p2) {
    return jet::compareNoCase(std::string_view(static_cast<const char*>(p1), std::size_t(n1)),
                              std::string_view(static_cast<const char*>(p2), std::size_t(n2)));
}

// One row as text, numbers to 9 significant digits (the sums may add in another order);
// texts in lower case (a group shows one of its spellings).
using TextRow = std::vector<std::string>;

std::string canonical(const jet::Value& v) {
    switch (v.type()) {
        case jet::Value::Type::Null:
            return "null";
        case jet::Value::Type::Bool:
        case jet::Value::Type::Int:
        case jet::Value::Type::Double:
        case jet::Value::Type::Date: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.9g", v.toDouble());
            return buf;
        }
        default:
            return QString::fromStdString(v.toText()).toLower().toStdString();
    }
}

// Same open as openedRows, without the display format, keeping every cell in canonical form.
std::vector<TextRow> pivotRows(const QString& statement) {
    data::TZarnADODataSet ds;
    ds.setConnection(database().c.get());
    ds.setCommandText(statement);
    ds.setParam("ID_Object", jet::Value::integer(kFirstObject + kObject));
    ds.open();
    std::vector<TextRow> rows;
    for (int row = 0; row < ds.rowCount(); ++row) {
        TextRow r;
        for (int i = 0; i < ds.fieldCount(); ++i)
            r.push_back(canonical(ds.valueAt(row, i)));
        rows.push_back(std::move(r));
    }
    // Both sides are sorted, so neither statement's row order matters to the comparison.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Reads every value of a row by its type, as a program keeping the rows would.
jet::Value columnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return jet::Value::integer(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return jet::Value::real(sqlite3_column_double(st, i));
        case SQLITE_NULL:
            return jet::Value::null();
        // Text and any other type are read as text; the byte count is taken after
        // sqlite3_column_text, so the string keeps its exact length.
        default:
            return jet::Value::text(
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                            std::size_t(sqlite3_column_bytes(st, i))));
    }
}

// The same pivot figures, read through plain SQLite from the same file, to set the layer's cost
// against a hand-written query.
void BM_PivotHandWrittenSqlite(benchmark::State& state) {
    // Ensures the file is built and committed before the second connection opens it.
    database();
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // The collation must exist before prepare, since the queries group with collate JETNOCASE and
    // would not compile without it.
    sqlite3_create_collation(db, "JETNOCASE", SQLITE_UTF8, nullptr, jetNoCase);
    sqlite3_stmt* st = nullptr;
    const int kind = static_cast<int>(state.range(0));
    if (sqlite3_prepare_v2(db, kHandWritten[kind], -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    // Runs the prepared statement to its end and counts rows; with keep set, it also stores each
    // row in canonical form for the check.
    auto run = [&](std::vector<TextRow>* keep) {
        // Reset rewinds the statement for a new run; the one binding of index 1 serves every ?1 in
        // the query.
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, kFirstObject + kObject);
        const int n = sqlite3_column_count(st);
        // One row buffer is reused for every row, so the loop times reading and conversion, not
        // allocation of the vector.
        std::vector<jet::Value> row(static_cast<std::size_t>(n));
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i)
                row[static_cast<std::size_t>(i)] = columnValue(st, i);
            benchmark::DoNotOptimize(row.data());
            if (keep) {
                TextRow r;
                for (const auto& v : row)
                    r.push_back(canonical(v));
                keep->push_back(std::move(r));
            }
            ++rows;
        }
        return rows;
    };
    // The figures must be the pivot's, or the comparison says nothing.
    std::vector<TextRow> mine;
    run(&mine);
    std::sort(mine.begin(), mine.end());
    const auto kindOf = static_cast<summary::PivotKind>(kind);
    // An empty result would equal an empty pivot and prove nothing, hence the emptiness test.
    if (mine.empty() || mine != pivotRows(summary::pivotStatement(summary::pivotDef(kindOf))))
        state.SkipWithError("the hand-written rows differ from the pivot's");
    // Timed runs pass no keep, so the canonical conversion stays outside the measurement.
    for (auto _ : state)
        benchmark::DoNotOptimize(run(nullptr));
    // The statement is finalized before the connection is closed, as SQLite requires for the close
    // to succeed.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_PivotHandWrittenSqlite)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ExpensesRebuild(benchmark::State& state) {
    database();
    // Built once from four bases; the loop times only opening the result for object 110.
    const QString statement =
        summary::expensesStatement({summary::ExpenseBase::Work, summary::ExpenseBase::Supply,
                                    summary::ExpenseBase::All, summary::ExpenseBase::Work});
    for (auto _ : state)
        benchmark::DoNotOptimize(openedRows(statement));
}
BENCHMARK(BM_ExpensesRebuild)->Unit(benchmark::kMillisecond);

// Recreates the month's view through the runner, then opens the chart statement for object 5 and
// turns the dataset into chart rows; the view creation is inside any timing that calls this.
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
        // m++ % 12 steps through months 1 to 12 and starts over, so each iteration builds a
        // different month from the last.
        const auto rows = chartRows({2024, 1 + m++ % 12});
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ChartMonthStep)->Unit(benchmark::kMillisecond);

void BM_ChartPdf(benchmark::State& state) {
    // Rows and painter are made once, outside the loop; only writing the PDF is timed, to the same
    // path each iteration.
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
    // The image is sized so the painted rectangle covers the title and exactly `shown` rows; with
    // 40 it is titleHeight + 40 * rowHeight + 1 pixels high, whatever the count of rows held.
    QImage img(p.width(), p.titleHeight + shown * p.rowHeight + 1, QImage::Format_RGB32);
    for (auto _ : state) {
        // The painter is begun on the image each iteration and ended as it leaves scope, so its
        // setup is timed with the painting.
        QPainter painter(&img);
        p.paint(painter, img.rect());
    }
}
BENCHMARK(BM_ChartPaintRows)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // With no display, the offscreen platform is used unless the caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before images, painters and PDF output are used; it takes
    // its own arguments out of argc and argv before benchmark::Initialize reads the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
