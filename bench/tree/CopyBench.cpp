// The copy of marked supplies to another object: the copy itself against the same
// statements run bare through the executor, and one key in a small and a large table.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "db/CopyRecords.h"
#include "db/Helpers.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"

namespace {

// A database with `supplies` supplies (each with its posting) on object 1.
struct CopyFixture {
    // Builds a database holding two new objects, "from" and "to", with `supplies` supplies on
    // "from", each with its own posting; the upgrade runs with the English language name and fills
    // texts, which the copy later receives.
    explicit CopyFixture(int supplies) {
        path = (dir.path() + "/copy.mdb").toStdString();
        db::createSuppliedDatabase(path);
        connection = jet::Connection::open(path);
        runner = std::make_unique<db::SqlRunner>(*connection);
        db::UpgradeContext context;
        context.languageName = "English";
        db::checkVersionAndUpgrade(*runner, texts, context);
        jet::Transaction t(*connection);
        connection->execute("insert into ObjectTree (Title) values ('from');");
        // Each new object's key is read as the table's maximum right after its insert.
        from = connection->scalar("select max(ID) from ObjectTree;").toInt();
        connection->execute("insert into ObjectTree (Title) values ('to');");
        to = connection->scalar("select max(ID) from ObjectTree;").toInt();
        // Starts from the highest posting key, or 0 when Posts is empty; the supply below links to
        // ++post, so each new posting is expected to take the key one above the last.
        std::int64_t post = connection->scalar("select max(ID_Post) from Posts;").isNull()
                                ? 0
                                : connection->scalar("select max(ID_Post) from Posts;").toInt();
        for (int i = 0; i < supplies; ++i) {
            connection->execute(
                "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency) values "
                "(:N, 2, 'kg', 3, 6, 2);",
                {{"N", jet::Value::text("Material " + std::to_string(i))}});
            ++post;
            connection->execute(
                "insert into Supply (IObject, IPost, Vendor) values (:O, :P, 'Shop');",
                {{"O", jet::Value::integer(from)}, {"P", jet::Value::integer(post)}});
        }
        t.commit();
        // After commit, the bounds of the fixture's own rows are kept; undo deletes everything
        // above them.
        firstSupply = connection->scalar("select min(ID_Supply) from Supply;").toInt();
        lastSupply = connection->scalar("select max(ID_Supply) from Supply;").toInt();
        lastPost = connection->scalar("select max(ID_Post) from Posts;").toInt();
    }
    // Marked keys spread over the table.
    std::vector<std::int64_t> marked(int count) const {
        std::vector<std::int64_t> keys;
        // Keys are spread evenly by span * i / count, multiplying first so small counts still
        // spread: with firstSupply 1, lastSupply 100 000 and count 1 000 they are 1, 101, 201 and
        // so on; with count 1 only firstSupply.
        const std::int64_t span = lastSupply - firstSupply + 1;
        for (int i = 0; i < count; ++i)
            keys.push_back(firstSupply + (span * i) / count);
        return keys;
    }
    // Takes the copies away again (not measured).
    void undo() {
        // Both deletes share one transaction, leaving the tables as the constructor left them for
        // the next iteration.
        jet::Transaction t(*connection);
        connection->execute("delete from Supply where ID_Supply > :S;",
                            {{"S", jet::Value::integer(lastSupply)}});
        connection->execute("delete from Posts where ID_Post > :P;",
                            {{"P", jet::Value::integer(lastPost)}});
        t.commit();
    }
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> connection;
    std::unique_ptr<db::SqlRunner> runner;
    db::KeyTexts texts;
    std::int64_t from = 0, to = 0, firstSupply = 0, lastSupply = 0, lastPost = 0;
};

// Argument 0 is the number of supplies in the table, argument 1 the number of marked supplies
// copied per iteration.
void BM_CopySupplies(benchmark::State& state) {
    CopyFixture f(int(state.range(0)));
    db::copy::Request q;
    q.kind = db::copy::Kind::Supplies;
    q.object = f.to;
    q.keys = f.marked(int(state.range(1)));
    for (auto _ : state) {
        const auto r = db::copy::copyRecords(*f.runner, f.texts, q, "READ");
        benchmark::DoNotOptimize(r.keys.size());
        // The check and the undo run untimed, so every timed copy starts from the same table size.
        state.PauseTiming();
        // Each marked key must come back in the result and r.anyDone() must hold, or the iteration
        // is reported as an error.
        if (r.keys.size() != q.keys.size() || !r.anyDone())
            state.SkipWithError("not everything was copied");
        f.undo();
        state.ResumeTiming();
    }
    // Items are the copied supplies: iterations times the marked count.
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// The same statements, one after the other through the executor (each its own
// transaction, as the executor runs them outside one), without the check of the source
// and without a transaction per key.
void BM_CopySuppliesBare(benchmark::State& state) {
    CopyFixture f(int(state.range(0)));
    const auto keys = f.marked(int(state.range(1)));
    db::SqlRunner& r = *f.runner;
    for (auto _ : state) {
        // Per key: a blank posting, a supply on the target object linked to it, then the source
        // posting's and the source supply's fields copied over.
        for (std::int64_t k : keys) {
            jet::Params p{{"K", jet::Value::integer(k)},
                          {"N", jet::Value::integer(f.to)},
                          {"C", jet::Value::integer(4)}};
            r.execUnchecked("insert into Posts (ICurrency,NDate) values (:C,Date());", p);
            // The new posting's key is taken as the table's maximum, and the supply's likewise
            // below; each statement receives the whole growing parameter list.
            p.push_back({"P", jet::Value::integer(db::MaxID(r, "Posts", "ID_Post"))});
            r.execUnchecked("insert into Supply (IPost,iobject) values (:P,:N);", p);
            p.push_back({"R", jet::Value::integer(db::MaxID(r, "Supply", "ID_Supply"))});
            r.execUnchecked(
                "UPDATE Posts AS D, Supply AS S, Posts AS Src SET D.Name_Post = Src.Name_Post, "
                "D.Amount = Src.Amount, D.Unit = Src.Unit, D.Cost = Src.Cost, D.Summa = "
                "Src.Summa, D.ICurrency = Src.ICurrency where S.ID_Supply = :K and Src.ID_Post "
                "= S.IPost and D.ID_Post = :P;",
                p);
            r.execUnchecked(
                "UPDATE Supply AS D, Supply AS S SET D.IMaterial = S.IMaterial, D.Vendor = "
                "S.Vendor where S.ID_Supply = :K and D.ID_Supply = :R;",
                p);
        }
        state.PauseTiming();
        f.undo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(1));
}

// A thousand of 100 000 against one key in a large and in a small table.
BENCHMARK(BM_CopySupplies)
    ->Args({100000, 1000})
    ->Args({100000, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopySuppliesBare)->Args({100000, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
