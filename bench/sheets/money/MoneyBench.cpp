// The money sheets on large objects:
// - object 1 has 100 000 payments (100 000 lines of DebtView): the debts sheet shown
//   with its three currency footers computed, against a bare open of the same view;
// - object 2 has one work with 5 000 assignments: the rename when the work's form area
//   is left, against the bare update of the assignments' postings;
// - object 3 has 20 000 works: a new assignment (posting, record, first work, name,
//   reopen, work list), its time and how many datasets it opened.
//
// The database (the supplied one with these rows) is made once into
// MARVOLIN_BENCH_MONEY_DB (default /tmp/marvolin_money_bench.db) and reused while it
// holds the expected rows; what the benchmarks add is removed at the end.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "MoneyContext.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Sheets.h"
#include "app/Texts.h"
#include "browse/ZarnDBGrid.h"
#include "data/Helpers.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "sheets/frame/WorkSheet.h"
#include "sheets/money/DebtSheet.h"
#include "sheets/money/PersonWorkSheet.h"
#include "tree/ObjectTree.h"

namespace {

// filled() requires exactly these counts: payments of object 1, all PersonWork rows, and works of
// object 3.
constexpr int kDebts = 100000;
constexpr int kAssignments = 5000;
constexpr int kWorks = 20000;

std::string databasePath() {
    const char* p = std::getenv("MARVOLIN_BENCH_MONEY_DB");
    return p && *p ? p : "/tmp/marvolin_money_bench.db";
}

// The MoneyContext base provides loadTexts, openDatasets and selectObject, which are used below.
// lastPost and lastAssignment mark where the destructor's cleanup begins. renamedWork is the
// single work of object 2.
struct Bench : moneybench::MoneyContext {
    std::int64_t lastPost = 0;
    std::int64_t lastAssignment = 0;
    std::int64_t renamedWork = 0;

    // :s fills both Cost and Summa. Example: i = 100 gives 10 + 100 % 97 = 13 in currency 2 + 100
    // % 3 = 3. The return value is the new posting's ID, so each caller links its record to it.
    std::int64_t posting(jet::Statement& p, const std::string& name, int i) {
        p.bind({{"n", jet::Value::text(name)},
                {"s", jet::Value::real(10 + i % 97)},
                {"cur", jet::Value::integer(2 + i % 3)}});
        p.execute();
        p.reset();
        return db->lastInsertId();
    }

    // Everything is inserted in one transaction. Payments cycle IPerson through 1 to 20 and mark
    // every fourth one as incoming (i % 4 == 0). The 5 000 assignments all use IPerson 1, and each
    // has its own posting named "Wall".
    void fill() {
        jet::Statement p = db->prepare(
            "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
            "Commited) values (:n, 1, 'm2', :s, :s, :cur, Date(), true, true)");
        db->begin();
        // Twenty persons on object 1 share its 100 000 payments.
        for (int i = 0; i < 20; ++i) {
            db->execute("insert into PersonList (FIO) values (:F)",
                        {{"F", jet::Value::text("Person " + std::to_string(i))}});
            const std::int64_t list = db->lastInsertId();
            db->execute("insert into Persons (IObject, IPersonList, IPost) values (1, :L, :P)",
                        {{"L", jet::Value::integer(list)},
                         {"P", jet::Value::integer(posting(p, "rate", i))}});
        }
        jet::Statement pay = db->prepare(
            "insert into Pays (IObject, IPerson, IPost, Incoming) values (1, :r, :p, :in)");
        for (int i = 0; i < kDebts; ++i) {
            pay.bind({{"r", jet::Value::integer(1 + i % 20)},
                      {"p", jet::Value::integer(posting(p, "pay " + std::to_string(i), i))},
                      {"in", jet::Value::boolean(i % 4 == 0)}});
            pay.execute();
            pay.reset();
        }
        // Object 2: one work given out 5 000 times.
        db->execute("insert into Works (IObject, IPost) values (2, :P)",
                    {{"P", jet::Value::integer(posting(p, "Wall", 0))}});
        const std::int64_t work = db->lastInsertId();
        jet::Statement a =
            db->prepare("insert into PersonWork (IWork, IPerson, IPost) values (:w, 1, :p)");
        for (int i = 0; i < kAssignments; ++i) {
            a.bind({{"w", jet::Value::integer(work)},
                    {"p", jet::Value::integer(posting(p, "Wall", i))}});
            a.execute();
            a.reset();
        }
        // Object 3: 20 000 works.
        jet::Statement w = db->prepare("insert into Works (IObject, IPost) values (3, :p)");
        for (int i = 0; i < kWorks; ++i) {
            w.bind({{"p", jet::Value::integer(posting(p, "Work " + std::to_string(i), i))}});
            w.execute();
            w.reset();
        }
        db->commit();
    }

