// The timesheet's rules without a window: the month statement rebuilt from its
// parts, the copy of last month's people, and the tables the command line prints.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "sheets/rules/TabelMonth.h"

namespace {

// name only labels the case; current is the statement to rebuild, and expected is the result for
// November 2006.
struct StatementCase {
    const char* name;
    QString current;
    bool showAll;
    QString expected;
};

void PrintTo(const StatementCase& c, std::ostream* os) {
    *os << c.name;
}

class TabelStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(TabelStatement, RebuiltFromItsParts) {
    const StatementCase& c = GetParam();
    EXPECT_EQ(sheets::tabelMonthStatement(c.current, 11, 2006, c.showAll), c.expected);
}

// The plain head filters on the :ID_Object parameter; the show-all head compares the column with
// itself, so every object passes.
const QString kHead = QStringLiteral(
    "select * from TabelView \r\nwhere ID_Object = :ID_Object and \r\nmon = 11 and year2 = "
    "2006 and \r\n");
const QString kHeadAll = QStringLiteral(
    "select * from TabelView \r\nwhere ID_Object = ID_Object and \r\nmon = 11 and year2 = "
    "2006 and \r\n");
// A March 2001 statement, so each case shows that the month and year are replaced.
const QString kStart = QStringLiteral(
    "select * from TabelView \r\nwhere ID_Object = :ID_Object and \r\nmon = 3 and year2 = 2001 "
    "and \r\n1=1\r\n;");

INSTANTIATE_TEST_SUITE_P(
    Cases, TabelStatement,
    ::testing::Values(
        StatementCase{"plain", kStart, false, kHead + "1=1\r\n;"},
        StatementCase{"show all", kStart, true, kHeadAll + "1=1\r\n;"},
        StatementCase{"appended filter",
                      QStringLiteral("select * from TabelView \r\nwhere ID_Object = ID_Object "
                                     "and \r\nmon = 3 and year2 = 2001 and \r\n1=1\r\nand FIO "
                                     "like \"Ив%\"\r\n;"),
                      false, kHead + "1=1\r\nand FIO like \"Ив%\"\r\n;"},
        StatementCase{"order clause",
                      QStringLiteral("select * from TabelView \r\nwhere ID_Object = :ID_Object "
                                     "and \r\nmon = 3 and year2 = 2001 and \r\n1=1\r\nand "
                                     "extSum > 8\r\norder by FIO desc;"),
                      true, kHeadAll + "1=1\r\nand extSum > 8\r\norder by FIO desc\r\n;"},
        StatementCase{"no anchor", QStringLiteral("select * from TabelView;"), false,
                      kHead + "1=1\r\n;"},
        StatementCase{"initial", sheets::tabelMonthInitialStatement(), false, kHead + "1=1\r\n;"}));

// Rebuilding ten times, switching months and the show-all box, keeps the conditions
// once and adds nothing.
TEST(TabelStatementRebuild, TenRebuildsKeepTheConditionsOnce) {
    QString s = sheets::tabelMonthStatement(sheets::tabelMonthInitialStatement() + QString(), 1,
                                            2005, false);
    // Puts a condition and an order clause after 1=1; replace changes s itself and returns it.
    s = s.replace(QStringLiteral("1=1"), QStringLiteral("1=1\r\nand Hours > 0\r\norder by FIO"));
    // Months 1 to 10 and years 2005 to 2014, with show-all on odd i; the last pass, i = 9, gives
    // month 10, year 2014 and the show-all head.
    for (int i = 0; i < 10; ++i)
        s = sheets::tabelMonthStatement(s, 1 + i, 2005 + i, i % 2 == 1);
    EXPECT_EQ(s, QStringLiteral("select * from TabelView \r\nwhere ID_Object = ID_Object and "
                                "\r\nmon = 10 and year2 = 2014 and \r\n1=1\r\nand Hours > "
                                "0\r\norder by FIO\r\n;"));
}

// A database with people on two objects and their days.
class TabelRules : public frametest::FrameFixture {
protected:
    // Same inserts as the person fixture: register entry, 'rate' posting in currency 4, person on
    // the object.
    std::int64_t person(int object, const std::string& fio) {
        connection->execute("insert into PersonList (FIO) values (:F);",
                            {{"F", jet::Value::text(fio)}});
        const std::int64_t list = scalar("select max(ID_PersonList) from PersonList;");
        connection->execute("insert into Posts (Name_Post, ICurrency) values ('rate', 4);");
        const std::int64_t p = scalar("select max(ID_Post) from Posts;");
        connection->execute(
            "insert into Persons (IObject, IPersonList, IPost) values (:O, :L, :P);",
            {{"O", jet::Value::integer(object)},
             {"L", jet::Value::integer(list)},
             {"P", jet::Value::integer(p)}});
        return scalar("select max(ID_Person) from Persons;");
    }
    // A missing hours value inserts an empty jet::Value, which the rows show as "~".
    void day(std::int64_t person, const char* iso, std::optional<double> hours) {
        jet::DateTime d;
        jet::DateTime::fromIso(iso, d);
        connection->execute("insert into Tabel (IPerson, NDate, Hours) values (:P, :D, :H);",
                            {{"P", jet::Value::integer(person)},
                             {"D", jet::Value::date(d)},
                             {"H", hours ? jet::Value::real(*hours) : jet::Value()}});
    }
    // The date goes into a #m/d/Y# literal; rows come back ordered by person.
    std::vector<std::string> copied(const char* iso) {
        return rows(std::string("select IPerson, Hours from Tabel where NDate = #") + iso +
                    "# order by IPerson;");
    }
};

struct CopyCase {
    const char* today;
    const char* source;  // a day of the month copied from
    const char* other;   // a day of a month not copied from
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.today;
}

class TabelCopy : public TabelRules, public ::testing::WithParamInterface<CopyCase> {};

// One row per person of the month before today's, dated today, no hours; people of
// other months are not copied, a person already present this month is not copied, and
// two rows of one person give one.
TEST_P(TabelCopy, LastMonthsPeopleOnceEach) {
    const CopyCase& c = GetParam();
    const std::int64_t a = person(1, "A");
    const std::int64_t b = person(2, "B");
    const std::int64_t present = person(1, "C");
    const std::int64_t old = person(1, "D");
    // a has two rows in the source month, b is on object 2 with no hours, present also has a row
    // in today's month, and old has rows only in another month.
    day(a, c.source, 8);
    day(a, c.source, 4);
    day(b, c.source, std::nullopt);
    day(present, c.source, 8);
    jet::DateTime t;
    jet::DateTime::fromIso(c.today, t);
    const QDate today(t.year, t.month, t.day);
    // Picks the day before today, or the day after when today is the 1st, so the row stays in
    // today's month without being today.
    day(present, today.addDays(today.day() > 1 ? -1 : 1).toString(Qt::ISODate).toUtf8(), 1);
    day(old, c.other, 8);
    // 2 is a once and b once; present and old are skipped.
    EXPECT_EQ(sheets::copyTabelMonth(*runner, today), 2);
    // No zero padding, so 2026-01-10 gives 1/10/2026, as the literal in copied expects.
    const std::string mdY =
        std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year);
    EXPECT_EQ(copied(mdY.c_str()),
              (std::vector<std::string>{std::to_string(a) + "|~", std::to_string(b) + "|~"}));
    // The second copy finds a and b already present this month and returns 0.
    EXPECT_EQ(sheets::copyTabelMonth(*runner, today), 0) << "a second copy adds nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, TabelCopy,
                         ::testing::Values(CopyCase{"2026-12-15", "2026-11-30", "2026-10-31"},
                                           CopyCase{"2026-01-10", "2025-12-31", "2026-11-03"},
                                           CopyCase{"2027-03-31", "2027-02-28", "2027-01-31"}));

