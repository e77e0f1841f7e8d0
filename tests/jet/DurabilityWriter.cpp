/*
 * Builds a small bookkeeping database, writes numbered operations into it one transaction each,
 * and audits what a file holds afterwards. createSchema must run first. runOperation picks one of
 * four kinds from op modulo 4 and, in the same transaction, always ends by writing the op number
 * to OpLog, so an operation's data and its log row are committed together or not at all.
 * lastOperation reads the highest logged number so a writer can resume after it. halfOperations
 * runs queries that each count rows breaking one rule of whole operations.
 */
#include "DurabilityWriter.h"

#include "jet/Transaction.h"

namespace jet::durability {

namespace {

// The kind is op % Kinds, for example op 7 gives 3, DeleteWork. The value 2 of TimesheetDay is
// also written literally in halfOperations' OpLog query, so the two must agree.
enum Kind { Work = 0, Payment = 1, TimesheetDay = 2, DeleteWork = 3, Kinds = 4 };

std::int64_t count(Connection& c, const char* sql) {
    return c.scalar(sql).toInt();
}

}  // namespace

// Only Posts is checked, so a file that already has it is left untouched. Otherwise all five
// tables and the single Tabel row are created in one transaction and appear together.
void createSchema(Connection& c) {
    if (c.tableExists("Posts"))
        return;
    Transaction t(c);
    c.execute(
        "create table Posts ( ID_Post int IDENTITY UNIQUE PRIMARY KEY, Name text(100) null, "
        "Summa money null, DatePost datetime null, Op int null )");
    c.execute("create table Works ( ID_Work counter PRIMARY KEY, IPost int, IObject int )");
    c.execute(
        "create table Pays ( ID_Pay counter PRIMARY KEY, IPost int, IPerson int, Incoming bit )");
    c.execute(
        "create table Tabel ( ID_Tabel counter PRIMARY KEY, IPerson int, Month int, Hours "
        "decimal(10,2) )");
    c.execute("create table OpLog ( Op int PRIMARY KEY, Kind int )");
    // The one timesheet row that each TimesheetDay operation adds 8 hours to. Starting from 0 lets
    // halfOperations require exactly 8 hours per logged day.
    c.execute("insert into Tabel (IPerson, Month, Hours) values (1, 6, 0)");
    t.commit();
}

void runOperation(Connection& c, std::int64_t op) {
    const Params number = {{"Op", Value::integer(op)}};
    Transaction t(c);
    // A negative op leaves a negative remainder that matches no case, so only the OpLog row would
    // be written.
    switch (op % Kinds) {
        case Work:
        case Payment: {
            // Summa comes from the op number, for example op 1001 gives 1001 % 1000 + 0.25 = 1.25.
            c.execute(
                "insert into Posts (Name, Summa, DatePost, Op) values (:Name, :Summa, Date(), "
                ":Op)",
                {{"Name", Value::text("Операция " + std::to_string(op))},
                 {"Summa", Value::real(double(op % 1000) + 0.25)},
                 {"Op", Value::integer(op)}});
            // The new posting's ID is taken as max(ID_Post), which is the row just inserted only
            // while IDs grow and no other writer inserts in between.
            const Value post = c.scalar("select max(ID_Post) from Posts");
            if (op % Kinds == Work)
                c.execute("insert into Works (IPost, IObject) values (:IPost, 7)",
                          {{"IPost", post}});
            else
                c.execute("insert into Pays (IPost, IPerson, Incoming) values (:IPost, 1, false)",
                          {{"IPost", post}});
            break;
        }
        case TimesheetDay:
            // No row is added here; the days are counted from OpLog rows of this kind.
            c.execute("update Tabel set Hours = Hours + 8 where IPerson = 1 and Month = 6");
            break;
        case DeleteWork: {
            // the oldest work goes, its posting after it
            const Value post = c.scalar("select top 1 IPost from Works order by ID_Work");
            // With Works empty the query yields null, and the operation writes only its OpLog row.
            // For example, a writer starting at op 1 reaches op 3 after a payment and a timesheet
            // day, with no work yet.
            if (!post.isNull()) {
                c.execute("delete * from Works where IPost = :IPost", {{"IPost", post}});
                c.execute("delete * from Posts where ID_Post = :IPost", {{"IPost", post}});
            }
            break;
        }
    }
    // Writing the log row inside the same transaction is what lets lastOperation and
    // halfOperations match the data against the log.
    c.execute("insert into OpLog (Op, Kind) values (:Op, :Kind)",
              {number[0], {"Kind", Value::integer(op % Kinds)}});
    t.commit();
}

std::int64_t lastOperation(Connection& c) {
    const Value v = c.scalar("select max(Op) from OpLog");
    // max over an empty OpLog is null, so a fresh file reports 0 and the writer starts at op 1.
    return v.isNull() ? 0 : v.toInt();
}

// Each broken rule adds one line naming it and its count. An empty result means no rule failed.
std::string halfOperations(Connection& c) {
    std::string wrong;
    auto expectZero = [&](const char* what, const char* sql) {
        const std::int64_t n = count(c, sql);
        if (n != 0)
            wrong += std::string(what) + ": " + std::to_string(n) + "\n";
    };
    expectZero("postings without a record",
               "select count(*) from Posts where not exists (select * from Works where "
               "Works.IPost = Posts.ID_Post) and not exists (select * from Pays where Pays.IPost "
               "= Posts.ID_Post)");
    expectZero("works without a posting",
               "select count(*) from Works where not exists (select * from Posts where "
               "Posts.ID_Post = Works.IPost)");
    expectZero("payments without a posting",
               "select count(*) from Pays where not exists (select * from Posts where "
               "Posts.ID_Post = Pays.IPost)");
    expectZero("postings of an operation not logged",
               "select count(*) from Posts where not exists (select * from OpLog where OpLog.Op "
               "= Posts.Op)");
    // For example, 5 logged days must leave Hours at 40.
    const std::int64_t days = count(c, "select count(*) from OpLog where Kind = 2");
    const std::int64_t hours = count(c, "select CLng(Hours) from Tabel");
    if (hours != 8 * days)
        wrong += "timesheet hours " + std::to_string(hours) + " for " + std::to_string(days) +
                 " days logged\n";
    // Operations are numbered from 1 without skipping, and each logs one row. The row count
    // therefore equals the largest number only when none is missing: 3 rows with a maximum of 4
    // means one row was lost. An empty log passes, since both are 0.
    const std::int64_t logged = count(c, "select count(*) from OpLog");
    if (logged != lastOperation(c))
        wrong += "operations logged with a gap: " + std::to_string(logged) + " rows up to " +
                 std::to_string(lastOperation(c)) + "\n";
    return wrong;
}

}  // namespace jet::durability
