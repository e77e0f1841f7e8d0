// Statements that change data or schema: each case runs on a fresh database holding the
// small fixture below, then checks what a query returns afterwards.
#include <gtest/gtest.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

// Fixture run before each case. Post 1 is active and has a plan; post 2 is inactive and mostly
// null. Works 1 and 2 point at posts 1 and 2, for objects 2 and 3, and WorkView left-joins them.
// There are two roles, two targets with codes 10 and 20, and one Oper row for role 1 on target 10.
// Every expected string below follows from these rows.
const std::vector<std::string> kBase = {
    "create table Posts ( ID_Post counter PRIMARY KEY, Name_Post text(250) null, Amount "
    "decimal(18,2) null, "
    "Unit text(25) null, Cost decimal(18,6) null, Summa decimal(18,6) null, ICurrency int null, "
    "NDate datetime "
    "null, Active bit, Plan decimal(18,2) null )",
    "create table Works ( ID_Work counter PRIMARY KEY, IObject int null, IPost int null, "
    "PersonAmountU "
    "decimal(6,2) null )",
    "create table Roles ( ID_Role int IDENTITY UNIQUE PRIMARY KEY, Name_Role varchar(25) null )",
    "create table Targets ( ID_Target int IDENTITY UNIQUE PRIMARY KEY, Name_Target varchar(100) "
    "null, CodeTarget "
    "int null )",
    "create table Oper ( ID_Oper int IDENTITY UNIQUE PRIMARY KEY, IRole int null, CodeOper "
    "varchar(4) null, "
    "CodeTarget int null )",
    "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, Plan) "
    "values "
    "(\"Кладка\", 10, \"м2\", 1.5, 15, 2, #1/15/2026#, true, 12)",
    "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active) values "
    "(\"Новая\", null, null, null, 3, 3, #1/16/2026#, false)",
    "insert into Works (IObject, IPost, PersonAmountU) values (2, 1, 1.5)",
    "insert into Works (IObject, IPost) values (3, 2)",
    "create view WorkView as SELECT Posts.Name_Post, Posts.Amount, Posts.Unit, Posts.Cost, "
    "Posts.Summa, "
    "Posts.ICurrency AS ID_Currency, Works.ID_Work, Works.IObject AS ID_Object, Posts.ID_Post, "
    "Works.PersonAmountU FROM Works LEFT JOIN Posts ON Works.IPost = Posts.ID_Post",
    "insert into Roles (Name_Role) values (\"Admin\")",
    "insert into Roles (Name_Role) values (\"Guest\")",
    "insert into Targets (Name_Target, CodeTarget) values (\"Works\", 10)",
    "insert into Targets (Name_Target, CodeTarget) values (\"Supply\", 20)",
    "insert into Oper (IRole, CodeOper, CodeTarget) values (1, \"RAED\", 10)",
};

// One parameterised case: statement runs first, its affected-row count is compared unless affected
// is negative, then check is run and its rendering compared with expected.
struct Case {
    const char* name;
    const char* statement;
    std::int64_t affected;  // -1: not checked
    const char* check;
    // Rendered result of check: values joined by |, rows by newlines, and null shown as ~.
    const char* expected;
};
// Lets gtest show a failing parameter as its statement text instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.statement;
}

class JetChanges : public ::testing::TestWithParam<Case> {};

TEST_P(JetChanges, ChangeGivesJetResult) {
    const Case& c = GetParam();
    // A fresh in-memory database per case, so no case sees another's changes.
    auto conn = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    test::runAll(*conn, kBase);
    try {
        std::int64_t n = conn->execute(c.statement);
        if (c.affected >= 0) {
            EXPECT_EQ(n, c.affected) << c.statement;
        }
        // On a mismatch the message also shows the SQLite text the statement translates to.
        EXPECT_EQ(render(conn->query(c.check)), c.expected)
            << c.statement << "\nSQLite: " << conn->translate(c.statement);
    } catch (const std::exception& e) {
        ADD_FAILURE() << c.statement << "\n" << e.what();
    }
}

