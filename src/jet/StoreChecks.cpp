/*
 * Registers four SQLite scalar functions that pass a value through unchanged or fail the statement
 * with Jet's error text. The text check counts UTF-8 characters, and the integer check rounds
 * floats before testing the range. The decimal check rounds to the scale before comparing against
 * the whole-digit limit, and the divisor check refuses integer and float zero. Each function's
 * last argument, where present, is only used to name the column in the message.
 */
#include "jet/StoreChecks.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace jet {

namespace {

// Null text comes back as an empty string, so a missing column name only leaves a gap in the
// message.
std::string columnOf(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? reinterpret_cast<const char*>(t) : "";
}

void fail(sqlite3_context* ctx, const std::string& message) {
    sqlite3_result_error(ctx, message.c_str(), int(message.size()));
}

// Characters of UTF-8 text (continuation bytes are not counted).
std::int64_t characters(const unsigned char* p, int bytes) {
    std::int64_t n = 0;
    for (int i = 0; i < bytes; ++i)
        if ((p[i] & 0xC0) != 0x80)
            ++n;
    return n;
}

void fitText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    // Nulls and blobs pass unchecked. Numbers are measured by their text form, so 123456 is 6
    // characters.
    if (type != SQLITE_NULL && type != SQLITE_BLOB) {
        const unsigned char* p = sqlite3_value_text(argv[0]);
        const std::int64_t length = characters(p, sqlite3_value_bytes(argv[0]));
        const std::int64_t width = sqlite3_value_int64(argv[1]);
        // A width of zero or less means no limit.
        if (width > 0 && length > width) {
            fail(ctx,
                 "The field is too small to accept the amount of data you attempted to add. "
                 "Try inserting or pasting less data. (Jet refuses it: column " +
                     columnOf(argv[2]) + " holds " + std::to_string(width) +
                     " characters, the text has " + std::to_string(length) + ")");
            return;
        }
    }
    sqlite3_result_value(ctx, argv[0]);
}

void fitInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    const std::int64_t lo = sqlite3_value_int64(argv[1]);
    const std::int64_t hi = sqlite3_value_int64(argv[2]);
    bool outside = false;
    // Text values are neither integer nor float, so they always pass.
    if (type == SQLITE_INTEGER) {
        const std::int64_t i = sqlite3_value_int64(argv[0]);
        outside = i < lo || i > hi;
    } else if (type == SQLITE_FLOAT) {
        // Floats are rounded first, so for smallint 32767.4 passes and 32767.6 fails. The negated
        // comparison also refuses NaN.
        const double d = std::nearbyint(sqlite3_value_double(argv[0]));
        outside = !(d >= double(lo) && d <= double(hi));
    }
    if (outside) {
        fail(ctx, "Overflow (Jet refuses it: column " + columnOf(argv[3]) +
                      " holds whole numbers from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ")");
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

void fitDecimal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        const int precision = sqlite3_value_int(argv[1]);
        const int scale = sqlite3_value_int(argv[2]);
        const int whole = precision - scale;
        // For decimal(5,2), whole is 3 and limit is 1000. Then 999.99 passes, while 999.996 is
        // stored as round(99999.6)/100 = 1000 and fails.
        const double limit = std::pow(10.0, whole);
        const double d = type == SQLITE_INTEGER ? double(sqlite3_value_int64(argv[0]))
                                                : sqlite3_value_double(argv[0]);
        // the value as stored (rounded to the scale) must keep to the whole digits
        const double factor = std::pow(10.0, scale);
        const double stored = std::round(d * factor) / factor;
        // A precision of zero or less skips the check, and text values are never checked.
        if (precision > 0 && !(std::fabs(stored) < limit)) {
            fail(ctx,
                 "The decimal field's precision is too small to accept the numeric you "
                 "attempted to add. (Jet refuses it: column " +
                     columnOf(argv[3]) + " is decimal(" + std::to_string(precision) + "," +
                     std::to_string(scale) + "), at most " + std::to_string(whole) +
                     " digits before the point)");
            return;
        }
    }
    sqlite3_result_value(ctx, argv[0]);
}

void divisor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    bool zero = false;
    // Text such as '0' is not tested, and -0.0 compares equal to 0.0, so it is refused.
    if (type == SQLITE_INTEGER)
        zero = sqlite3_value_int64(argv[0]) == 0;
    else if (type == SQLITE_FLOAT)
        zero = sqlite3_value_double(argv[0]) == 0.0;
    if (zero) {
        fail(ctx, "Division by zero (Jet refuses it where SQLite would give null)");
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

}  // namespace

void registerStoreChecks(sqlite3* db) {
    // Deterministic lets SQLite treat a call with constant arguments as constant. Innocuous lets
    // the functions run inside views and triggers when the schema is not trusted. The argument
    // counts must match the calls the translator writes.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "jet_fittext", 3, flags, nullptr, fitText, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "jet_fitint", 4, flags, nullptr, fitInt, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "jet_fitdecimal", 4, flags, nullptr, fitDecimal, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_divisor", 1, flags, nullptr, divisor, nullptr, nullptr,
                               nullptr);
}

}  // namespace jet
