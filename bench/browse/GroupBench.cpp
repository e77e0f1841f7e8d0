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
#include "data/Dataset.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"

namespace {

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
        c->execute("create view WView as select ID, IObject as ID_Object, A, B, S from W");
    }
    ~Rows() {
        c.reset();
        std::filesystem::remove(path);
    }
};

Rows& rows100k() {
    static Rows r(100000);
    return r;
}

const QString kBase = QStringLiteral(" ID_Object = 1 and\r\n1=1\r\n");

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
BENCHMARK(BM_LevelQueriesPerParentNode)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the idle refresh asks of the shown view: row count, position and the texts.
void BM_StatusLine(benchmark::State& state) {
    static std::map<int, std::unique_ptr<Rows>> made;
    auto& r = made[int(state.range(0))];
    if (!r)
        r = std::make_unique<Rows>(int(state.range(0)));
    data::Dataset view;
    view.setConnection(r->c.get());
    view.setCommandText("select * from WView where 1=1;");
    view.open();
    view.moveBy(int(state.range(0)) / 2);
    const browse::TextLookup text = [](const QString& k) { return k; };
    for (auto _ : state) {
        const QString s =
            browse::statusLineText(view.isActive(), view.recordCount(), view.recNo(), text);
        benchmark::DoNotOptimize(s.size());
    }
}
BENCHMARK(BM_StatusLine)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
