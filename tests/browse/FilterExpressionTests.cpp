/*
 * Checks FilterExpression::parse and matches against the filter texts that the grid's editors
 * produce: mark boxes, quoted list values, free text, numbers, dates, NULL tests and like
 * patterns. Each FilterCase pairs one expression with one cell value and the expected outcome, and
 * runs through a value-parameterized suite. Two plain tests cover an empty filter, which lets
 * every value through, and unreadable text, which is invalid and lets no value through.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "browse/FilterExpression.h"

using browse::FilterExpression;

struct FilterCase {
    const char* expression;
    QVariant value;
    bool passes;
};

// Lets gtest print a failing case as its expression and value instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const FilterCase& c) {
    return os << "'" << c.expression << "' on " << c.value.toString().toStdString();
}

class FilterForms : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterForms, NarrowsAsTheProgramWritesIt) {
    const FilterCase& c = GetParam();
    FilterExpression f = FilterExpression::parse(QString::fromUtf8(c.expression));
    // Validity is asserted first so that a parse failure reports the parser's error text instead
    // of a bare mismatch.
    ASSERT_TRUE(f.isValid()) << f.error().toStdString();
    EXPECT_EQ(f.matches(c.value), c.passes);
}

// A default QVariant stands for a database NULL, which the NULL cases keep apart from an empty
// string.
const QVariant kNull;

// The cases show that a quoted value matches the whole value in any case, even with a single quote
// left inside it; that unquoted text matches anywhere in the value; that a date compares by whole
// days, so 18:00 on the last day still passes <= and 9:30 passes =; that #M/d/yyyy# and ISO dates
// are read too; and that like uses * for any run of characters, _ for one character and anchors
// the whole value.
INSTANTIATE_TEST_SUITE_P(
    Forms, FilterForms,
    ::testing::Values(
        // The mark boxes: "'+'".
        FilterCase{"'+'", QString("+"), true}, FilterCase{"'+'", QString("-"), false},
        FilterCase{"'+'", kNull, false},
        // Empty text and no value are told apart.
        FilterCase{"=''", QString(""), true}, FilterCase{"=''", kNull, false},
        FilterCase{"=''", QString("x"), false}, FilterCase{"=NULL", kNull, true},
        FilterCase{"=NULL", QString(""), false}, FilterCase{"<>NULL", QString(""), true},
        FilterCase{"<> NULL", kNull, false},
        // A quoted value from the drop-down list: the whole value, any case.
        FilterCase{"'Ivanov'", QString("ivanov"), true},
        FilterCase{"'Ivanov'", QString("Ivanova"), false},
        FilterCase{"'O'Brien'", QString("O'Brien"), true},
        FilterCase{"'it''s'", QString("it's"), true},
        // Typed text without quotes is looked for anywhere in the value.
        FilterCase{"van", QString("Ivanov"), true}, FilterCase{"van", QString("Petrov"), false},
        // Numbers.
        FilterCase{"100", 100.0, true}, FilterCase{"100", 100.5, false},
        FilterCase{"> 99.5", 100, true}, FilterCase{"<= 40", 40.0, true},
        FilterCase{"<> 3", 3, false}, FilterCase{">= 10 and < 20", 15, true},
        FilterCase{">= 10 and < 20", 20, false}, FilterCase{"< 10 or > 20", 25, true},
        FilterCase{"< 10 or > 20", 15, false}, FilterCase{"> 5", kNull, false},
        // Dates as the date dialog writes them.
        FilterCase{" >= 1.3.2006 and <= 31.3.2006", QDate(2006, 3, 1), true},
        FilterCase{" >= 1.3.2006 and <= 31.3.2006", QDate(2006, 3, 31), true},
        FilterCase{" >= 1.3.2006 and <= 31.3.2006", QDate(2006, 2, 28), false},
        FilterCase{" >= 1.3.2006 and <= 31.3.2006", QDate(2006, 4, 1), false},
        FilterCase{" <= 31.3.2006", QDateTime(QDate(2006, 3, 31), QTime(18, 0)), true},
        FilterCase{" = 1.3.2006", QDateTime(QDate(2006, 3, 1), QTime(9, 30)), true},
        FilterCase{" = 1.3.2006", QDate(2006, 3, 2), false},
        FilterCase{">= #3/15/2006#", QDate(2006, 3, 15), true},
        FilterCase{"< 2006-03-15", QDate(2006, 3, 15), false},
        // like with wildcards.
        FilterCase{"like 'pa*'", QString("Paint"), true},
        FilterCase{"like 'pa*'", QString("Spa"), false},
        FilterCase{"like '_lo*'", QString("floor"), true}));

TEST(FilterExpression, EmptyTextIsNoFilter) {
    FilterExpression f = FilterExpression::parse("   ");
    EXPECT_TRUE(f.isEmpty());
    EXPECT_TRUE(f.matches(QVariant()));
    EXPECT_TRUE(f.matches(QString("anything")));
}

TEST(FilterExpression, UnreadableTextLetsNoRowThrough) {
    // Unclosed quotes, a dangling and or or, an operator with no operand, and > NULL are all
    // rejected.
    for (const char* bad : {"'open", "> 5 and", "> NULL", "<>", ">= 1 or"}) {
        FilterExpression f = FilterExpression::parse(bad);
        EXPECT_FALSE(f.isValid()) << bad;
        EXPECT_FALSE(f.matches(5)) << bad;
    }
}
