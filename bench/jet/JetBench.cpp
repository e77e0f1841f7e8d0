// Translation of the longest view statements (cold and cached) and translated statements
// against the same queries written by hand for SQLite, on 100 000 postings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "SchemaFixture.h"
#include "jet/Connection.h"

namespace {

using jet::Connection;

// The connection is built once, on first call, through a function-local static. It holds the
// schema but no rows, and every translate and prepare benchmark shares it.
Connection& schemaConnection() {
    static std::unique_ptr<Connection> c = [] {
        auto conn = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
        jet::test::createSchema(*conn);
        return conn;
    }();
    return *c;
}

// The select of a view statement: the text after "as".
std::string viewSelect(const std::string& name) {
    // For views listed in viewTexts, the select is everything after the first " as ", e.g. "create
    // view V as select ..." yields "select ...".
    for (const auto& v : jet::test::viewTexts())
        if (name == v.name)
            return v.sql.substr(v.sql.find(" as ") + 4);
    // TabelReport and TabelView2 come from their own texts, which skip their first 26 and 25
    // characters; any other name yields an empty string.
    if (name == "TabelReport")
        return jet::test::tabelReportText().substr(26);
    if (name == "TabelView2")
        return jet::test::tabelView2Text().substr(25);
    return {};
}

// The position in this list is the benchmark argument; DenseRange(0, 4) runs each of the five
// names, and argument 0 is PivotView.
const char* const kLongViews[] = {"PivotView", "TabelReport", "TabelView2", "PivotWorkRest",
                                  "ExplicView"};

void BM_TranslateCold(benchmark::State& state) {
    Connection& c = schemaConnection();
    const std::string sql = viewSelect(kLongViews[state.range(0)]);
    state.SetLabel(std::string(kLongViews[state.range(0)]) + " (" + std::to_string(sql.size()) +
                   " chars)");
    for (auto _ : state) {
        // Clearing the cache in every iteration makes each translate start without a cached
        // result.
        c.clearTranslationCache();
        benchmark::DoNotOptimize(c.translate(sql));
    }
}
BENCHMARK(BM_TranslateCold)->DenseRange(0, 4);

void BM_TranslateColdCatalogue(benchmark::State& state) {
    Connection& c = schemaConnection();
    const std::string sql = viewSelect(kLongViews[state.range(0)]);
    state.SetLabel(kLongViews[state.range(0)]);
    for (auto _ : state) {
        // Passing true is the only difference from BM_TranslateCold, so the two benchmarks compare
        // the two ways of clearing the cache.
        c.clearTranslationCache(true);
        benchmark::DoNotOptimize(c.translate(sql));
    }
}
BENCHMARK(BM_TranslateColdCatalogue)->DenseRange(0, 4);

void BM_TranslateCached(benchmark::State& state) {
    Connection& c = schemaConnection();
    const std::string sql = viewSelect(kLongViews[state.range(0)]);
    state.SetLabel(kLongViews[state.range(0)]);
    // One translation before the loop fills the cache, so every timed call can be answered from
    // it.
    c.translate(sql);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.translate(sql));
}
BENCHMARK(BM_TranslateCached)->DenseRange(0, 4);

// ---- execution on 100 000 rows

constexpr int kRows = 100000;

// Built once, on first use: the schema, two currencies and kRows postings, all inserted through
// one prepared statement in a single transaction, and shared by every execution benchmark.
Connection& dataConnection() {
    static std::unique_ptr<Connection> c = [] {
        auto conn = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
        jet::test::createSchema(*conn);
        conn->begin();
        conn->execute("insert into [Currency] (ID_Currency, Name_Currency) values (2, \"Доллар\")");
        conn->execute("insert into [Currency] (ID_Currency, Name_Currency) values (3, \"Евро\")");
        jet::Statement ins = conn->prepare(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
            "Commited) values "
            "(:Name, :Amount, :Unit, :Cost, :Summa, :Cur, :D, :A, :C)");
        for (int i = 0; i < kRows; ++i) {
            // Values cycle with i, e.g. i = 10 gives "Кладка 10" (10 % 3 is nonzero), Amount 10 /
            // 4 = 2.5, Cost 1.25 + 10 = 11.25, Summa 28.125, currency 3, Active (10 % 7 ≠ 0),
            // Commited (even), and a null Unit, because every fifth row has one.
            ins.bind({{"Name",
                       jet::Value::text((i % 3 ? "Кладка " : "Paint ") + std::to_string(i % 500))},
                      {"Amount", jet::Value::real((i % 97) / 4.0)},
                      {"Unit", i % 5 ? jet::Value::text("м2") : jet::Value::null()},
                      {"Cost", jet::Value::real(1.25 + i % 13)},
                      {"Summa", jet::Value::real((i % 97) / 4.0 * (1.25 + i % 13))},
                      {"Cur", jet::Value::integer(2 + i % 3)},
                      {"D", jet::Value::date(jet::DateTime::fromSerial(45000 + i % 1000))},
                      {"A", jet::Value::boolean(i % 7 != 0)},
                      {"C", jet::Value::boolean(i % 2 == 0)}});
            ins.execute();
        }
        conn->commit();
        return conn;
    }();
    return *c;
}

