// Jet statements run on a small fixture: each case gives a statement and the rows it must
// return, rendered as text (fields joined by "|", rows by newlines, null as "~").
#include <gtest/gtest.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

using test::render;

// The tables and rows every case reads. The cases expect counters numbered from 1 in insert order,
// so Posts 1 to 4 are Кладка, кладка, Paint and Orphan. The first two names differ only in the
// case of a Cyrillic letter, which the case-insensitive cases rely on. Orphan points at currency
// 99, which has no row, and leaves Unit, Cost and Summa null. The third Works row has no dates.
const std::vector<std::string> kFixture = {
    "create table ObjectTree ( ID counter, OwnerID int, Type smallint, State smallint, Title "
    "text(100), "
    "Path text(250), SpecCourseUSD decimal(6,2) )",
    "create table [Currency] ( ID_Currency counter, Name_Currency text(25) )",
    "create table Posts ( ID_Post counter, Name_Post text(250), Amount decimal(18,2), Unit "
    "text(25), "
    "Cost decimal(18,6), Summa decimal(18,6), ICurrency int, NDate datetime, Active bit, Commited "
    "bit, "
    "Comments text(250) )",
    "create table Works ( ID_Work counter, IObject int, IPost int, BeginDate datetime, EndDate "
    "datetime )",
    "insert into ObjectTree (OwnerID, Type, Title, Path) values (0, 0, \"Root\", \"Root\")",
    "insert into ObjectTree (OwnerID, Type, Title, Path) values (1, 1, \"Дом\", \"Root\\Дом\")",
    "insert into [Currency] (Name_Currency) values (\"-\")",
    "insert into [Currency] (Name_Currency) values (\"USD\")",
    "insert into [Currency] (Name_Currency) values (\"EUR\")",
    "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, Commited) "
    "values "
    "(\"Кладка\", 10, \"м2\", 1.1, 11, 2, #1/15/2026#, true, false)",
    "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, Commited) "
    "values "
    "(\"кладка\", 0.1, \"м2\", 0.2, 0.02, 2, #1/20/2026 14:30#, true, true)",
    "insert into Posts (Name_Post, Amount, Unit, Cost, Summa, ICurrency, NDate, Active, Commited) "
    "values "
    "(\"Paint\", 2.5, null, 3, 7.5, 3, #2/1/2026#, false, false)",
    "insert into Posts (Name_Post, Amount, ICurrency, NDate, Active) values (\"Orphan\", 1, 99, "
    "#2/2/2026#, true)",
    "insert into Works (IObject, IPost, BeginDate, EndDate) values (2, 1, #1/10/2026#, "
    "#1/20/2026#)",
    "insert into Works (IObject, IPost, BeginDate, EndDate) values (2, 2, #1/12/2026#, null)",
    "insert into Works (IObject, IPost) values (1, 3)",
};

// One parameterized case. `name` becomes the test's name suffix, `sql` is the Jet text as written,
// and `expected` is what `render` must produce for its result.
struct Case {
    const char* name;
    const char* sql;
    const char* expected;
};

// Googletest calls this to print a parameter in failure output, so a failing case shows its
// statement.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.sql;
}

// All cases share one in-memory connection, and the fixture is loaded once for the whole suite.
// Cases may therefore only read: a case that wrote would change what later cases see.
class JetStatements : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        // `release` moves ownership into the static raw pointer, which `TearDownTestSuite`
        // deletes.
        conn_ = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate).release();
        test::runAll(*conn_, kFixture);
    }
    static void TearDownTestSuite() { delete conn_; }
    static Connection* conn_;
};
Connection* JetStatements::conn_ = nullptr;

// A statement that throws fails with its message and its SQLite translation, so both forms of the
// text appear in the report.
TEST_P(JetStatements, ReturnsJetResult) {
    const Case& c = GetParam();
    Result r;
    try {
        r = conn_->query(c.sql);
    } catch (const std::exception& e) {
        FAIL() << c.sql << "\n" << e.what() << "\nSQLite: " << conn_->translate(c.sql);
    }
    EXPECT_EQ(render(r), c.expected) << c.sql << "\nSQLite: " << conn_->translate(c.sql);
}

