// Conversion between the three currencies: the formula, the tags of the
// default currency, rate texts, and the conversion of a sheet's postings.
#include <gtest/gtest.h>

#include "MoneyDb.h"
#include "db/SqlRunner.h"
#include "sheets/rules/ConvertPostings.h"
#include "sheets/rules/Currency.h"

namespace {

using sheets::kDollar;
using sheets::kEuro;
using sheets::kUnit;

// One parameter of the pair test: an amount stored in currency from, and the value expected after
// converting it to currency to at a dollar rate of 30 and a euro rate of 40.
struct ConvCase {
    double value;
    int from, to;
    double expected;
};

// Lets gtest print a failing case as "value from a to b" rather than as raw bytes.
void PrintTo(const ConvCase& c, std::ostream* os) {
    *os << c.value << " from " << c.from << " to " << c.to;
}

class SheetsRulesConvert : public ::testing::TestWithParam<ConvCase> {};

TEST_P(SheetsRulesConvert, EveryPairWithRates30And40) {
    const ConvCase& c = GetParam();
    // The rates are {dollar, euro}: 100 dollars becomes 100 × 30 = 3000 units, and 100 euros
    // becomes 100 × 40 / 30 = 133.333…, expected as 133.33, so the stored result is rounded to two
    // decimals; 1 unit gives 1 / 30 ≈ 0.0333, so 0.03.
    const auto v = sheets::convertStored(c.value, c.from, c.to, {30, 40});
    ASSERT_TRUE(v.has_value());
    EXPECT_DOUBLE_EQ(*v, c.expected);
}

// Covers each ordered pair of the three currencies, one same-currency case and a negative amount,
// which is expected to round to -266.67 just as +200 rounds to 266.67.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SheetsRulesConvert,
    ::testing::Values(ConvCase{100, kDollar, kEuro, 75}, ConvCase{100, kDollar, kUnit, 3000},
                      ConvCase{100, kDollar, kDollar, 100}, ConvCase{100, kEuro, kDollar, 133.33},
                      ConvCase{200, kEuro, kDollar, 266.67}, ConvCase{100, kEuro, kUnit, 4000},
                      ConvCase{3000, kUnit, kDollar, 100}, ConvCase{3000, kUnit, kEuro, 75},
                      ConvCase{1, kUnit, kDollar, 0.03}, ConvCase{-200, kEuro, kDollar, -266.67}));

TEST(SheetsRulesMoney, ProductBeforeDivisionAndHalvesAwayFromZero) {
    // 1 dollar at 1/3 and 1/3 is exactly one euro when the product comes first.
    const auto v = sheets::convertValue(1, kDollar, kEuro, {1.0 / 3, 1.0 / 3});
    // convertValue returns an optional long double that is compared exactly here, so an exact 1.0L
    // shows the amount is multiplied by the source rate before it is divided by the target rate.
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, 1.0L);
    // roundMoney2 rounds halves away from zero: 0.125 goes up to 0.13 and -0.125 down to -0.13,
    // while 2.5 already has two decimals and stays as it is.
    EXPECT_DOUBLE_EQ(sheets::roundMoney2(0.125L), 0.13);
    EXPECT_DOUBLE_EQ(sheets::roundMoney2(-0.125L), -0.13);
    EXPECT_DOUBLE_EQ(sheets::roundMoney2(2.5L), 2.5);
    EXPECT_DOUBLE_EQ(sheets::roundMoney2(0.375L), 0.38);
}

TEST(SheetsRulesMoney, NoConversionWithoutRateOrForOtherCurrencies) {
    // A zero rate that the pair needs, or a code outside the three currencies (5 and 1 here),
    // yields an empty optional; Rates::usable() is false as soon as one of the two rates is zero.
    EXPECT_FALSE(sheets::convertValue(100, kDollar, kEuro, {30, 0}));
    EXPECT_FALSE(sheets::convertValue(100, kUnit, kDollar, {0, 40}));
    EXPECT_FALSE(sheets::convertValue(100, 5, kDollar, {30, 40}));
    EXPECT_FALSE(sheets::convertValue(100, kDollar, 1, {30, 40}));
    EXPECT_FALSE((sheets::Rates{30, 0}).usable());
    EXPECT_FALSE((sheets::Rates{0, 40}).usable());
}

