// Every failure is a jet::Error with a message that says what and where.
#include <gtest/gtest.h>

#include <random>

#include "JetTestSupport.h"
#include "SchemaFixture.h"
#include "jet/Lexer.h"

namespace jet {
namespace {

// One statement that must fail, with the error kind it must have.
struct ErrorCase {
    const char* sql;
    Error::Kind kind;
    const char* message;  // a part of the message
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.sql;
}

// All cases share one in-memory connection. SetUpTestSuite runs before the first case and
// TearDownTestSuite after the last. Any change a case made would stay visible to later cases.
class JetErrors : public ::testing::TestWithParam<ErrorCase> {
protected:
    static void SetUpTestSuite() {
        // release() takes the connection out of its owner so the static pointer keeps it.
        // TearDownTestSuite deletes it.
        conn_ = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate).release();
        // Several cases depend on these objects. "create table T" fails because T exists, and
        // inserting into V fails because V is a view. M's Amount, D and R columns take the
        // empty-text cases. M's row with Amount 1 gives the update case a row to touch.
        conn_->execute("create table T ( ID counter, Name text(10), N int )");
        conn_->execute("create view V as select Name from T");
        conn_->execute("insert into T (Name, N) values (\"a\", 1)");
        conn_->execute("create table M ( ID counter, Amount decimal(18,2), D datetime, R double )");
        conn_->execute("insert into M (Amount) values (1)");
    }
    static void TearDownTestSuite() { delete conn_; }
    static Connection* conn_;
};
Connection* JetErrors::conn_ = nullptr;

// Every case must throw. The kind is compared exactly, while the message needs only to contain the
// expected part.
TEST_P(JetErrors, RaiseAClearError) {
    const ErrorCase& c = GetParam();
    try {
        conn_->execute(c.sql);
        FAIL() << "no error for: " << c.sql;
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

// Positions count characters from 1. In "select Name,, N" the second comma is character 13.
// "select Name from T where" is 24 characters long, so the end of the statement is reported at 25.
const ErrorCase kErrors[] = {
    {"selec * from T", Error::Kind::Syntax, "near 'selec' at position 1"},
    {"select Name,, N from T", Error::Kind::Syntax, "near ',' at position 13"},
    {"select Name from T where", Error::Kind::Syntax, "near end of statement at position 25"},
    {"select \"abc from T", Error::Kind::Syntax, "unterminated text constant at position 8"},
    {"select [Name from T", Error::Kind::Syntax, "unterminated bracketed name at position 8"},
    {"select #1/2/2026 from T", Error::Kind::Syntax, "unterminated date literal at position 8"},
    {"select #13/45/2026# from T", Error::Kind::Syntax,
     "bad date literal near '#13/45/2026#' at position 8"},
    {"select Name from T where N = ?", Error::Kind::Syntax, "positional parameters"},
    {"select Name from T order", Error::Kind::Syntax, "expected by"},
    {"select Name from T T2 T3", Error::Kind::Syntax, "near 'T3' at position 23"},
    {"select Name from (select Name from T", Error::Kind::Syntax, "expected ')'"},
    {"insert into T (Name) values (1, 2)", Error::Kind::Engine, "number of values"},
    {"insert into T (Missing) values (1)", Error::Kind::Engine, "Unknown column 'Missing'"},
    {"insert into V (Name) values (\"a\")", Error::Kind::Engine, "is a view"},
    {"update Nowhere set a = 1", Error::Kind::Engine, "Nowhere"},
    {"select Nope(Name) from T", Error::Kind::Unsupported, "Unknown function 'Nope' at position 8"},
    {"select IIf(N) from T", Error::Kind::Syntax, "Wrong number of arguments for IIf"},
    {"select Left(Name) from T", Error::Kind::Syntax, "Wrong number of arguments for Left (1)"},
    {"select Now(1) from T", Error::Kind::Syntax, "Wrong number of arguments for Now (1)"},
    {"select DateDiff(\"d\", N, N, 1, 1, 1) from T", Error::Kind::Syntax,
     "Wrong number of arguments for DateDiff (6)"},
    {"select Weekday(N, 1, 2) from T", Error::Kind::Syntax,
     "Wrong number of arguments for Weekday (3)"},
    {"select Switch(N > 1, 1, N) from T", Error::Kind::Syntax, "Switch takes pairs of arguments"},
    {"select Choose(N) from T", Error::Kind::Syntax, "Choose takes an index and choices"},
    {"select Sum(distinct N) from T", Error::Kind::Syntax, "distinct is only allowed in count"},
    {"select Max(*) from T", Error::Kind::Syntax, "'*' is only allowed in count"},
    {"select StDev(N) from T", Error::Kind::Unsupported, "The aggregate StDev is not supported"},
    {"select DateAdd(\"d\", 1) from T", Error::Kind::Syntax,
     "Wrong number of arguments for DateAdd (2)"},
    {"select T.Missing from T", Error::Kind::Engine, "Unknown column 'T.Missing' at position 8"},
    {"select Missing from T", Error::Kind::Engine, "no such column: Missing"},
    {"select * from Missing", Error::Kind::Engine, "no such table: Missing"},
    {"select top 10 percent Name from T", Error::Kind::Unsupported, "percent"},
    {"transform Sum(N) select Name from T group by Name pivot N", Error::Kind::Unsupported,
     "transform"},
    {"select Name into X from T", Error::Kind::Syntax, "into is not supported"},
    {"Execute NoSuchProc", Error::Kind::Engine, "No such procedure: NoSuchProc"},
    {"drop view NoSuchView", Error::Kind::Engine, "No such view or procedure"},
    {"create table T ( A int )", Error::Kind::Engine, "already exists"},
    {"create table X ( A whatever )", Error::Kind::Unsupported, "Unknown column type 'whatever'"},
    {"select Name from T where Name like \"[ab\"", Error::Kind::Engine, "missing ]"},
    {"select CInt(\"abc\") from T", Error::Kind::Engine, "Data type mismatch"},
    // an empty text is no number and no date: Jet refuses it, it does not store a null
    {"insert into M (Amount) values (\"\")", Error::Kind::Engine, "Data type mismatch"},
    {"insert into M (Amount, D) values (2, \" \")", Error::Kind::Engine, "Data type mismatch"},
    {"insert into M (R) values (\"\")", Error::Kind::Engine, "Data type mismatch"},
    {"insert into T (N) values (\"\")", Error::Kind::Engine, "Data type mismatch"},
    {"update M set Amount = \"\" where Amount = 1", Error::Kind::Engine, "Data type mismatch"},
    {"select CDbl(\"\") from T", Error::Kind::Engine, "Data type mismatch"},
    {"select CDate(\"\") from T", Error::Kind::Engine, "Data type mismatch"},
    {"select DateAdd(\"q1\", 1, #1/1/2026#) from T", Error::Kind::Engine, "Invalid interval"},
    {"", Error::Kind::Syntax, "empty statement"},
    {"select 1 from T; select 2 from T", Error::Kind::Syntax,
     "unexpected text after the statement"},
};
INSTANTIATE_TEST_SUITE_P(Cases, JetErrors, ::testing::ValuesIn(kErrors));

// A duplicate value in a unique column must give Constraint. A write from a second connection
// while the first holds an open transaction with a pending insert must give Busy.
TEST(JetErrorsEngine, ConstraintAndBusyKinds) {
    // A real file is needed so that two connections can open the same database.
    test::TempDatabase db;
    auto a = db.open();
    a->execute("create table U ( ID counter, Code text(5) unique )");
    a->execute("insert into U (Code) values (\"x\")");
    try {
        a->execute("insert into U (Code) values (\"x\")");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Constraint) << e.what();
    }
    a->begin();
    a->execute("insert into U (Code) values (\"y\")");
    auto b = Connection::open(db.path());
    try {
        b->execute("insert into U (Code) values (\"z\")");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), Error::Kind::Busy) << e.what();
    }
    // Ending a's transaction releases the file before the database goes away.
    a->rollback();
}