const Case kSelects[] = {
    {"BracketedNamesAndDoubleQuotes",
     "select [Name_Currency] from [Currency] where [ID_Currency] = 2", "USD"},
    {"QuoteDoubledInsideText",
     "select \"a \"\"b\"\" c\" & 'it''s' as T from [Currency] where ID_Currency = 1",
     "a \"b\" cit's"},
    {"DateLiteral", "select count(*) from Posts where NDate >= #1/20/2026# and NDate < #2/2/2026#",
     "2"},
    {"DateLiteralWithTime", "select Name_Post from Posts where NDate = #1/20/2026 2:30:00 PM#",
     "кладка"},
    {"TrueIsMinusOne", "select true, false, Active from Posts where ID_Post = 1", "-1|0|-1"},
    {"WhereOnBitColumn", "select count(*) from Posts where Active", "3"},
    {"WhereBitEqualsTrue", "select count(*) from Posts where Active = true and Commited = false",
     "2"},
    {"ComparisonValueIsMinusOne",
     "select (1 < 2) as A, (2 < 1) as B from [Currency] where ID_Currency = 1", "-1|0"},
    {"TopOrderBy", "select top 2 Name_Post from Posts order by Summa desc", "Кладка\nPaint"},
    {"Distinct", "select distinct ICurrency from Posts order by ICurrency", "2\n3\n99"},
    {"LeftJoinKeepsUnmatched",
     "SELECT Posts.Name_Post, Currency.Name_Currency FROM Posts LEFT JOIN [Currency] ON "
     "Posts.ICurrency = "
     "Currency.ID_Currency order by Posts.ID_Post",
     "Кладка|USD\nкладка|USD\nPaint|EUR\nOrphan|~"},
    {"NestedParenthesizedJoins",
     "SELECT ObjectTree.Title, Posts.Name_Post, Currency.Name_Currency FROM (Works LEFT JOIN "
     "ObjectTree ON "
     "Works.IObject = ObjectTree.ID) LEFT JOIN (Posts INNER JOIN [Currency] ON Posts.ICurrency = "
     "Currency.ID_Currency) ON Works.IPost = Posts.ID_Post order by Works.ID_Work",
     "Дом|Кладка|USD\nДом|кладка|USD\nRoot|Paint|EUR"},
    {"RightJoin",
     "SELECT Currency.Name_Currency, Posts.Name_Post FROM Posts RIGHT JOIN [Currency] ON "
     "Posts.ICurrency = "
     "Currency.ID_Currency where Posts.ID_Post is null",
     "-|~"},
    {"GroupByHaving",
     "select ICurrency, count(*) as N, Sum(Summa) as S from Posts group by ICurrency having "
     "count(*) > 1",
     "2|2|11.02"},
    {"SumOfDecimalsIsExact", "select Sum(Amount) from Posts where ICurrency = 2", "10.1"},
    {"TextEqualityIgnoresCaseCyrillic", "select count(*) from Posts where Name_Post = \"КЛАДКА\"",
     "2"},
    {"GroupByIgnoresCaseCyrillic",
     "select count(*) from Posts where Name_Post like \"к*\" group by Name_Post", "2"},
    {"LikeJetWildcards",
     "select Name_Post from Posts where Name_Post like \"?ai#t\" or Name_Post like \"[OP]rph*\"",
     "Orphan"},
    {"LikeCharacterClass",
     "select Name_Post from Posts where Name_Post like \"[!а-я]*\" order by ID_Post",
     "Paint\nOrphan"},
    {"LikeAdoWildcards",
     "select Name_Post from Posts where Name_Post like 'Pa%' or Name_Post like 'Orpha_'",
     "Paint\nOrphan"},
    {"NotLikeAndIsNull",
     "select Name_Post from Posts where Name_Post not like \"*а*\" and Unit is null",
     "Paint\nOrphan"},
    {"InListAndNotIn", "select ID_Post from Posts where ICurrency in (2, 3) and ID_Post not in (2)",
     "1\n3"},
    {"InSubquery",
     "select ID_Post from Posts where ID_Post in (select IPost from Works where IObject = 2)",
     "1\n2"},
    {"NotInSubqueryWithNull",
     "select ID_Post from Posts where ID_Post not in (select IPost from Works where IPost is not "
     "null)",
     "4"},
    {"NullIsNotNotInAnEmptySubquery",
     "select ID_Post from Posts where Unit not in (select Unit from Posts where ID_Post = 0) "
     "order by ID_Post",
     "1\n2"},
    {"Exists",
     "select ID from ObjectTree where exists (select * from Works where Works.IObject = "
     "ObjectTree.ID) order by ID",
     "1\n2"},
    {"Between", "select ID_Post from Posts where Summa between 1 and 8 order by ID_Post", "3"},
    {"SubqueryInSelectList",
     "select ID, (select count(*) from Works where Works.IObject = ObjectTree.ID) as N from "
     "ObjectTree",
     "1|1\n2|2"},
    {"UnionAll",
     "select Name_Currency as N from [Currency] where ID_Currency = 1 union all select Title from "
     "ObjectTree "
     "union all select Title from ObjectTree where ID = 1",
     "-\nRoot\nДом\nRoot"},
    {"UnionRemovesDuplicates",
     "select Title from ObjectTree union select Title from ObjectTree order by Title", "Root\nДом"},
    {"DistinctIgnoresCase",
     "select count(*) from (select distinct Name_Post from Posts where Name_Post like \"к*\") as X",
     "1"},
    {"UnionIgnoresCase",
     "select count(*) from (select Name_Post from Posts where ID_Post = 1 union select \"КЛАДКА\" "
     "from Posts) as X",
     "1"},
    {"PlusOnTextsConcatenatesNullGivesNull",
     "select Name_Post + \" \" + Unit as A from Posts order by ID_Post",
     "Кладка м2\nкладка м2\n~\n~"},
    {"AmpersandTreatsNullAsEmpty",
     "select Name_Post & \"/\" & Unit & \"/\" & Amount from Posts order by ID_Post",
     "Кладка/м2/10\nкладка/м2/0.1\nPaint//2.5\nOrphan//1"},
    {"DatePlusDays", "select NDate + 20, NDate - 15, 1 + NDate from Posts where ID_Post = 1",
     "2026-02-04|2025-12-31|2026-01-16"},
    {"DateMinusDate", "select EndDate - BeginDate from Works where ID_Work = 1", "10"},
    {"ModIntDivPower",
     "select 7 mod 3, 7 \\ 2, 2 ^ 10, 7 / 2, -2 ^ 2 from [Currency] where ID_Currency = 1",
     "1|3|1024|3.5|-4"},
    {"OrderByAliasAndSourceColumn",
     "select Summa * -1 as Neg, ID_Post from Posts where Summa > 0 order by Neg, ID_Post",
     "-11|1\n-7.5|3\n-0.02|2"},
    {"OrderByOverUnaliasedDerivedTable",
     "select N from (select Name_Post as N, ID_Post from Posts) order by ID_Post desc",
     "Orphan\nPaint\nкладка\nКладка"},
    {"GroupAndOrderOfUnknownTypesIgnoreCase",
     "select count(*) from (select IIf(ID_Post > 0, Name_Post, 0) as N from Posts) as X where N "
     "like \"к*\" "
     "group by N order by N",
     "2"},
    {"NotAndOr", "select count(*) from Posts where not (Active and Commited) or ICurrency = 3",
     "3"},
};
// Each instance is named from `Case::name`, so the names must stay unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Select, JetStatements, ::testing::ValuesIn(kSelects),
                         [](const auto& info) { return std::string(info.param.name); });

