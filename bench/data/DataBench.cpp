// Opening the works view of one object with 100 000 works through a dataset,
// against a bare sqlite3_step loop over the same translated statement and
// against Qt's QSqlQueryModel fetched to the end; ReopenKeepPosition at row
// 50 000; Locate on two text fields; memory per row; an edit dataset following
// the view, linked on the client or by a parameter.
//
// The database is generated once into MARVOLIN_BENCH_DATA_DB (default
// /tmp/marvolin_data_bench.db) and reused while it holds the expected rows.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

#include "data/Dataset.h"
#include "data/Helpers.h"
#include "jet/Connection.h"

namespace {

// Works on object 1, the object that every benchmark opens.
constexpr int kWorks = 100000;
constexpr int kOtherWorks = 2000;  // on a second object, so the condition has work to do

// The works view filtered by the :ID_Object parameter, with lines ending in CRLF.
const char* kWorkView = "select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n1=1\r\n;";

// The environment path wins when it is set and not empty; otherwise the built-in path is used.
std::string databasePath() {
    const char* p = std::getenv("MARVOLIN_BENCH_DATA_DB");
    return p && *p ? p : "/tmp/marvolin_data_bench.db";
}

// Four tables and two views. PostView left-joins Posts to Currency and turns the Active and
// Commited bits into "+" or "-" with IIf. WorkView left-joins Works to ObjectTree and PostView, so
// a work keeps its row even without a matching object or post, and exposes ObjectTree.ID as
// ID_Object for the condition in kWorkView.
void createSchema(jet::Connection& db) {
    db.execute(
        "create table ObjectTree (ID int IDENTITY UNIQUE PRIMARY KEY, OwnerID int, Type smallint, "
        "State smallint, Title text(100), Path text(250), SpecCourseUSD decimal(6,2), "
        "SpecCourseEURO decimal(6,2), AdditionalExpenses decimal(6,2), EstimatedProfit "
        "decimal(6,2), "
        "IncidentalExpenses decimal(6,2), GeneralDiscount decimal(6,2))");
    db.execute(
        "create table Posts (ID_Post int IDENTITY UNIQUE PRIMARY KEY, Name_Post text(250), "
        "Amount decimal(18,2), Required decimal(18,2), Plan decimal(18,2), Unit text(25), "
        "Cost decimal(18,6), Summa decimal(18,6), ICurrency int, NDate datetime, Active bit, "
        "Commited bit, Comments text(250), NChanged datetime, Discount decimal(18,2), "
        "Markup decimal(18,2))");
    db.execute(
        "create table [Currency] (ID_Currency int IDENTITY UNIQUE PRIMARY KEY, Name_Currency "
        "text(25))");
    db.execute(
        "create table Works (ID_Work int IDENTITY UNIQUE PRIMARY KEY, IObject int, IPost int, "
        "BeginDate datetime, EndDate datetime, PersonAmountU decimal(6,2), PersonAmountH "
        "decimal(6,2), "
        "ImageFile text(250), Completion decimal(18,2))");
    db.execute(
        "Create view PostView as SELECT Posts.Name_Post, Posts.Amount, Posts.Unit, Posts.Required, "
        "Posts.Plan, Posts.Cost, Currency.Name_Currency, Posts.Summa, Posts.Comments, Posts.NDate, "
        "IIf(Posts.Active,\"+\",\"-\") AS Active, IIf(Posts.Commited,\"+\",\"-\") AS Commited, "
        "Posts.ID_Post, Currency.ID_Currency FROM Posts LEFT JOIN [Currency] ON Posts.ICurrency = "
        "Currency.ID_Currency;");
    db.execute(
        "Create view WorkView as SELECT ObjectTree.Path AS Title, PostView.Name_Post, "
        "Works.BeginDate, "
        "Works.EndDate, Works.PersonAmountU, Works.PersonAmountH, PostView.Amount, "
        "PostView.Required, "
        "PostView.Plan, PostView.Unit, PostView.Cost, PostView.Name_Currency, PostView.Summa, "
        "PostView.Active, Works.ImageFile, Works.Completion, PostView.Commited, PostView.NDate, "
        "PostView.Comments, Works.ID_Work, ObjectTree.ID AS ID_Object, PostView.ID_Post, "
        "PostView.ID_Currency FROM (Works LEFT JOIN ObjectTree ON Works.IObject=ObjectTree.ID) "
        "LEFT "
        "JOIN PostView ON Works.IPost=PostView.ID_Post;");
}

void fill(jet::Connection& db) {
    // All the inserts share one transaction, committed at the end.
    db.begin();
    // Four currencies; the posts below use ICurrency 2, 3 or 4.
    for (const char* c : {"рубль", "доллар", "евро", "у.е."})
        db.execute("insert into [Currency] (Name_Currency) values (:n)",
                   {{"n", jet::Value::text(c)}});
    db.execute(
        "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (0, 1, 1, 'Дом на "
        "Лесной', "
        "'Объекты\\Дом на Лесной')");
    db.execute(
        "insert into ObjectTree (OwnerID, Type, State, Title, Path) values (0, 1, 1, 'Дача', "
        "'Объекты\\Дача')");
    jet::Statement post = db.prepare(
        "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, "
        "Commited, "
        "Comments) values (:n, :a, :u, :c, :s, :cur, :d, :act, :com, :cm)");
    jet::Statement work = db.prepare(
        "insert into Works (IObject, IPost, BeginDate, PersonAmountH) values (:o, :p, :b, :h)");
    const char* units[] = {"м2", "м3", "шт", "п.м", "кг", "т", "компл"};
    const char* names[] = {"Штукатурка стен",  "Кладка кирпича",   "Укладка плитки",
                           "Монтаж кровли",    "Покраска потолка", "Электромонтаж",
                           "Устройство стяжки"};
    // One post and one work per step, 102 000 of each in all. The day stays at 28 or below, so
    // every month is valid. For i = 100: amount 4, cost 19.5, summa 78, currency 3, inactive and
    // not committed, and it has the comment text because 100 is a multiple of 5.
    for (int i = 0; i < kWorks + kOtherWorks; ++i) {
        jet::DateTime d;
        d.year = 2006 + i % 3;
        d.month = 1 + i % 12;
        d.day = 1 + i % 28;
        const double amount = 1 + i % 97;
        const double cost = 10.5 + i % 13;
        // Name_Post carries i, so every post name is unique.
        post.bind({{"n", jet::Value::text(std::string(names[i % 7]) + " " + std::to_string(i))},
                   {"a", jet::Value::real(amount)},
                   {"u", jet::Value::text(units[i % 7])},
                   {"c", jet::Value::real(cost)},
                   {"s", jet::Value::real(amount * cost)},
                   {"cur", jet::Value::integer(2 + i % 3)},
                   {"d", jet::Value::date(d)},
                   {"act", jet::Value::boolean(i % 10 != 0)},
                   {"com", jet::Value::boolean(i % 3 == 0)},
                   {"cm", i % 5 == 0 ? jet::Value::text("по смете") : jet::Value()}});
        post.execute();
        // Resetting lets each prepared statement be bound and run again.
        post.reset();
        // Runs after the post insert, so lastInsertId is that post's ID; the first kWorks works go
        // to object 1 and the rest to object 2.
        work.bind({{"o", jet::Value::integer(i < kWorks ? 1 : 2)},
                   {"p", jet::Value::integer(db.lastInsertId())},
                   {"b", jet::Value::date(d)},
                   {"h", jet::Value::real(i % 8)}});
        work.execute();
        work.reset();
    }
    db.commit();
}

// The shared database connection of the benchmarks, made on first use.
jet::Connection& connection() {
    // Made once, on first call. An existing file is reused only if it opens, has WorkView and
    // holds exactly kWorks works on object 1. An open or query error is caught and, like a wrong
    // count, leads to deleting the file and generating a new one.
    static std::unique_ptr<jet::Connection> db = [] {
        const std::string path = databasePath();
        std::unique_ptr<jet::Connection> c;
        if (std::filesystem::exists(path)) {
            try {
                c = jet::Connection::open(path);
                if (c->viewExists("WorkView") &&
                    c->scalar("select count(*) from Works where IObject = 1").toInt() == kWorks)
                    return c;
            } catch (const jet::Error&) {
            }
            c.reset();
            std::filesystem::remove(path);
        }
        c = jet::Connection::open(path, jet::Connection::OpenMode::ReadWriteCreate);
        createSchema(*c);
        fill(*c);
        return c;
    }();
    return *db;
}

// Points the dataset at the works view of object 1 without opening it; callers open it.
void openView(data::Dataset& ds) {
    ds.setConnection(&connection());
    ds.setCommandText(kWorkView);
    ds.setParam("ID_Object", jet::Value::integer(1));
}

void BM_OpenWorkView_Dataset(benchmark::State& state) {
    data::Dataset ds;
    openView(ds);
    std::size_t bytes = 0;
    int rows = 0;
    for (auto _ : state) {
        // Each iteration runs a full open, reads the row count and the memory held, and closes, so
        // the next open starts from a closed dataset.
        ds.open();
        rows = ds.recordCount();
        bytes = ds.rowMemoryBytes();
        ds.close();
    }
    state.counters["rows"] = rows;
    // Divides the memory held by the row count, e.g. 30 000 000 bytes over 100 000 rows gives 300.
    state.counters["bytes_per_row"] = double(bytes) / rows;
    // Items are rows, so the report shows rows per second.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_OpenWorkView_Dataset)->Unit(benchmark::kMillisecond);

void BM_OpenWorkView_SqliteStep(benchmark::State& state) {
    jet::Connection& db = connection();
    // The same translation the dataset gets, so both sides run one statement.
    const std::string sql = db.translate(kWorkView);
    int rows = 0;
    std::size_t valueBytes = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // Prepared inside the loop so the timing covers what an open does, prepare included; on
        // failure the benchmark is marked skipped and the function returns.
        if (sqlite3_prepare_v2(db.handle(), sql.c_str(), int(sql.size()), &st, nullptr) !=
            SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db.handle()));
            return;
        }
        // The parameter is bound by name; if the name isn't found, the index is 0 and position 1
        // is used instead.
        const int p = sqlite3_bind_parameter_index(st, ":ID_Object");
        sqlite3_bind_int64(st, p > 0 ? p : 1, 1);
        const int n = sqlite3_column_count(st);
        rows = 0;
        valueBytes = 0;
        std::int64_t sum = 0;
        // Every column of every row is read by type into sum, so the reads can't be dropped.
        // valueBytes counts 8 per number and the UTF-8 length of text, e.g. "м2" counts 3; blobs
        // and nulls add nothing.
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                    case SQLITE_INTEGER:
                        sum += sqlite3_column_int64(st, i);
                        valueBytes += 8;
                        break;
                    case SQLITE_FLOAT:
                        sum += std::int64_t(sqlite3_column_double(st, i));
                        valueBytes += 8;
                        break;
                    case SQLITE_TEXT: {
                        const unsigned char* t = sqlite3_column_text(st, i);
                        const int len = sqlite3_column_bytes(st, i);
                        sum += len + (len ? t[0] : 0);
                        valueBytes += std::size_t(len);
                        break;
                    }
                    case SQLITE_BLOB:
                        sum += sqlite3_column_bytes(st, i);
                        break;
                    default:
                        break;
                }
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = rows;
    // Raw value bytes per row, to set beside the dataset's bytes_per_row.
    state.counters["value_bytes_per_row"] = double(valueBytes) / rows;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_OpenWorkView_SqliteStep)->Unit(benchmark::kMillisecond);

