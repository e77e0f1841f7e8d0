// Jet's functions and operators, one expression per case, evaluated over a one-row table.
#include <gtest/gtest.h>

#include "JetTestSupport.h"
#include "jet/Functions.h"

namespace jet {
namespace {

using test::render;

// expected is the rendered row with columns joined by "|". A null shows as "~" and an empty text
// as nothing: IIf(I > 10, 1) with I = 7 gives "~".
struct Case {
    const char* expr;
    const char* expected;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.expr;
}

// All cases share one in-memory table with a single row, so each expression is evaluated exactly
// once.
class JetFunctions : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        conn_ = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate).release();
        conn_->execute(
            "create table One ( ID counter, T text(50), Nul text(10), D datetime, DT datetime, "
            "N decimal(18,2), I int, B bit, R double )");
        // The cases are worked out from these values. Len(T) is 12 because it counts characters,
        // not bytes of the Cyrillic text: 4 letters, a space and 7 letters.
        conn_->execute(
            "insert into One (T, D, DT, N, I, B, R) values (\"Ёлка Зелёная\", #1/31/2026#, "
            "#2/28/2024 23:30:00#, 12.5, 7, true, 2.5)");
    }
    static void TearDownTestSuite() { delete conn_; }
    static Connection* conn_;
};
Connection* JetFunctions::conn_ = nullptr;

TEST_P(JetFunctions, Evaluates) {
    const Case& c = GetParam();
    const std::string sql = std::string("select ") + c.expr + " from One";
    try {
        // On a mismatch the message also prints translate(sql), the SQLite form of the statement.
        EXPECT_EQ(render(conn_->query(sql)), c.expected)
            << sql << "\nSQLite: " << conn_->translate(sql);
    } catch (const std::exception& e) {
        ADD_FAILURE() << sql << "\n" << e.what();
    }
}