const Case kCases[] = {
    {"InsertValuesRoundsDecimalsToTheColumnScale",
     "insert into Posts (Name_Post, Amount, Cost, Summa) values (\"x\", 1.005, 0.1234565, 2.675)",
     1, "select Amount, Cost, Summa from Posts where Name_Post = \"x\"", "1.01|0.123457|2.675"},
    {"InsertTextIntoDateAndBitColumns",
     "insert into Posts (Name_Post, NDate, Active) values (\"d\", \"2026-02-03\", 1)", 1,
     "select NDate, Active from Posts where Name_Post = \"d\"", "2026-02-03|-1"},
    {"InsertDateFunction", "insert into Posts (ICurrency, NDate) values (2, Date())", 1,
     "select count(*) from Posts where NDate = Date() and Active = false", "1"},
    {"InsertSelectWithColumnList",
     "INSERT INTO Posts ( name_post, amount, cost, unit, summa, icurrency, active, ndate ) SELECT "
     "name_post, null, "
     "cost, unit, null, icurrency, active, #3/1/2026# FROM Posts where ID_Post = 1;",
     1, "select Name_Post, Amount, Cost, Unit, Summa, NDate, Active from Posts where ID_Post = 3",
     "Кладка|~|1.5|м2|~|2026-03-01|-1"},
    {"InsertSelectWithoutColumnListMatchesByName",
     "INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
     "Roles.ID_Role AS IRole FROM "
     "Targets, Roles WHERE Roles.ID_Role not in (select IRole from Oper group by IRole);",
     2, "select IRole, CodeOper, CodeTarget from Oper order by ID_Oper",
     "1|RAED|10\n2|READ|10\n2|READ|20"},
    {"InsertSelectStarMatchesByName",
     "insert into Targets select * from (select 30 as CodeTarget, \"Tabel\" as Name_Target from "
     "Roles where "
     "ID_Role = 1)",
     1, "select Name_Target, CodeTarget from Targets where ID_Target = 3", "Tabel|30"},
    {"InsertSelectWithTableAlias",
     "insert into Posts (Name_Post,Summa,ICurrency,NDate) select Name_Post,Summa,ICurrency,Date() "
     "from Posts as "
     "Posts2 where Posts2.ID_Post = 2;",
     1, "select Name_Post, Summa, ICurrency from Posts where ID_Post = 3", "Новая|3|3"},
    {"UpdateRoundsAndComputes",
     "update Posts set Summa = Amount * Cost * 1.0000001, Amount = Amount / 3 where ID_Post = 1", 1,
     "select Amount, Summa from Posts where ID_Post = 1", "3.33|15.000002"},
    {"UpdateCommaJoinWithView",
     "UPDATE Posts, WorkView SET Posts.Name_Post = WorkView.Name_Post, Posts.Amount = "
     "WorkView.Amount, Posts.Unit "
     "= WorkView.Unit, Posts.Cost = WorkView.Cost, Posts.Summa = WorkView.Summa, Posts.ICurrency = "
     "WorkView.ID_Currency where WorkView.ID_Work = 1 and Posts.ID_Post = 2;",
     1, "select Name_Post, Amount, Unit, Cost, Summa, ICurrency from Posts order by ID_Post",
     "Кладка|10|м2|1.5|15|2\nКладка|10|м2|1.5|15|2"},
    {"UpdateCommaJoinTargetSecond",
     "UPDATE WorkView, Works SET Works.PersonAmountU = WorkView.PersonAmountU where "
     "WorkView.ID_Work = 1 and "
     "Works.ID_Work = 2;",
     1, "select PersonAmountU from Works order by ID_Work", "1.5\n1.5"},
    {"UpdateSelfJoinUnderAlias",
     "UPDATE Posts, Posts AS Posts_1 SET Posts.amount = posts_1.amount, Posts.Unit = posts_1.Unit, "
     "Posts.Cost = "
     "posts_1.Cost, Posts.Plan = posts_1.Plan, Posts.ICurrency = posts_1.ICurrency WHERE "
     "(((Posts.ID_Post)=2) and "
     "((Posts_1.ID_Post)=1));",
     1, "select Name_Post, Amount, Unit, Cost, Plan, ICurrency, Summa from Posts where ID_Post = 2",
     "Новая|10|м2|1.5|12|2|3"},
    {"UpdateInnerJoin",
     "UPDATE Posts INNER JOIN WorkView ON Posts.ID_Post = WorkView.ID_Post SET Posts.Name_Post = "
     "WorkView.Name_Post & \" (\" & WorkView.ID_Object & \")\" where WorkView.ID_Object=3",
     1, "select Name_Post from Posts order by ID_Post", "Кладка\nНовая (3)"},
    {"UpdateNestedJoinsUnqualifiedColumns",
     "UPDATE (Posts INNER JOIN Works ON Posts.ID_Post = Works.IPost) SET Summa = Summa + "
     "PersonAmountU where "
     "IObject = 2",
     1, "select Summa from Posts order by ID_Post", "16.5\n3"},
    {"UpdateLeftJoinReachesUnmatchedRows",
     "UPDATE Posts LEFT JOIN Works ON Posts.ID_Post = Works.IPost SET Posts.Plan = "
     "Nz(Works.PersonAmountU, -1)",
     2, "select Plan from Posts order by ID_Post", "1.5\n-1"},
    {"UpdateWithSubqueryTop",
     "update Works set IPost = 7 where ID_Work = ( select top 1 ID_Work from Works where IObject = "
     "3)",
     1, "select IPost from Works order by ID_Work", "1\n7"},
    {"DeleteStarFrom", "delete * from Targets;", 2, "select count(*) from Targets", "0"},
    {"DeleteWithNotInSubquery",
     "delete from Posts where ID_Post not in (select IPost from Works where IObject = 2)", 1,
     "select ID_Post from Posts", "1"},
    {"DeleteTableStarFromJoin",
     "delete Works.* from Works inner join Posts on Works.IPost = Posts.ID_Post where Posts.Active "
     "= false",
     1, "select ID_Work from Works", "1"},
    {"DeleteBracketedName", "delete * from [Works] where [IObject] = 2", 1,
     "select count(*) from Works", "1"},
};
// Names each instance after its case's name field, so those names must be unique and valid as
// gtest test names.
INSTANTIATE_TEST_SUITE_P(Dml, JetChanges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Creates a table with Jet type names and checks both the parsed column metadata and the SQLite
// definition stored in sqlite_master. memo and longtext both map to Memo, and text with no size
// gets size 255.
TEST(JetSchemaChanges, CreateTableWithJetTypesDeclaresThemForAnyClient) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    c->execute(
        "create table WayBillTemp ( Mat varchar(255) null, Unit varchar(25) null, Amount "
        "decimal(18,2) null, "
        "Cost decimal(18,6) null, Summa decimal(18,6) null, NDate datetime null, N smallint, Flag "
        "bit, "
        "Note memo, Big longtext, R double, ID counter, Code text )");
    auto cols = c->tableColumns("WayBillTemp");
    ASSERT_EQ(cols.size(), 13u);
    // Expected metadata in declaration order; size is filled only for text columns, precision and
    // scale only for decimals.
    struct Expect {
        ColumnType type;
        int size, precision, scale;
    } expected[] = {
        {ColumnType::Text, 255, 0, 0},   {ColumnType::Text, 25, 0, 0},
        {ColumnType::Decimal, 0, 18, 2}, {ColumnType::Decimal, 0, 18, 6},
        {ColumnType::Decimal, 0, 18, 6}, {ColumnType::DateTime, 0, 0, 0},
        {ColumnType::SmallInt, 0, 0, 0}, {ColumnType::Bool, 0, 0, 0},
        {ColumnType::Memo, 0, 0, 0},     {ColumnType::Memo, 0, 0, 0},
        {ColumnType::Double, 0, 0, 0},   {ColumnType::Counter, 0, 0, 0},
        {ColumnType::Text, 255, 0, 0},
    };
    for (size_t i = 0; i < cols.size(); ++i) {
        SCOPED_TRACE(cols[i].name);
        EXPECT_EQ(cols[i].type, expected[i].type);
        EXPECT_EQ(cols[i].size, expected[i].size);
        EXPECT_EQ(cols[i].precision, expected[i].precision);
        EXPECT_EQ(cols[i].scale, expected[i].scale);
    }
    // Index 11 is ID, the counter column.
    EXPECT_EQ(cols[11].autoIncrement, true);
    // a plain SQLite reader sees declared types it understands
    std::string sql =
        c->scalar("select sql from sqlite_master where name = 'WayBillTemp'").toText();
    EXPECT_NE(sql.find("\"Amount\" DECIMAL(18,2)"), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"NDate\" DATETIME"), std::string::npos) << sql;
    EXPECT_NE(sql.find("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT"), std::string::npos) << sql;
    EXPECT_EQ(sql.find("JETNOCASE"), std::string::npos) << sql;
    c->execute("insert into WayBillTemp (Mat) values (\"a\")");
    EXPECT_EQ(render(c->query("select Flag, ID from WayBillTemp")), "0|1");  // yes/no starts as no
}

