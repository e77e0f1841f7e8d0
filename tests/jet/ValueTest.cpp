/*
 * Checks DateTime's serial-day and ISO text conversions in both directions, and Value's
 * conversions between booleans, text, numbers, null and dates.
 */
#include <gtest/gtest.h>

#include "jet/Value.h"

namespace jet {
namespace {

TEST(JetValue, SerialDatesCountFromTheEndOf1899) {
    // Serial day 0 is 1899-12-30, so 1900-01-01 is 2. The time of day is the fraction, so 18:00
    // adds 0.75. Before day 0 the fraction counts away from zero, so six hours into day -1 give
    // -1.25.
    struct Case {
        DateTime d;
        double serial;
    } cases[] = {
        {{1899, 12, 30}, 0},
        {{1900, 1, 1}, 2},
        {{2026, 1, 15}, 46037},
        {{2026, 1, 15, 18, 0, 0}, 46037.75},
        {{1899, 12, 29, 6, 0, 0}, -1.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.d.toSerial(), c.serial) << c.d.toIso();
        EXPECT_EQ(DateTime::fromSerial(c.serial), c.d) << c.serial;
    }
}

TEST(JetValue, IsoTextRoundTrips) {
    DateTime d;
    ASSERT_TRUE(DateTime::fromIso("2025-12-31 10:30:05", d));
    EXPECT_EQ(d, (DateTime{2025, 12, 31, 10, 30, 5}));
    EXPECT_EQ(d.toIso(), "2025-12-31 10:30:05");
    ASSERT_TRUE(DateTime::fromIso("2024-02-29", d));
    EXPECT_EQ(d.toIso(), "2024-02-29");
    // 2023 has no 29 February, so this date is rejected.
    EXPECT_FALSE(DateTime::fromIso("2023-02-29", d));
    // A T separator and fractional seconds are read, and the result equals the whole-second time.
    ASSERT_TRUE(DateTime::fromIso("2025-12-31T10:30:05.250", d));
    EXPECT_EQ(d, (DateTime{2025, 12, 31, 10, 30, 5}));
    EXPECT_FALSE(DateTime::fromIso("15.01.2026", d));
    EXPECT_FALSE(DateTime::fromIso("2026-01-15 25:00", d));
    EXPECT_FALSE(DateTime::fromIso("", d));
}

TEST(JetValue, ConversionsFollowJet) {
    // True converts to -1 as an integer and to the text 0 when false.
    EXPECT_EQ(Value::boolean(true).toInt(), -1);
    EXPECT_EQ(Value::boolean(false).toText(), "0");
    EXPECT_TRUE(Value::text("True").toBool());
    EXPECT_TRUE(Value::text("-1").toBool());
    EXPECT_FALSE(Value::text("0").toBool());
    EXPECT_EQ(Value::real(2.5).toInt(), 2);  // halves to even, as CLng
    EXPECT_EQ(Value::real(3.5).toInt(), 4);
    // The text is the shortest form that reads back as the same double, so 12.0 shows no fraction.
    EXPECT_EQ(Value::real(0.1 + 0.2).toText(), "0.30000000000000004");
    EXPECT_EQ(Value::real(12.0).toText(), "12");
    EXPECT_EQ(Value::real(0.25).toText(), "0.25");
    EXPECT_EQ(Value::text(" 12.5 kg").toDouble(), 12.5);
    EXPECT_EQ(Value::null().toText(), "");
    EXPECT_EQ(Value::null().toInt(), 0);
    EXPECT_EQ(Value::date({2026, 1, 15}).toText(), "2026-01-15");
    EXPECT_EQ(Value::text("2026-01-15").toDate(), (DateTime{2026, 1, 15}));
    EXPECT_EQ(Value::text("1/15/2026").toDate(), (DateTime{2026, 1, 15}));
    EXPECT_EQ(Value::real(46037.5).toDate(), (DateTime{2026, 1, 15, 12, 0, 0}));
}

}  // namespace
}  // namespace jet
