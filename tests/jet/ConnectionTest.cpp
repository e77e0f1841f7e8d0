/*
 * Exercises Connection end to end. It covers opening missing, foreign and read-only files,
 * named-parameter binding and Statement stepping, affected-row counts and explicit transactions.
 * It also checks the catalogue queries for tables, views, procedures and columns, and a
 * translation cache that must notice redefined procedures and schema changes. A last test closes a
 * connection and reopens the same object after another connection has altered the file. Most tests
 * use a TempDatabase file; two use an in-memory database.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;
using test::TempDatabase;

// A ReadWrite open of a path that does not exist must fail with kind Open and name the path in the
// message.
TEST(JetConnection, OpenFailsClearlyOnMissingFileAndOnForeignFile) {
    TempDatabase db;
    try {
        Connection::open(db.path(), Connection::OpenMode::ReadWrite);
        FAIL() << "a missing file opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Open);
        EXPECT_NE(std::string(e.what()).find(db.path()), std::string::npos) << e.what();
    }
    {
        // Writes plain text to the same path, so the second open meets a foreign file rather than
        // a missing one.
        std::ofstream f(db.path());
        f << "this is not a database file, it only has some text in it. " << std::string(2000, 'x');
    }
    try {
        Connection::open(db.path(), Connection::OpenMode::ReadWrite);
        FAIL() << "a text file opened as a database";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Open);
    }
}

TEST(JetConnection, CreatesWhenAskedAndReopensWithData) {
    TempDatabase db;
    {
        auto c = db.open();
        c->execute("create table T ( ID counter, Name text(20) )");
        c->execute("insert into T (Name) values (\"a\")");
        // The first counter value is 1.
        EXPECT_EQ(c->lastInsertId(), 1);
    }
    auto c = Connection::open(db.path(), Connection::OpenMode::ReadOnly);
    EXPECT_EQ(render(c->query("select ID, Name from T")), "1|a");
    // The ReadOnly connection must refuse a write with an Error.
    EXPECT_THROW(c->execute("insert into T (Name) values (\"b\")"), Error);
}

TEST(JetConnection, NamedParametersBindByNameAnyCaseAndRepeat) {
    TempDatabase db;
    auto c = db.open();
    c->execute(
        "create table T ( ID counter, IObject int, Name text(20), NDate datetime, Flag bit )");
    // Keys show that a leading colon and letter case don't matter when binding: this one map
    // serves both spellings used in the two inserts.
    Params p = {{":ID_Object", Value::integer(7)},
                {"name", Value::text("x")},
                {"D", Value::date({2026, 3, 1})},
                {"F", Value::boolean(true)}};
    EXPECT_EQ(
        c->execute("insert into T (IObject, Name, NDate, Flag) values (:ID_Object, :Name, :D, :F)",
                   p),
        1);
    EXPECT_EQ(
        c->execute("insert into T (IObject, Name, NDate, Flag) values (:ID_Object, :name, :d, :f)",
                   p),
        1);
    Statement st =
        c->prepare("select Name, NDate, Flag from T where IObject = :id_object and :ID_OBJECT > 0");
    // Both spellings in the query collapse to one lowercased parameter name.
    ASSERT_EQ(st.parameterNames(), std::vector<std::string>{"id_object"});
    st.bind("ID_Object", Value::integer(7));
    st.bind("Unknown", Value::integer(1));  // ignored
    int rows = 0;
    while (st.next()) {
        ++rows;
        EXPECT_EQ(st.value(0), Value::text("x"));
        EXPECT_EQ(st.value(1), Value::date({2026, 3, 1}));
        EXPECT_EQ(st.value(2), Value::boolean(true));
    }
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(st.next());  // stays at the end
    st.reset();
    EXPECT_TRUE(st.next());
    st.bind("id_object", Value::integer(8));  // rebinding starts a new run
    EXPECT_FALSE(st.next());
    EXPECT_EQ(
        c->scalar("select count(*) from T where IObject = :x", {{"x", Value::integer(8)}}).toInt(),
        0);
    // A query with no rows gives a null scalar rather than throwing.
    EXPECT_TRUE(c->scalar("select Name from T where 1 = 0").isNull());
}

TEST(JetConnection, RowsAffectedAndTransactions) {
    TempDatabase db;
    auto c = db.open();
    c->execute("create table T ( ID counter, V int )");
    for (int i = 0; i < 5; ++i)
        c->execute("insert into T (V) values (:v)", {{"v", Value::integer(i)}});
    // V values 2, 3 and 4 match, so 3 rows become 12, 13 and 14; the delete below then removes
    // exactly those 3 before the rollback restores them.
    EXPECT_EQ(c->execute("update T set V = V + 10 where V >= 2"), 3);
    c->begin();
    EXPECT_EQ(c->execute("delete * from T where V > 10"), 3);
    c->rollback();
    EXPECT_EQ(c->scalar("select count(*) from T").toInt(), 5);
    c->begin();
    c->execute("delete from T where V = 0");
    c->commit();
    EXPECT_EQ(c->scalar("select count(*) from T").toInt(), 4);
    // A select changes no rows, so execute reports 0.
    EXPECT_EQ(c->execute("select * from T"), 0);
}

TEST(JetConnection, CatalogueKnowsTablesViewsProceduresAndColumns) {
    TempDatabase db;
    auto c = db.open();
    c->execute(
        "create table [Parameters] ( ID_Parameter int IDENTITY UNIQUE PRIMARY KEY, Name_Parameter "
        "varchar(50) null )");
    c->execute("create view ParamView as select Name_Parameter from [Parameters]");
    c->execute("Create procedure ClearAll as delete * from [Parameters]");
    // Lookups ignore case, and tables, views and procedures are separate kinds: a view is not a
    // table, and a procedure is not a view.
    EXPECT_TRUE(c->tableExists("parameters"));
    EXPECT_FALSE(c->tableExists("ParamView"));
    EXPECT_TRUE(c->viewExists("paramview"));
    EXPECT_TRUE(c->procedureExists("ClearAll"));
    EXPECT_FALSE(c->viewExists("ClearAll"));
    EXPECT_TRUE(c->columnExists("Parameters", "name_parameter"));
    EXPECT_FALSE(c->columnExists("Parameters", "Other"));
    EXPECT_EQ(c->tableNames(), std::vector<std::string>{"Parameters"});
    EXPECT_EQ(c->viewNames(), std::vector<std::string>{"ParamView"});
    auto cols = c->tableColumns("PARAMETERS");
    ASSERT_EQ(cols.size(), 2u);
    // An int IDENTITY UNIQUE PRIMARY KEY column is reported as a Counter that is both
    // autoincrement and primary key.
    EXPECT_EQ(cols[0].type, ColumnType::Counter);
    EXPECT_TRUE(cols[0].autoIncrement);
    EXPECT_TRUE(cols[0].primaryKey);
    EXPECT_EQ(cols[1].type, ColumnType::Text);
    EXPECT_EQ(cols[1].size, 50);
}

// Schema changes in a rolled-back transaction also vanish from the catalogue, whether the
// transaction is driven by begin and rollback calls or by SQL statements.
TEST(JetConnection, RolledBackSchemaChangesAreForgotten) {
    TempDatabase db;
    auto c = db.open();
    c->execute("create table T ( A int )");
    c->begin();
    c->execute("alter table T add column B text(5)");
    EXPECT_TRUE(c->columnExists("T", "B"));
    c->execute("create view V as select B from T");
    c->rollback();
    EXPECT_FALSE(c->columnExists("T", "B"));
    EXPECT_FALSE(c->viewExists("V"));
    EXPECT_THROW(c->query("select B from T"), Error);
    c->execute("begin transaction");
    c->execute("create table U ( X int )");
    c->execute("rollback");
    EXPECT_FALSE(c->tableExists("U"));
}

TEST(JetConnection, ExecuteFollowsAProcedureMadeAgain) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    c->execute("create table T ( X int )");
    for (int i = 1; i <= 3; ++i)
        c->execute("insert into T (X) values (" + std::to_string(i) + ")");
    c->execute("Create procedure P as delete * from T where X = 1");
    EXPECT_EQ(c->execute("Execute P"), 1);
    c->execute("drop view P");
    c->execute("Create procedure P as delete * from T where X > 1");
    EXPECT_EQ(c->execute("Execute P"), 2);  // the same text runs the new procedure
    // many distinct statements pass through the bounded cache and still translate right
    for (int i = 0; i < 700; ++i)
        EXPECT_EQ(c->scalar("select count(*) + " + std::to_string(i) + " from T").toInt(), i);
    // After hundreds of other statements pass through the cache, P still runs its second body; the
    // rows with X > 1 are already gone, so 0.
    EXPECT_EQ(c->execute("Execute P"), 0);
}

// The same query translates to the same text twice, and to different text once T is recreated with
// A as an int.
TEST(JetConnection, TranslationIsCachedAndFollowsSchemaChanges) {
    TempDatabase db;
    auto c = db.open();
    c->execute("create table T ( A text(10), B int )");
    const std::string q = "select A + A as X from T";
    std::string first = c->translate(q);
    EXPECT_EQ(c->translate(q), first);
    EXPECT_NE(first.find("||"), std::string::npos) << first;  // texts: native concatenation
    c->execute("drop table T");
    c->execute("create table T ( A int, B int )");
    std::string second = c->translate(q);
    EXPECT_NE(second.find(" + "), std::string::npos) << second;  // numbers now: native addition
}

}  // namespace
}  // namespace jet

namespace jet {
namespace {

// Around a copy of the file the connection closes and opens again; whoever holds
// the object goes on with it, and nothing runs while it is closed.
TEST(ConnectionReopen, TheSameObjectWorksAfterAReopenAndRefusesWorkWhileClosed) {
    test::TempDatabase db;
    auto c = db.open();
    c->execute("create table T ( ID counter PRIMARY KEY, Name text(20) null )");
    c->execute("insert into T (Name) values (\"before\")");
    // A raw pointer to the same object shows that reopen revives this connection rather than
    // making a new one.
    Connection* held = c.get();
    c->close();
    EXPECT_FALSE(held->isOpen());
    EXPECT_FALSE(held->inTransaction());
    for (const char* sql : {"select count(*) from T", "insert into T (Name) values (\"x\")"}) {
        try {
            held->execute(sql);
            ADD_FAILURE() << "ran while closed: " << sql;
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::Misuse);
            // Reads and writes alike fail with Misuse and a message containing "is closed".
            EXPECT_NE(std::string(e.what()).find("is closed"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(held->tableExists("T"), Error);
    // the file changes while closed: the reopened connection sees the new schema
    {
        // A second connection changes the file and goes out of scope before held reopens.
        auto other = db.open();
        other->execute("alter table T add column Extra int null");
        other->execute("insert into T (Name, Extra) values (\"other\", 5)");
    }
    held->reopen();
    EXPECT_TRUE(held->isOpen());
    EXPECT_TRUE(held->columnExists("T", "Extra"));
    EXPECT_EQ(test::render(held->query("select Name, Extra from T order by ID")),
              "before|~\nother|5");
    held->execute("insert into T (Name, Extra) values (\"after\", 6)");
    // Only 5 and 6 are non-null Extra values, so the sum is 11.
    EXPECT_EQ(held->scalar("select sum(Extra) from T").toInt(), 11);
}

}  // namespace
}  // namespace jet