// Adds three columns in one ALTER and widens Comments. Then checks that existing rows, the
// dependent view and index, the counter and the declared constraints of other columns all survive.
TEST(JetSchemaChanges, AlterTableAddsSeveralColumnsAndChangesATypeKeepingRows) {
    test::TempDatabase db;
    auto c = db.open();
    c->execute(
        "create table Tabel ( ID_Tabel counter PRIMARY KEY, IPerson int null, NDate datetime null, "
        "Hours "
        "decimal(18,2) null, Comments text(50) null )");
    c->execute("create index ixPerson on Tabel (IPerson)");
    c->execute("create view TabelNotes as select Comments from Tabel where Comments is not null");
    c->execute(
        "insert into Tabel (IPerson, NDate, Hours, Comments) values (1, #3/2/2026#, 8, "
        "\"отпуск\")");
    c->execute("insert into Tabel (IPerson, Hours) values (2, 4)");
    // Plan does not exist yet, so selecting it must throw before the alter.
    EXPECT_THROW(c->execute("select top 1 Plan from Tabel;"), Error);
    c->execute(
        "alter table Tabel add column Plan decimal(18,2) null, Approved bit, Note varchar(20) "
        "null;");
    c->execute("alter table Tabel alter column Comments Text(150);");
    auto cols = c->tableColumns("Tabel");
    // Five original columns plus three added; added ones follow the originals, and Comments stays
    // at index 4.
    ASSERT_EQ(cols.size(), 8u);
    EXPECT_EQ(cols[4].name, "Comments");
    EXPECT_EQ(cols[4].size, 150);
    EXPECT_EQ(cols[5].name, "Plan");
    EXPECT_EQ(cols[5].scale, 2);
    EXPECT_EQ(cols[6].type, ColumnType::Bool);
    // Existing rows get null for Plan and 0 for the new Approved bit, and keep their Comments
    // through the widening.
    EXPECT_EQ(render(c->query(
                  "select ID_Tabel, IPerson, NDate, Hours, Comments, Plan, Approved from Tabel")),
              "1|1|2026-03-02|8|отпуск|~|0\n2|2|~|4|~|~|0");
    EXPECT_EQ(render(c->query("select * from TabelNotes")), "отпуск");
    EXPECT_EQ(
        c->scalar("select count(*) from sqlite_master where type = 'index' and name = 'ixPerson'")
            .toInt(),
        1);
    // Rows 1 and 2 existed before the alter, so the new row taking 3 shows the sequence carried
    // over.
    c->execute("insert into Tabel (IPerson) values (3)");
    EXPECT_EQ(c->lastInsertId(), 3);  // the counter goes on after the rebuild
    // Adding a column whose name already exists must fail.
    EXPECT_THROW(c->execute("alter table Tabel add column Plan int"), Error);
    // a rebuild keeps what the other columns declare: not null, defaults, unique
    c->execute(
        "create table K ( ID counter, Code text(5) not null unique, Qty int default 3, Note "
        "text(10) )");
    c->execute("insert into K (Code) values (\"a\")");
    c->execute("alter table K alter column Note text(40)");
    EXPECT_EQ(render(c->query("select ID, Code, Qty, Note from K")), "1|a|3|~");
    // A 30-character note is longer than the old size 10 and within the new 40; Qty must still
    // take its default 3.
    c->execute("insert into K (Code, Note) values (\"b\", \"" + std::string(30, 'x') + "\")");
    EXPECT_EQ(c->scalar("select Qty from K where Code = \"b\"").toInt(), 3);
    try {
        c->execute("insert into K (Code) values (\"a\")");
        ADD_FAILURE() << "the unique constraint was lost";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Constraint);
    }
    EXPECT_THROW(c->execute("insert into K (Note) values (\"n\")"), Error);  // Code stays not null
    EXPECT_EQ(c->tableColumns("K")[3].size, 40);
    // Altering a column that does not exist must fail.
    EXPECT_THROW(c->execute("alter table Tabel alter column Missing text(5)"), Error);
    // Only tables are listed, without the view TabelNotes, in alphabetical order, and no extra
    // table remains after the two rebuilds.
    EXPECT_EQ(c->tableNames(), (std::vector<std::string>{"K", "Tabel"}));
}

