// The month views of the charts: the day codes of works and supplies for a chosen
// month, the month's length, stepping between months and the generated text.
#include <gtest/gtest.h>

#include "SummaryDb.h"
#include "data/ZarnADODataSet.h"
#include "summary/GanttRows.h"
#include "summary/GanttView.h"

namespace summarytest {
namespace {

using summary::ChartKind;
using summary::YearMonth;

// Codes of days 1..n written as runs: {{1, 4}, {0, 1}, {-1, 5}} and -2 for the rest.
std::string runs(std::initializer_list<std::pair<int, int>> parts, int days) {
    // For example runs({{1, 2}}, 4) gives "1,1,-2,-2". Runs longer than days are not cut short.
    std::string out;
    int written = 0;
    auto put = [&](const std::string& code) {
        out += (written ? "," : "") + code;
        ++written;
    };
    for (auto [code, count] : parts)
        for (int i = 0; i < count; ++i)
            put(std::to_string(code));
    while (written < days)
        put("-2");
    return out;
}

// A day with no code shows as '~', which keeps an empty day apart from a day whose code is −2.
std::string codes(const summary::GanttRow& row, int days) {
    std::string out;
    for (int d = 0; d < days; ++d)
        out += (d ? "," : "") + (row.codes[d] ? std::to_string(*row.codes[d]) : std::string("~"));
    return out;
}

class GanttTest : public ::testing::Test {
protected:
    // Builds the month's view, opens it for SummaryDb::kObject only and sorts it by the kind's key
    // field. The cases rely on that sort to find row i in the order the rows were added.
    std::vector<summary::GanttRow> chart(ChartKind kind, YearMonth month) {
        EXPECT_TRUE(summary::createMonthView(*s.runner, kind, month));
        data::TZarnADODataSet ds;
        ds.setConnection(s.db.get());
        ds.setCommandText(summary::chartViewStatement(kind));
        ds.setParam("ID_Object", jet::Value::integer(SummaryDb::kObject));
        ds.open();
        ds.setSort(summary::chartKeyField(kind).toStdString());
        return summary::chartRows(ds, kind);
    }
    SummaryDb s;
};

struct WorkCase {
    const char* name;
    QDate begin, end;
    std::optional<double> completion;
    YearMonth month;
    std::string expected;
};

// Codes: 1 is a done day, 0 is the last done day, −1 is a planned day not yet done and −2 is
// outside the work. For ten days at 50%, five days are done: four 1s, one 0, then five −1s.
TEST_F(GanttTest, WorkDayCodes) {
    const YearMonth mar{2024, 3};
    const WorkCase cases[] = {
        {"half done", {2024, 3, 1}, {2024, 3, 10}, 50, mar, runs({{1, 4}, {0, 1}, {-1, 5}}, 31)},
        {"nothing done", {2024, 3, 1}, {2024, 3, 10}, 0, mar, runs({{-1, 10}}, 31)},
        {"no completion", {2024, 3, 1}, {2024, 3, 10}, std::nullopt, mar, runs({{-1, 10}}, 31)},
        {"all done", {2024, 3, 1}, {2024, 3, 10}, 100, mar, runs({{1, 9}, {0, 1}}, 31)},
        // 2.5 days round to 2, 3.5 to 4: halves to even
        {"2.5 days", {2024, 3, 1}, {2024, 3, 10}, 25, mar, runs({{1, 1}, {0, 1}, {-1, 8}}, 31)},
        {"3.5 days", {2024, 3, 1}, {2024, 3, 10}, 35, mar, runs({{1, 3}, {0, 1}, {-1, 6}}, 31)},
        {"undated", {}, {}, 50, mar, runs({}, 31)},
        {"no end", {2024, 3, 1}, {}, 50, mar, runs({}, 31)},
        // a work spanning the whole month has a bar on every day of it
        {"spanning February 2024",
         {2024, 1, 15},
         {2024, 3, 15},
         0,
         {2024, 2},
         runs({{-1, 29}}, 29)},
        {"spanning February 2023",
         {2023, 1, 15},
         {2023, 3, 15},
         0,
         {2023, 2},
         runs({{-1, 28}}, 28)},
        {"ending in the month", {2024, 1, 15}, {2024, 3, 15}, 0, mar, runs({{-1, 15}}, 31)},
        {"beginning in the month",
         {2024, 1, 15},
         {2024, 3, 15},
         0,
         {2024, 1},
         runs({{-2, 14}, {-1, 17}}, 31)},
        // days of the next month never show in this one
        {"running into April", {2024, 3, 25}, {2024, 4, 5}, 100, mar, runs({{-2, 24}, {1, 7}}, 31)},
        {"from March", {2024, 3, 25}, {2024, 4, 5}, 100, {2024, 4}, runs({{1, 4}, {0, 1}}, 30)},
        {"another year", {2023, 3, 1}, {2023, 3, 10}, 50, mar, runs({}, 31)},
    };
    // The work of kOther is added to show that the view filters by object. Every month's view
    // holds all the cases, so rows[i] matches case i in any month.
    for (const WorkCase& c : cases)
        s.addWork(SummaryDb::kObject, {c.name}, c.begin, c.end, c.completion);
    s.addWork(SummaryDb::kOther, {"elsewhere"}, {2024, 3, 1}, {2024, 3, 10}, 50);
    std::map<std::pair<int, int>, std::vector<summary::GanttRow>> months;
    int i = 0;
    for (const WorkCase& c : cases) {
        const auto key = std::make_pair(c.month.year, c.month.month);
        // Each distinct month is built once and kept in the map, so the cases of the same month
        // share one view.
        if (!months.count(key))
            months[key] = chart(ChartKind::Work, c.month);
        const auto& rows = months[key];
        ASSERT_EQ(rows.size(), std::size(cases)) << "only the object's works";
        EXPECT_EQ(rows[i].texts.value(0).toStdString(), c.name);
        EXPECT_EQ(codes(rows[i], summary::daysInMonth(c.month)), c.expected) << c.name;
        ++i;
    }
}

// Code 1 marks delivery (set), 2 purchase (buy) and 3 request (ask). Days with no mark are null,
// not −2.
TEST_F(GanttTest, SupplyMarksDeliveryOverPurchaseOverRequest) {
    struct Case {
        QDate ask, buy, set;
        std::string expected;  // days 1..31 of March 2024: "~" for none
    };
    auto marks = [](std::map<int, int> at) {
        std::string out;
        for (int d = 1; d <= 31; ++d)
            out += (d > 1 ? "," : "") + (at.count(d) ? std::to_string(at[d]) : std::string("~"));
        return out;
    };
    const Case cases[] = {
        {{2024, 3, 5}, {2024, 3, 7}, {2024, 3, 9}, marks({{5, 3}, {7, 2}, {9, 1}})},
        // the same day: delivery wins over the request, purchase over the request
        {{2024, 3, 5}, {}, {2024, 3, 5}, marks({{5, 1}})},
        {{2024, 3, 6}, {2024, 3, 6}, {}, marks({{6, 2}})},
        // dates of other months are absent
        {{2024, 2, 28}, {2024, 3, 31}, {2024, 4, 1}, marks({{31, 2}})},
        {{}, {}, {}, marks({})},
    };
    for (const Case& c : cases)
        s.addSupply(SummaryDb::kObject, {"Цемент"}, c.ask, c.buy, c.set);
    const auto rows = chart(ChartKind::Supply, {2024, 3});
    ASSERT_EQ(rows.size(), std::size(cases));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(codes(rows[i], 31), cases[i].expected) << "supply " << i;
}

TEST_F(GanttTest, TheViewIsMadeAgainForEachMonthAndARefusalCreatesNothing) {
    s.addWork(SummaryDb::kObject, {"w"}, {2024, 3, 1}, {2024, 3, 2}, 0);
    // The same work gives −1 on 1 March, but −2 on 1 April once the view is built again for April.
    EXPECT_EQ(chart(ChartKind::Work, {2024, 3})[0].codes[0], -1);
    EXPECT_EQ(chart(ChartKind::Work, {2024, 4})[0].codes[0], -2);
    // Creating a view is a read: refused without the read right.
    s.runner->setAccessCheck([](char letter) { return letter != 'R'; });
    EXPECT_FALSE(summary::createMonthView(*s.runner, ChartKind::Work, {2024, 3}));
    EXPECT_THROW(s.db->query("select * from GanttWorkView;"), std::exception);
}

TEST(GanttMonth, DaysStepsAndText) {
    // 1900 is not a leap year (a century not divisible by 400) and 2000 is. The cases cover both.
    EXPECT_EQ(summary::daysInMonth({2024, 2}), 29);
    EXPECT_EQ(summary::daysInMonth({2023, 2}), 28);
    EXPECT_EQ(summary::daysInMonth({1900, 2}), 28);
    EXPECT_EQ(summary::daysInMonth({2000, 2}), 29);
    EXPECT_EQ(summary::daysInMonth({2024, 4}), 30);
    EXPECT_EQ(summary::daysInMonth({2024, 12}), 31);
    struct Step {
        YearMonth from;
        int delta;
        YearMonth to;
    };
    // Stepping wraps the year at December and January, and stops at 1900-01 and 3000-12.
    const Step steps[] = {
        {{2024, 12}, 1, {2025, 1}}, {{2024, 1}, -1, {2023, 12}}, {{2024, 6}, 1, {2024, 7}},
        {{2024, 6}, -1, {2024, 5}}, {{1900, 1}, -1, {1900, 1}},  {{3000, 12}, 1, {3000, 12}},
        {{1900, 2}, -1, {1900, 1}}, {{3000, 11}, 1, {3000, 12}},
    };
    for (const Step& st : steps) {
        const YearMonth got = summary::stepMonth(st.from, st.delta);
        EXPECT_EQ(got, st.to) << st.from.year << '-' << st.from.month << " by " << st.delta;
    }
    // The generated text has no xyear or xmon left in it. For March 2024 it contains the month's
    // last day, DateSerial( 2024, 3, 31 ).
    const QString t = summary::monthSelectText(ChartKind::Work, {2024, 3});
    EXPECT_FALSE(t.contains(QStringLiteral("xyear"), Qt::CaseInsensitive));
    EXPECT_FALSE(t.contains(QStringLiteral("xmon"), Qt::CaseInsensitive));
    EXPECT_TRUE(t.contains(QStringLiteral("DateSerial( 2024, 3, 31 )")));
    EXPECT_TRUE(summary::chartSelectText(ChartKind::Supply)
                    .contains(QStringLiteral(
                        "Switch(diff_set=31,1,diff_buy=31,2,diff_ask=31,3) AS ext31")));
}

}  // namespace
}  // namespace summarytest
