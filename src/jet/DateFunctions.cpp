// Jet's date functions: DateAdd, DateDiff, DatePart, DateSerial, TimeSerial.
#include <algorithm>
#include <cstring>

#include "jet/FunctionArgs.h"

namespace jet::fn {

// "YYYY-MM-DD" (and any time after it) moved by whole days, without a round trip through
// the serial number.
static bool addWholeDays(std::string_view s, std::int64_t days, sqlite3_context* ctx) {
    // Returns false and sets no result unless the text starts with exactly four digits, a dash,
    // two digits, a dash and two digits, so the caller can fall back to the serial-number route; a
    // result is set only on true.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return false;
    auto digit = [&](size_t k) { return s[k] >= '0' && s[k] <= '9'; };
    for (size_t k : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!digit(k))
            return false;
    // Only a space may follow the date, so "2024-01-05T10:00" is refused here and takes the
    // general route.
    if (s.size() > 10 && s[10] != ' ')
        return false;
    int y = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    int m = (s[5] - '0') * 10 + (s[6] - '0');
    int d = (s[8] - '0') * 10 + (s[9] - '0');
    // Day 31 passes for every month because daysFromCivil carries an overflowing day forward:
    // 2023-02-31 plus 0 days comes out as 2023-03-03.
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    std::int64_t dn = date_math::daysFromCivil(y, m, d) + days;
    int ny, nm, nd;
    date_math::civilFromDays(dn, ny, nm, nd);
    // Dates outside years 100 to 9999 are left to the serial route, and this check also keeps the
    // year within the four characters written below.
    if (ny < 100 || ny > 9999)
        return false;
    char buf[32];
    buf[0] = char('0' + ny / 1000);
    buf[1] = char('0' + ny / 100 % 10);
    buf[2] = char('0' + ny / 10 % 10);
    buf[3] = char('0' + ny % 10);
    buf[4] = '-';
    buf[5] = char('0' + nm / 10);
    buf[6] = char('0' + nm % 10);
    buf[7] = '-';
    buf[8] = char('0' + nd / 10);
    buf[9] = char('0' + nd % 10);
    // Whatever followed the date, such as a space and a time, is copied unchanged, cut to the 22
    // bytes left in buf: "2024-01-31 08:15:00" plus 1 gives "2024-02-01 08:15:00".
    size_t rest = std::min<size_t>(s.size() - 10, sizeof buf - 10);
    std::memcpy(buf + 10, s.data() + 10, rest);
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because buf is on the
    // stack.
    sqlite3_result_text(ctx, buf, int(10 + rest), SQLITE_TRANSIENT);
    return true;
}

// Backs date + number and date - number as Emitter::binary writes them, with the date as argument
// 0 and the day count as argument 1.
void fnDateAddDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0, 1}))
        return;
    // ISO text plus an integer count keeps the text form and its clock exactly; a real count, or
    // any other date form, goes through the serial number.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT &&
        sqlite3_value_type(argv[1]) == SQLITE_INTEGER &&
        addWholeDays(textOf(argv[0]), sqlite3_value_int64(argv[1]), ctx))
        return;
    DateTime d;
    Number n = numberOf(argv[1]);
    if (!dateOf(argv[0], d) || n.kind == Num::None) {
        mismatch(ctx, "date arithmetic");
        return;
    }
    // The count is added as a serial fraction of days, so 1.5 moves the date by one day and twelve
    // hours.
    resultDate(ctx, DateTime::fromSerial(d.toSerial() + n.real()));
}