// jet_catalog keeps the Jet text a view was created from. drop view removes procedures as well as
// views, together with their catalogue rows.
TEST(JetSchemaChanges, ViewsKeepTheirJetTextAndDropViewAlsoDropsProcedures) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    test::runAll(*c, kBase);
    const std::string body = "SELECT Name_Post & \"!\" AS N FROM Posts WHERE Active = true";
    c->execute("Create view Loud as " + body + ";");
    EXPECT_EQ(c->scalar("select jet_text from jet_catalog where name = 'Loud'").toText(), body);
    EXPECT_EQ(render(c->query("select N from Loud")), "Кладка!");
    // Creating a view under an existing name fails rather than replacing it.
    EXPECT_THROW(c->execute("Create view Loud as select 1 as X from Posts"), Error);
    c->execute("drop view Loud");
    EXPECT_FALSE(c->viewExists("Loud"));
    EXPECT_EQ(c->scalar("select count(*) from jet_catalog where name = 'Loud'").toInt(), 0);
    c->execute("Create procedure Wipe as delete * from Works where IObject = 3");
    EXPECT_THROW(c->execute("Create procedure Wipe as delete * from Works"), Error);
    // Only work 2 has IObject 3, so the procedure deletes one row.
    EXPECT_EQ(c->execute("Execute Wipe"), 1);
    c->execute("drop view Wipe;");
    EXPECT_FALSE(c->procedureExists("Wipe"));
    // A view body with a parameter and a procedure body that does not parse are both refused at
    // creation.
    EXPECT_THROW(c->execute("Create view Bad as select Name_Post from Posts where ID_Post = :id"),
                 Error);
    EXPECT_THROW(c->execute("Create procedure Bad as selec 1"), Error);
}

}  // namespace
}  // namespace jet
