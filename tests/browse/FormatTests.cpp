/*
 * Checks formatNumber against number patterns and displayText against each kind of cell value. In
 * the patterns, 0 forces a digit, # makes one optional, a comma groups thousands with a space, and
 * quoted text is copied as it is. Values are rounded to the pattern: 999.999 with "0.00" gives
 * 1000.00, and -0.004 with "0.##" gives 0 with no sign. With an empty pattern the number is
 * written as it is, and with "0.00;(0.00)" the value -1 still comes out as -1.00.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "browse/DisplayFormat.h"

using browse::displayText;
using browse::formatNumber;

struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, WritesTheNumberAsThePatternSays) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatNumber(c.value, c.pattern).toStdString(), c.expected)
        << c.value << " with " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormat,
    ::testing::Values(FormatCase{1234.5, "0.##", "1234.5"}, FormatCase{1234.0, "0.##", "1234"},
                      FormatCase{10.666, "0.##", "10.67"}, FormatCase{0.004, "0.##", "0"},
                      FormatCase{-0.004, "0.##", "0"}, FormatCase{-2.5, "0.##", "-2.5"},
                      FormatCase{60, "0.00", "60.00"}, FormatCase{0.5, "#.00", ".50"},
                      FormatCase{1234567.891, "#,##0.00", "1 234 567.89"},
                      FormatCase{999.999, "0.00", "1000.00"}, FormatCase{5, "0 'm2'", "5 m2"},
                      FormatCase{7, "000", "007"}, FormatCase{3.14159, "", "3.14159"},
                      FormatCase{-1, "0.00;(0.00)", "-1.00"}));

TEST(DisplayText, ShowsEachKindOfValueAsTheGridDoes) {
    EXPECT_EQ(displayText(QVariant(), "0.##"), "");
    // Dates are shown as dd.MM.yyyy; a date-time at midnight shows the date alone, and any other
    // time adds hh:mm:ss.
    EXPECT_EQ(displayText(QDate(2006, 3, 1), ""), "01.03.2006");
    EXPECT_EQ(displayText(QDateTime(QDate(2006, 3, 1), QTime(0, 0)), ""), "01.03.2006");
    EXPECT_EQ(displayText(QDateTime(QDate(2006, 3, 1), QTime(14, 5, 9)), ""),
              "01.03.2006 14:05:09");
    // Booleans are shown as the same + and - marks the mark columns use.
    EXPECT_EQ(displayText(true, ""), "+");
    EXPECT_EQ(displayText(false, ""), "-");
    EXPECT_EQ(displayText(42, ""), "42");
    EXPECT_EQ(displayText(2.0 / 3.0, "0.##"), "0.67");
    EXPECT_EQ(displayText(QString("Plaster"), "0.##"), "Plaster");
}
