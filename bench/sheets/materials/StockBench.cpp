// Supplies and consumption of one object: 50 000 supplies and 50 000 consumption rows
// over 5 000 materials, 10 000 of the supplies of one material.
//
// - the rest list of the consumption's material box (the Jet statement through the
//   dataset) against the same list written by hand for SQLite and stepped bare;
// - showing the consumption sheet (view, edit dataset and rest list) against opening
//   its view alone;
// - renaming the postings of the material of 10 000 supplies (the two Jet updates over
//   the views) against the same renames written by hand for SQLite.
//
// The database is made once into MARVOLIN_BENCH_STOCK_DB (default
// /tmp/marvolin_stock_bench.db) and reused while it holds the expected rows.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
#include "db/Materials.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"

namespace {

// The reuse check compares RasMat rows of object 1 with kRows and the material count with
// kMaterials. kOfOneMaterial supplies go to the first material.
constexpr int kMaterials = 5000;
constexpr int kRows = 50000;
constexpr int kOfOneMaterial = 10000;

// An unset or empty MARVOLIN_BENCH_STOCK_DB falls back to the default path.
std::string databasePath() {
    const char* p = std::getenv("MARVOLIN_BENCH_STOCK_DB");
    return p && *p ? p : "/tmp/marvolin_stock_bench.db";
}

// None of these benchmarks inserts rows; they only read or rename. The destructor therefore only
// releases the datasets and the message sink.
struct Bench : benchsheets::BenchSheetContext {
    // Materials are inserted first so their smallest ID is known. Marks are null when i % 3 is 0;
    // otherwise they are "М" plus i % 50. Examples: i = 0 gives null, and i = 52 gives "М2".
    void fill() {
        const char* units[] = {"кг", "т", "шт", "м3", "мешок"};
        jet::Statement m =
            db->prepare("insert into Materials (Name_Material, Mark_Material) values (:n, :k)");
        jet::Statement p = db->prepare(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
            "Commited) values (:n, :a, :u, 10, :s, 2, Date(), :act, true)");
        jet::Statement s =
            db->prepare("insert into Supply (IObject, IMaterial, IPost) values (1, :m, :p)");
        jet::Statement r =
            db->prepare("insert into RasMat (IObject, IMaterial, IPost) values (1, :m, :p)");
        db->begin();
        for (int i = 0; i < kMaterials; ++i) {
            m.bind({{"n", jet::Value::text("Материал " + std::to_string(i))},
                    {"k",
                     i % 3 ? jet::Value::text("М" + std::to_string(i % 50)) : jet::Value::null()}});
            m.execute();
            m.reset();
        }
        // The lowest material ID becomes the material that receives the block of supplies.
        const std::int64_t first = db->scalar("select min(ID_Material) from Materials").toInt();
        // Inserts one posting, then the supply or consumption row that links it to a material
        // through lastInsertId. Supplies with i below kOfOneMaterial all go to first. Every other
        // row goes to first + i % kMaterials, so supply i = 10 000 also lands on first. Every
        // tenth posting (i % 10 == 0) is inactive.
        auto add = [&](jet::Statement& record, bool supply, int i, double amount) {
            const std::int64_t mat = supply && i < kOfOneMaterial ? first : first + i % kMaterials;
            p.bind({{"n", jet::Value::text("Материал")},
                    {"a", jet::Value::real(amount)},
                    {"u", jet::Value::text(units[i % 5])},
                    {"s", jet::Value::real(amount * 10)},
                    {"act", jet::Value::boolean(i % 10 != 0)}});
            p.execute();
            p.reset();
            record.bind(
                {{"m", jet::Value::integer(mat)}, {"p", jet::Value::integer(db->lastInsertId())}});
            record.execute();
            record.reset();
        };
        // Supplies have amounts 1 to 17 and consumption rows 0.5 to 6.5, each with summa = amount
        // × 10.
        for (int i = 0; i < kRows; ++i)
            add(s, true, i, 1 + i % 17);
        for (int i = 0; i < kRows; ++i)
            add(r, false, i, 0.5 + i % 7);
        db->commit();
    }