// Yields argument 1 minus argument 0 in days, as a real number with any fraction kept;
// Emitter::binary passes the right operand first, so date1 - date2 is computed correctly.
void fnDateDiffDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateTime ab[2];
    if (!openDates(ctx, argv, {0, 1}, ab, "date arithmetic"))
        return;
    resultNumber(ctx, ab[1].toSerial() - ab[0].toSerial());
}

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0, 1, 2}))
        return;
    Number y = numberOf(argv[0]), m = numberOf(argv[1]), d = numberOf(argv[2]);
    if (y.kind == Num::None || m.kind == Num::None || d.kind == Num::None) {
        mismatch(ctx, "DateSerial");
        return;
    }
    // The negated form also rejects NaN, because every comparison with NaN is false.
    if (!(std::fabs(y.real()) < 1e6)) {
        sqlite3_result_error(ctx, "Date out of range", -1);
        return;
    }
    std::int64_t yy = std::int64_t(std::nearbyint(y.real()));
    // Years 0 to 29 map to 2000 to 2029, and 30 to 99 map to 1930 to 1999, so DateSerial(24, 1, 1)
    // is 2024-01-01; negative years and years of 100 or more are kept as given.
    if (yy >= 0 && yy < 30)
        yy += 2000;
    else if (yy >= 30 && yy < 100)
        yy += 1900;
    // These bounds keep the month and day totals that serialDate works with small enough to
    // convert safely.
    if (!(std::fabs(m.real()) <= 1e6) || !(std::fabs(d.real()) <= 1e7) || yy > 99999 ||
        yy < -99999) {
        sqlite3_result_error(ctx, "Date out of range", -1);
        return;
    }
    // Months and days that run over roll into the larger unit: DateSerial(2024, 14, 1) is
    // 2025-02-01, and a day of 0 is the last day of the previous month.
    resultDate(ctx, date_math::serialDate(yy, std::int64_t(std::nearbyint(m.real())),
                                          std::int64_t(std::nearbyint(d.real()))));
}

void fnTimeSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0, 1, 2}))
        return;
    // No type check is made, so text that does not read as a number counts as 0 under
    // sqlite3_value_double. Any sign or size is allowed: TimeSerial(25, 0, 0) is serial 1.0417,
    // one day and one hour.
    double secs = sqlite3_value_double(argv[0]) * 3600 + sqlite3_value_double(argv[1]) * 60 +
                  sqlite3_value_double(argv[2]);
    resultDate(ctx, DateTime::fromSerial(secs / 86400.0));
}

// The month must be 1 to 12, because it indexes k.
static int daysInMonth(int y, int m) {
    static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0))
        return 29;
    return k[m - 1];
}

// The interval is lowercased, so "YYYY" and "yyyy" name the same interval.
static std::string intervalOf(sqlite3_value* v) {
    std::string s;
    for (char c : textOf(v))
        s += char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {1, 2}))
        return;
    DateTime d;
    Number n = numberOf(argv[1]);
    if (!dateOf(argv[2], d) || n.kind == Num::None) {
        mismatch(ctx, "DateAdd");
        return;
    }
    std::string iv = intervalOf(argv[0]);
    // The count is truncated toward zero, so 1.9 adds one month and -1.9 subtracts one.
    std::int64_t k = std::int64_t(std::trunc(n.real()));
    if (iv == "yyyy" || iv == "q" || iv == "m") {
        std::int64_t months = iv == "yyyy" ? k * 12 : iv == "q" ? k * 3 : k;
        // Years and quarters become months and are applied to a year*12 + (month-1) total.
        // Example: 2024-01-31 plus 1 month gives total 24289, so year 2024, month 2, and the day
        // is clamped to 29.
        std::int64_t total = std::int64_t(d.year) * 12 + (d.month - 1) + months;
        // The allowed total runs from January of year 100 to December of year 9999.
        if (total < 100 * 12 || total > 9999 * 12 + 11) {
            sqlite3_result_error(ctx, "Date out of range", -1);
            return;
        }
        d.year = int(total / 12);
        d.month = int(total % 12) + 1;
        d.day = std::min(d.day, daysInMonth(d.year, d.month));
        resultDate(ctx, d);
        return;
    }
    double days;
    // "y" (day of year) and "w" (weekday) add plain days, as "d" does.
    if (iv == "d" || iv == "y" || iv == "w")
        days = double(k);
    else if (iv == "ww")
        days = double(k) * 7;
    else if (iv == "h")
        days = double(k) / 24;
    else if (iv == "n")
        days = double(k) / 1440;
    else if (iv == "s")
        days = double(k) / 86400;
    else {
        sqlite3_result_error(ctx, "Invalid interval in DateAdd", -1);
        return;
    }
    // A shift larger than this already covers far more than the span from year 100 to 9999, so it
    // is refused before the serial conversion.
    if (std::fabs(days) > 4e6) {
        sqlite3_result_error(ctx, "Date out of range", -1);
        return;
    }
    // whole days keep the time of day as it is
    double serial = d.toSerial();
    // The serial of midnight on the same day, to which the clock and the shift are added
    // separately.
    DateTime base = d;
    base.hour = base.minute = base.second = 0;
    double dayPart = base.toSerial();
    double time = (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
    (void)serial;
    DateTime r = DateTime::fromSerial(dayPart + time + days);
    // When the shift is a whole number of days, the clock is copied back, so rounding in the
    // serial sum cannot move the seconds.
    if (days == std::trunc(days)) {
        r = DateTime::fromSerial(dayPart + days);
        r.hour = d.hour;
        r.minute = d.minute;
        r.second = d.second;
    }
    resultDate(ctx, r);
}