    // All three counts must match exactly. Any other database is rebuilt.
    bool filled() const {
        return db->scalar("select count(*) from Pays where IObject = 1").toInt() == kDebts &&
               db->scalar("select count(*) from PersonWork").toInt() == kAssignments &&
               db->scalar("select count(*) from Works where IObject = 3").toInt() == kWorks;
    }

    // Texts are loaded before the upgrade, which needs them. A file that fails the check, or
    // throws, is deleted and made again.
    Bench() {
        loadTexts(QStringLiteral(MONEY_BENCH_LANG_FILE));
        const std::string path = databasePath();
        if (std::filesystem::exists(path)) {
            try {
                db = jet::Connection::open(path);
                if (!filled())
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
            // Posts and the person tables are emptied as well, so the counts and the later marks
            // reflect only what fill adds.
            for (const char* t :
                 {"Works", "PersonWork", "Pays", "Persons", "PersonList", "Posts", "ObjectTree"})
                db->execute(std::string("delete from ") + t);
            // Objects 1, 2 and 3 receive the payments, the assigned work and the 20 000 works.
            for (int id : {1, 2, 3})
                db->execute(
                    "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (:I, 0, 2, "
                    "0, :T)",
                    {{"I", jet::Value::integer(id)},
                     {"T", jet::Value::text("Object " + std::to_string(id))}});
            fill();
        }
        // On both paths a runner is made on the final connection, replacing the one used for the
        // upgrade.
        sql = std::make_unique<db::SqlRunner>(*db);
        lastPost = db->scalar("select max(ID_Post) from Posts").toInt();
        lastAssignment = db->scalar("select max(ID_PersonWork) from PersonWork").toInt();
        // Object 2 holds a single work, so its smallest ID is the work whose assignments get
        // renamed.
        renamedWork = db->scalar("select min(ID_Work) from Works where IObject = 2").toInt();
        openDatasets();
    }

    // Removes what the benchmarks added, so the database is reused as it was.
    ~Bench() {
        post.reset();
        tree.reset();
        db->execute("delete from PersonWork where ID_PersonWork > :L",
                    {{"L", jet::Value::integer(lastAssignment)}});
        db->execute("delete from Posts where ID_Post > :L", {{"L", jet::Value::integer(lastPost)}});
        app::Messages::setSink(nullptr);
    }
};

// Built lazily on the first benchmark's call, outside its timed loop.
Bench& bench() {
    static Bench b;
    return b;
}

struct Page {
    QWidget page;
    std::unique_ptr<app::Sheet> sheet;
    // The page widget takes the sheet's name, and the sheet comes from that name's registered
    // factory with the bench as context.
    explicit Page(const char* name) {
        page.setObjectName(QString::fromLatin1(name));
        sheet = app::sheetInfo(name)->factory(bench(), &page);
    }
};

// --- The debts sheet ------------------------------------------------------------------

const char* kDebtView = "select  *  from DebtView\r\nwhere ID_Object =:ID_Object and\r\n1=1\r\n;";

// Object 1 is selected before the loop, so the master row gives the 100 000 payments.
void BM_BareOpenOfTheDebtView(benchmark::State& state) {
    Bench& b = bench();
    b.selectObject(1);
    for (auto _ : state) {
        data::TZarnADODataSet ds;
        ds.setConnection(b.db.get());
        ds.setCommandText(kDebtView);
        ds.setMaster(b.tree.get());
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
        ds.close();
    }
}
BENCHMARK(BM_BareOpenOfTheDebtView)->Unit(benchmark::kMillisecond);

// The Summa column index is found once and stays -1 if there is none. Each iteration shows the
// sheet, fits its shown rows and reads the three footer rows of that column. The run fails if the
// footers stay empty.
void BM_DebtSheetWithItsFooters(benchmark::State& state) {
    Bench& b = bench();
    b.selectObject(1);
    Page p("TabSheetDebt");
    browse::TZarnDBGrid* g = p.sheet->grid();
    int summa = -1;
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i)->fieldName() == QLatin1String("Summa"))
            summa = i;
    QString text;
    for (auto _ : state) {
        p.sheet->activate();
        static_cast<sheets::DebtSheet*>(p.sheet.get())->fitShownRows();
        for (int row = 0; row < 3; ++row)
            text = g->footerCellText(summa, row);
        benchmark::DoNotOptimize(text);
        p.sheet->deactivate();
    }
    state.counters["rows"] = kDebts;
    if (text.isEmpty() && g->footerCellText(summa, 0).isEmpty())
        state.SkipWithError("no footer");
}
BENCHMARK(BM_DebtSheetWithItsFooters)->Unit(benchmark::kMillisecond);