    // The cached file is kept only if both counts match. Any exception while checking counts as a
    // mismatch, and the file is removed and rebuilt.
    Bench() {
        auto language = std::make_unique<app::LanguageFile>();
        language->load(QStringLiteral(STOCK_BENCH_LANG_FILE));
        text = std::make_unique<app::Texts>(std::move(language));
        boxes = std::make_unique<app::Messages>(*text);
        app::Messages::setSink(&sink);
        const std::string path = databasePath();
        if (std::filesystem::exists(path)) {
            try {
                db = jet::Connection::open(path);
                if (db->scalar("select count(*) from RasMat where IObject = 1").toInt() != kRows ||
                    db->scalar("select count(*) from Materials").toInt() != kMaterials)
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
            sql = std::make_unique<db::SqlRunner>(*db);
            db::UpgradeContext upgrade;
            upgrade.languageName = text->languageName();
            db::checkVersionAndUpgrade(*sql, *text, upgrade);
            // These tables are emptied so that the counts match the fill alone; object 1 is then
            // recreated as the only object.
            for (const char* t : {"Works", "Supply", "RasMat", "Materials", "ObjectTree"})
                db->execute(std::string("delete from ") + t);
            db->execute(
                "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (1, 0, 2, 0, "
                "'Дом')");
            fill();
        }
        if (!sql)
            sql = std::make_unique<db::SqlRunner>(*db);
        tree = std::make_unique<data::TZarnADODataSet>();
        tree::ObjectTree::configureDataset(*tree, db.get());
        tree->open();
        tree->locate("ID", jet::Value::integer(1));
        post = std::make_unique<data::TZarnADODataSet>();
        post->setConnection(db.get());
        post->setCommandText("select * from Posts where ID_Post = :ID_Post;");
        post->open();
    }
    ~Bench() {
        post.reset();
        tree.reset();
        app::Messages::setSink(nullptr);
    }
    // Gives the same material that fill chose as first, since both take the smallest ID_Material.
    std::int64_t renamedMaterial() {
        return db->scalar("select min(ID_Material) from Materials").toInt();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// Steps a statement on the bare SQLite handle and touches every value; returns the rows.
int stepAll(sqlite3* h, const std::string& sql, benchmark::State& state) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(h));
        return 0;
    }
    int rows = 0;
    const int n = sqlite3_column_count(st);
    std::int64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < n; ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                sum += sqlite3_column_bytes(st, i);
            else
                sum += std::int64_t(sqlite3_column_double(st, i));
        }
    }
    // The statement is finalized on every path that prepared it.
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
    return rows;
}

// The rest list as one would write it for SQLite on the tables.
const char* kHandRest =
    "SELECT coalesce(m.Name_Material,'') || CASE WHEN m.Mark_Material IS NULL THEN '' ELSE ' ,' "
    "|| m.Mark_Material END AS Mat, m.ID_Material, t.Unit, round(sum(t.Amount), 2) AS Rest "
    "FROM Materials m LEFT JOIN (SELECT s.IMaterial AS ID_Material, p.Unit AS Unit, p.Amount AS "
    "Amount FROM Supply s JOIN Posts p ON p.ID_Post = s.IPost WHERE p.Active <> 0 AND s.IObject "
    "= 1 UNION ALL SELECT r.IMaterial, p.Unit, -p.Amount FROM RasMat r JOIN Posts p ON p.ID_Post "
    "= r.IPost WHERE p.Active <> 0 AND r.IObject = 1) t ON t.ID_Material = m.ID_Material GROUP "
    "BY Mat, m.ID_Material, t.Unit COLLATE NOCASE";

void BM_RestListHandWrittenForSqlite(benchmark::State& state) {
    Bench& b = bench();
    int rows = 0;
    for (auto _ : state)
        rows = stepAll(b.db->handle(), kHandRest, state);
    // The counter shows the row count of the last iteration.
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RestListHandWrittenForSqlite)->Unit(benchmark::kMillisecond);

