// Black-box tests of the timesheet commands of marvolin3-cli: the month of one
// object and of all objects, the pivot, the copy of last month, bad arguments.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ToolRun.h"

namespace {

using clitest::tool;
using clitest::ToolRun;

// Tabs between the cells of a line given with "|".
std::string tabbed(std::string text) {
    // Lets expected lines be written with "|" instead of tabs.
    for (char& c : text)
        if (c == '|')
            c = '\t';
    return text;
}

// n empty cells after a cell.
std::string empties(int n) {
    // Called after a cell, n separators leave n empty cells after it.
    return std::string(std::size_t(n), '|');
}

// The fixture empties ObjectTree so that only House and Bath exist. Brown works on both objects,
// Adams only on House, and Adams's one entry is a comment with no hours.
class CliTimesheet : public ::testing::Test {
protected:
    void SetUp() override {
        db = dir.filePath("t.mdb");
        ASSERT_EQ(tool({"create", db}).status, 0);
        ASSERT_EQ(tool({"upgrade", db}).status, 0);
        // Two objects, three people (one on the second object), days of two months.
        const ToolRun r = tool(
            {"exec", db, "--transaction"},
            "delete from ObjectTree\n"
            "insert into ObjectTree (ID, OwnerID, Type, State, Title, Path) values (1, 0, 2, 0, "
            "'House', 'House')\n"
            "insert into ObjectTree (ID, OwnerID, Type, State, Title, Path) values (2, 0, 2, 0, "
            "'Bath', 'Bath')\n"
            "insert into PersonStatus (ID_PersonStatus, Name_PersonStatus) values (50, 'Mason')\n"
            "insert into PersonList (ID_PersonList, FIO, IPersonStatus) values (71, 'Brown', "
            "50)\n"
            "insert into PersonList (ID_PersonList, FIO) values (72, 'Adams')\n"
            "insert into Persons (ID_Person, IObject, IPersonList) values (81, 1, 71)\n"
            "insert into Persons (ID_Person, IObject, IPersonList) values (82, 1, 72)\n"
            "insert into Persons (ID_Person, IObject, IPersonList) values (83, 2, 71)\n"
            "insert into Tabel (IPerson, NDate, Hours) values (81, #11/1/2006#, 8)\n"
            "insert into Tabel (IPerson, NDate, Hours) values (81, #11/1/2006#, 0.5)\n"
            "insert into Tabel (IPerson, NDate, Hours) values (81, #11/30/2006#, 7.25)\n"
            "insert into Tabel (IPerson, NDate, Comments) values (82, #11/2/2006#, 'ill')\n"
            "insert into Tabel (IPerson, NDate, Hours) values (83, #11/2/2006#, 4)\n"
            "insert into Tabel (IPerson, NDate, Hours) values (83, #10/31/2006#, 3)\n");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    QTemporaryDir dir;
    QString db;
};

std::string header(bool all) {
    // There are always 31 day columns, whatever the month's length, followed by extSum. Title is
    // added only for --all.
    std::string h = "FIO|Name_PersonStatus";
    for (int d = 1; d <= 31; ++d)
        h += "|ext" + std::to_string(d);
    h += "|extSum";
    if (all)
        h += "|Title";
    // "\n" is appended before tabbing; a newline is not a "|", so it stays.
    return tabbed(h + "\n");
}

TEST_F(CliTimesheet, MonthOfOneObject) {
    // Brown's day 1 adds up two entries, 8 + 0.5 = 8.5, and the month is 8.5 + 7.25 = 15.75. Adams
    // has only a comment, so every one of his cells is empty.
    const ToolRun r = tool({"timesheet", db, "2006-11", "--object", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The total line: day 1 8.5, day 30 7.25, the rest 0, the month 15.75.
    std::string total = "total||8.5";
    for (int d = 2; d <= 31; ++d)
        total += d == 30 ? "|7.25" : "|0";
    total += "|15.75\n";
    // "Adams||" followed by 31 separators gives empty cells for the status, 31 days and extSum: 34
    // cells in all. Days with no hours are empty in person rows but 0 in the total line.
    EXPECT_EQ(r.out, header(false) + tabbed("Adams||" + empties(31) + "\n") +
                         tabbed("Brown|Mason|8.5" + empties(28) + "|7.25||15.75\n") +
                         tabbed(total));
}

TEST_F(CliTimesheet, MonthOfAllObjectsAddsTheTitle) {
    const ToolRun r = tool({"timesheet", db, "2006-11", "--all"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Bath adds Brown's 4 hours on day 2, so the month total is 15.75 + 4 = 19.75, and the title
    // cell of the total line is empty. The October hours stay out.
    std::string total = "total||8.5|4";
    for (int d = 3; d <= 31; ++d)
        total += d == 30 ? "|7.25" : "|0";
    total += "|19.75|\n";
    // Brown gets one row per object, each with its own title.
    EXPECT_EQ(r.out, header(true) + tabbed("Adams||" + empties(31) + "|House\n") +
                         tabbed("Brown|Mason|8.5" + empties(28) + "|7.25||15.75|House\n") +
                         tabbed("Brown|Mason||4" + empties(29) + "|4|Bath\n") + tabbed(total));
}

TEST_F(CliTimesheet, EmptyMonthHasZeroTotals) {
    const ToolRun r = tool({"timesheet", db, "2007-01", "--object", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // In a month with no entries there are no person rows. The total line has its empty status
    // cell, then 31 day zeros and a zero sum, which makes 32 "|0" cells.
    std::string total = "total|";
    for (int d = 1; d <= 32; ++d)
        total += "|0";
    EXPECT_EQ(r.out, header(false) + tabbed(total + "\n"));
}

TEST_F(CliTimesheet, PivotByPersonAndMonth) {
    const ToolRun r = tool({"timesheet-pivot", db});
    ASSERT_EQ(r.status, 0) << r.err;
    // Brown's November sums both objects, 8.5 + 7.25 + 4 = 19.75, and October holds 3. The total
    // line gives 19.75 + 3 = 22.75, and Adams's sum is empty.
    EXPECT_EQ(r.out, tabbed("FIO|Name_PersonStatus|mon|year2|extSum\n"
                            "Adams||11|2006|\n"
                            "Brown|Mason|11|2006|19.75\n"
                            "Brown|Mason|10|2006|3\n"
                            "total||||22.75\n"));
}

TEST_F(CliTimesheet, NewMonthCopiesOncePerPerson) {
    // One copy for each of the three Persons rows.
    ToolRun r = tool({"timesheet-new-month", db, "--today", "2006-12-10"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3\n");
    // A second call later in the same month copies nothing.
    r = tool({"timesheet-new-month", db, "--today", "2006-12-11"});
    EXPECT_EQ(r.out, "0\n");
    r = tool({"timesheet", db, "2006-12", "--all"});
    // Adams now has a December row whose first ten day cells are empty.
    EXPECT_NE(r.out.find(tabbed("Adams||" + empties(9) + "|")), std::string::npos) << r.out;
}

TEST_F(CliTimesheet, BadArgumentsPrintTheUsage) {
    // The cases: a month 13, neither --object nor --all, --object with no value, a non-numeric
    // object, pivot with no database, and 30 February.
    for (const QStringList& args :
         {QStringList{"timesheet", db, "2006-13", "--all"}, QStringList{"timesheet", db, "2006-11"},
          QStringList{"timesheet", db, "2006-11", "--object"},
          QStringList{"timesheet", db, "2006-11", "--object", "x"}, QStringList{"timesheet-pivot"},
          QStringList{"timesheet-new-month", db, "--today", "2006-02-30"}}) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        // rfind starting at position 0 tests that standard error begins with the usage of the
        // command that was given.
        EXPECT_EQ(r.err.rfind("usage: marvolin3-cli " + args[0].toStdString(), 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // A database file that does not exist also fails with status 1, with the tool's own prefix on
    // its message.
    const ToolRun missing = tool({"timesheet", dir.filePath("none.mdb"), "2006-11", "--all"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("marvolin3-cli: "), std::string::npos);
}

}  // namespace
