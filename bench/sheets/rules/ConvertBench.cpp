// Converting the postings of 10 000 works of one object from dollars into
// euros: ConvertTo (the walk over the view's postings in one transaction, a
// prepared update per posting) against one update statement doing the same
// arithmetic on the same rows. Each run starts from the same rows: it works
// inside an outer transaction that is rolled back outside the measured time.
//
// The database is generated once into MARVOLIN_BENCH_RULES_DB (default
// /tmp/marvolin_rules_bench.db) and reused while it holds the expected rows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "sheets/rules/ConvertPostings.h"

namespace {

constexpr int kWorks = 10000;
constexpr std::int64_t kObject = 2;

std::string databasePath() {
    const char* p = std::getenv("MARVOLIN_BENCH_RULES_DB");
    return p && *p ? p : "/tmp/marvolin_rules_bench.db";
}

bool hasRows(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        return false;
    }
    try {
        auto c = jet::Connection::open(path);
        return c->scalar("select count(*) from Works where IObject = 2").toInt() == kWorks;
    } catch (const std::exception&) {
        return false;
    }
}

void makeDatabase(const std::string& path) {
    std::filesystem::remove(path);
    db::createSuppliedDatabase(path);
    auto c = jet::Connection::open(path);
    db::SqlRunner runner(*c);
    db::KeyTexts texts;
    db::UpgradeContext context;
    context.languageName = QStringLiteral("English");
    db::checkVersionAndUpgrade(runner, texts, context);
    c->execute("update ObjectTree set SpecCourseUSD = 30, SpecCourseEURO = 40 where ID = 2");
    c->begin();
    auto post = c->prepare(
        "insert into Posts (Name_Post, Amount, Cost, Summa, ICurrency, Active, Commited) values "
        "(:N, 1, :C, :S, 2, true, true)");
    auto work = c->prepare("insert into Works (IObject, IPost) values (2, :P)");
    for (int i = 0; i < kWorks; ++i) {
        post.bind({{"N", jet::Value::text("work " + std::to_string(i))},
                   {"C", jet::Value::real(10 + i % 97 * 0.37)},
                   {"S", jet::Value::real(i % 5 == 0 ? 0 : 100 + i * 0.13)}});
        post.execute();
        post.reset();
        work.bind({{"P", jet::Value::integer(c->lastInsertId())}});
        work.execute();
        work.reset();
    }
    c->commit();
}

jet::Connection& connection() {
    static std::unique_ptr<jet::Connection> c = [] {
        const std::string path = databasePath();
        if (!hasRows(path)) {
            makeDatabase(path);
        }
        return jet::Connection::open(path);
    }();
    return *c;
}

void BM_ConvertTo(benchmark::State& state) {
    jet::Connection& c = connection();
    db::SqlRunner runner(c);
    for (auto _ : state) {
        state.PauseTiming();
        c.begin();
        state.ResumeTiming();
        const auto r = sheets::ConvertTo(runner, "WorkView", kObject, 3);
        state.PauseTiming();
        if (r.changed != kWorks) {
            state.SkipWithError("not every posting was converted");
        }
        c.rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}

void BM_OneUpdate(benchmark::State& state) {
    jet::Connection& c = connection();
    // The same rows and arithmetic as ConvertTo from dollars: v × 30 ÷ 40,
    // two decimals, zeros and nulls kept.
    const std::string update =
        "update Posts set Summa = iif(Summa is null or Summa = 0, Summa, round(Summa * 30 / 40, "
        "2)), Cost = iif(Cost is null or Cost = 0, Cost, round(Cost * 30 / 40, 2)), ICurrency = "
        "3 where ICurrency is not null and ICurrency <> 3 and ID_Post in (select ID_Post from "
        "WorkView where ID_Object = 2)";
    for (auto _ : state) {
        state.PauseTiming();
        c.begin();
        state.ResumeTiming();
        const auto n = c.execute(update);
        state.PauseTiming();
        if (n != kWorks) {
            state.SkipWithError("not every posting was updated");
        }
        c.rollback();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWorks);
}

BENCHMARK(BM_ConvertTo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
