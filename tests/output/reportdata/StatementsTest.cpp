// The statements of the common report's sections for each kind of choice.
#include <gtest/gtest.h>

#include "output/report/data/ReportStatements.h"

using namespace report;

namespace {

// One case ticks a single section with a given path, date condition and sort, and holds the exact
// statement expected for it.
struct StatementCase {
    const char* label;
    int section;
    const char* path;
    const char* dateCondition;
    int sort;
    std::string expected;
};

// The common start of every work statement; the cases append the path, period and order conditions
// to it.
const QString kWork = QStringLiteral(
    "select Name_Post,Unit,Amount,Cost,Name_Currency,SummaDoll,SummaEuro,SummaUE from PivotView "
    "where TableName = \"WorkView\"");

class StatementCases : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementCases, SectionStatementIsExact) {
    const StatementCase& c = GetParam();
    CommonReportRequest r;
    r.sections[c.section] = true;
    r.objectPath = QString::fromUtf8(c.path);
    r.dateCondition = QString::fromUtf8(c.dateCondition);
    r.sort = c.sort;
    // The timesheet date is fixed in March 2024, which gives the timesheet case its mon=3 and
    // year2=2024.
    r.tabelDate = QDate(2024, 3, 10);
    const SectionStatements s = commonStatements(r);
    EXPECT_EQ(s.sections[c.section].toStdString(), c.expected) << c.label;
    // Every other section reads nothing.
    for (int i = 0; i < kDataSections; ++i) {
        if (i != c.section) {
            EXPECT_EQ(s.sections[i], QStringLiteral("select 1;")) << c.label << " section " << i;
        }
    }
    // The parameter statement is filled only when the explication section is ticked.
    EXPECT_EQ(s.explicParam.isEmpty(), c.section != SecExplication) << c.label;
}

const std::string work = kWork.toStdString();
// Remainders start with where 1=1, so every later condition can be appended with and.
const std::string rest = "select Name_Post,Unit,Rest from PivotWorkRest where 1=1";

INSTANTIATE_TEST_SUITE_P(
    Choices, StatementCases,
    ::testing::Values(
        StatementCase{
            "object by date", SecWork, "Дом 1", "", 0,
            (work + " and (Title = \"Дом 1\" or Title like \"Дом 1/%\") order by NDate;")},
        StatementCase{"object with period by name", SecPay, "Дом 1/Кв 5",
                      " Between #1/1/2024# and #1/31/2024#", 1,
                      "select Name_Post,NDate,FIO,SummaDoll,SummaEuro,SummaUE from PivotView "
                      "where TableName = \"PayView\" and (Title = \"Дом 1/Кв 5\" or Title like "
                      "\"Дом 1/Кв 5/%\") and (NDate  Between #1/1/2024# and #1/31/2024#) order "
                      "by 1;"},
        StatementCase{"root keeps the period and the order", SecWork, "",
                      ">= DateAdd(\"d\",-7,Date())", 0,
                      (work + " and (NDate >= DateAdd(\"d\",-7,Date())) order by NDate;")},
        StatementCase{"root sorted by name", SecProblem, "", "", 1,
                      "select Name_Defect,Ndate,BriefCase,Action from DefectView where 1=1 order "
                      "by 1;"},
        StatementCase{"remainders take no period and no order", SecWorkRest, "Дом 1",
                      " >= #1/1/2024#", 1,
                      (rest + " and (Title = \"Дом 1\" or Title like \"Дом 1/%\");")},
        StatementCase{"remainders of the root", SecWorkRest, "", " >= #1/1/2024#", 0, (rest + ";")},
        StatementCase{
            "quotes doubled, wildcards bracketed", SecWork, "Дом \"А\" [1]*#?_%", "", 0,
            (work + " and (Title = \"Дом \"\"А\"\" [1]*#?_%\" or Title like \"Дом \"\"А\"\" "
                    "[[]1][*][#][?][_][%]/%\") order by NDate;")},
        StatementCase{"timesheet of one month of one year", SecTabel, "", "", 0,
                      "select FIO,ext1,ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9,ext10,ext11,ext12,"
                      "ext13,ext14,ext15,ext16,ext17,ext18,ext19,ext20,ext21,ext22,ext23,ext24,"
                      "ext25,ext26,ext27,ext28,ext29,ext30,ext31,extSum, NDate from TabelReport "
                      "where mon=3 and year2=2024 and 1=1 order by NDate;"},
        StatementCase{"balance", SecBalance, "Дом 1", "", 1,
                      "select * from ( select Title, Name_Post,NDate,FIO,SummaDoll,SummaEuro,"
                      "SummaUE from PivotView where TableName = \"IncomingView\" UNION ALL "
                      "select Title, Name_Post,NDate,FIO,-SummaDoll,-SummaEuro,-SummaUE from "
                      "PivotView where TableName = \"PayView\" ) where 1=1 and (Title = \"Дом "
                      "1\" or Title like \"Дом 1/%\") order by 1;"},
        StatementCase{"explication with its element key", SecExplication, "", "", 0,
                      "select Name_Post, Name_PersonStatus,NDate,Unit,Amount,Cost,Name_Currency,"
                      "SummaDoll,SummaEuro,SummaUE,ID from PivotView where TableName = "
                      "\"ExplicView\" order by NDate;"}));

// Only the pattern characters *, ?, #, [, % and _ are bracketed. A lone ] has no meaning in a
// pattern and stays as it is, so [1] becomes [[]1]. An empty path gives no object condition at
// all.
TEST(LikeLiteral, BracketsEveryPatternCharacterOnly) {
    EXPECT_EQ(likeLiteral(QStringLiteral("a*b?c#d[e]f%g_h")),
              QStringLiteral("a[*]b[?]c[#]d[[]e]f[%]g[_]h"));
    EXPECT_EQ(objectCondition(QString()), QString());
}

}  // namespace
