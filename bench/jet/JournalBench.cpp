// The cost of durability: single-row inserts each committed on its own (a user
// typing) and many rows in one transaction (an import), in each journal mode the
// layer could use. The database lies on disk (the current folder, or the folder
// named by MARVOLIN_BENCH_DIR), never in memory, so every commit pays its syncs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "jet/Connection.h"
#include "jet/Transaction.h"

namespace {

using jet::Connection;

struct Mode {
    const char* name;
    const char* pragmas;
};

const Mode kModes[] = {
    {"rollback journal, synchronous=FULL", "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL"},
    {"WAL, synchronous=NORMAL", "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL"},
    {"WAL, synchronous=FULL", "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL"},
};

// Uses MARVOLIN_BENCH_DIR when it is set, otherwise the current folder; the file name is fixed, so
// every run uses the same path.
std::filesystem::path benchFile() {
    const char* dir = std::getenv("MARVOLIN_BENCH_DIR");
    std::filesystem::path p = dir ? dir : std::filesystem::current_path();
    return p / "journal_bench.mdb";
}

// Removes the database and the files SQLite may keep beside it (WAL, shared memory, rollback
// journal); removing a file that is not there just returns false.
void removeFiles(const std::filesystem::path& p) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(p.string() + suffix);
}

std::unique_ptr<Connection> freshDatabase(const Mode& mode) {
    const auto path = benchFile();
    removeFiles(path);
    auto c = Connection::open(path.string(), Connection::OpenMode::ReadWriteCreate);
    sqlite3_exec(c->handle(), mode.pragmas, nullptr, nullptr, nullptr);
    c->execute(
        "create table Posts ( ID_Post int IDENTITY UNIQUE PRIMARY KEY, Name text(100) null, "
        "Amount decimal(18,3) null, Price money null, DatePost datetime null, Active bit )");
    return c;
}

// Inserts rows from to from + count - 1, e.g. (i, 1) inserts only row i. Only Name, Amount and
// Price are bound; DatePost and Active come from the insert text.
void insertRows(Connection& c, jet::Statement& insert, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        insert.bind("Name", jet::Value::text("Кладка стен " + std::to_string(i)));
        insert.bind("Amount", jet::Value::real(i % 97 + 0.5));
        insert.bind("Price", jet::Value::real(12.25));
        insert.execute();
    }
    (void)c;
}

const char* const kInsert =
    "insert into Posts (Name, Amount, Price, DatePost, Active) values (:Name, :Amount, :Price, "
    "Date(), true)";

// 10 000 inserts, each in its own transaction.
void BM_InsertEachCommitted(benchmark::State& state) {
    const Mode& mode = kModes[state.range(0)];
    state.SetLabel(mode.name);
    for (auto _ : state) {
        state.PauseTiming();
        auto c = freshDatabase(mode);
        jet::Statement insert = c->prepare(kInsert);
        state.ResumeTiming();
        // Each row has its own Transaction, committed before the next row, so each of the 10 000
        // commits pays the mode's syncs.
        for (int i = 0; i < 10000; ++i) {
            jet::Transaction t(*c);
            insertRows(*c, insert, i, 1);
            t.commit();
        }
    }
    // Items are rows, so the reported rate is rows per second.
    state.SetItemsProcessed(state.iterations() * 10000);
    removeFiles(benchFile());
}
// One iteration per mode, because each iteration makes a fresh file and commits 10 000 times.
BENCHMARK(BM_InsertEachCommitted)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100 000 inserts in one transaction.
void BM_InsertOneTransaction(benchmark::State& state) {
    const Mode& mode = kModes[state.range(0)];
    state.SetLabel(mode.name);
    for (auto _ : state) {
        state.PauseTiming();
        auto c = freshDatabase(mode);
        jet::Statement insert = c->prepare(kInsert);
        state.ResumeTiming();
        // One transaction around all 100 000 rows, so the mode's sync cost is paid at a single
        // commit.
        jet::Transaction t(*c);
        insertRows(*c, insert, 0, 100000);
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    // The file is removed after the loop, so that the next benchmark case starts from a fresh
    // database.
    removeFiles(benchFile());
}
BENCHMARK(BM_InsertOneTransaction)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