TEST(SheetsRulesMoney, DefaultCurrencyTags) {
    // tagsOfCurrency and currencyOfTags must round-trip for each of the three currencies.
    for (int c : {kDollar, kEuro, kUnit}) {
        EXPECT_EQ(sheets::currencyOfTags(sheets::tagsOfCurrency(c)), c);
    }
    EXPECT_EQ(sheets::tagsOfCurrency(kDollar).usd, 1);
    EXPECT_EQ(sheets::tagsOfCurrency(kDollar).eur, 0);
    EXPECT_EQ(sheets::tagsOfCurrency(kEuro).usd, 0);
    EXPECT_EQ(sheets::tagsOfCurrency(kEuro).eur, 1);
    EXPECT_EQ(sheets::currencyOfTags({1, 1}), kDollar);  // a positive dollar tag wins
    // With no positive tag, whether zero or negative, the default currency falls back to units.
    EXPECT_EQ(sheets::currencyOfTags({0, 0}), kUnit);
    EXPECT_EQ(sheets::currencyOfTags({-1, 0}), kUnit);
}

TEST(SheetsRulesMoney, RateTexts) {
    // parseRate trims spaces and takes a comma as the decimal separator; empty text, letters or
    // more than one separator give no value.
    EXPECT_EQ(sheets::parseRate("27.4"), 27.4);
    EXPECT_EQ(sheets::parseRate(" 27,4 "), 27.4);
    EXPECT_EQ(sheets::parseRate("35"), 35.0);
    EXPECT_FALSE(sheets::parseRate("abc"));
    EXPECT_FALSE(sheets::parseRate(""));
    EXPECT_FALSE(sheets::parseRate("27..4"));
    EXPECT_FALSE(sheets::parseRate("27,4,1"));
    // rateText writes two decimals, rounding 35.456 to 35.46.
    EXPECT_EQ(sheets::rateText(27.4), "27.40");
    EXPECT_EQ(sheets::rateText(35.456), "35.46");
}

class SheetsRulesConvertTo : public ::testing::Test {
protected:
    // Reads one posting as "Summa|Cost|ICurrency" with "~" for a null field, so the expectations
    // below compare whole rows.
    std::string post(std::int64_t id) {
        return base.one("select Summa, Cost, ICurrency from Posts where ID_Post = :I",
                        {{"I", jet::Value::integer(id)}});
    }
    moneytest::MoneyDb base;
    db::SqlRunner runner{*base.db};
};

TEST_F(SheetsRulesConvertTo, ConvertsThePostingsOfTheObject) {
    base.setRates(base.kObject, 30, 40);
    const auto dollars = base.addWork(base.kObject, moneytest::W().cost(10).summa(100).currency(2));
    const auto units = base.addWork(base.kObject, moneytest::W().cost(300).summa(3000).currency(4));
    const auto euros = base.addWork(base.kObject, moneytest::W().cost(75).summa(75).currency(3));
    const auto none = base.addWork(base.kObject, moneytest::W().cost(1).summa(100).noCurrency());
    const auto zeroSum = base.addWork(base.kObject, moneytest::W().cost(20).summa(0).currency(2));
    // The posting of another object, with the same rates, must come through the conversion of
    // base.kObject untouched.
    const auto other = base.addObject("other");
    base.setRates(other, 30, 40);
    const auto elsewhere = base.addWork(other, moneytest::W().cost(1).summa(100).currency(2));

    // Converting to euros at 30/40 changes three postings: the dollar one (100 × 30 / 40 = 75,
    // price 7.5), the unit one (3000 / 40 = 75, 300 / 40 = 7.5) and the zero-sum one, whose price
    // 20 becomes 15; the euro posting and the one without a currency are not counted.
    const auto r = sheets::ConvertTo(runner, "WorkView", base.kObject, kEuro);
    EXPECT_EQ(r.status, sheets::ConvertResult::Status::Done);
    EXPECT_EQ(r.changed, 3);
    EXPECT_EQ(post(dollars), "75|7.5|3");
    EXPECT_EQ(post(units), "75|7.5|3");
    EXPECT_EQ(post(euros), "75|75|3");   // already in the target
    EXPECT_EQ(post(none), "100|1|~");    // no currency: skipped
    EXPECT_EQ(post(zeroSum), "0|15|3");  // only the price converted
    EXPECT_EQ(post(elsewhere), "100|1|2");

    // The lowercase view name is accepted too; back to units the euro postings count as well, so
    // four change: 75 euros × 40 = 3000, 7.5 × 40 = 300, and the price 15 × 40 = 600.
    const auto back = sheets::ConvertTo(runner, "workview", base.kObject, kUnit);
    EXPECT_EQ(back.changed, 4);
    EXPECT_EQ(post(dollars), "3000|300|4");
    EXPECT_EQ(post(zeroSum), "0|600|4");
}