// One benchmark case: its label, the query in Jet SQL, and the same query written by hand for
// SQLite.
struct Pair {
    const char* name;
    const char* jet;
    const char* sqlite;
};

// The benchmark argument indexes this array (0 to 4). The SQLite texts spell out what the Jet
// texts ask for: true as -1, #date# literals as ISO text, + on text as ||, IIf as CASE, and text
// comparison with COLLATE NOCASE.
const Pair kPairs[] = {
    {"FilterAndSum",
     "select ICurrency, Sum(Summa) as S, Count(*) as N from Posts where Active = true and NDate >= "
     "#1/1/2025# "
     "group by ICurrency",
     "SELECT ICurrency, round(sum(Summa), 6) AS S, count(*) AS N FROM Posts WHERE Active = -1 AND "
     "NDate >= "
     "'2025-01-01' GROUP BY ICurrency"},
    {"ViewWithJoin",
     "select Name_Post, Amount, Name_Currency, Active from PostView where Active = \"+\"",
     "SELECT Posts.Name_Post, Posts.Amount, Currency.Name_Currency, CASE WHEN Posts.Active THEN "
     "'+' ELSE '-' END "
     "FROM Posts LEFT JOIN Currency ON Posts.ICurrency = Currency.ID_Currency WHERE Posts.Active"},
    {"TextAndIIf",
     "select Name_Post + \" \" + Unit as N, IIf(Commited, \"+\", \"-\") as C, NDate + 1 as D from "
     "Posts",
     "SELECT Name_Post || ' ' || Unit, CASE WHEN Commited THEN '+' ELSE '-' END, date(NDate, '+1 "
     "day') FROM Posts"},
    {"TextEquality", "select count(*) from Posts where Name_Post = \"Paint 3\"",
     "SELECT count(*) FROM Posts WHERE Name_Post = 'Paint 3' COLLATE NOCASE"},
    {"GroupByText",
     "select Name_Post, Sum(Amount) as A from Posts group by Name_Post order by Name_Post",
     "SELECT Name_Post, round(sum(Amount), 2) FROM Posts GROUP BY Name_Post COLLATE NOCASE ORDER "
     "BY Name_Post "
     "COLLATE NOCASE"},
};

// Steps a prepared SQLite statement through all its rows reading every field.
void stepAll(sqlite3_stmt* st, benchmark::State& state) {
    // Counting rows lets a query that returns nothing mark the benchmark as failed instead of
    // timing an empty scan.
    std::int64_t rows = 0;
    // Resetting first lets the same prepared statement run again in every iteration.
    sqlite3_reset(st);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        ++rows;
    }
    if (rows == 0)
        state.SkipWithError("no rows");
}

void BM_ExecTranslated(benchmark::State& state) {
    Connection& c = dataConnection();
    const Pair& p = kPairs[state.range(0)];
    state.SetLabel(p.name);
    // The translation happens once, outside the loop, and is prepared straight on the SQLite
    // handle, so the loop times only execution, just as in BM_ExecHandWritten.
    std::string sql = c.translate(p.jet);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), sql.c_str(), -1, &st, nullptr);
    for (auto _ : state)
        stepAll(st, state);
    sqlite3_finalize(st);
}
BENCHMARK(BM_ExecTranslated)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ExecHandWritten(benchmark::State& state) {
    Connection& c = dataConnection();
    const Pair& p = kPairs[state.range(0)];
    state.SetLabel(p.name);
    sqlite3_stmt* st = nullptr;
    // If SQLite rejects a hand-written text, the benchmark is skipped and shows SQLite's error
    // message.
    if (sqlite3_prepare_v2(c.handle(), p.sqlite, -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(c.handle()));
        return;
    }
    for (auto _ : state)
        stepAll(st, state);
    sqlite3_finalize(st);
}
BENCHMARK(BM_ExecHandWritten)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The whole layer: prepare from Jet text (cached translation) and read jet::Values.
void BM_ExecThroughLayer(benchmark::State& state) {
    Connection& c = dataConnection();
    const Pair& p = kPairs[state.range(0)];
    state.SetLabel(p.name);
    for (auto _ : state) {
        // A new statement is prepared from the Jet text in every iteration, so the time includes
        // the cached translation, SQLite's prepare and reading every value as a jet::Value.
        jet::Statement st = c.prepare(p.jet);
        const int n = st.columnCount();
        while (st.next())
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(st.value(i));
    }
}
BENCHMARK(BM_ExecThroughLayer)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Opening a statement on a long view: cached translation plus SQLite's prepare.
void BM_PrepareView(benchmark::State& state) {
    Connection& c = schemaConnection();
    static const char* const kViews[] = {"PivotView", "TabelReport", "WorkView"};
    // The where clause "1=1" is always true, and no rows are stepped: only opening the statement
    // and reading its column count are timed.
    const std::string sql = std::string("select * from ") + kViews[state.range(0)] + " where 1=1";
    state.SetLabel(kViews[state.range(0)]);
    for (auto _ : state) {
        jet::Statement st = c.prepare(sql);
        benchmark::DoNotOptimize(st.columnCount());
    }
}
BENCHMARK(BM_PrepareView)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
