// The group tree on 100 000 rows with 1 000 first-level values: built from one
// grouped query against that grouped query alone, and against one query per parent
// node; the status line's figures at 1 000 and 100 000 rows.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>

#include "browse/core/BrowseTexts.h"
#include "browse/core/GroupTree.h"
#include "browse/core/StatementParts.h"
#include "data/Dataset.h"
#include "data/Helpers.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"

namespace {

// A database file for one benchmark size. Its name carries the process id and row count, and any
// file left at that path is removed before the file is created again. Every row has IObject 1; A
// takes 1000 values, B is null on every 97th row and otherwise one of seven, and S is i × 0.5. For
// i = 195 that gives A "name 195", B "unit 6" and S 97.5; i = 194 has a null B.
struct Rows {
    std::filesystem::path path;
    std::unique_ptr<jet::Connection> c;
    explicit Rows(int count) {
        path = std::filesystem::temp_directory_path() /
               ("bench_group_" + std::to_string(::getpid()) + "_" + std::to_string(count) + ".db");
        std::filesystem::remove(path);
        c = jet::Connection::open(path.string(), jet::Connection::OpenMode::ReadWriteCreate);
        c->execute(
            "create table W (ID counter primary key, IObject integer, A text(30), "
            "B text(30), S double)");
        // One transaction covers all the inserts; the statement is reset after each execute so it
        // can be bound again.
        jet::Transaction t(*c);
        jet::Statement s = c->prepare("insert into W (IObject, A, B, S) values (1, :A, :B, :S)");
        for (int i = 0; i < count; ++i) {
            s.bind("A", jet::Value::text("name " + std::to_string(i % 1000)));
            s.bind("B", i % 97 == 0 ? jet::Value::null()
                                    : jet::Value::text("unit " + std::to_string(i % 7)));
            s.bind("S", jet::Value::real(i * 0.5));
            s.execute();
            s.reset();
        }
        t.commit();
        // The view renames IObject to ID_Object, the name the base condition uses.
        c->execute("create view WView as select ID, IObject as ID_Object, A, B, S from W");
    }
    ~Rows() {
        // The connection is closed before its file is removed.
        c.reset();
        std::filesystem::remove(path);
    }
};

Rows& rows100k() {
    static Rows r(100000);
    return r;
}

// Condition text placed after "where": the leading space separates it from that word, and its
// lines join the object condition with 1=1.
const QString kBase = QStringLiteral(" ID_Object = 1 and\r\n1=1\r\n");

// Builds the two-level tree, A then B, under the base condition.
void BM_GroupTreeTwoLevels(benchmark::State& state) {
    Rows& r = rows100k();
    for (auto _ : state) {
        auto tree = browse::readGroupTree(*r.c, "WView", {"A", "B"}, kBase);
        benchmark::DoNotOptimize(tree.size());
    }
}
BENCHMARK(BM_GroupTreeTwoLevels)->Unit(benchmark::kMillisecond);

void BM_OneGroupedQueryOverBothColumns(benchmark::State& state) {
    Rows& r = rows100k();
    // The same grouping as a single statement: "where", then kBase, then group by A,B, read in one
    // pass.
    const std::string sql =
        "select A,B,count(*) from WView where" + kBase.toStdString() + " group by A,B;";
    for (auto _ : state) {
        auto result = r.c->query(sql);
        benchmark::DoNotOptimize(result.rows.size());
    }
}
BENCHMARK(BM_OneGroupedQueryOverBothColumns)->Unit(benchmark::kMillisecond);

// The level queries as written, run once per parent node (for comparison).
void BM_LevelQueriesPerParentNode(benchmark::State& state) {
    Rows& r = rows100k();
    const QStringList fields{"A", "B"};
    // Level 0 runs once per iteration. Level 1 is prepared once; for each top row it is reset,
    // bound to that row's first value and stepped to the end, and n counts the child rows.
    const std::string top = browse::groupQueryText("WView", fields, 0, kBase).toStdString();
    jet::Statement child =
        r.c->prepare(browse::groupQueryText("WView", fields, 1, kBase).toStdString());
    for (auto _ : state) {
        std::size_t n = 0;
        for (const auto& row : r.c->query(top).rows) {
            child.reset();
            child.bind("A", row[0]);
            while (child.next())
                ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}
// Runs one iteration only, because each pass issues one child query for every top-level row.
BENCHMARK(BM_LevelQueriesPerParentNode)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the idle refresh asks of the shown view: row count, position and the texts.
void BM_StatusLine(benchmark::State& state) {
    // Databases are kept per row count across runs of this benchmark.
    static std::map<int, std::unique_ptr<Rows>> made;
    auto& r = made[int(state.range(0))];
    if (!r)
        r = std::make_unique<Rows>(int(state.range(0)));
    data::Dataset view;
    view.setConnection(r->c.get());
    view.setCommandText("select * from WView where 1=1;");
    view.open();
    // Puts the position in the middle, e.g. 500 of 1000, so recNo is at neither end.
    view.moveBy(int(state.range(0)) / 2);
    // The lookup returns each key unchanged, so only the building of the text is timed.
    const browse::TextLookup text = [](const QString& k) { return k; };
    for (auto _ : state) {
        const QString s =
            browse::statusLineText(view.isActive(), view.recordCount(), view.recNo(), text);
        benchmark::DoNotOptimize(s.size());
    }
}
BENCHMARK(BM_StatusLine)->Arg(1000)->Arg(100000);

// The show-all switch on the view of 100 000 rows (statement rewritten on the anchor,
// the master dropped, opened) against a plain reopen of the same view.
void BM_ShowAllSwitch(benchmark::State& state) {
    Rows& r = rows100k();
    data::Dataset view;
    view.setConnection(r.c.get());
    const QString object = browse::objectStatement("WView", "1=1");
    view.setCommandText(object);
    view.setParam("ID_Object", jet::Value::integer(1));
    view.open();
    bool all = false;
    // Each pass closes the view, flips between show-all and one object, parses the current
    // statement, builds the other form from its view name and base condition, and opens it; every
    // second pass returns to the starting statement.
    for (auto _ : state) {
        view.close();
        all = !all;
        const browse::StatementParts parts = browse::parseStatement(
            QString::fromStdString(view.commandText()), !all, "ID_Object", "1");
        view.setCommandText(all ? browse::showAllStatement(parts.viewName, parts.baseCondition)
                                : browse::objectStatement(parts.viewName, parts.baseCondition));
        view.open();
        benchmark::DoNotOptimize(view.recordCount());
    }
}
BENCHMARK(BM_ShowAllSwitch)->Unit(benchmark::kMillisecond);

// Closes and opens the same one-object statement, as the baseline for the switch.
void BM_Reopen(benchmark::State& state) {
    Rows& r = rows100k();
    data::Dataset view;
    view.setConnection(r.c.get());
    view.setCommandText(browse::objectStatement("WView", "1=1"));
    view.setParam("ID_Object", jet::Value::integer(1));
    view.open();
    for (auto _ : state) {
        view.close();
        view.open();
        benchmark::DoNotOptimize(view.recordCount());
    }
}
BENCHMARK(BM_Reopen)->Unit(benchmark::kMillisecond);

// A footer's per-currency total against a plain loop over the same rows.
data::Dataset& sumView() {
    // Opened once and reused; every row carries currency 2, so both benchmarks sum all 100 000
    // values. The check reopens the view if something has closed it.
    static data::Dataset view;
    if (!view.isActive()) {
        view.setConnection(rows100k().c.get());
        view.setCommandText("select ID, S, 2 as ID_Currency from WView;");
        view.open();
    }
    return view;
}

void BM_CurrencyFooter(benchmark::State& state) {
    data::Dataset& v = sumView();
    for (auto _ : state)
        benchmark::DoNotOptimize(data::CurrencySumText(v, "S", 2));
}
BENCHMARK(BM_CurrencyFooter)->Unit(benchmark::kMillisecond);

void BM_PlainLoopOverRows(benchmark::State& state) {
    data::Dataset& v = sumView();
    // Field positions are looked up once, outside the timed loop.
    const int s = v.fieldIndex("S"), cur = v.fieldIndex("ID_Currency");
    for (auto _ : state) {
        // A long double holds the sum of i × 0.5 for i below 100 000, which is 2 499 975 000.
        long double sum = 0;
        const int n = v.recordCount();
        for (int i = 0; i < n; ++i)
            if (v.valueAt(i, cur).toInt() == 2)
                sum += v.valueAt(i, s).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainLoopOverRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
