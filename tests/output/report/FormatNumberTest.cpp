// The number formats of report texts.
#include <gtest/gtest.h>

#include "output/report/ReportEngine.h"

namespace {

struct FormatCase {
    double value;
    const char* format;
    const char* expected;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesTheNumberAsTheFormatSays) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(report::formatNumber(c.value, QString::fromUtf8(c.format)),
              QString::fromUtf8(c.expected))
        << c.value << " as " << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatNumberTest,
    ::testing::Values(
        // at most two decimals, trailing zeros dropped, no point when whole
        FormatCase{12, "0.##", "12"}, FormatCase{12.5, "0.##", "12.5"},
        FormatCase{12.345, "0.##", "12.35"}, FormatCase{12.3449, "0.##", "12.34"},
        FormatCase{0.004, "0.##", "0"}, FormatCase{-0.004, "0.##", "0"},
        FormatCase{0.25, "0.##", "0.25"}, FormatCase{-7.1, "0.##", "-7.1"},
        FormatCase{1234567.891, "0.##", "1234567.89"}, FormatCase{9.999, "0.##", "10"},
        // printf: two decimals always
        FormatCase{12, "%2.2f", "12.00"}, FormatCase{3.14159, "%2.2f", "3.14"},
        FormatCase{-2.5, "%2.2f", "-2.50"}, FormatCase{-0.001, "%2.2f", "0.00"},
        FormatCase{1234567.5, "%2.2f", "1234567.50"}, FormatCase{5, "%6.1f", "   5.0"},
        FormatCase{7.6, "%d", "8"},
        // two decimals, no "0" before the point under one
        FormatCase{0.5, "#.00", ".50"}, FormatCase{-0.5, "#.00", "-.50"},
        FormatCase{0, "#.00", ".00"}, FormatCase{1234.5, "#.00", "1234.50"},
        FormatCase{99.999, "#.00", "100.00"},
        // other pictures: thousands, fixed decimals, literal text around the digits
        FormatCase{1234567.5, "#,##0.00", "1,234,567.50"}, FormatCase{0.5, "0.00", "0.50"},
        FormatCase{12.5, "0.00 руб", "12.50 руб"}, FormatCase{3, "000", "003"},
        // halves round away from zero as the number reads, whatever its binary form
        FormatCase{216.135, "#.00", "216.14"}, FormatCase{222.255, "%2.2f", "222.26"},
        FormatCase{1.005, "%2.2f", "1.01"}, FormatCase{-2.675, "0.##", "-2.68"},
        FormatCase{0.125, "0.##", "0.13"}, FormatCase{0.005, "0.##", "0.01"},
        FormatCase{0.0004, "#.00", ".00"}, FormatCase{999.995, "0.##", "1000"},
        FormatCase{123456789012.345, "0.##", "123456789012.35"},
        FormatCase{-3.5, "%+08.2f", "-0003.50"}, FormatCase{3.5, "%+.1f", "+3.5"},
        FormatCase{3.5, "%-6.1f", "3.5   "}, FormatCase{2, "%f", "2.000000"},
        // no format or one we cannot read: the number as it comes
        FormatCase{12.5, "", "12.5"}, FormatCase{100, "", "100"}, FormatCase{2.5, "%s", "2.5"}));

}  // namespace