// Mutations of real statements (tokens deleted, repeated, swapped, replaced) must either
// run or raise jet::Error: never crash, never throw anything else. The seed is fixed so
// every run tries the same statements.
TEST(JetRobustness, MutatedStatementsOnlyRaiseJetErrors) {
    // test::createSchema provides the tables and views that the seed statements name.
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    test::createSchema(*c);
    std::vector<std::string> seeds;
    for (const auto& v : test::viewTexts())
        seeds.push_back(v.sql.substr(v.sql.find(" as ") + 4));
    seeds.push_back(test::tabelReportText().substr(26));
    seeds.push_back(
        "UPDATE Posts, Posts AS Posts_1 SET Posts.amount = posts_1.amount, Posts.Unit = "
        "posts_1.Unit "
        "WHERE (((Posts.ID_Post)=2) and ((Posts_1.ID_Post)=1));");
    seeds.push_back(
        "UPDATE Posts INNER JOIN SupplyView ON Posts.ID_Post = SupplyView.ID_Post SET "
        "Posts.Name_Post = "
        "SupplyView.Mat where SupplyView.ID_Material=1");
    seeds.push_back(
        "INSERT INTO Oper SELECT \"READ\" AS CodeOper, Targets.CodeTarget AS CodeTarget, "
        "Roles.ID_Role "
        "AS IRole FROM Targets, Roles WHERE Roles.ID_Role not in (select IRole from Oper group by "
        "IRole);");
    seeds.push_back(
        "select * from WorkView where ID_Object = :ID_Object and NDate >= #1/1/2026# and Name_Post "
        "like "
        "\"[A-Я]*\" and Summa between 1 and 2 order by NDate desc;");
    seeds.push_back(
        "delete * from Tabel where IPerson = 3 and Year(NDate) = 2026 and Month( NDate ) = 1;");
    seeds.push_back(
        "alter table ObjectTree add column X1 decimal(6,2) null, X2 decimal(6,2) null;");

    // Each seed is tokenized once; every round copies the texts of one seed's tokens.
    std::vector<std::vector<sql::Token>> tokenized;
    for (const auto& s : seeds)
        tokenized.push_back(sql::tokenize(s));
    // spare tokens to put in: operators, keywords, literals
    const std::vector<std::string> spare = {
        "(",         ")",    ",",  "select", "from",       "where",   "not",   "null",
        "*",         "+",    "&",  "[x]",    "#1/1/2026#", "\"t\"",   "0",     "iif(",
        "union all", "as",   "in", "like",   "between",    "and",     "top 1", ";",
        ".",         "join", "on", "[",      "\"",         "#",       ":P",    "mod",
        "\\",        "^",    "=",  "<>",     "order by",   "group by"};
    // Bracket, string, date and parameter tokens are rebuilt with their delimiters around the
    // token text, so that unmutated parts read as in the source. Other kinds use their text
    // unchanged.
    auto text = [](const sql::Token& t) -> std::string {
        switch (t.kind) {
            case sql::Tok::Bracket:
                return "[" + t.text + "]";
            case sql::Tok::String:
                return "\"" + t.text + "\"";
            case sql::Tok::Date:
                return "#" + t.text + "#";
            case sql::Tok::Param:
                return ":" + t.text;
            default:
                return t.text;
        }
    };
    // std::mt19937 yields the same sequence on every platform for a given seed, so each run tries
    // the same statements.
    std::mt19937 rng(20261212);
    int errors = 0, ran = 0;
    const int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        const auto& toks = tokenized[rng() % tokenized.size()];
        std::vector<std::string> parts;
        for (const auto& t : toks)
            if (t.kind != sql::Tok::End)
                parts.push_back(text(t));
        // Each round makes 1 to 4 mutations. The loop stops early if every part has been erased.
        int mutations = 1 + int(rng() % 4);
        for (int m = 0; m < mutations && !parts.empty(); ++m) {
            // i is drawn from the current size, so each branch works on a valid index even after
            // earlier erasures.
            size_t i = rng() % parts.size();
            switch (rng() % 5) {
                case 0:
                    parts.erase(parts.begin() + std::ptrdiff_t(i));
                    break;
                case 1:
                    parts.insert(parts.begin() + std::ptrdiff_t(i), parts[i]);
                    break;
                case 2:
                    std::swap(parts[i], parts[rng() % parts.size()]);
                    break;
                case 3:
                    parts[i] = spare[rng() % spare.size()];
                    break;
                case 4: {  // cut a token in the middle
                    std::string& p = parts[i];
                    if (p.size() > 1)
                        p = p.substr(0, 1 + rng() % (p.size() - 1));
                    break;
                }
            }
        }
        std::string stmt;
        // Parts are joined with single spaces, which leaves a trailing space.
        for (const auto& p : parts)
            stmt += p + " ";
        // statements that change the schema or data run inside a transaction rolled back after
        try {
            // A failure to begin is ignored so the round still runs its statement.
            c->begin();
        } catch (const Error&) {
        }
        try {
            Result r = c->query(stmt);
            ++ran;
        } catch (const Error& e) {
            ++errors;
            EXPECT_GT(std::string(e.what()).size(), 5u) << stmt;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a jet::Error: " << e.what() << "\n" << stmt;
        }
        try {
            // Rolling back after every round keeps inserts and schema changes from piling up. The
            // error when no transaction is open is ignored.
            c->rollback();
        } catch (const Error&) {
        }
    }
    // Each round counts exactly once as ran or as an error.
    EXPECT_EQ(errors + ran, kRounds);
    EXPECT_GT(errors, kRounds / 4);  // the mutations do break most statements
    EXPECT_GT(ran, 50);              // and leave some that still run
    // the connection still works
    EXPECT_EQ(c->scalar("select count(*) from Posts").toInt(), 0);
}

