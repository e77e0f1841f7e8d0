// The sum of a posting: the arithmetic, the range checks and the sum button on
// a posting of the database.
#include <gtest/gtest.h>

#include <QStringList>

#include "MoneyDb.h"
#include "data/Dataset.h"
#include "sheets/rules/PostSum.h"

namespace {

// One row of the table below: the inputs of sheets::countSum, the expected rounded sum and whether
// each percentage is expected to be reported as out of range.
struct SumCase {
    double amount, cost, markup, discount;
    double summa;
    bool discountOut, markupOut;
};

// Names a failing case after its inputs, e.g. "3 x 100 +10% -0%", so gtest output shows which row
// failed instead of raw bytes.
void PrintTo(const SumCase& c, std::ostream* os) {
    *os << c.amount << " x " << c.cost << " +" << c.markup << "% -" << c.discount << "%";
}

class SheetsRulesSum : public ::testing::TestWithParam<SumCase> {};

// The rows below fit summa = amount × cost × (1 + markup/100 − discount/100): 3 × 100 with +10%
// and −10% gives 300 × 1.0 = 300, not 297. The two range flags are checked apart from the sum.
TEST_P(SheetsRulesSum, ComputesAndRounds) {
    const SumCase& c = GetParam();
    const sheets::PostSum s = sheets::countSum(c.amount, c.cost, c.markup, c.discount);
    EXPECT_DOUBLE_EQ(s.summa, c.summa);
    EXPECT_EQ(s.discountOutOfRange, c.discountOut);
    EXPECT_EQ(s.markupOutOfRange, c.markupOut);
}

// The range cases show that 0 and 100 are in range for both percentages, and that −5, 101, 120,
// 150 and −10 are out. For example 3 × 100 with a 150% discount gives 300 × (1 − 1.5) = −150, and
// the out-of-range flag is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsRulesSum,
    ::testing::Values(
        SumCase{3, 100, 10, 0, 330, false, false}, SumCase{3, 100, 10, 10, 300, false, false},
        // Four places, halves to the even digit.
        SumCase{0.25, 0.125, 0, 0, 0.0312, false, false},  // 0.03125
        SumCase{0.75, 0.125, 0, 0, 0.0938, false, false},  // 0.09375
        SumCase{0.25, 0.375, 0, 0, 0.0938, false, false},  // 0.09375
        SumCase{0.5, 0.3125, 0, 0, 0.1562, false, false},  // 0.15625
        SumCase{1.5, 2.5, 0, 0, 3.75, false, false},
        // Out of range: told, and the sum is computed anyway.
        SumCase{3, 100, 0, 150, -150, true, false}, SumCase{3, 100, -5, 0, 285, false, true},
        SumCase{3, 100, 120, 0, 660, false, true}, SumCase{1, 100, 0, -10, 110, true, false},
        SumCase{1, 100, 101, 101, 100, true, true}, SumCase{1, 100, 100, 100, 100, false, false},
        // Large sums keep their cents.
        SumCase{1234567, 1000.01, 0, 0, 1234579345.67, false, false}));

// Opens a single Posts record by ID through a data::Dataset, so the sum button acts on it as it
// would on a sheet's current record.
class SheetsRulesSumButton : public ::testing::Test {
protected:
    // The command text has an :ID_Post parameter, so the dataset stays closed until openOn
    // supplies an ID.
    void SetUp() override {
        post.setConnection(base.db.get());
        post.setCommandText("select * from Posts where ID_Post = :ID_Post;");
    }
    // Closes before setting the parameter, so each call reopens on the new ID even if the dataset
    // is already open.
    void openOn(std::int64_t id) {
        post.close();
        post.setParam("ID_Post", jet::Value::integer(id));
        ASSERT_TRUE(post.open());
    }
    // Collects every error key the button reports into errors, in order, and passes back the
    // button's own success flag.
    bool press() {
        return sheets::CountSumExecute(post, [this](const QString& key) { errors << key; });
    }
    // Reads the record again straight from the database, bypassing the dataset, so it shows what
    // was posted. Fields are joined with '|' and a null shows as '~'.
    std::string stored(std::int64_t id) {
        return base.one("select Summa, Discount, Markup from Posts where ID_Post = :I",
                        {{"I", jet::Value::integer(id)}});
    }

    moneytest::MoneyDb base;
    data::Dataset post;
    QStringList errors;
};

// 3 × 100 with +10% gives 330. The zero discount comes back as null ('~'), while the markup of 10
// stays. Because the record was in browse, the button edits and posts it, and it ends in browse
// again.
TEST_F(SheetsRulesSumButton, StoresTheSumAndEmptiesAZeroDiscount) {
    const auto id = base.addWork(
        base.kObject, moneytest::W().amount(3).cost(100).summa(1).discount(0).markup(10));
    openOn(id);
    ASSERT_TRUE(press());
    EXPECT_EQ(post.state(), data::State::Browse);  // browse in, posted at the end
    EXPECT_EQ(stored(id), "330|~|10");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SheetsRulesSumButton, KeepsNonZeroDiscountAndMarkup) {
    const auto id =
        base.addWork(base.kObject, moneytest::W().amount(3).cost(100).discount(10).markup(10));
    openOn(id);
    ASSERT_TRUE(press());
    EXPECT_EQ(stored(id), "300|10|10");
}

// 300 × (1 − 0.01 − 1.5) = −153. Both keys are reported, discount first, and the out-of-range
// values are stored as they were.
TEST_F(SheetsRulesSumButton, OutOfRangeIsToldAndComputedAnyway) {
    const auto id =
        base.addWork(base.kObject, moneytest::W().amount(3).cost(100).discount(150).markup(-1));
    openOn(id);
    ASSERT_TRUE(press());
    EXPECT_EQ(errors, (QStringList{"TNS_DISCOUNT_OUT_OF_RANGE", "TNS_MARKUP_OUT_OF_RANGE"}));
    EXPECT_EQ(stored(id), "-153|150|-1");
}

// When the record is already in edit, the sum goes into the field only. Amount 4 × cost 5 = 20
// appears in Summa, but the stored row is untouched until the caller posts.
TEST_F(SheetsRulesSumButton, InEditItStaysInEdit) {
    const auto id = base.addWork(base.kObject, moneytest::W().amount(2).cost(5));
    openOn(id);
    ASSERT_TRUE(post.edit());
    post.field("Amount").setAsFloat(4);
    ASSERT_TRUE(press());
    EXPECT_EQ(post.state(), data::State::Edit);
    EXPECT_DOUBLE_EQ(post.field("Summa").asFloat(), 20);
    EXPECT_EQ(stored(id), "~|~|~");  // not posted yet
}

// Each record lacks either an amount or a cost, so the button returns false and leaves the record
// in browse. Even the zero discount of noCost stays 0 in the database rather than becoming null.
TEST_F(SheetsRulesSumButton, WithoutAmountOrPriceNothingChanges) {
    const auto noAmount = base.addWork(base.kObject, moneytest::W().cost(5).summa(7));
    const auto noCost = base.addWork(base.kObject, moneytest::W().amount(5).summa(7).discount(0));
    for (auto id : {noAmount, noCost}) {
        openOn(id);
        EXPECT_FALSE(press());
        EXPECT_EQ(post.state(), data::State::Browse);
    }
    EXPECT_EQ(stored(noAmount), "7|~|~");
    EXPECT_EQ(stored(noCost), "7|0|~");
    // With no open record, the button returns false instead of acting on anything.
    post.close();
    EXPECT_FALSE(press());  // a closed dataset
}

}  // namespace