TEST_F(TabelRules, RefusedCopyInsertsNothing) {
    day(person(1, "A"), "2026-11-02", 8);
    // With statementRights set to "R", the copy returns 0 and the one row stays the only row with
    // a person.
    context.statementRights = QStringLiteral("R");
    EXPECT_EQ(sheets::copyTabelMonth(*runner, QDate(2026, 12, 1)), 0);
    EXPECT_EQ(scalar("select count(*) from Tabel where IPerson is not null;"), 1);
}

TEST(TabelHours, TwoDecimalsAtMost) {
    EXPECT_EQ(sheets::hoursText(8), "8");
    EXPECT_EQ(sheets::hoursText(7.5), "7.5");
    EXPECT_EQ(sheets::hoursText(0.25), "0.25");
    // Two decimals at most, with trailing zeros dropped; 1.005 alone is stored slightly below
    // 1.005, so the nudge makes it round up to 1.01, while 2.004 rounds to 2.00 and shows as "2".
    EXPECT_EQ(sheets::hoursText(1.005 + 1e-9), "1.01");
    EXPECT_EQ(sheets::hoursText(2.004), "2");
    EXPECT_EQ(sheets::hoursText(0), "0");
    EXPECT_EQ(sheets::hoursText(12.10), "12.1");
}