// This test builds its own file-backed database, so the view it creates never reaches the suite's
// shared connection.
TEST(JetResultColumns, DeclaredTypesWidthsAndScalesReachTheResult) {
    test::TempDatabase db;
    auto c = db.open();
    test::runAll(*c, kFixture);
    // The view mixes plain columns, an IIf over text literals, and a column from a left-joined
    // table, so each kind of column must carry its type through the view.
    c->execute(
        "Create view PostView as SELECT Posts.Name_Post, Posts.Amount, Posts.Cost, Posts.NDate, "
        "IIf(Posts.Active,\"+\",\"-\") AS Active, Posts.Commited, Posts.ID_Post, "
        "Currency.Name_Currency "
        "FROM Posts LEFT JOIN [Currency] ON Posts.ICurrency = Currency.ID_Currency;");
    Result r = c->query("select * from PostView where ID_Post = 1");
    ASSERT_EQ(r.columns.size(), 8u);
    // `size` is a text column's width and `scale` a decimal's digits after the point. Decimals
    // expect size 0 with their declared scale. The IIf column has no declared width and expects
    // Text of 255.
    struct Expect {
        const char* name;
        ColumnType type;
        int size, scale;
    } expected[] = {
        {"Name_Post", ColumnType::Text, 250, 0}, {"Amount", ColumnType::Decimal, 0, 2},
        {"Cost", ColumnType::Decimal, 0, 6},     {"NDate", ColumnType::DateTime, 0, 0},
        {"Active", ColumnType::Text, 255, 0},    {"Commited", ColumnType::Bool, 0, 0},
        {"ID_Post", ColumnType::Counter, 0, 0},  {"Name_Currency", ColumnType::Text, 25, 0},
    };
    // The loop indexes `expected` by result column, which is bounded by the size assertion above.
    for (size_t i = 0; i < r.columns.size(); ++i) {
        // Failures inside the loop are tagged with the column's name.
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(r.columns[i].name, expected[i].name);
        EXPECT_EQ(r.columns[i].type, expected[i].type);
        EXPECT_EQ(r.columns[i].size, expected[i].size);
        EXPECT_EQ(r.columns[i].scale, expected[i].scale);
    }
    ASSERT_EQ(r.rows.size(), 1u);
    // Amount is declared decimal, yet its value 10 must equal a real 10.
    EXPECT_EQ(r.rows[0][1], Value::real(10));
    // A date written without a time compares equal to the date with no time part.
    EXPECT_EQ(r.rows[0][3], Value::date({2026, 1, 15}));
    EXPECT_EQ(r.rows[0][4], Value::text("+"));
    // A bit column arrives as a boolean value, even though `render` shows true as -1.
    EXPECT_EQ(r.rows[0][5], Value::boolean(false));
    EXPECT_EQ(r.rows[0][6], Value::integer(1));
    // The source table of a view column is traced back through the view to Posts.
    EXPECT_EQ(r.columns[0].table, "Posts");

    // Types of computed columns. Post 2 is dated 1/20/2026 14:30, so NDate + 1 keeps the time and
    // gives 1/21 14:30. DateSerial rolls month 14 over into the next year: 14 − 12 = 2, giving
    // February 1, 2027. The group by leaves one group, so the count is 1.
    Result e = c->query(
        "select NDate + 1 as D, Date() as T, DateSerial(2026, 14, 1) as S, IIf(Active, true, "
        "false) as B, "
        "count(*) as N from Posts where ID_Post = 2 group by NDate, Active");
    EXPECT_EQ(e.columns[0].type, ColumnType::DateTime);
    EXPECT_EQ(e.columns[1].type, ColumnType::DateTime);
    EXPECT_EQ(e.rows[0][0], Value::date({2026, 1, 21, 14, 30, 0}));
    // Date() returns the current day, so only its type is checked.
    EXPECT_EQ(e.rows[0][1].type(), Value::Type::Date);
    EXPECT_EQ(e.rows[0][2], Value::date({2027, 2, 1}));
    EXPECT_EQ(e.rows[0][3], Value::boolean(true));
    EXPECT_EQ(e.rows[0][4], Value::integer(1));
}

}  // namespace
}  // namespace jet
