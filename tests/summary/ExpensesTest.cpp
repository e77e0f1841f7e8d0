// The object expenses: the totals and each group's amount on its base, and recording an
// amount as a payment of the object.
#include <gtest/gtest.h>

#include "SummaryDb.h"
#include "data/ZarnADODataSet.h"
#include "db/Texts.h"
#include "jet/Error.h"
#include "summary/Expenses.h"

namespace summarytest {
namespace {

using summary::ExpenseBase;

// Works against a SummaryDb and reads the object's summary through expensesStatement, so each case
// checks the SQL's figures as they would be displayed.
class ExpensesTest : public ::testing::Test {
protected:
    // name=value for the object's summary on the bases, values as the boxes show them.
    std::string summary(const char* bases, int object = SummaryDb::kObject) {
        // The optional from parseExpenseBases is dereferenced without a check, so every bases
        // string passed to summary must be a valid four-letter one.
        data::TZarnADODataSet ds;
        ds.setConnection(s.db.get());
        ds.setCommandText(summary::expensesStatement(*summary::parseExpenseBases(bases)));
        ds.setParam("ID_Object", jet::Value::integer(object));
        // The format "0.##" shows whole amounts as 1500 rather than 1500.00, and a null field
        // shows as empty text, which the expected strings rely on.
        ds.setFloatDisplayFormat(QStringLiteral("0.##"));
        ds.open();
        EXPECT_EQ(ds.recordCount(), 1);
        std::string out;
        // The fields are joined in this fixed order as "name=value" separated by single spaces.
        // The four percentage fields follow in the same order as the letters of the bases string.
        for (const char* f : {"WorkSum", "SupplySum", "CommonSum", "AdditionalExpenses",
                              "EstimatedProfit", "IncidentalExpenses", "GeneralDiscount"})
            out += std::string(out.empty() ? "" : " ") + f + "=" +
                   ds.field(f).displayText().toStdString();
        return out;
    }
    void percentages(const char* values) {
        // Only the ObjectTree row with ID 2 gets these percentages.
        s.db->execute(std::string("update ObjectTree set ") + values + " where ID = 2;");
    }
    SummaryDb s;
    db::KeyTexts texts;
};

// WorkSum 1500 adds only the active works (1000 + 500, not the inactive 7000), and SupplySum adds
// 200 + 300 = 500. Each letter picks a base: with "SAWS", AdditionalExpenses is 10% of 500 = 50,
// EstimatedProfit is 10% of CommonSum 2000 = 200, IncidentalExpenses is 10% of WorkSum 1500 = 150,
// and GeneralDiscount is 10% of 500 = 50.
TEST_F(ExpensesTest, EachGroupOnItsOwnBaseWithoutFanOut) {
    // Two works and two supplies: a plain join would count each twice.
    s.addWork(2, {"w1", "m2", 2, 1, 1000});
    s.addWork(2, {"w2", "m2", 3, 1, 500});
    s.addWork(2, {"inactive", "m2", 2, 1, 7000, false});
    s.addSupply(2, {"s1", "kg", 2, 1, 200});
    s.addSupply(2, {"s2", "kg", 2, 1, 300});
    s.addWork(3, {"elsewhere", "m2", 2, 1, 90});
    percentages(
        "AdditionalExpenses = 10, EstimatedProfit = 10, IncidentalExpenses = 10, "
        "GeneralDiscount = 10");
    struct Case {
        const char* bases;
        const char* expected;
    };
    const Case cases[] = {
        {"WWWW",
         "WorkSum=1500 SupplySum=500 CommonSum=2000 AdditionalExpenses=150 EstimatedProfit=150 "
         "IncidentalExpenses=150 GeneralDiscount=150"},
        {"SAWS",
         "WorkSum=1500 SupplySum=500 CommonSum=2000 AdditionalExpenses=50 EstimatedProfit=200 "
         "IncidentalExpenses=150 GeneralDiscount=50"},
        // one group's base changed: only its amount changes
        {"WAWW",
         "WorkSum=1500 SupplySum=500 CommonSum=2000 AdditionalExpenses=150 EstimatedProfit=200 "
         "IncidentalExpenses=150 GeneralDiscount=150"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summary(c.bases), c.expected) << c.bases;
    // Object 3 has one work of 90 and no supplies. SupplySum is empty rather than 0, and since
    // only ID 2 got percentages, every percentage amount is empty too.
    EXPECT_EQ(summary("WWWW", 3),
              "WorkSum=90 SupplySum= CommonSum=90 AdditionalExpenses= EstimatedProfit= "
              "IncidentalExpenses= GeneralDiscount=");
}

// With nothing recorded, all sums are empty, and so is AdditionalExpenses even though its
// percentage is 10: an empty base gives an empty amount, not 0.
TEST_F(ExpensesTest, EmptyObjectAndEmptyPercentageGiveEmptyAmounts) {
    percentages("AdditionalExpenses = 10, EstimatedProfit = null");
    EXPECT_EQ(summary("AAAA"),
              "WorkSum= SupplySum= CommonSum= AdditionalExpenses= EstimatedProfit= "
              "IncidentalExpenses= GeneralDiscount=");
    // A single supply of 200 gives 10% = 20 on the supply base. EstimatedProfit stays empty
    // because its percentage was set to null.
    s.addSupply(2, {"s1", "kg", 2, 1, 200});
    EXPECT_EQ(summary("SSSS"),
              "WorkSum= SupplySum=200 CommonSum=200 AdditionalExpenses=20 EstimatedProfit= "
              "IncidentalExpenses= GeneralDiscount=");
}

TEST_F(ExpensesTest, RecordingMakesACommittedPaymentWithoutPerson) {
    // Group index 3 records under the name key TNS_GENERAL_DISCOUNT, with amount text "75" and
    // currency 4, as one Posts row plus a Pays row joined on IPost.
    ASSERT_TRUE(summary::recordExpense(*s.runner, texts, 3, "75", 4, SummaryDb::kObject));
    const jet::Result r = s.db->query(
        "select Posts.Name_Post, Posts.Summa, Posts.Commited, Posts.ICurrency, Pays.IObject, "
        "Pays.IPerson, Pays.Incoming, DateDiff(\"d\", Posts.NDate, Date()) from Pays inner join "
        "Posts on Pays.IPost = Posts.ID_Post;");
    ASSERT_EQ(r.rows.size(), 1u);
    const auto& row = r.rows[0];
    EXPECT_EQ(row[0].toText(), "TNS_GENERAL_DISCOUNT");
    EXPECT_DOUBLE_EQ(row[1].toDouble(), 75);
    // The checks below expect the posting to be committed, the payment to have no person and
    // Incoming 0, and the posting date to be today (a day difference of 0).
    EXPECT_NE(row[2].toInt(), 0);
    EXPECT_EQ(row[3].toInt(), 4);
    EXPECT_EQ(row[4].toInt(), SummaryDb::kObject);
    EXPECT_TRUE(row[5].isNull());
    EXPECT_EQ(row[6].toInt(), 0);
    EXPECT_EQ(row[7].toInt(), 0);
}

TEST_F(ExpensesTest, ARefusedOrFailedPostingLeavesNoPayment) {
    // Another record's posting is the newest: a payment must never point at it.
    s.addWork(2, {"w1", "m2", 2, 1, 1000});
    const std::int64_t posts = s.scalar("select count(*) from Posts;");
    // Every right except letter 'A' is granted, so recording is refused. No Pays or Posts row may
    // be left behind, and the count of postings stays as the work left it.
    s.runner->setAccessCheck([](char letter) { return letter != 'A'; });
    EXPECT_FALSE(summary::recordExpense(*s.runner, texts, 0, "150", 2, SummaryDb::kObject));
    EXPECT_EQ(s.scalar("select count(*) from Pays;"), 0);
    EXPECT_EQ(s.scalar("select count(*) from Posts;"), posts);
    s.runner->setAccessCheck(nullptr);
    // An empty amount fails inside the database with a "Data type mismatch" error, which
    // propagates as jet::Error. The counts after it show that the failed insert left neither a
    // payment nor a posting.
    try {
        summary::recordExpense(*s.runner, texts, 0, "", 2, SummaryDb::kObject);
        ADD_FAILURE() << "an empty amount was recorded";
    } catch (const jet::Error& e) {
        EXPECT_NE(std::string(e.what()).find("Data type mismatch"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.scalar("select count(*) from Pays;"), 0);
    EXPECT_EQ(s.scalar("select count(*) from Posts;"), posts);
}

// Exactly four capital letters from W, S and A are accepted, one per expense group. Empty, three
// or five letters, lowercase and any other letter all give no value.
TEST(ExpenseBases, LettersAndNames) {
    EXPECT_EQ(summary::parseExpenseBases("WSAW"),
              (summary::ExpenseBases{ExpenseBase::Work, ExpenseBase::Supply, ExpenseBase::All,
                                     ExpenseBase::Work}));
    for (const char* bad : {"", "WSA", "WSAWW", "wsaw", "WSAX"})
        EXPECT_FALSE(summary::parseExpenseBases(bad).has_value()) << bad;
    EXPECT_EQ(summary::baseFieldName(ExpenseBase::All), "CommonSum");
}

}  // namespace
}  // namespace summarytest