// Random texts over the characters Jet SQL is made of, Cyrillic and broken UTF-8 included.
TEST(JetRobustness, RandomTextsOnlyRaiseJetErrors) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    c->execute("create table T ( ID counter, Name text(10), D datetime )");
    const std::vector<std::string> pieces = {
        "select ", "from ",     "T ",       "where ",  "(",       ")",        "[",
        "]",       "\"",        "'",        "#",       ":",       ",",        ".",
        "*",       "-",         "+",        "&",       "=",       "<",        ">",
        "1",       "2.5",       "Name ",    "D ",      "iif(",    "like ",    "and ",
        "not ",    "null ",     "\xD0\x9A", "\xD0",    "\xFF",    " ",        "union ",
        "all ",    "insert ",   "into ",    "values ", "update ", "set ",     "delete ",
        "create ", "table ",    "view ",    "as ",     "drop ",   "execute ", "#1/2/2026#",
        "top ",    "order by ", "group by "};
    std::mt19937 rng(4242);
    int failures = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string stmt;
        // Each statement joins 1 to 20 random pieces.
        const int n = 1 + int(rng() % 20);
        for (int k = 0; k < n; ++k)
            stmt += pieces[rng() % pieces.size()];
        try {
            // No transaction surrounds these statements. The final count shows that none of them
            // left a row in T.
            c->query(stmt);
        } catch (const Error&) {
            ++failures;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a jet::Error: " << e.what() << "\n" << stmt;
        }
    }
    // At least 1500 of the 2000 texts must fail.
    EXPECT_GT(failures, 1500);
    EXPECT_EQ(c->scalar("select count(*) from T").toInt(), 0);
}

}  // namespace
}  // namespace jet
