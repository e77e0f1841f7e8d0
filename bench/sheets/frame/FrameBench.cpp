// The works sheet on 100 000 works of one object: showing the sheet (its view and
// edit dataset opened, the row kept restored) against a bare open of the same view,
// and a new work (posting, record, reopen on the new row, locate) against one reopen
// of the view keeping its place.
//
// The database (the supplied one with the works added) is made once into
// MARVOLIN_BENCH_FRAME_DB (default /tmp/marvolin_frame_bench.db) and reused while it
// holds the expected rows; the works the benchmark adds are removed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../BenchSheetContext.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"

namespace {

// Number of works the fill gives object 1. An existing database is reused only when it holds
// exactly this many works there. The reopen and new-work benchmarks start from record kWorks / 2,
// which is 50 000.
constexpr int kWorks = 100000;

// An unset or empty MARVOLIN_BENCH_FRAME_DB falls back to the fixed path under /tmp.
std::string databasePath() {
    const char* p = std::getenv("MARVOLIN_BENCH_FRAME_DB");
    return p && *p ? p : "/tmp/marvolin_frame_bench.db";
}

// lastWork holds the highest ID_Work once the database is ready. The destructor deletes every work
// above it, and the posting of each, so the next run finds the same rows.
struct Bench : benchsheets::BenchSheetContext {
    std::int64_t lastWork = 0;

    // Reopens the posting dataset in place of the base's no-op, keeping its current row. The null
    // check covers calls made before the constructor sets post.
    void RefreshLookups() override {
        if (post)
            data::ReopenKeepPosition(*post);
    }

    // Each work needs the ID of the posting just inserted, so the two inserts alternate inside one
    // transaction. For i = 100: amount 1 + 100 % 97 = 4, cost 10.5 + 9 = 19.5, summa 4 × 19.5 =
    // 78, unit "м2", currency 2 + 1 = 3.
    void fill() {
        jet::Statement p = db->prepare(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
            "Commited) values (:n, :a, :u, :c, :s, :cur, Date(), true, true)");
        jet::Statement w = db->prepare("insert into Works (IObject, IPost) values (1, :p)");
        const char* units[] = {"м2", "м3", "шт", "п.м", "кг"};
        db->begin();
        for (int i = 0; i < kWorks; ++i) {
            p.bind({{"n", jet::Value::text("Работа " + std::to_string(i))},
                    {"a", jet::Value::real(1 + i % 97)},
                    {"u", jet::Value::text(units[i % 5])},
                    {"c", jet::Value::real(10.5 + i % 13)},
                    {"s", jet::Value::real((1 + i % 97) * (10.5 + i % 13))},
                    {"cur", jet::Value::integer(2 + i % 3)}});
            // Reset after each execute so the prepared statement can be bound again on the next
            // pass.
            p.execute();
            p.reset();
            w.bind({{"p", jet::Value::integer(db->lastInsertId())}});
            w.execute();
            w.reset();
        }
        db->commit();
    }

    // The recording sink is installed before any database work, so no message box is shown. A file
    // that fails to open, throws, or has the wrong work count is deleted and rebuilt.
    Bench() {
        auto language = std::make_unique<app::LanguageFile>();
        language->load(QStringLiteral(FRAME_BENCH_LANG_FILE));
        text = std::make_unique<app::Texts>(std::move(language));
        boxes = std::make_unique<app::Messages>(*text);
        app::Messages::setSink(&sink);
        const std::string path = databasePath();
        if (std::filesystem::exists(path)) {
            try {
                db = jet::Connection::open(path);
                if (db->scalar("select count(*) from Works where IObject = 1").toInt() != kWorks)
                    db.reset();
            } catch (const std::exception&) {
                db.reset();
            }
            if (!db)
                std::filesystem::remove(path);
        }
        if (!db) {
            db::createSuppliedDatabase(path);
            db = jet::Connection::open(path);
            // The upgrade needs a runner on the new connection. On the reuse path, the runner is
            // created further down instead.
            sql = std::make_unique<db::SqlRunner>(*db);
            db::UpgradeContext upgrade;
            upgrade.languageName = text->languageName();
            db::checkVersionAndUpgrade(*sql, *text, upgrade);
            // Old works and objects are cleared so that object 1 holds only the kWorks works the
            // fill adds, which is what the reuse check counts.
            db->execute("delete from Works");
            db->execute("delete from ObjectTree");
            db->execute(
                "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (1, 0, 2, 0, "
                "'Дом')");
            fill();
        }
        if (!sql)
            sql = std::make_unique<db::SqlRunner>(*db);
        // The mark is taken after any fill, so only rows added by the benchmarks lie above it.
        lastWork = db->scalar("select max(ID_Work) from Works").toInt();
        // The views opened below take this tree dataset as their master, so it is opened and
        // placed on object 1 first.
        tree = std::make_unique<data::TZarnADODataSet>();
        tree::ObjectTree::configureDataset(*tree, db.get());
        tree->open();
        tree->locate("ID", jet::Value::integer(1));
        post = std::make_unique<data::TZarnADODataSet>();
        post->setConnection(db.get());
        post->setCommandText("select * from Posts where ID_Post = :ID_Post;");
        post->open();
    }

