/*
 * Builds a throwaway database for the summary tests and fills it through small insert helpers. The
 * constructor creates the supplied database in a temporary directory, opens it, wraps the
 * connection in a runner, brings the schema up to date and adds one more ObjectTree row with ID 3.
 * Each add helper first calls addPost to insert a posting, then inserts a row in its own table
 * that points at that posting's key, and returns the new row's key. Every key is read back as the
 * column's maximum right after the insert, so each key relies on new rows getting the largest key.
 */
#include "SummaryDb.h"

#include <QGuiApplication>

#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"

namespace summarytest {

// Creates the application only when none exists, so repeated calls from several tests share one
// instance.
void ensureGuiApplication() {
    if (!QGuiApplication::instance()) {
        // Static storage because the application keeps referring to argc and argv after its
        // constructor returns.
        static int argc = 1;
        static char name[] = "summary_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);  // lives as long as the program
    }
}

// A default QDate, which is what the helpers' default date arguments give, is invalid and becomes
// a null value, so the column is left empty.
jet::Value dateValue(QDate d) {
    if (!d.isValid())
        return jet::Value();
    // Only year, month and day are set; the other fields of the date-time keep whatever
    // jet::DateTime starts with.
    jet::DateTime t;
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return jet::Value::date(t);
}

SummaryDb::SummaryDb() {
    path = dir.filePath("s.mdb").toStdString();
    // The file must exist before it is opened, and the upgrade below needs the runner built on the
    // open connection.
    db::createSuppliedDatabase(path);
    db = jet::Connection::open(path);
    runner = std::make_unique<db::SqlRunner>(*db);
    db::KeyTexts texts;
    // The insert comes after the upgrade so that it writes to the current schema.
    db::checkVersionAndUpgrade(*runner, texts, db::UpgradeContext{});
    db->execute(
        "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (3, 1, 2, 0, "
        "\"Other\");");
}

// A null result, such as max over an empty table, is returned as 0, so callers cannot tell null
// from zero.
std::int64_t SummaryDb::scalar(const std::string& sql, const jet::Params& params) {
    const jet::Value v = db->scalar(sql, params);
    return v.isNull() ? 0 : v.toInt();
}

// Every posting gets the same fixed date literal in the database's #...# date syntax; only the
// fields of the Posting vary.
std::int64_t SummaryDb::addPost(const Posting& p) {
    db->execute(
        "insert into Posts (Name_Post, Unit, ICurrency, Amount, Summa, Active, Commited, NDate) "
        "values (:N, :U, :C, :A, :S, :Act, :Com, #1/15/2024#);",
        {{"N", jet::Value::text(p.name)},
         {"U", jet::Value::text(p.unit)},
         {"C", jet::Value::integer(p.currency)},
         {"A", jet::Value::real(p.amount)},
         {"S", jet::Value::real(p.summa)},
         {"Act", jet::Value::boolean(p.active)},
         {"Com", jet::Value::boolean(p.commited)}});
    // The new key is taken as the largest ID_Post, which is right only while no other posting is
    // inserted in between.
    return scalar("select max(ID_Post) from Posts;");
}

std::int64_t SummaryDb::addWork(int object, const Posting& p, QDate begin, QDate end,
                                std::optional<double> completion) {
    // The posting is inserted first because the Works row needs its key in IPost.
    const std::int64_t post = addPost(p);
    db->execute(
        "insert into Works (IObject, IPost, BeginDate, EndDate, Completion) values (:O, :P, "
        "  :B, :E, :C);",
        {{"O", jet::Value::integer(object)},
         {"P", jet::Value::integer(post)},
         {"B", dateValue(begin)},
         {"E", dateValue(end)},
         {"C", completion ? jet::Value::real(*completion) : jet::Value()}});
    return scalar("select max(ID_Work) from Works;");
}

// The assignment points at a work key from addWork plus its own new posting, not at an object.
std::int64_t SummaryDb::addAssignment(std::int64_t work, const Posting& p) {
    const std::int64_t post = addPost(p);
    db->execute("insert into PersonWork (IWork, IPost) values (:W, :P);",
                {{"W", jet::Value::integer(work)}, {"P", jet::Value::integer(post)}});
    return scalar("select max(ID_PersonWork) from PersonWork;");
}

// Any of the three dates left at its default is stored as null through dateValue.
std::int64_t SummaryDb::addSupply(int object, const Posting& p, QDate ask, QDate buy, QDate set) {
    const std::int64_t post = addPost(p);
    db->execute(
        "insert into Supply (IObject, IPost, AskDate, BuyDate, SetDate) values (:O, :P, "
        ":A, :B, :S);",
        {{"O", jet::Value::integer(object)},
         {"P", jet::Value::integer(post)},
         {"A", dateValue(ask)},
         {"B", dateValue(buy)},
         {"S", dateValue(set)}});
    return scalar("select max(ID_Supply) from Supply;");
}

// Like the other helpers, but the RasMat row carries only the object and the posting.
std::int64_t SummaryDb::addConsumption(int object, const Posting& p) {
    const std::int64_t post = addPost(p);
    db->execute("insert into RasMat (IObject, IPost) values (:O, :P);",
                {{"O", jet::Value::integer(object)}, {"P", jet::Value::integer(post)}});
    return scalar("select max(ID_RasMat) from RasMat;");
}

// The incoming flag tells received payments from paid-out ones in the Pays row.
std::int64_t SummaryDb::addPay(int object, const Posting& p, bool incoming) {
    const std::int64_t post = addPost(p);
    db->execute("insert into Pays (IObject, IPost, Incoming) values (:O, :P, :I);",
                {{"O", jet::Value::integer(object)},
                 {"P", jet::Value::integer(post)},
                 {"I", jet::Value::boolean(incoming)}});
    return scalar("select max(ID_Pay) from Pays;");
}

}  // namespace summarytest
