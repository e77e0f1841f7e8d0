// The three summaries over a small database: the figures of each view as the grid shows
// them ("0.##", empty for 0), and the footer rows per currency.
#include <gtest/gtest.h>

#include "SummaryDb.h"
#include "data/ZarnADODataSet.h"
#include "db/Texts.h"
#include "summary/PivotDefs.h"

namespace summarytest {
namespace {

using summary::PivotKind;

// Each test gets its own SummaryDb, data set and texts; open() must run before row() reads
// anything, while footer() also answers on a closed set.
class PivotTest : public ::testing::Test {
protected:
    // The summary of the object, sorted by name and currency.
    data::TZarnADODataSet& open(PivotKind kind, int object = SummaryDb::kObject) {
        // The statement comes from the kind's pivot definition and is filtered by ID_Object, so
        // works of another object number never reach the grid.
        ds.setConnection(s.db.get());
        ds.setCommandText(summary::pivotStatement(summary::pivotDef(kind)));
        ds.setParam("ID_Object", jet::Value::integer(object));
        // With "0.##" the average 1600/150 shows as 10.67 and 8.0 shows as 8.
        ds.setFloatDisplayFormat(QStringLiteral("0.##"));
        ds.open();
        // Sorting is applied after open: the balance goes by Summa ascending, so -300 comes before
        // -50 and 1000; the other kinds go by name, then currency.
        ds.setSort(kind == PivotKind::Balance ? "Summa" : "Name_Post, Name_Currency");
        return ds;
    }
    // "field=text" for each field of the current row.
    std::string row(int r, std::initializer_list<const char*> fields) {
        // Pairs are joined with one space in the order given, so each expected string must list
        // its fields in that same order.
        std::string out;
        for (const char* f : fields) {
            if (!out.empty())
                out += ' ';
            // Each value is the display text, so it carries the float format set in open() and
            // reads empty for 0.
            out += std::string(f) + '=' + ds.displayTextAt(r, ds.fieldIndex(f)).toStdString();
        }
        return out;
    }
    QString footer(PivotKind kind, const char* field, int footerRow) {
        // Footer text is built from the kind's definition, the current data set and the texts,
        // which return keys unchanged, as the expected "TNS_DOLL" shows.
        return summary::pivotFooterText(summary::pivotDef(kind), ds, field, footerRow, texts);
    }

