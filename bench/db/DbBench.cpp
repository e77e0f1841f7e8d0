// Benchmarks of the database layer: making the supplied database, its first
// upgrade, and the works pivot over many postings.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "db/Helpers.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"

namespace {

// Each n gives its own file name in the temporary folder, e.g. n = 3 gives "<dir>/b3.mdb", so
// consecutive iterations write to different paths.
std::string freshPath(QTemporaryDir& dir, int n) {
    return (dir.path() + "/b" + QString::number(n) + ".mdb").toStdString();
}

void BM_CreateSupplied(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const std::string path = freshPath(dir, n++);
        // Only the making of the database is timed; the file is removed while timing is paused, so
        // the delete is not counted.
        db::createSuppliedDatabase(path);
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateSupplied)->Unit(benchmark::kMillisecond);

void BM_FirstUpgrade(benchmark::State& state) {
    QTemporaryDir dir;
    db::KeyTexts texts;
    int n = 0;
    for (auto _ : state) {
        // Making, opening and wrapping the database all happen with timing paused, so only
        // checkVersionAndUpgrade is measured; the files stay in the temporary folder until it goes
        // at the end.
        state.PauseTiming();
        const std::string path = freshPath(dir, n++);
        db::createSuppliedDatabase(path);
        auto c = jet::Connection::open(path);
        db::SqlRunner runner(*c);
        db::UpgradeContext context;
        context.languageName = "English";
        state.ResumeTiming();
        db::checkVersionAndUpgrade(runner, texts, context);
    }
}
BENCHMARK(BM_FirstUpgrade)->Unit(benchmark::kMillisecond);

// The works pivot of one object among state.range(0) works with one
// assignment each.
void BM_WorksPivot(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = freshPath(dir, 0);
    db::createSuppliedDatabase(path);
    auto c = jet::Connection::open(path);
    db::SqlRunner runner(*c);
    db::KeyTexts texts;
    db::UpgradeContext context;
    // The database is upgraded before any rows go in, so the inserts below go into the tables the
    // upgrade leaves.
    db::checkVersionAndUpgrade(runner, texts, context);
    // All inserts run in one transaction, committed after the loop, so that setup at 10 000 works
    // stays short.
    c->begin();
    for (int i = 0; i < state.range(0); ++i) {
        // Names repeat every 50 works, e.g. i = 53 gives "Work 3". The surrounding double quotes
        // make the name a Jet text literal.
        const std::string name = "\"Work " + std::to_string(i % 50) + "\"";
        c->execute(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, Active) "
            "values (" +
            name + ", 10, \"m2\", 5, 50, 2, true);");
        // Right after the Posts insert, lastInsertId is the new posting's id, which becomes the
        // work's IPost.
        c->execute("insert into Works (IObject, IPost) values (2, " +
                   std::to_string(c->lastInsertId()) + ");");
        // The work's id is kept now, because the next insert replaces lastInsertId.
        const auto work = c->lastInsertId();
        c->execute(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, Active) "
            "values (" +
            name + ", 4, \"m2\", 3, 12, 2, true);");
        // Each work gets one assignment: a second posting of 4 × 3 = 12, linked through
        // PersonWork, next to the work's own 10 × 5 = 50.
        c->execute("insert into PersonWork (IWork, IPost) values (" + std::to_string(work) + ", " +
                   std::to_string(c->lastInsertId()) + ");");
    }
    c->commit();
    for (auto _ : state) {
        // Only the query over PivotWorkRest for object 2 is timed; passing rows.size() to
        // DoNotOptimize keeps the result from being dropped.
        auto r = c->query("select * from PivotWorkRest where ID_Object = 2");
        benchmark::DoNotOptimize(r.rows.size());
    }
}
BENCHMARK(BM_WorksPivot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
