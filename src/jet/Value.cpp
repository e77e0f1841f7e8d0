/*
 * Implements DateTime's conversion between calendar fields and Jet's serial day numbers, its ISO
 * text, and Value's conversions to bool, integer, double, text and date. A Date value is held as a
 * serial double. Its text goes through fromSerial and then toIso. Text converts to numbers through
 * leadingNumber, which blanks and stray characters do not stop from yielding a value.
 */
#include "jet/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "jet/DateMath.h"

namespace jet {

double DateTime::toSerial() const {
    const std::int64_t days = date_math::daysFromCivil(year, month, day) - date_math::kSerialEpoch;
    // Example: one day before the epoch at 06:00 gives days -1 and time 0.25, so the serial is
    // -1.25.
    const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    // Jet counts the time of day of dates before the epoch away from zero.
    return days >= 0 ? double(days) + time : double(days) - time;
}

DateTime DateTime::fromSerial(double serial) {
    DateTime d;
    // beyond any date of a calendar (and of a 64-bit day count): no date
    if (!(std::fabs(serial) < 1e9))
        return d;
    double whole = std::trunc(serial);
    // The fraction is taken as an absolute value, so -1.25 gives whole -1 and 21600 seconds: 06:00
    // on day -1, the inverse of toSerial.
    double frac = std::fabs(serial - whole);
    std::int64_t secs = std::llround(frac * 86400.0);
    std::int64_t days = std::int64_t(whole);
    // Rounding can reach a full day, for example with a fraction of 0.999999999; that rolls over
    // to the next day, away from zero.
    if (secs >= 86400) {
        secs -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    date_math::civilFromDays(days + date_math::kSerialEpoch, d.year, d.month, d.day);
    d.hour = int(secs / 3600);
    d.minute = int(secs / 60 % 60);
    d.second = int(secs % 60);
    return d;
}

std::string DateTime::toIso() const {
    char buf[40];
    if (hasTime())
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                      minute, second);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

bool DateTime::fromIso(std::string_view text, DateTime& out) {
    return date_math::parseIso(text, out);
}

namespace {

std::string shortestNumber(double d) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d < 0 ? "-Inf" : "Inf";
    // This also catches -0.0, so it prints "0" rather than "-0". Other values use to_chars'
    // shortest text that reads back to the same double.
    if (d == 0)
        return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Reads the leading number of a text as Val does: blanks skipped, stops at the first
// character that cannot continue the number.
double leadingNumber(std::string_view s) {
    // Blanks are removed anywhere, not only at the start, so "1 2" reads as 12. strtod then stops
    // at the first character that cannot continue the number: "12abc" gives 12, and "abc" gives 0.
    std::string digits;
    for (char c : s) {
        if (c == ' ' || c == '\t')
            continue;
        digits += c;
    }
    const char* b = digits.c_str();
    char* end = nullptr;
    double v = std::strtod(b, &end);
    if (end == b)
        return 0;
    return v;
}

}  // namespace

bool Value::toBool() const {
    switch (type_) {
        case Type::Null:
            return false;
        case Type::Bool:
        case Type::Int:
            return std::get<std::int64_t>(data_) != 0;
        case Type::Double:
        case Type::Date:
            return std::get<double>(data_) != 0;
        case Type::Text: {
            const auto& s = std::get<std::string>(data_);
            // Matches "true" in any letter case; `| 0x20` lowercases ASCII letters. Any other text
            // is true when its leading number is nonzero, for example "-1".
            if (s.size() == 4 && (s[0] == 't' || s[0] == 'T') && (s[1] | 0x20) == 'r' &&
                (s[2] | 0x20) == 'u' && (s[3] | 0x20) == 'e')
                return true;
            return leadingNumber(s) != 0;
        }
        case Type::Blob:
            // A blob is true when it has any bytes.
            return !std::get<std::string>(data_).empty();
    }
    return false;
}

std::int64_t Value::toInt() const {
    switch (type_) {
        case Type::Null:
            return 0;
        case Type::Bool:
        case Type::Int:
            return std::get<std::int64_t>(data_);
        case Type::Double:
        case Type::Date: {
            double d = std::get<double>(data_);
            // The 9.2e18 bound stays below the int64 maximum, about 9.22e18, so the cast cannot
            // overflow. nearbyint follows the current rounding mode, which by default turns 2.5
            // into 2 and 3.5 into 4.
            if (!(std::fabs(d) < 9.2e18))  // no whole number of 64 bits (infinite, nan)
                return 0;
            return std::int64_t(std::nearbyint(d));  // halves to even, as CLng
        }
        case Type::Text: {
            double d = leadingNumber(std::get<std::string>(data_));
            return std::fabs(d) < 9.2e18 ? std::int64_t(std::nearbyint(d)) : 0;
        }
        case Type::Blob:
            return 0;
    }
    return 0;
}

double Value::toDouble() const {
    switch (type_) {
        case Type::Null:
            return 0;
        case Type::Bool:
        case Type::Int:
            return double(std::get<std::int64_t>(data_));
        case Type::Double:
        case Type::Date:
            return std::get<double>(data_);
        case Type::Text:
            return leadingNumber(std::get<std::string>(data_));
        case Type::Blob:
            return 0;
    }
    return 0;
}

std::string Value::toText() const {
    switch (type_) {
        case Type::Null:
            return {};
        case Type::Bool:
            // Booleans are stored as -1 or 0, and their text keeps that number.
            return std::get<std::int64_t>(data_) ? "-1" : "0";
        case Type::Int:
            return std::to_string(std::get<std::int64_t>(data_));
        case Type::Double:
            return shortestNumber(std::get<double>(data_));
        case Type::Date:
            // A serial beyond fromSerial's range prints as the default 1899-12-30.
            return DateTime::fromSerial(std::get<double>(data_)).toIso();
        case Type::Text:
        case Type::Blob:
            return std::get<std::string>(data_);
    }
    return {};
}

DateTime Value::toDate() const {
    switch (type_) {
        case Type::Null:
        case Type::Blob:
            return DateTime{};
        case Type::Bool:
        case Type::Int:
            // An integer is read as a whole serial day count.
            return DateTime::fromSerial(double(std::get<std::int64_t>(data_)));
        case Type::Double:
        case Type::Date:
            return DateTime::fromSerial(std::get<double>(data_));
        case Type::Text: {
            DateTime d;
            if (date_math::parseAny(std::get<std::string>(data_), d))
                return d;
            // Unparsed text gives the default date, which cannot be told apart from a real
            // 1899-12-30.
            return DateTime{};
        }
    }
    return DateTime{};
}

}  // namespace jet