// --- The rename of a work with 5 000 assignments ----------------------------------------

void BM_BareUpdateOfTheAssignments(benchmark::State& state) {
    Bench& b = bench();
    int n = 0;
    for (auto _ : state) {
        const std::int64_t rows = b.db->execute(
            "update Posts set Name_Post = :N where ID_Post in (select IPost from PersonWork "
            "where IWork = :W)",
            {{"N", jet::Value::text("Wall " + std::to_string(++n))},
             {"W", jet::Value::integer(b.renamedWork)}});
        if (rows != kAssignments)
            state.SkipWithError("not every assignment renamed");
    }
}
BENCHMARK(BM_BareUpdateOfTheAssignments)->Unit(benchmark::kMillisecond);

// Leaving the form of a work: the posting posted, the view read again, the assignments
// renamed. Without assignments: a work of the same object that has none, the same
// steps with nothing to rename.
void leaveTheWorkForm(benchmark::State& state, bool withAssignments) {
    Bench& b = bench();
    b.selectObject(2);
    Page p("TabSheetWork");
    auto* works = static_cast<sheets::WorkSheet*>(p.sheet.get());
    works->activate();
    if (!withAssignments) {
        b.db->execute(
            "insert into Posts (Name_Post, ICurrency, Active, Commited) values ('Roof', 2, true, "
            "true)");
        b.db->execute("insert into Works (IObject, IPost) values (2, :P)",
                      {{"P", jet::Value::integer(b.db->lastInsertId())}});
        const std::int64_t roof = b.db->lastInsertId();
        data::ReopenKeepPosition(*works->view());
        works->view()->locate("ID_Work", jet::Value::integer(roof));
    }
    b.post->setMaster(works->view());
    int n = 0;
    for (auto _ : state) {
        b.post->edit();
        b.post->field("Name_Post").setAsString(QStringLiteral("Wall %1").arg(++n));
        works->formExit();
    }
    const std::string expected = "Wall " + std::to_string(n);
    // The Roof work is deleted here, and its posting is deleted by the destructor. With
    // assignments, every assignment must carry the last name, for example "Wall 7" after seven
    // passes.
    if (!withAssignments) {
        b.db->execute("delete from Works where IObject = 2 and ID_Work <> :W",
                      {{"W", jet::Value::integer(b.renamedWork)}});
    } else if (b.db->scalar("select count(*) from PersonWorkView where Name_Post = :N",
                            {{"N", jet::Value::text(expected)}})
                   .toInt() != kAssignments)
        state.SkipWithError("not every assignment renamed");
    // The posting dataset is detached before the sheet closes the view it followed.
    b.post->setMaster(nullptr);
    works->deactivate();
}

void BM_LeavingTheWorkFormWith5000Assignments(benchmark::State& state) {
    leaveTheWorkForm(state, true);
}
BENCHMARK(BM_LeavingTheWorkFormWith5000Assignments)->Unit(benchmark::kMillisecond);

void BM_LeavingTheWorkFormWithoutAssignments(benchmark::State& state) {
    leaveTheWorkForm(state, false);
}
BENCHMARK(BM_LeavingTheWorkFormWithoutAssignments)->Unit(benchmark::kMillisecond);

// --- A new assignment on an object of 20 000 works ----------------------------------------

void BM_NewAssignmentAmong20000Works(benchmark::State& state) {
    Bench& b = bench();
    b.selectObject(3);
    Page p("TabSheetPersonWork");
    auto* sheet = static_cast<sheets::PersonWorkSheet*>(p.sheet.get());
    sheet->activate();
    b.post->setMaster(sheet->view());
    // Every dataset the sheet opens counts.
    int opens = 0;
    for (data::Dataset* d : {static_cast<data::Dataset*>(sheet->viewDataset()),
                             static_cast<data::Dataset*>(sheet->editData()),
                             static_cast<data::Dataset*>(sheet->dsWorkView2()),
                             static_cast<data::Dataset*>(b.post.get())})
        QObject::connect(d, &data::Dataset::activeChanged, [&opens](bool on) { opens += on; });
    int made = 0;
    for (auto _ : state) {
        sheet->Insert();
        ++made;
    }
    state.counters["opens_per_insert"] = made ? double(opens) / made : 0;
    if (sheet->view()->recordCount() < made)
        state.SkipWithError("the assignments were not made");
    b.post->setMaster(nullptr);
    sheet->deactivate();
}
BENCHMARK(BM_NewAssignmentAmong20000Works)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// Always runs offscreen, whatever QT_QPA_PLATFORM is set to.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