    // Removes the works the benchmarks added, so the database is reused as it was.
    ~Bench() {
        post.reset();
        tree.reset();
        const jet::Params last{{"L", jet::Value::integer(lastWork)}};
        db->execute(
            "delete from Posts where ID_Post in (select IPost from Works where ID_Work > :L)",
            last);
        db->execute("delete from Works where ID_Work > :L", last);
        app::Messages::setSink(nullptr);
    }
};

// The function-local static is built on the first call. main makes that call before the benchmarks
// run, so the build time is not measured.
Bench& bench() {
    static Bench b;
    return b;
}

const char* kWorkView = "select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;";

struct Page {
    QWidget page;
    std::unique_ptr<app::Sheet> sheet;
    Page() {
        page.setObjectName(QStringLiteral("TabSheetWork"));
        sheet = app::sheetInfo("TabSheetWork")->factory(bench(), &page);
    }
};

// A fresh dataset is made each iteration. DoNotOptimize keeps the record count from being dropped.
void BM_BareOpenOfTheView(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        data::TZarnADODataSet ds;
        ds.setConnection(b.db.get());
        ds.setCommandText(kWorkView);
        ds.setMaster(b.tree.get());
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
        ds.close();
    }
}
BENCHMARK(BM_BareOpenOfTheView)->Unit(benchmark::kMillisecond);

void BM_ShowAndHideTheWorksSheet(benchmark::State& state) {
    Page p;
    for (auto _ : state) {
        p.sheet->activate();
        benchmark::DoNotOptimize(p.sheet->view()->recordCount());
        p.sheet->deactivate();
    }
    // After the last hide, the view must be closed and empty; otherwise the run is marked as
    // failed.
    if (p.sheet->view()->isActive() || p.sheet->view()->recordCount() != 0)
        state.SkipWithError("the sheet did not close its view");
}
BENCHMARK(BM_ShowAndHideTheWorksSheet)->Unit(benchmark::kMillisecond);

void BM_ReopenTheViewKeepingItsRow(benchmark::State& state) {
    Page p;
    p.sheet->activate();
    p.sheet->view()->setRecNo(kWorks / 2);
    for (auto _ : state)
        data::ReopenKeepPosition(*p.sheet->view());
    p.sheet->deactivate();
}
BENCHMARK(BM_ReopenTheViewKeepingItsRow)->Unit(benchmark::kMillisecond);

// Each Insert must add exactly one row, so after N iterations the view holds before + N. These
// works lie above lastWork and are removed by the destructor.
void BM_NewWork(benchmark::State& state) {
    Page p;
    p.sheet->activate();
    p.sheet->view()->setRecNo(kWorks / 2);
    const int before = p.sheet->view()->recordCount();
    for (auto _ : state)
        p.sheet->Insert();
    if (p.sheet->view()->recordCount() != before + int(state.iterations()))
        state.SkipWithError("a work was not made");
    p.sheet->deactivate();
}
BENCHMARK(BM_NewWork)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs offscreen unless a platform is already set. QApplication has to exist before the benchmarks
// create widgets.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