const Case kCases[] = {
    // IIf, Switch, Nz, IsNull
    {"IIf(B, \"yes\", \"no\"), IIf(not B, \"yes\", \"no\"), IIf(I > 10, 1)", "yes|no|~"},
    {"IIf(Nul is null, 0, 1), IsNull(Nul), IsNull(T)", "0|-1|0"},
    {"Switch(I = 1, \"a\", I = 7, \"b\", true, \"c\"), Switch(I = 0, 1)", "b|~"},
    {"Nz(Nul, \"-\"), Nz(Nul), Nz(N), Nz(Nul, 0) + 1", "-||12.5|1"},
    // numbers
    {"Round(2.5), Round(3.5), Round(-2.5), Round(0.125, 2), Round(2.675, 2), Round(N), Round(R * "
     "3)",
     "2|4|-2|0.12|2.68|12|8"},
    {"Int(2.7), Int(-2.7), Fix(-2.7), Abs(-3), Sgn(-4), Sgn(0), Sgn(N)", "2|-3|-2|3|-1|0|1"},
    {"CInt(2.5), CInt(3.5), CLng(\"42\"), CDbl(\"1.25\") * 2, CStr(N), CStr(I) & \"x\"",
     "2|4|42|2.5|12.5|7x"},
    {"Val(\"12.5 kg\"), Val(\"abc\"), Val(\" 1 2 \")", "12.5|0|12"},
    {"7 mod 3, -7 mod 3, 7.6 \\ 2, 2 ^ 3 ^ 2, 10 / 4, I / 2", "1|-1|4|64|2.5|3.5"},
    {"N * 2, N + I, N - 0.25, -N", "25|19.5|12.25|-12.5"},
    {"(1 = 1) + 0, (1 = 2) + 0, not 0, true + true", "-1|0|-1|-2"},
    // texts
    {"Left(T, 4), Right(T, 7), Mid(T, 6, 3), Mid(T, 6), Len(T)", "Ёлка|Зелёная|Зел|Зелёная|12"},
    {"UCase(T), LCase(T)", "ЁЛКА ЗЕЛЁНАЯ|ёлка зелёная"},
    {"Trim(\"  a b  \") & \"|\", LTrim(\"  a\"), RTrim(\"a  \") & \"|\"", "a b||a|a|"},
    {"InStr(T, \"зел\"), InStr(7, T, \"а\"), InStr(T, \"x\"), InStr(1, \"abc\", \"\")", "6|11|0|1"},
    {"T + Nul, T & Nul, Nul & Nul, \"a\" & 1 & 2.5 & B", "~|Ёлка Зелёная||a12.5-1"},
    {"\"1\" + \"2\", \"1\" + 2, I + \"3\"", "12|3|10"},
    {"Replace(\"a-b-c\", \"-\", \"+\"), Space(3) & \"|\", Chr(65), Asc(\"A\")", "a+b+c|   ||A|65"},
    {"Format(N, \"0.00\"), Format(1234567.891, \"#,##0.00\"), Format(0.5, \"Percent\"), Format(N, "
     "\"0.##\")",
     "12.50|1,234,567.89|50.00%|12.5"},
    {"Format(D, \"dd.mm.yyyy\"), Format(DT, \"yyyy-mm-dd hh:nn\"), Format(D, \"mmmm yy\")",
     "31.01.2026|2024-02-28 23:30|January 26"},
    // dates
    {"D + 1, D - 31, 1 + D, DT + 1, D - #1/1/2026#",
     "2026-02-01|2025-12-31|2026-02-01|2024-02-29 23:30:00|30"},
    {"Year(D), Month(D), Day(D), Hour(DT), Minute(DT), Second(DT), Weekday(D), Hour(D)",
     "2026|1|31|23|30|0|7|0"},
    {"DateSerial(2026, 1, 1), DateSerial(2026, 13, 1), DateSerial(2026, 3, 0), DateSerial(2024, 2, "
     "30)",
     "2026-01-01|2027-01-01|2026-02-28|2024-03-01"},
    {"DateAdd(\"d\", -40, D), DateAdd(\"m\", 1, D), DateAdd(\"yyyy\", -2, #2/29/2024#), "
     "DateAdd(\"h\", 1, DT)",
     "2025-12-22|2026-02-28|2022-02-28|2024-02-29 00:30:00"},
    {"DateDiff(\"d\", #1/1/2026#, D), DateDiff(\"m\", DT, D), DateDiff(\"yyyy\", DT, D), "
     "DateDiff(\"d\", D, DT)",
     "30|23|2|-703"},
    {"DatePart(\"q\", D), DatePart(\"y\", #2/1/2026#), DatePart(\"ww\", #1/4/2026#)", "1|32|2"},
    {"DateValue(DT), CDate(\"3/1/2026\"), CDate(\"2026-03-01 10:00\"), CDate(46037)",
     "2024-02-28|2026-03-01|2026-03-01 10:00:00|2026-01-15"},
    {"D = #1/31/2026#, D between #1/1/2026# and #1/31/2026#, DT > #2/28/2024#", "-1|-1|-1"},
    {"Date() = DateValue(Now()), Year(Date()) >= 2026", "-1|-1"},
    // comparisons of texts ignore case, Cyrillic included
    {"T = \"ЁЛКА ЗЕЛЁНАЯ\", T <> \"ёлка зелёная\", T < \"ёлка зелёнаЯ!\", \"abc\" = \"ABC\"",
     "-1|0|-1|-1"},
    {"T in (\"x\", \"ёлка ЗЕЛЁНАЯ\"), T like \"ёл*\", T like \"*[зж]ел?ная\", T like \"Ёлка%\"",
     "-1|-1|-1|-1"},
    {"\"a1b\" like \"a#b\", \"a1b\" like \"a[!0-9]b\", \"a*b\" like \"a[*]b\", \"\" like \"*\"",
     "-1|0|-1|-1"},
    {"Nul like \"*\", T not like \"Ё*\", T like Nul", "~|0|~"},
};
INSTANTIATE_TEST_SUITE_P(Expressions, JetFunctions, ::testing::ValuesIn(kCases));

// Row i goes to group i % 2 and is named "A" when i % 3 is 0, else "b". Group 0 runs from i = 0
// ("A") to 998 ("b"), and group 1 from 1 ("b") to 999 ("A"), which gives the First and Last
// values. "b" is on 1000 - 334 = 666 rows.
TEST(JetFunctionsAggregate, FirstLastAndSumsOfDecimalsExactToTheCent) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    c->execute("create table P ( ID counter, G int, Summa decimal(18,2), Name text(20) )");
    // One prepared statement is bound again and run for each of the 1000 rows.
    Statement ins = c->prepare("insert into P (G, Summa, Name) values (:g, :s, :n)");
    for (int i = 0; i < 1000; ++i) {
        ins.bind({{"g", Value::integer(i % 2)},
                  {"s", Value::real(0.1)},
                  {"n", Value::text(i % 3 ? "b" : "A")}});
        ins.execute();
    }
    // 500 times 0.1 added as doubles misses 50 in the last bits; the column's scale makes it 50
    EXPECT_EQ(render(c->query(
                  "select G, Sum(Summa), Count(*), First(Name), Last(Name), Min(Name), Max(Name) "
                  "from P group by G order by G")),
              "0|50|500|A|b|A|b\n1|50|500|b|A|A|b");
    // The 1000 rows of 0.1 sum to 100, so the average is 0.1 and three times the sum is 300.
    EXPECT_EQ(render(c->query("select Avg(Summa), Sum(Summa) * 3 from P")), "0.1|300");
    EXPECT_EQ(render(c->query("select Name, Count(*) from P group by Name having Count(*) > 400")),
              "b|666");
}