TEST_F(SheetsRulesConvertTo, MissingSpecialRateRefusesAndChangesNothing) {
    const auto id = base.addWork(base.kObject, moneytest::W().cost(10).summa(100).currency(2));
    // Each pair has one rate zero or null; ConvertTo must report RatesMissing and leave the
    // posting as it was.
    for (auto rates : {std::pair<std::optional<double>, std::optional<double>>{30, 0},
                       {std::nullopt, 40},
                       {30, std::nullopt}}) {
        base.setRates(base.kObject, rates.first, rates.second);
        const auto r = sheets::ConvertTo(runner, "WorkView", base.kObject, kEuro);
        EXPECT_EQ(r.status, sheets::ConvertResult::Status::RatesMissing);
        EXPECT_EQ(post(id), "100|10|2");
    }
}

TEST_F(SheetsRulesConvertTo, OnlyViewsWithPostAndObjectReachTheStatement) {
    base.setRates(base.kObject, 30, 40);
    const auto id = base.addWork(base.kObject, moneytest::W().cost(10).summa(100).currency(2));
    // Table names, unknown or empty names, and names carrying extra statement text or brackets are
    // all refused with BadView, and the posting stays unchanged.
    for (const char* name : {"Posts", "PostView", "NoSuchView", "", "WorkView; delete from Posts",
                             "WorkView where 1=1 or ID_Post", "[WorkView]"}) {
        const auto r = sheets::ConvertTo(runner, name, base.kObject, kEuro);
        EXPECT_EQ(r.status, sheets::ConvertResult::Status::BadView) << name;
    }
    // A target code outside the three currencies gives BadTarget.
    EXPECT_EQ(sheets::ConvertTo(runner, "WorkView", base.kObject, 7).status,
              sheets::ConvertResult::Status::BadTarget);
    EXPECT_EQ(post(id), "100|10|2");
    // postingViewName returns the view's spelling in the database for a lowercase name.
    EXPECT_EQ(*sheets::postingViewName(*base.db, "supplyview"), "SupplyView");
}

TEST_F(SheetsRulesConvertTo, ARefusedWriteLeavesEverything) {
    base.setRates(base.kObject, 30, 40);
    const auto a = base.addWork(base.kObject, moneytest::W().cost(10).summa(100).currency(2));
    const auto b = base.addWork(base.kObject, moneytest::W().cost(10).summa(100).currency(4));
    // The check allows only the letter 'R', so some access that ConvertTo asks for is refused;
    // both postings must stay as they were, with nothing half converted.
    runner.setAccessCheck([](char letter) { return letter == 'R'; });
    const auto r = sheets::ConvertTo(runner, "WorkView", base.kObject, kEuro);
    EXPECT_EQ(r.status, sheets::ConvertResult::Status::Refused);
    EXPECT_EQ(post(a), "100|10|2");
    EXPECT_EQ(post(b), "100|10|4");
    // With every check refused the result is Refused as well.
    runner.setAccessCheck([](char) { return false; });
    EXPECT_EQ(sheets::ConvertTo(runner, "WorkView", base.kObject, kEuro).status,
              sheets::ConvertResult::Status::Refused);
}

TEST(SheetsRulesMoney, ViewOfStatement) {
    // viewOfStatement takes the name after "from" across CRLF line breaks, an upper-case keyword
    // and square brackets, and returns an empty string when the statement has no from.
    EXPECT_EQ(
        sheets::viewOfStatement("select * from WorkView\r\nwhere ID_Object = :ID_Object and\r\n"
                                "1=1\r\n;"),
        "WorkView");
    EXPECT_EQ(sheets::viewOfStatement("SELECT * FROM [PayView] where 1=1"), "PayView");
    EXPECT_EQ(sheets::viewOfStatement("select 1"), "");
}

}  // namespace
