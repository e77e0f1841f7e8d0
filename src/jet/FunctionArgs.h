#pragma once
// Reading the arguments of the jet_* functions and giving their results; shared by the
// files that define them.

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "jet/DateMath.h"
#include "jet/Value.h"

namespace jet::fn {

inline std::string numberText(double d) {
    if (d == 0)
        return "0";
    if (std::isnan(d) || std::isinf(d))
        return std::to_string(d);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

inline std::string_view textOf(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v)))
             : std::string_view();
}

// The text of a value as Jet's CStr writes it.
inline std::string strOf(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return numberText(sqlite3_value_double(v));
        default:
            return std::string(textOf(v));
    }
}

// A text that is wholly a number (blanks around allowed).
inline bool parseNumber(std::string_view s, double& out) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    if (b == e)
        return false;
    std::string t(s.substr(b, e - b));
    if (t[0] == '+')
        t.erase(0, 1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

enum class Num { None, Int, Real };
struct Number {
    Num kind = Num::None;
    std::int64_t i = 0;
    double d = 0;
    double real() const { return kind == Num::Int ? double(i) : d; }
};

inline Number numberOf(sqlite3_value* v) {
    Number n;
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            n.kind = Num::Int;
            n.i = sqlite3_value_int64(v);
            return n;
        case SQLITE_FLOAT:
            n.kind = Num::Real;
            n.d = sqlite3_value_double(v);
            return n;
        case SQLITE_TEXT: {
            double d;
            if (parseNumber(textOf(v), d)) {
                n.kind = Num::Real;
                n.d = d;
                if (d == std::trunc(d) && std::fabs(d) < 9e15) {
                    n.kind = Num::Int;
                    n.i = std::int64_t(d);
                }
            }
            return n;
        }
        default:
            return n;
    }
}

inline bool dateOf(sqlite3_value* v, DateTime& d) {
    int t = sqlite3_value_type(v);
    if (t == SQLITE_TEXT)
        return date_math::parseAny(textOf(v), d);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        d = DateTime::fromSerial(sqlite3_value_double(v));
        return true;
    }
    return false;
}

inline void resultDate(sqlite3_context* ctx, const DateTime& d) {
    if (!date_math::isValid(d)) {
        sqlite3_result_error(
            ctx, "Date out of range (Jet keeps dates from 1 January 100 to 31 December 9999)", -1);
        return;
    }
    std::string s = d.toIso();
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

inline void resultNumber(sqlite3_context* ctx, double d) {
    if (d == std::trunc(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, std::int64_t(d));
    else
        sqlite3_result_double(ctx, d);
}

inline void mismatch(sqlite3_context* ctx, const char* what) {
    std::string m = std::string("Data type mismatch in ") + what;
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// The opening shared by most functions: a null among the arguments named gives a null.
// True when it did (the result is set).
inline bool nullIn(sqlite3_context* ctx, sqlite3_value** argv, std::initializer_list<int> which) {
    for (int i : which)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return true;
        }
    return false;
}

// An argument read as a date; false (and the result a type mismatch naming `what`) when
// it is none.
inline bool readDate(sqlite3_context* ctx, sqlite3_value* v, DateTime& d, const char* what) {
    if (dateOf(v, d))
        return true;
    mismatch(ctx, what);
    return false;
}

// An argument read as a number; false (and the result a type mismatch) when it is none.
inline bool readNumber(sqlite3_context* ctx, sqlite3_value* v, Number& n, const char* what) {
    n = numberOf(v);
    if (n.kind != Num::None)
        return true;
    mismatch(ctx, what);
    return false;
}

// The opening shared by the date functions: a null among the arguments `which` gives a
// null; otherwise each of them is read as a date into `dates`, in order, and one that is
// none gives a type mismatch naming `what`. True when the function goes on.
inline bool openDates(sqlite3_context* ctx, sqlite3_value** argv, std::initializer_list<int> which,
                      DateTime* dates, const char* what) {
    if (nullIn(ctx, argv, which))
        return false;
    for (int i : which)
        if (!readDate(ctx, argv[i], *dates++, what))
            return false;
    return true;
}

// The date functions (DateFunctions.cpp).
void fnDateAddDays(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateDiffDays(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnTimeSerial(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv);
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv);

}  // namespace jet::fn
