// The amount hint, payments made from a posting, the list of units, the
// recount of one posting and the statement of a new posting.
#include <gtest/gtest.h>

#include "MoneyDb.h"
#include "data/Dataset.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "sheets/rules/AmountHint.h"
#include "sheets/rules/Currency.h"
#include "sheets/rules/PostActions.h"

namespace {

// One hint case: a value, its currency code or none, the dollar and euro rates, and the exact
// lines expected.
struct HintCase {
    double value;
    std::optional<int> currency;
    double usd, eur;
    QStringList lines;
};

// A missing currency prints as 0.
void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.value << " in " << c.currency.value_or(0) << " at " << c.usd << "/" << c.eur;
}

class SheetsRulesHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(SheetsRulesHint, SixLinesTwoDecimals) {
    const HintCase& c = GetParam();
    db::KeyTexts texts;
    // The expected lines hold the text keys such as TNS_UE as written: three amounts, a separator
    // line and two rate lines.
    EXPECT_EQ(sheets::amountHintLines(texts, c.value, c.currency, {c.usd, c.eur}), c.lines);
}

const QString kDollarRate = QStringLiteral("1TNS_DOLL = %1 руб.");
const QString kEuroRate = QStringLiteral("1TNS_EURO = %1 руб.");

// 100 dollars at 27.4 and 35.4 gives 100 × 27.4 = 2740 units and 2740 / 35.4 ≈ 77.401 euros, shown
// as 77.40; 100 euros gives 3540 units and 3540 / 27.4 ≈ 129.197 dollars, shown as 129.20.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetsRulesHint,
    ::testing::Values(
        HintCase{100,
                 2,
                 27.4,
                 35.4,
                 {"2740.00 TNS_UE", "100.00 TNS_DOLL", "77.40 TNS_EURO", "--------------------",
                  kDollarRate.arg("27.40"), kEuroRate.arg("35.40")}},
        HintCase{100,
                 3,
                 27.4,
                 35.4,
                 {"3540.00 TNS_UE", "129.20 TNS_DOLL", "100.00 TNS_EURO", "--------------------",
                  kDollarRate.arg("27.40"), kEuroRate.arg("35.40")}},
        HintCase{2740,
                 4,
                 27.4,
                 35.4,
                 {"2740.00 TNS_UE", "100.00 TNS_DOLL", "77.40 TNS_EURO", "--------------------",
                  kDollarRate.arg("27.40"), kEuroRate.arg("35.40")}},
        // Large sums keep two decimals, no exponent.
        HintCase{1234567.89,
                 4,
                 1,
                 1,
                 {"1234567.89 TNS_UE", "1234567.89 TNS_DOLL", "1234567.89 TNS_EURO",
                  "--------------------", kDollarRate.arg("1.00"), kEuroRate.arg("1.00")}},
        HintCase{123456789012.5,
                 2,
                 1,
                 2,
                 {"123456789012.50 TNS_UE", "123456789012.50 TNS_DOLL", "61728394506.25 TNS_EURO",
                  "--------------------", kDollarRate.arg("1.00"), kEuroRate.arg("2.00")}},
        // A rate of 0 shows "-" for what divides by it.
        HintCase{100,
                 4,
                 0,
                 40,
                 {"100.00 TNS_UE", "- TNS_DOLL", "2.50 TNS_EURO", "--------------------",
                  kDollarRate.arg("0.00"), kEuroRate.arg("40.00")}},
        HintCase{100,
                 2,
                 30,
                 0,
                 {"3000.00 TNS_UE", "100.00 TNS_DOLL", "- TNS_EURO", "--------------------",
                  kDollarRate.arg("30.00"), kEuroRate.arg("0.00")}},
        HintCase{100,
                 3,
                 0,
                 40,
                 {"4000.00 TNS_UE", "- TNS_DOLL", "100.00 TNS_EURO", "--------------------",
                  kDollarRate.arg("0.00"), kEuroRate.arg("40.00")}},
        HintCase{100, std::nullopt, 30, 40, {"TNS_NO_CURRENCY"}}));

TEST(SheetsRulesHintText, LinesJoinedByCarriageReturns) {
    db::KeyTexts texts;
    // Six lines joined by '\r' give five separators, none after the last line.
    const QString t = sheets::amountHintText(texts, 1, 4, {1, 1});
    EXPECT_EQ(t.count(QLatin1Char('\r')), 5);
    EXPECT_TRUE(t.startsWith("1.00 TNS_UE\r1.00 TNS_DOLL\r"));
}

class SheetsRulesPostActions : public ::testing::Test {
protected:
    moneytest::MoneyDb base;
    db::SqlRunner runner{*base.db};
};

