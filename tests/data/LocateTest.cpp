/*
 * Checks locate on the two-field key "IPerson;NDate" over timesheet rows. A date given alone
 * matches a stored midnight value but not a value with a time, a key given as text matches its
 * number, and a pair of nulls finds only the placeholder row. A failed locate leaves the cursor
 * where it was.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include "TestTables.h"

// Locating the day of a person in the timesheet rows: a key, a date, and the
// placeholder row that has neither.

namespace {

using namespace testdata;

// Row 1 is the placeholder with null IPerson and NDate, and row 5 carries a 9:30 time.
std::unique_ptr<data::MemTable> tabel() {
    return table({{"ID_Tabel", ColumnType::Integer},
                  {"IPerson", ColumnType::Integer},
                  {"NDate", ColumnType::DateTime},
                  {"Hours", ColumnType::Decimal}},
                 {{I(1), N(), N(), D(0)},
                  {I(2), I(5), Day(4, 3, 2006), D(8)},
                  {I(3), I(5), Day(5, 3, 2006), N()},
                  {I(4), I(6), Day(5, 3, 2006), D(4)},
                  {I(5), I(6), Day(6, 3, 2006, 9, 30), D(2)}});
}

TEST(DatasetLocate, PersonAndDayOfTheTimesheet) {
    struct Case {
        const char* what;
        QVariantList key;
        int found;  // ID_Tabel, 0: nothing (the cursor stays)
    };
    const Case cases[] = {
        {"a day as a date", {5, QDate(2006, 3, 5)}, 3},
        {"the other person that day", {6, QDate(2006, 3, 5)}, 4},
        {"a day as midnight", {5, QDateTime(QDate(2006, 3, 4), QTime(0, 0))}, 2},
        {"a key given as text", {QStringLiteral("6"), QDate(2006, 3, 5)}, 4},
        {"a day without a row", {5, QDate(2006, 3, 6)}, 0},
        {"a date without its time", {6, QDate(2006, 3, 6)}, 0},
        {"the date and time", {6, QDateTime(QDate(2006, 3, 6), QTime(9, 30))}, 5},
        {"the placeholder", {QVariant(), QVariant()}, 1},
        {"a person without a day", {5, QVariant()}, 0},
    };
    auto t = tabel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts on the last row (ID_Tabel 5), so a failed locate is seen to leave the
        // cursor there.
        t->last();
        EXPECT_EQ(t->locate("IPerson;NDate", c.key), c.found != 0);
        EXPECT_EQ(t->field("ID_Tabel").asInteger(), c.found != 0 ? c.found : 5);
    }
}

}  // namespace