void BM_OpenWorkView_QSqlQueryModel(benchmark::State& state) {
    jet::Connection& jet = connection();
    const QString sql = QString::fromStdString(jet.translate(kWorkView));
    const QString name = QStringLiteral("bench");
    // Reuses the connection named bench if an earlier run registered it, else adds a SQLite driver
    // connection; either way it opens the same file as the jet connection.
    QSqlDatabase qdb = QSqlDatabase::contains(name)
                           ? QSqlDatabase::database(name)
                           : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    qdb.setDatabaseName(QString::fromStdString(databasePath()));
    if (!qdb.isOpen() && !qdb.open()) {
        state.SkipWithError(qdb.lastError().text().toStdString().c_str());
        return;
    }
    int rows = 0;
    {
        QSqlQueryModel model;
        for (auto _ : state) {
            QSqlQuery q(qdb);
            q.prepare(sql);
            q.bindValue(QStringLiteral(":ID_Object"), 1);
            // A failed exec marks the benchmark skipped and leaves the loop.
            if (!q.exec()) {
                state.SkipWithError(q.lastError().text().toStdString().c_str());
                break;
            }
            model.setQuery(std::move(q));
            // QSqlQueryModel fetches in batches, so fetchMore runs until canFetchMore is false and
            // the model holds every row; clear then empties it for the next pass.
            while (model.canFetchMore())
                model.fetchMore();
            rows = model.rowCount();
            model.clear();
        }
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_OpenWorkView_QSqlQueryModel)->Unit(benchmark::kMillisecond);

void BM_ReopenKeepPosition_Row50000(benchmark::State& state) {
    data::Dataset ds;
    openView(ds);
    ds.open();
    // Set once; each reopen has to land back on 50 000, or the run is marked with an error.
    ds.setRecNo(50000);
    for (auto _ : state) {
        data::ReopenKeepPosition(ds);
        if (ds.recNo() != 50000)
            state.SkipWithError("lost the position");
    }
    state.counters["rows"] = ds.recordCount();
}
BENCHMARK(BM_ReopenKeepPosition_Row50000)->Unit(benchmark::kMillisecond);

void BM_Locate_TwoTextFields(benchmark::State& state) {
    data::Dataset ds;
    openView(ds);
    ds.open();
    // A row near the end: every locate walks almost all 100 000 rows.
    const int target = kWorks - 3;
    ds.setRecNo(target);
    // The key is taken from the target row; Name_Post holds the post's index, so the pair matches
    // one row only.
    const std::vector<jet::Value> key{ds.field("Name_Post").value(), ds.field("Unit").value()};
    for (auto _ : state) {
        // Each locate starts from the first row.
        ds.first();
        if (!ds.locate("Name_Post;Unit", key) || ds.recNo() != target)
            state.SkipWithError("not found");
    }
    state.counters["rows"] = ds.recordCount();
}
BENCHMARK(BM_Locate_TwoTextFields)->Unit(benchmark::kMicrosecond);

// The chart's edit dataset follows the works view one row at a time: linked on
// the client it narrows the whole Works table it read once at each move; linked
// by a parameter it reads its one row again.
void chartDetail(benchmark::State& state, const char* statement) {
    // The master link is set before either dataset opens, and the view opens before the detail;
    // the view then starts halfway through.
    data::Dataset view, work;
    openView(view);
    work.setConnection(&connection());
    work.setCommandText(statement);
    work.setMaster(&view);
    work.setMasterFields("ID_Work");
    view.open();
    work.open();
    view.setRecNo(kWorks / 2);
    // next followed by prior returns to the same row with two master moves, the two items counted
    // per iteration; the detail must then hold one row carrying the master's ID_Work.
    for (auto _ : state) {
        view.next();
        view.prior();
        if (work.recordCount() != 1 ||
            work.field("ID_Work").asInteger() != view.field("ID_Work").asInteger())
            state.SkipWithError("the detail does not follow");
    }
    // Shows how much memory the detail keeps under each kind of link.
    state.counters["detail_bytes_held"] = double(work.rowMemoryBytes());
    state.SetItemsProcessed(state.iterations() * 2);  // master moves
}

void BM_ChartDetail_ClientLink(benchmark::State& state) {
    // No where clause: the detail reads every work and narrows them on the client.
    chartDetail(state, "select  *  from Works;");
}
BENCHMARK(BM_ChartDetail_ClientLink)->Unit(benchmark::kMicrosecond);

void BM_ChartDetail_Parameter(benchmark::State& state) {
    // The parameter name matches the master field ID_Work.
    chartDetail(state, "select  *  from [Works]\r\nwhere ID_Work = :ID_Work;");
}
BENCHMARK(BM_ChartDetail_Parameter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A QCoreApplication is made before the Qt SQL connection; no widgets are used.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags end the run with status 1 before any database work.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    connection();  // generate the database before timing anything
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