// Days since 1970-01-01 for the date part only; the time of day is ignored.
static std::int64_t dayNumber(const DateTime& d) {
    return date_math::daysFromCivil(d.year, d.month, d.day);
}

// Counts unit boundaries crossed, not full units elapsed: "yyyy" from 2023-12-31 to 2024-01-01
// gives 1.
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateTime ab[2];
    if (!openDates(ctx, argv, {1, 2}, ab, "DateDiff"))
        return;
    const DateTime& a = ab[0];
    const DateTime& b = ab[1];
    std::string iv = intervalOf(argv[0]);
    std::int64_t r;
    // Seconds since 1970-01-01, so "h", "n" and "s" also count boundaries: from 10:59 to 11:00 is
    // 1 hour.
    auto secs = [](const DateTime& d) {
        return dayNumber(d) * 86400 + d.hour * 3600 + d.minute * 60 + d.second;
    };
    // Quarters count as year*4 + quarter index. "w" counts whole 7-day spans, truncated toward
    // zero.
    if (iv == "yyyy")
        r = b.year - a.year;
    else if (iv == "q")
        r = (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    else if (iv == "m")
        r = (std::int64_t(b.year) * 12 + b.month) - (std::int64_t(a.year) * 12 + a.month);
    else if (iv == "d" || iv == "y")
        r = dayNumber(b) - dayNumber(a);
    else if (iv == "w")
        r = (dayNumber(b) - dayNumber(a)) / 7;
    else if (iv == "ww") {
        // Sundays crossed
        auto weekStart = [](std::int64_t dn) {
            // Day 0 (1970-01-01) was a Thursday, so adding 4 makes Sunday 0; the added 7 keeps the
            // remainder non-negative for dates before 1970.
            std::int64_t wd = ((dn % 7) + 7 + 4) % 7;  // 0 = Sunday
            return dn - wd;
        };
        // weekStart returns the Sunday on or before the date, so the difference divided by 7 is
        // the number of Sundays crossed.
        r = (weekStart(dayNumber(b)) - weekStart(dayNumber(a))) / 7;
    } else if (iv == "h")
        r = secs(b) / 3600 - secs(a) / 3600;
    else if (iv == "n")
        r = secs(b) / 60 - secs(a) / 60;
    else if (iv == "s")
        r = secs(b) - secs(a);
    else {
        sqlite3_result_error(ctx, "Invalid interval in DateDiff", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateTime d;
    if (!openDates(ctx, argv, {1}, &d, "a date function"))
        return;
    std::string iv = intervalOf(argv[0]);
    std::int64_t dn = dayNumber(d);
    std::int64_t r;
    // "y" gives the day of the year, counting 1 January as 1, and "w" gives the weekday from 1
    // (Sunday) to 7.
    if (iv == "yyyy")
        r = d.year;
    else if (iv == "q")
        r = (d.month - 1) / 3 + 1;
    else if (iv == "m")
        r = d.month;
    else if (iv == "y")
        r = dn - date_math::daysFromCivil(d.year, 1, 1) + 1;
    else if (iv == "d")
        r = d.day;
    else if (iv == "w")
        r = ((dn % 7) + 7 + 4) % 7 + 1;  // Sunday = 1
    else if (iv == "ww") {
        // Week 1 is the week that holds 1 January, and weeks start on Sunday. Example: 2024-01-01
        // was a Monday (wd 1), so 2024-01-07, a Sunday, gives (6 + 1) / 7 + 1, which is week 2.
        std::int64_t jan1 = date_math::daysFromCivil(d.year, 1, 1);
        std::int64_t wd = ((jan1 % 7) + 7 + 4) % 7;
        r = (dn - jan1 + wd) / 7 + 1;
    } else if (iv == "h")
        r = d.hour;
    else if (iv == "n")
        r = d.minute;
    else if (iv == "s")
        r = d.second;
    else {
        sqlite3_result_error(ctx, "Invalid interval in DatePart", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

}  // namespace jet::fn