// S is 6, 20 and 1 for the three rows, so S > 5 keeps 6 and 20, and each later alias builds on the
// one before. Group 1 has A = 6 and C = 8, so Avg1 is 8 / 6. Group 2's A = 1 fails the having
// clause.
TEST(JetFunctionsAggregate, AliasesReusedInSelectListWhereAndHaving) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    c->execute("create table P ( ID counter, G int, Amount decimal(18,2), Cost decimal(18,2) )");
    c->execute("insert into P (G, Amount, Cost) values (1, 2, 3)");
    c->execute("insert into P (G, Amount, Cost) values (1, 4, 5)");
    c->execute("insert into P (G, Amount, Cost) values (2, 1, 1)");
    EXPECT_EQ(
        render(c->query(
            "select Amount * Cost as S, S + 1 as S1, S1 * 2 as S2 from P where S > 5 order by S")),
        "6|7|14\n20|21|42");
    EXPECT_EQ(render(c->query(
                  "select G, Sum(Amount) as A, Sum(Cost) as C, C / A as Avg1 from P group by G "
                  "having A > 2")),
              "1|6|8|1.3333333333333333");
    // a source column wins over an alias of the same name
    EXPECT_EQ(render(c->query(
                  "select Amount * 10 as Amount, Amount + 1 as Next from P where Amount = 1")),
              "10|2");
}

// Each pair is compared both ways, so a wrong order is caught in either direction. The pairs place
// ё after е but before ж, and Latin before Cyrillic.
TEST(JetCollation, FoldsLatinCyrillicAndGreek) {
    struct Pair {
        const char* a;
        const char* b;
        int sign;
    } pairs[] = {
        {"abc", "ABC", 0}, {"Ёлка", "ёЛКА", 0}, {"ÄÖÜ", "äöü", 0},
        {"ΑΒΓ", "αβγ", 0}, {"a", "b", -1},      {"б", "А", 1},
        {"ab", "a", 1},    {"", "", 0},         {"Кладка 12", "кладка 13", -1},
        {"z", "я", -1},    {"Łódź", "łÓDŹ", 0}, {"ёж", "ель", 1},
        {"Ёж", "жук", -1}, {"ё", "е", 1},
    };
    for (const auto& p : pairs) {
        int r = compareNoCase(p.a, p.b);
        // compareNoCase may return any magnitude; this maps it to -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), p.sign) << p.a << " / " << p.b;
        int back = compareNoCase(p.b, p.a);
        EXPECT_EQ((back > 0) - (back < 0), -p.sign) << p.b << " / " << p.a;
    }
    EXPECT_EQ(foldCase("ПРИВЕТ World"), "привет world");
}

TEST(JetCollation, OrderAndGroupByIgnoreCase) {
    auto c = Connection::open(":memory:", Connection::OpenMode::ReadWriteCreate);
    c->execute("create table W ( Name text(20) )");
    for (const char* n : {"банан", "Яблоко", "абрикос", "БАНАН", "apple", "Zebra"})
        c->execute(std::string("insert into W (Name) values (\"") + n + "\")");
    // Both spellings of банан are excluded because <> ignores case. Latin sorts before Cyrillic,
    // and case does not affect the order.
    EXPECT_EQ(render(c->query("select Name from W where Name <> \"БАНАН\" order by Name")),
              "apple\nZebra\nабрикос\nЯблоко");
    // банан and БАНАН fall into one group of 2; the other four names are alone.
    EXPECT_EQ(render(c->query("select Count(*) from W group by Name order by Count(*) desc, Name")),
              "2\n1\n1\n1\n1");
    // Only the two банан rows lie between "Б" and "в" ignoring case; абрикос sorts before "Б".
    EXPECT_EQ(render(c->query("select Count(*) from W where Name between \"Б\" and \"в\"")), "2");
}

}  // namespace
}  // namespace jet