    // Members are destroyed in reverse order of declaration, so ds goes before the database s it
    // is connected to.
    SummaryDb s;
    data::TZarnADODataSet ds;
    db::KeyTexts texts;
};

TEST_F(PivotTest, WorksPlannedAgainstHandedOutWithAveragesAndMargin) {
    // Only the first Стены work gets an assignment: 120 of its amount and 960 of its sum handed
    // out.
    const auto w = s.addWork(2, {"Стены", "m2", 2, 100, 1000});
    s.addWork(2, {"Стены", "m2", 2, 50, 600});
    s.addAssignment(w, {"Стены", "m2", 2, 120, 960});
    // Without assignment; inactive (not counted); another object (not shown).
    s.addWork(2, {"Пол", "m2", 2, 40, 400});
    // The false sixth field makes this work inactive; counted, it would raise Пол's amount from 40
    // to 1040.
    s.addWork(2, {"Пол", "m2", 2, 1000, 1000, false});
    s.addWork(3, {"Стены", "m2", 2, 7, 70});
    open(PivotKind::Work);
    // Пол and Стены give one row each, the two active Стены works merging into one.
    ASSERT_EQ(ds.rowCount(), 2);
    const auto fields = {"Name_Post",   "WorkAmountSum",     "PersonWorkAmountSum",
                         "Rest",        "WorkSumma",         "PersonWorkSumma",
                         "WorkCostAvg", "PersonWorkCostAvg", "MarkUp"};
    EXPECT_EQ(row(0, fields),
              "Name_Post=Пол WorkAmountSum=40 PersonWorkAmountSum= Rest=40 WorkSumma=400 "
              "PersonWorkSumma= WorkCostAvg=10 PersonWorkCostAvg= MarkUp=");
    // WorkCostAvg = 1600/150 = 10.67, PersonWorkCostAvg = 960/120 = 8, MarkUp = 10.67 - 8 = 2.67
    // and Rest = 150 - 120 = 30.
    EXPECT_EQ(row(1, fields),
              "Name_Post=Стены WorkAmountSum=150 PersonWorkAmountSum=120 Rest=30 WorkSumma=1600 "
              "PersonWorkSumma=960 WorkCostAvg=10.67 PersonWorkCostAvg=8 MarkUp=2.67");
}

TEST_F(PivotTest, TheSameWorkInTwoCurrenciesGivesTwoRowsAndFootersPerCurrency) {
    // Currencies 2, 3 and 4 give three footer rows; the expected sums put currency 2 in row 0, 3
    // in row 1 and 4 in row 2.
    s.addWork(2, {"Стены", "m2", 2, 10, 100});
    s.addWork(2, {"Стены", "m2", 3, 20, 300});
    s.addWork(2, {"Окна", "шт", 4, 5, 55.5});
    open(PivotKind::Work);
    // The two Стены works differ in currency, so they stay separate rows: 3 rows in all.
    ASSERT_EQ(ds.rowCount(), 3);
    struct Case {
        const char* field;
        int footerRow;
        const char* expected;
    };
    const Case cases[] = {
        {"Name_Currency", 0, "TNS_DOLL"},
        {"Name_Currency", 1, "TNS_EURO"},
        {"Name_Currency", 2, "TNS_UE"},
        {"WorkSumma", 0, "100.00"},
        {"WorkSumma", 1, "300.00"},
        {"WorkSumma", 2, "55.50"},
        // nothing handed out: the total is 0 and shows nothing
        {"PersonWorkSumma", 0, ""},
        {"PersonWorkSumma", 1, ""},
        // the rest of every row, whatever its unit and currency, in the first row only
        {"Rest", 0, "35.00"},
        {"Rest", 1, ""},
        {"Rest", 2, ""},
        {"WorkAmountSum", 0, ""},
        {"Unit", 0, ""},
    };
    // Footer sums use two decimals ("55.50"), unlike the grid's "0.##".
    for (const Case& c : cases)
        EXPECT_EQ(footer(PivotKind::Work, c.field, c.footerRow).toStdString(), c.expected)
            << c.field << " row " << c.footerRow;
    // With the set closed there is nothing to sum, and footer() gives a null QString.
    ds.close();
    EXPECT_EQ(footer(PivotKind::Work, "WorkSumma", 0), QString());
    EXPECT_EQ(footer(PivotKind::Work, "Rest", 0), QString());
}

TEST_F(PivotTest, MaterialsSuppliedAgainstConsumedWithTheMarkUpTheOtherWayRound) {
    s.addSupply(2, {"Цемент", "кг", 2, 10, 50});
    s.addConsumption(2, {"Цемент", "кг", 2, 4, 28});
    open(PivotKind::Material);
    ASSERT_EQ(ds.rowCount(), 1);
    // SupplyCostAvg = 50/10 = 5, RasMatCostAvg = 28/4 = 7, MarkUp = 7 - 5 = 2 and Rest = 10 - 4 =
    // 6.
    EXPECT_EQ(row(0, {"SupplyAmountSum", "RasMatAmountSum", "Rest", "SupplyCostAvg",
                      "RasMatCostAvg", "MarkUp"}),
              "SupplyAmountSum=10 RasMatAmountSum=4 Rest=6 SupplyCostAvg=5 RasMatCostAvg=7 "
              "MarkUp=2");
    EXPECT_EQ(footer(PivotKind::Material, "SupplySumma", 0), "50.00");
    EXPECT_EQ(footer(PivotKind::Material, "RasMatSumma", 0), "28.00");
    // The materials pivot has no rest total.
    EXPECT_EQ(footer(PivotKind::Material, "Rest", 0), QString());
}

TEST_F(PivotTest, BalanceCountsIncomingPositivePaymentsNegativeInactiveToo) {
    // The last argument sets the sign: false turns 300 into -300, true keeps 1000 positive.
    s.addPay(2, {"Аванс", "", 2, 0, 300}, false);
    s.addPay(2, {"Оплата", "", 2, 0, 1000}, true);
    s.addPay(2, {"Старое", "", 3, 0, 50, false}, false);
    open(PivotKind::Balance);
    ASSERT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(row(0, {"Name_Post", "Summa", "Active"}), "Name_Post=Аванс Summa=-300 Active=+");
    EXPECT_EQ(row(1, {"Name_Post", "Summa", "Active"}), "Name_Post=Старое Summa=-50 Active=-");
    EXPECT_EQ(row(2, {"Name_Post", "Summa"}), "Name_Post=Оплата Summa=1000");
    // Currency 2 sums to 1000 - 300 = 700, the inactive payment alone gives currency 3 its -50,
    // and two currencies leave no third row.
    EXPECT_EQ(footer(PivotKind::Balance, "Summa", 0), "700.00");
    EXPECT_EQ(footer(PivotKind::Balance, "Summa", 1), "-50.00");
    EXPECT_EQ(footer(PivotKind::Balance, "Summa", 2), QString());
}

TEST_F(PivotTest, ColumnsInGridOrderWithTwoLevelTitles) {
    const summary::PivotDef& w = summary::pivotDef(PivotKind::Work);
    ASSERT_EQ(w.columns.size(), 12u);
    EXPECT_STREQ(w.columns[0].field, "Title");
    EXPECT_TRUE(w.columns[0].hidden);
    // A two-level title is its two texts joined with '|'; a one-level title is the single text.
    EXPECT_EQ(summary::pivotColumnTitle(w.columns[8], texts), "TNS_GIVINGWORK|TNS_AVGCOST");
    EXPECT_EQ(summary::pivotColumnTitle(w.columns[10], texts), "TNS_REST");
    const summary::PivotDef& m = summary::pivotDef(PivotKind::Material);
    EXPECT_STREQ(m.columns[3].field, "Rest");
    EXPECT_STREQ(m.columns[11].field, "Name_Currency");
    EXPECT_FALSE(m.rowMarks);
    // The statement is compared exactly, CR LF line ends and the doubled space included.
    EXPECT_EQ(summary::pivotStatement(summary::pivotDef(PivotKind::Balance)),
              "select  *  from PivotPaysRest\r\nwhere ID_Object =:ID_Object and\r\n1=1\r\n;");
    // Kind names match case-sensitively: "material" is known, "Work" is not.
    EXPECT_EQ(summary::pivotKindNamed("material"), PivotKind::Material);
    EXPECT_FALSE(summary::pivotKindNamed("Work").has_value());
}

}  // namespace
}  // namespace summarytest
