// The import of 100 000 postings with their works from tables in memory,
// against inserting the same rows with one prepared statement per table in
// one transaction (into a database already made and upgraded).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "Postings.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"
#include "legacy/Importer.h"

namespace {

constexpr int kPostings = 100000;

legacy::MemorySource& source() {
    static legacy::MemorySource s = legacybench::postingsSource(20, kPostings);
    return s;
}

void BM_Import(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        const std::string target =
            dir.filePath("import" + QString::number(n++) + ".db").toStdString();
        legacy::ImportResult r = legacy::importDatabase(source(), target, {});
        benchmark::DoNotOptimize(r);
        state.PauseTiming();
        std::filesystem::remove(target);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPostings);
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows straight into a prepared database: the tables' own rows
// deleted, then one prepared insert per table, all in one transaction. The
// making and upgrading of the database is not timed.
void BM_PreparedInserts(benchmark::State& state) {
    QTemporaryDir dir;
    int n = 0;
    legacy::MemorySource& s = source();
    const auto tables = s.tables();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string target =
            dir.filePath("plain" + QString::number(n++) + ".db").toStdString();
        db::createSuppliedDatabase(target);
        auto c = jet::Connection::open(target);
        {
            db::SqlRunner runner(*c);
            db::KeyTexts keys;
            db::UpgradeContext context;
            context.notice = [](const QString&) {};
            db::upgradeDatabase(runner, keys, context);
        }
        state.ResumeTiming();
        {
            jet::Transaction t(*c);
            for (const auto& table : tables) {
                c->execute("delete from [" + table.name + "];");
                std::string sql = "insert into [" + table.name + "] ( ";
                std::string values;
                for (std::size_t i = 0; i < table.columns.size(); ++i) {
                    sql += (i ? ", [" : "[") + table.columns[i].name + "]";
                    values += (i ? ", :p" : ":p") + std::to_string(i);
                }
                jet::Statement insert = c->prepare(sql + " ) values ( " + values + " );");
                s.readRows(table, [&](const std::vector<jet::Value>& row) {
                    for (std::size_t i = 0; i < row.size(); ++i) {
                        insert.bind("p" + std::to_string(i), row[i]);
                    }
                    insert.execute();
                    insert.reset();
                    return true;
                });
            }
            t.commit();
        }
        state.PauseTiming();
        c.reset();
        std::filesystem::remove(target);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPostings);
}
BENCHMARK(BM_PreparedInserts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