// The month of one object and of all objects with their footers; two rows of one day
// show as their sum.
TEST_F(TabelRules, MonthTableWithFooter) {
    // Б is made before А, so the rows being А first shows they follow the names, not the ids.
    const std::int64_t b = person(1, "Б");
    const std::int64_t a = person(1, "А");
    const std::int64_t c = person(2, "В");
    day(a, "2006-11-05", 8);
    day(a, "2006-11-05", 1.5);
    day(a, "2006-11-30", 0);
    day(b, "2006-11-01", std::nullopt);
    day(c, "2006-11-01", 4);
    day(c, "2006-10-01", 4);
    connection->execute("update ObjectTree set Path = Title;");
    const sheets::TabelTable one = sheets::tabelMonthTable(*connection, 11, 2006, 1);
    // 34 columns: FIO first, then one more column, 31 day columns from index 2 (day d at 1 + d),
    // and extSum last; 2 + 4 is day 5, where 8 and 1.5 sum to 9.5.
    ASSERT_EQ(one.header.size(), 34);
    EXPECT_EQ(one.header.first(), "FIO");
    EXPECT_EQ(one.header.last(), "extSum");
    ASSERT_EQ(one.rows.size(), 2u);
    EXPECT_EQ(one.rows[0][0], "А");
    EXPECT_EQ(one.rows[0][2 + 4], "9.5");
    // A 0 shows as "0", while a missing day or a null hours value shows empty.
    EXPECT_EQ(one.rows[0][2 + 29], "0");
    EXPECT_EQ(one.rows[0][2 + 0], "");
    EXPECT_EQ(one.rows[0][33], "9.5");
    EXPECT_EQ(one.rows[1][0], "Б");
    EXPECT_EQ(one.rows[1][33], "");
    EXPECT_EQ(one.total[0], "total");
    // The total of day 1 is "0" even though Б's only cell there is empty; object 2's 4 is not
    // counted.
    EXPECT_EQ(one.total[2], "0");
    EXPECT_EQ(one.total[2 + 4], "9.5");
    EXPECT_EQ(one.total[33], "9.5");
    const sheets::TabelTable all = sheets::tabelMonthTable(*connection, 11, 2006, std::nullopt);
    // Without an object, a Title column is added last and every object's people are listed.
    ASSERT_EQ(all.header.size(), 35);
    EXPECT_EQ(all.header.last(), "Title");
    ASSERT_EQ(all.rows.size(), 3u);
    EXPECT_EQ(all.rows[2][0], "В");
    EXPECT_EQ(all.rows[2][34], "Баня") << "the object's title last";
    EXPECT_EQ(all.total.size(), 35);
    EXPECT_EQ(all.total[34], "");
    EXPECT_EQ(all.total[2], "4");
    // 13.5 is А's 9.5 plus В's 4 on 1 November; the October row is not counted.
    EXPECT_EQ(all.total[33], "13.5");
}

// The pivot totals a registered person per month over all objects.
TEST_F(TabelRules, PivotTable) {
    const std::int64_t a = person(1, "А");
    day(a, "2006-11-05", 8);
    day(a, "2006-10-05", 2);
    day(person(2, "Б"), "2006-11-06", 3);
    const sheets::TabelTable p = sheets::tabelPivotTable(*connection);
    ASSERT_EQ(p.rows.size(), 3u);
    // Columns are the name, an empty column, month, year and the sum; А's November row comes
    // before its October row.
    EXPECT_EQ(p.rows[0], (QStringList{"А", "", "11", "2006", "8"}));
    EXPECT_EQ(p.rows[1], (QStringList{"А", "", "10", "2006", "2"}));
    EXPECT_EQ(p.rows[2], (QStringList{"Б", "", "11", "2006", "3"}));
    // 13 is 8 + 2 + 3, over both objects.
    EXPECT_EQ(p.total, (QStringList{"total", "", "", "", "13"}));
}

}  // namespace
