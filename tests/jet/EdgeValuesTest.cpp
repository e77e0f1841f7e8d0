// Values at the edges: what Jet refuses is refused with Jet's message (and says so),
// what Jet accepts is accepted. One table of cases; each case runs on a fresh file.
#include <gtest/gtest.h>

#include "JetTestSupport.h"

namespace jet {
namespace {

// A non-empty refusal means the statement must fail with an error containing that text. Otherwise
// the statement must run, and check's rendered rows must contain rows as one whole line.
struct EdgeCase {
    const char* what;
    const char* statement;
    const char* refusal;  // a part of the error text, or "" when the statement runs
    const char* check;    // a query on success ...
    const char* rows;     // ... and its rows
};

// Each case runs on table T as created in FollowJet, with the one row (1, "abc", 7) already
// present. Updates and selects "from T" therefore act on that row. Name is text(5), S is smallint,
// D is decimal(6,2) and M is money.
const EdgeCase kCases[] = {
    // texts and their column's width, counted in characters
    {"a text as long as its column", "insert into T (Name) values (\"12345\")", "",
     "select Name from T", "12345"},
    {"a text longer than its column", "insert into T (Name) values (\"123456\")",
     "The field is too small to accept the amount of data you attempted to add", "", ""},
    {"the refusal names the column and says it is Jet's",
     "insert into T (Name) values (\"123456\")", "Jet refuses it: column Name holds 5 characters",
     "", ""},
    {"five Cyrillic letters fit five characters", "insert into T (Name) values (\"Кирпи\")", "",
     "select Name from T", "Кирпи"},
    {"a longer text by update", "update T set Name = Name & \"xxxxxx\"", "The field is too small",
     "", ""},
    {"a number written into a text column counts its digits",
     "insert into T (Name) values (1234567)", "The field is too small", "", ""},
    {"a memo has no width", "insert into T (Note) values (Space(5000) & \"x\")", "",
     "select Len(Note) from T where Note is not null", "5001"},
    // whole numbers: int (long) 32 bits, smallint 16 bits
    {"the largest int", "insert into T (N) values (2147483647)", "",
     "select N from T where N is not null", "2147483647"},
    {"an int one past the largest", "insert into T (N) values (2147483648)",
     "Overflow (Jet refuses it: column N holds whole numbers from -2147483648 to 2147483647)", "",
     ""},
    {"an int one below the smallest", "insert into T (N) values (-2147483649)", "Overflow", "", ""},
    {"an int grown past the largest by update", "update T set N = 2147483647 * 2", "Overflow", "",
     ""},
    {"a smallint past its range", "insert into T (S) values (32768)",
     "column S holds whole numbers from -32768 to 32767", "", ""},
    {"a text of a number too large for an int", "insert into T (N) values (\"3000000000\")",
     "Overflow", "", ""},
    {"a counter given a value past the range",
     "insert into T (ID, Name) values (2147483648, \"a\")", "Overflow", "", ""},
    {"CLng of a number no 64 bits hold", "select CLng(1e30)", "Overflow", "", ""},
    // decimals: at most precision - scale digits before the point, after rounding
    {"the largest decimal(6,2)", "insert into T (D) values (9999.99)", "",
     "select D from T where D is not null", "9999.99"},
    {"a decimal(6,2) too large", "insert into T (D) values (10000)",
     "The decimal field's precision is too small to accept the numeric you attempted to add", "",
     ""},
    {"a decimal(6,2) that rounds past its digits", "insert into T (D) values (9999.996)",
     "column D is decimal(6,2), at most 4 digits before the point", "", ""},
    {"money keeps 15 whole digits", "insert into T (M) values (999999999999999)", "",
     "select count(*) from T where M is not null", "1"},
    {"money refuses 16", "insert into T (M) values (1000000000000000)", "precision is too small",
     "", ""},
    // division by zero: an error in Jet, null in SQLite
    {"a division by zero", "select 1 / 0", "Division by zero", "", ""},
    {"an integer division by zero", "select 7 \\ 0.3", "Division by zero", "", ""},
    {"a remainder by zero", "select 7 mod 0", "Division by zero", "", ""},
    {"a division by a zero column", "select N / (N - N) from T", "Division by zero", "", ""},
    {"a guarded division is not evaluated", "select IIf(0 = 0, 0, 1 / 0) as R", "",
     "select IIf(0 = 0, 0, 1 / 0) as R", "0"},
    // dates: 1 January 100 to 31 December 9999
    {"the first date Jet keeps", "insert into T (W) values (#1/1/100#)", "",
     "select Year(W) from T where W is not null", "100"},
    {"a date past the last one Jet keeps", "insert into T (W) values (DateSerial(10000, 1, 1))",
     "Date out of range (Jet keeps dates from 1 January 100 to 31 December 9999)", "", ""},
    {"a day number past the last date", "insert into T (W) values (3000000)", "Date out of range",
     "", ""},
    {"DateSerial of a year no number holds", "select DateSerial(1e300, 1, 1)", "Date out of range",
     "", ""},
};

// Lets gtest name each parameter by its description instead of printing the struct's bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.what;
}

class EdgeValues : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeValues, FollowJet) {
    const EdgeCase& c = GetParam();
    // A new file per case, so one case's kept or refused write cannot affect the next.
    test::TempDatabase db;
    auto conn = db.open();
    conn->execute(
        "create table T ( ID counter PRIMARY KEY, Name text(5) null, Note memo null, N int null, "
        "S smallint null, D decimal(6,2) null, M money null, W datetime null )");
    // The counter gives this row ID 1. The refusal branch checks that it is still exactly
    // "1|abc|7".
    conn->execute("insert into T (Name, N) values (\"abc\", 7)");
    std::string error;
    try {
        // query is used for every statement, inserts and updates included. Only jet::Error is
        // caught here; any other exception fails the test.
        conn->query(c.statement);
    } catch (const Error& e) {
        error = e.what();
    }
    // Tests for a non-empty refusal text.
    if (*c.refusal) {
        EXPECT_NE(error.find(c.refusal), std::string::npos)
            << c.what << "\n  error: " << (error.empty() ? "(none)" : error);
        // nothing of a refused statement is kept
        EXPECT_EQ(test::render(conn->query("select ID, Name, N from T")), "1|abc|7") << c.what;
    } else {
        EXPECT_EQ(error, "") << c.what;
        const std::string rows = test::render(conn->query(c.check));
        // Wrapping both strings in newlines matches whole lines only, so "5001" cannot match
        // inside "15001" or "50010".
        EXPECT_NE(("\n" + rows + "\n").find(std::string("\n") + c.rows + "\n"), std::string::npos)
            << c.what << "\n  rows: " << rows;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EdgeValues, ::testing::ValuesIn(kCases));

// An update over several tables writes a target without an integer key: SQLite's
// rowid tells its rows apart, as Jet's bookmarks do.
TEST(EdgeValuesUpdate, AnUpdateOverSeveralTablesWritesATargetWithoutAnIntegerKey) {
    test::TempDatabase db;
    auto c = db.open();
    // Prices has no key column, and its two "a" rows share a code, so only SQLite's rowid tells
    // them apart.
    c->execute("create table Prices ( Code text(10) null, Price money null )");
    c->execute("create table NewPrices ( ID counter PRIMARY KEY, Code text(10), Price money )");
    for (const char* sql : {"insert into Prices (Code, Price) values (\"a\", 1)",
                            "insert into Prices (Code, Price) values (\"b\", 2)",
                            "insert into Prices (Code, Price) values (\"a\", 3)",
                            "insert into NewPrices (Code, Price) values (\"A\", 10)"})
        c->execute(sql);
    // Codes compare without case, so "a" matches "A" and both "a" rows gain 10: 1 becomes 11 and 3
    // becomes 13, giving a count of 2. Row "b" has no match and stays at 2.
    EXPECT_EQ(c->execute("update Prices inner join NewPrices on Prices.Code = NewPrices.Code set "
                         "Prices.Price = Prices.Price + NewPrices.Price"),
              2);
    EXPECT_EQ(test::render(c->query("select Code, Price from Prices order by Code, Price")),
              "a|11\na|13\nb|2");
    // The comma join with a where clause picks only a|13, the one row above 12, so exactly one row
    // becomes 0.
    EXPECT_EQ(c->execute("update Prices as P, NewPrices set P.Price = 0 where P.Code = "
                         "NewPrices.Code and P.Price > 12"),
              1);
    EXPECT_EQ(test::render(c->query("select Code, Price from Prices order by Code, Price")),
              "a|0\na|11\nb|2");
}

}  // namespace
}  // namespace jet
