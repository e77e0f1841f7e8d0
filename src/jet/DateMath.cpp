/*
 * Converts between calendar dates and a running day count, and turns date text into a DateTime.
 * daysFromCivil and civilFromDays are inverses over the proleptic Gregorian calendar, with day 0
 * at 1970-01-01, and serialDate builds on them so that months and days may run over. The three
 * parse entry points share parseWith, whose flags choose which date forms are accepted. parseWith
 * reads the date with a Cursor over the text, then calls parseTime for an optional clock, then
 * checks the result with isValid. The output is written only when every step succeeds.
 */
#include "jet/DateMath.h"

#include <cctype>

namespace jet::date_math {

// Years are counted from March so that the leap day falls last; 146097 is the number of days in
// 400 Gregorian years. Example, 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080,
// and 4*146097 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months 11 and 12 of the previous year.
    y -= m <= 2;
    // Floor division for negative years: subtracting 399 first makes the integer division round
    // down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day within the March-based year: 1 March is 0 and 1 January is 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Year within the 400-year era, with leap days removed from doe first.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February move back into the following calendar year.
    y = int(yoe + era * 400 + (m <= 2));
}

// Only years 100 to 9999 are accepted, and leap seconds (second 60) are refused.
bool isValid(const DateTime& d) {
    if (d.year < 100 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dim = kDays[d.month - 1];
    if (d.month == 2 && ((d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0))
        dim = 29;
    if (d.day > dim)
        return false;
    return d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 &&
           d.second < 60;
}

namespace {

struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool end() const { return i >= s.size(); }
    void blanks() {
        while (!end() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    // Reads at most maxDigits digits and stops there without error, so "12345" with a limit of 4
    // gives 1234 and leaves the '5' for the next step, which then fails.
    bool number(int& out, int maxDigits = 4) {
        size_t start = i;
        long v = 0;
        while (!end() && std::isdigit(static_cast<unsigned char>(s[i])) &&
               i - start < size_t(maxDigits)) {
            v = v * 10 + (s[i] - '0');
            ++i;
        }
        if (i == start)
            return false;
        out = int(v);
        return true;
    }
    bool eat(char c) {
        if (!end() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
};

bool parseTime(Cursor& c, DateTime& out) {
    c.blanks();
    // An empty remainder is accepted, leaving the time at midnight, so the clock is optional.
    if (c.end())
        return true;
    int h = 0, mi = 0, se = 0;
    if (!c.number(h, 2) || !c.eat(':') || !c.number(mi, 2))
        return false;
    if (c.eat(':')) {
        if (!c.number(se, 2))
            return false;
        // The fraction of a second is skipped and not kept.
        if (c.eat('.'))  // fractions of a second, as other clients may write them
            while (!c.end() && std::isdigit(static_cast<unsigned char>(c.s[c.i])))
                ++c.i;
    }
    c.blanks();
    if (!c.end()) {
        char a = char(std::toupper(static_cast<unsigned char>(c.s[c.i])));
        // The hour must be 1 to 12 with AM or PM: "12:30 AM" is 00:30, "12:30 PM" stays 12:30, and
        // "1:05 PM" becomes 13:05.
        if ((a == 'A' || a == 'P') && c.i + 1 < c.s.size() &&
            std::toupper(static_cast<unsigned char>(c.s[c.i + 1])) == 'M') {
            if (h < 1 || h > 12)
                return false;
            if (a == 'A' && h == 12)
                h = 0;
            if (a == 'P' && h != 12)
                h += 12;
            c.i += 2;
        }
    }
    c.blanks();
    // Trailing text of any kind makes the whole parse fail.
    if (!c.end())
        return false;
    out.hour = h;
    out.minute = mi;
    out.second = se;
    return true;
}

// Years of two digits or fewer are moved into 1930 to 2029: "1/2/05" is 2005. A year written as
// "0099" keeps 99 and then fails isValid.
int fullYear(int y, size_t digits) {
    if (digits <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

bool parseWith(std::string_view text, DateTime& out, bool allowDotted, bool allowSlashed) {
    Cursor c{text};
    c.blanks();
    DateTime d;
    d.hour = d.minute = d.second = 0;
    size_t start = c.i;
    int a = 0, b = 0, y = 0;
    if (!c.number(a))
        return false;
    size_t aDigits = c.i - start;
    // ISO needs exactly four leading digits followed by a dash. Four digits followed by '/' read
    // as a month and then fail isValid.
    if (aDigits == 4 && c.eat('-')) {  // ISO
        if (!c.number(b, 2) || !c.eat('-') || !c.number(y, 2))
            return false;
        d.year = a;
        d.month = b;
        d.day = y;
        // A "T" between the date and the time is skipped, and parseTime then skips any blanks.
        if (!c.end() && (c.s[c.i] == 'T' || c.s[c.i] == 't'))
            ++c.i;
    } else if (allowSlashed && c.eat('/')) {
        if (!c.number(b, 2) || !c.eat('/'))
            return false;
        size_t ys = c.i;
        if (!c.number(y))
            return false;
        d.month = a;
        d.day = b;
        d.year = fullYear(y, c.i - ys);
    } else if (allowDotted && c.eat('.')) {
        if (!c.number(b, 2) || !c.eat('.'))
            return false;
        size_t ys = c.i;
        if (!c.number(y))
            return false;
        d.day = a;
        d.month = b;
        d.year = fullYear(y, c.i - ys);
    } else {
        return false;
    }
    if (!parseTime(c, d))
        return false;
    if (!isValid(d))
        return false;
    out = d;
    return true;
}

}  // namespace

bool parseIso(std::string_view text, DateTime& out) {
    return parseWith(text, out, false, false);
}
bool parseAny(std::string_view text, DateTime& out) {
    return parseWith(text, out, true, true);
}
bool parseJetLiteral(std::string_view text, DateTime& out) {
    return parseWith(text, out, false, true);
}

DateTime serialDate(std::int64_t y, std::int64_t m, std::int64_t d) {
    std::int64_t months = y * 12 + (m - 1);
    // Floor division over months: a total of -1 gives year -1 and month 12.
    std::int64_t yy = months >= 0 ? months / 12 : -((-months + 11) / 12);
    int mm = int(months - yy * 12) + 1;
    // The day runs over by being added to the first of the month: serialDate(2024, 2, 30) is
    // 2024-03-01.
    std::int64_t days = daysFromCivil(yy, mm, 1) + (d - 1);
    DateTime out;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = out.minute = out.second = 0;
    return out;
}

}  // namespace jet::date_math