TEST_F(SheetsRulesPostActions, IncomingAndPaymentFromAPosting) {
    const auto person = base.addPerson(base.kObject, "Ivanov");
    const auto post =
        base.addWork(base.kObject, moneytest::W().name("walls").summa(1500.5).currency(3));
    // The posting is made uncommitted with a comment first, so the copies show what
    // makePayFromPost sets: each is committed (-1) with no comment and the current date, while
    // name, sum and currency are kept.
    base.db->execute("update Posts set Commited = false, Comments = 'x' where ID_Post = :P",
                     {{"P", jet::Value::integer(post)}});
    // Called once incoming (true) and once outgoing (false), read back as Incoming -1 and 0.
    ASSERT_TRUE(sheets::makePayFromPost(runner, post, base.kObject, person, true));
    ASSERT_TRUE(sheets::makePayFromPost(runner, post, base.kObject, person, false));
    const auto pays = base.rows(
        "select Pays.IObject, Pays.IPerson, Pays.Incoming, Posts.Name_Post, Posts.Summa, "
        "Posts.ICurrency, Posts.Commited, Posts.Comments, Posts.NDate = Date() from Pays inner "
        "join Posts on Pays.IPost = Posts.ID_Post order by ID_Pay");
    const std::string tail = "|walls|1500.5|3|-1|~|-1";
    EXPECT_EQ(pays, (std::vector<std::string>{"2|" + std::to_string(person) + "|-1" + tail,
                                              "2|" + std::to_string(person) + "|0" + tail}));
    // Each points at a copy of its own.
    EXPECT_EQ(base.one("select count(*) from Posts where Name_Post = 'walls'"), "3");
}

TEST_F(SheetsRulesPostActions, ARefusedInsertLeavesNeither) {
    const auto post = base.addWork(base.kObject, moneytest::W().summa(10));
    const std::string postsBefore = base.one("select count(*) from Posts");
    int asked = 0;
    // The first insert is allowed, the second refused.
    runner.setAccessCheck([&](char letter) { return letter != 'A' || ++asked < 2; });
    // asked counts only 'A' checks: the first makes it 1 and passes, the second makes it 2 and
    // fails; the unchanged counts then show the first insert was undone as well.
    EXPECT_FALSE(sheets::makePayFromPost(runner, post, base.kObject, 1, true));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(base.one("select count(*) from Posts"), postsBefore);
    EXPECT_EQ(base.one("select count(*) from Pays"), "0");
}

TEST_F(SheetsRulesPostActions, UnitsOfTheView) {
    // The repeated "m2" and a work with no unit check that the list holds distinct, non-empty
    // units in sorted order.
    for (const char* unit : {"m2", "pcs", "m2", "h"}) {
        base.addWork(base.kObject, moneytest::W().unit(unit));
    }
    base.addWork(base.kObject, moneytest::W());
    EXPECT_EQ(sheets::unitList(runner, "WorkPost"), (QStringList{"h", "m2", "pcs"}));
    // An empty view name, or one with extra clause text, gives an empty list.
    EXPECT_TRUE(sheets::unitList(runner, "").isEmpty());
    EXPECT_TRUE(sheets::unitList(runner, "WorkPost where 1=0 --").isEmpty());
    // The 120 extra works go in one transaction; with 123 distinct units in all, the list stops at
    // 100.
    base.db->begin();
    for (int i = 0; i < 120; ++i) {
        base.addWork(base.kObject, moneytest::W().unit("u" + std::to_string(1000 + i)));
    }
    base.db->commit();
    EXPECT_EQ(sheets::unitList(runner, "WorkPost").size(), 100);
}

TEST_F(SheetsRulesPostActions, RecountOfOnePosting) {
    const auto id = base.addWork(base.kObject, moneytest::W().cost(10).summa(0).currency(2));
    data::Dataset post;
    post.setConnection(base.db.get());
    post.setCommandText("select * from Posts where ID_Post = :ID_Post;");
    post.setParam("ID_Post", jet::Value::integer(id));
    ASSERT_TRUE(post.open());
    ASSERT_TRUE(post.edit());
    // A zero euro rate makes the recount fail and leaves the currency as it was.
    EXPECT_FALSE(sheets::recountPostCurrency(post, 2, 3, {30, 0}));
    EXPECT_EQ(post.field("ICurrency").asInteger(), 2);
    // At 30 and 40 the price 10 becomes 10 × 30 / 40 = 7.5, the zero sum stays zero and the
    // currency becomes 3.
    ASSERT_TRUE(sheets::recountPostCurrency(post, 2, 3, {30, 40}));
    EXPECT_DOUBLE_EQ(post.field("Cost").asFloat(), 7.5);
    EXPECT_DOUBLE_EQ(post.field("Summa").asFloat(), 0);
    EXPECT_EQ(post.field("ICurrency").asInteger(), 3);
    EXPECT_EQ(post.state(), data::State::Edit);  // saving is the editor's business
}

TEST_F(SheetsRulesPostActions, NewPostingTakesTheDefaultCurrency) {
    // The statement inserts only the currency and the date; NDate = Date() then reads -1, true.
    base.db->execute(sheets::newPostingStatement(3));
    EXPECT_EQ(base.one("select ICurrency, NDate = Date() from Posts where ID_Post = (select "
                       "max(ID_Post) from Posts)"),
              "3|-1");
    // A code outside the three currencies falls back to 4 in the statement text.
    EXPECT_EQ(sheets::newPostingStatement(9),
              "insert into Posts (ICurrency,NDate) values (4,Date());");
}

}  // namespace