// This is the statement the material box builds for object 1, opened through the dataset layer.
void BM_RestListOfTheMaterialBox(benchmark::State& state) {
    Bench& b = bench();
    int rows = 0;
    for (auto _ : state) {
        data::TZarnADODataSet ds;
        ds.setConnection(b.db.get());
        ds.setCommandText(db::materialRestStatement(1));
        ds.open();
        rows = ds.recordCount();
        ds.close();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_RestListOfTheMaterialBox)->Unit(benchmark::kMillisecond);

// The widget takes the TabSheetRasMat name, and the sheet is made by that name's registered
// factory with the bench as context.
struct Page {
    QWidget page;
    std::unique_ptr<app::Sheet> sheet;
    Page() {
        page.setObjectName(QStringLiteral("TabSheetRasMat"));
        sheet = app::sheetInfo("TabSheetRasMat")->factory(bench(), &page);
    }
};

// Opens the consumption view on its own, with the tree as master for :ID_Object.
void BM_OpenTheConsumptionViewAlone(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        data::TZarnADODataSet ds;
        ds.setConnection(b.db.get());
        ds.setCommandText(
            "select  *  from RasMatView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;");
        ds.setMaster(b.tree.get());
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
        ds.close();
    }
}
BENCHMARK(BM_OpenTheConsumptionViewAlone)->Unit(benchmark::kMillisecond);

void BM_ShowAndHideTheConsumptionSheet(benchmark::State& state) {
    Page p;
    for (auto _ : state) {
        p.sheet->activate();
        benchmark::DoNotOptimize(p.sheet->view()->recordCount());
        p.sheet->deactivate();
    }
}
BENCHMARK(BM_ShowAndHideTheConsumptionSheet)->Unit(benchmark::kMillisecond);

// The material ID is pasted into the SQL as a number. The subquery rebuilds the name with its mark
// the same way as the rest list. Supplies are renamed first, then consumption.
void BM_RenameHandWrittenForSqlite(benchmark::State& state) {
    Bench& b = bench();
    const std::string id = std::to_string(b.renamedMaterial());
    const std::string mat =
        "(SELECT coalesce(Name_Material,'') || CASE WHEN Mark_Material IS "
        "NULL THEN '' ELSE ' ,' || Mark_Material END FROM Materials WHERE "
        "ID_Material = " +
        id + ")";
    const std::string supply =
        "UPDATE Posts SET Name_Post = " + mat +
        " WHERE ID_Post IN (SELECT IPost FROM Supply WHERE IMaterial = " + id + ")";
    const std::string rasmat =
        "UPDATE Posts SET Name_Post = " + mat +
        " WHERE ID_Post IN (SELECT IPost FROM RasMat WHERE IMaterial = " + id + ")";
    for (auto _ : state) {
        for (const std::string& s : {supply, rasmat})
            if (sqlite3_exec(b.db->handle(), s.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                state.SkipWithError(sqlite3_errmsg(b.db->handle()));
    }
    // sqlite3_changes reports the rows changed by the last completed statement, so this is the
    // consumption update of the final iteration.
    state.counters["postings"] = double(sqlite3_changes(b.db->handle()));
}
BENCHMARK(BM_RenameHandWrittenForSqlite)->Unit(benchmark::kMillisecond);

// A false result from the runner marks the run as refused.
void BM_RenameOnLeavingTheMaterialForm(benchmark::State& state) {
    Bench& b = bench();
    const std::int64_t id = b.renamedMaterial();
    for (auto _ : state)
        if (!db::renameMaterialPostings(*b.sql, id))
            state.SkipWithError("refused");
}
BENCHMARK(BM_RenameOnLeavingTheMaterialForm)->Unit(benchmark::kMillisecond);

}  // namespace

// Runs offscreen unless a platform is set. Unknown arguments stop the run, and the bench database
// is built before timing.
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
