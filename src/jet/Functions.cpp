/*
 * Registers on a SQLite connection the jet_* scalar functions, the jet_first and jet_last
 * aggregates and the JETNOCASE collation, so that translated SQL behaves as Jet expects. It builds
 * on a small UTF-8 decoder and encoder and a case fold over fixed code-point ranges.
 * Case-insensitive comparison, Like matching, InStr and Upper/Lower all go through that same fold.
 * Arguments are read with the FunctionArgs helpers, and failures inside a function become SQLite
 * result errors. Only registration and jetLike throw Error.
 */
#include "jet/Functions.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "jet/DateMath.h"
#include "jet/Error.h"
#include "jet/FunctionArgs.h"
#include "jet/Value.h"

namespace jet {

namespace {

using namespace fn;

// ---------------------------------------------------------------- UTF-8 and case

std::uint32_t decode(std::string_view s, size_t& i) {
    // Reads one code point at i and moves i past it. ASCII returns at once; a lead byte keeps only
    // its payload bits.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte alone sets how many continuation bytes follow: three, two or one, and none for
    // a byte of the form 10xxxxxx.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    std::uint32_t cp = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : (c & 0x1F);
    if (extra == 0) {
        ++i;
        return c;  // stray continuation byte: compare it as it is
    }
    ++i;
    // A sequence cut off by the end or by a byte that is not a continuation stops early. The break
    // leaves i on that byte, so it is read again as the next character, and cp keeps only the bits
    // gathered so far.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
        unsigned char cc = static_cast<unsigned char>(s[i]);
        if ((cc & 0xC0) != 0x80)
            break;
        cp = (cp << 6) | (cc & 0x3F);
    }
    return cp;
}

// Writes cp as one to four UTF-8 bytes, the inverse of decode for well-formed input.
void encode(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Lowers one code point by a fixed offset over set ranges: +32, +80 or +1 for alternating pairs.
// Anything outside these ranges is returned unchanged.
std::uint32_t toLowerCp(std::uint32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;  // А-Я
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;  // Ѐ-Џ (Ё)
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 32;
    // In this block upper case sits on even code points, except in the two sub-ranges named by
    // oddUpper, where it sits on odd ones. The listed exceptions stay as they are. Example: 0x100
    // maps to 0x101, and 0x139 maps to 0x13A.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c & 1) : !(c & 1))
            return c + 1;
    }
    if (c >= 0x460 && c <= 0x4FF && !(c & 1))
        return c + 1;  // further Cyrillic pairs
    return c;
}

std::uint32_t toUpperCp(std::uint32_t c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 32;
    if (c >= 0x450 && c <= 0x45F)
        return c - 80;
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 32;
    // A letter of this block counts as lower case when toLowerCp leaves it alone and the code
    // point below folds onto it. Example: 0x101 is unchanged and toLowerCp(0x100) is 0x101, so it
    // maps to 0x100.
    if (c >= 0x100 && c <= 0x17F && toLowerCp(c) == c) {
        if (toLowerCp(c - 1) == c)
            return c - 1;
    }
    if (c >= 0x461 && c <= 0x4FF && (c & 1))
        return c - 1;
    return c;
}

// The order of a folded letter: code point order, except that ё follows е (before ж) as
// in the Russian alphabet.
std::uint32_t sortKey(std::uint32_t c) {
    // Doubling every code point leaves a free odd slot after each one, and ё takes the slot after
    // е. So е gives 0x86A, ё gives 0x86B and ж gives 0x86C.
    if (c == 0x451)
        return 0x435 * 2 + 1;
    return c * 2;
}

template <class F>
std::string mapCase(std::string_view s, F f) {
    // Decodes one code point at a time, passes it through f and re-encodes it.
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size())
        encode(f(decode(s, i)), out);
    return out;
}

// SQLite hands the texts with byte counts and no terminator, so they are wrapped as views of
// exactly that length.
int collate(void*, int n1, const void* p1, int n2, const void* p2) {
    return compareNoCase(std::string_view(static_cast<const char*>(p1), size_t(n1)),
                         std::string_view(static_cast<const char*>(p2), size_t(n2)));
}

// ---------------------------------------------------------------- like patterns

struct PatternItem {
    // Any stands for * or %, One for ? or _, Digit for #, and Set for a bracket class. Literals
    // and range bounds are stored already folded, so matching compares folded code points only.
    enum Kind : std::uint8_t { Literal, Any, One, Digit, Set } kind = Literal;
    std::uint32_t cp = 0;  // folded literal
    bool negate = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // folded
};

// Both the * ? and % _ wildcard spellings are accepted. Repeated stars collapse into one Any item.
std::vector<PatternItem> compilePattern(std::string_view p) {
    std::vector<PatternItem> out;
    size_t i = 0;
    while (i < p.size()) {
        std::uint32_t c = decode(p, i);
        PatternItem it;
        if (c == '*' || c == '%') {
            if (!out.empty() && out.back().kind == PatternItem::Any)
                continue;
            it.kind = PatternItem::Any;
        } else if (c == '?' || c == '_') {
            it.kind = PatternItem::One;
        } else if (c == '#') {
            it.kind = PatternItem::Digit;
        } else if (c == '[') {
            // The search for ] starts one character into the class body, or two after a !. So a ]
            // right after [ or [! is a member rather than the end. A missing ] throws, which
            // fnLike turns into an SQL error.
            size_t close = p.find(']', i + (i < p.size() && p[i] == '!' ? 1 : 0) + 1);
            if (close == std::string_view::npos)
                throw Error(Error::Kind::Syntax, "Invalid pattern string: missing ]");
            it.kind = PatternItem::Set;
            std::string_view body = p.substr(i, close - i);
            i = close + 1;
            size_t k = 0;
            if (!body.empty() && body[0] == '!') {
                it.negate = true;
                k = 1;
            }
            // Each member is a folded code point or an a-b range, and reversed bounds are swapped,
            // so [z-a] equals [a-z]. A - that ends the body is a plain member.
            while (k < body.size()) {
                std::uint32_t a = toLowerCp(decode(body, k));
                std::uint32_t b = a;
                if (k + 1 < body.size() && body[k] == '-') {
                    ++k;
                    b = toLowerCp(decode(body, k));
                }
                it.ranges.emplace_back(std::min(a, b), std::max(a, b));
            }
            if (it.ranges.empty() && !it.negate) {  // "[]" matches nothing special: a literal empty
                continue;
            }
        } else {
            it.cp = toLowerCp(c);
        }
        out.push_back(std::move(it));
    }
    return out;
}

// Tests one folded value character against one item. For a Set, membership in any range is flipped
// by negate, so [!0-9] matches anything but an ASCII digit.
bool matchOne(const PatternItem& it, std::uint32_t c) {
    switch (it.kind) {
        case PatternItem::Literal:
            return it.cp == c;
        case PatternItem::One:
            return true;
        case PatternItem::Digit:
            return c >= '0' && c <= '9';
        case PatternItem::Set: {
            bool in = false;
            for (auto& r : it.ranges)
                if (c >= r.first && c <= r.second)
                    in = true;
            return in != it.negate;
        }
        case PatternItem::Any:
            return true;
    }
    return false;
}

// Folds the value, then matches greedily while remembering only the latest star; a mismatch
// retries one character further past it. Example: a*c against abcc matches a, fails c at b, and c
// at the first c leaves one c over. The retry from that star then matches the last c.
bool matchPattern(const std::vector<PatternItem>& pat, std::string_view value) {
    std::vector<std::uint32_t> v;
    v.reserve(value.size());
    size_t i = 0;
    while (i < value.size())
        v.push_back(toLowerCp(decode(value, i)));
    size_t pi = 0, vi = 0, starP = size_t(-1), starV = 0;
    while (vi < v.size()) {
        if (pi < pat.size() && pat[pi].kind == PatternItem::Any) {
            starP = pi++;
            starV = vi;
        } else if (pi < pat.size() && matchOne(pat[pi], v[vi])) {
            ++pi;
            ++vi;
        } else if (starP != size_t(-1)) {
            pi = starP + 1;
            vi = ++starV;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so a* matches a. An empty value matches only a pattern
    // made of stars alone.
    while (pi < pat.size() && pat[pi].kind == PatternItem::Any)
        ++pi;
    return pi == pat.size();
}

// ---------------------------------------------------------------- values
double roundHalfEven(double x, int digits) {
    // Rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. At two digits 0.125 scales
    // to 12.5 and gives 0.12. Infinities and NaN pass through.
    if (!std::isfinite(x))
        return x;
    double scale = std::pow(10.0, digits);
    double y = x * scale;
    double fl = std::floor(y);
    double diff = y - fl;
    // the product is not exact: a difference within a few ulps of one half counts as a half
    const double eps = std::max(1e-9, std::fabs(y) * 4 * 2.2204460492503131e-16);
    double r;
    if (std::fabs(diff - 0.5) <= eps)
        r = std::fmod(fl, 2.0) == 0 ? fl : fl + 1;
    else
        r = std::round(y);
    return r / scale;
}

double roundHalfAway(double x, int digits) {
    // Rounds halves away from zero, also when the scaled product lands a hair under the half. A y
    // such as 100.49999999999999 counts as 100.5, and ceil gives 101.
    double scale = std::pow(10.0, digits);
    double y = x * scale;
    double r = std::round(y);
    if (std::fabs(std::fabs(y - std::trunc(y)) - 0.5) < std::max(1e-9, std::fabs(y) * 1e-15))
        r = y < 0 ? std::floor(y) : std::ceil(y);
    return r / scale;
}

// ---------------------------------------------------------------- functions

void fnLike(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The value is argv[0] and the pattern argv[1]. The compiled pattern is kept as auxdata on
    // argument 1, so a constant pattern is compiled once per statement rather than once per row.
    if (nullIn(ctx, argv, {0, 1}))
        return;
    auto* pat = static_cast<std::vector<PatternItem>*>(sqlite3_get_auxdata(ctx, 1));
    if (!pat) {
        try {
            pat = new std::vector<PatternItem>(compilePattern(textOf(argv[1])));
        } catch (const std::exception& e) {
            sqlite3_result_error(ctx, e.what(), -1);
            return;
        }
        sqlite3_set_auxdata(ctx, 1, pat,
                            [](void* p) { delete static_cast<std::vector<PatternItem>*>(p); });
        // sqlite3_set_auxdata may run the destructor at once, so the pointer is read back rather
        // than trusted.
        pat = static_cast<std::vector<PatternItem>*>(sqlite3_get_auxdata(ctx, 1));
        if (!pat) {  // SQLite dropped it at once: match with a local copy
            auto local = compilePattern(textOf(argv[1]));
            sqlite3_result_int(ctx, matchPattern(local, strOf(argv[0])) ? 1 : 0);
            return;
        }
    }
    // The value is matched as CStr writes it, so numbers match as text: 12 Like 1# is true.
    std::string v = strOf(argv[0]);
    sqlite3_result_int(ctx, matchPattern(*pat, v) ? 1 : 0);
}

// A text that parses as an ISO date, paired with a non-text number, moves by that many days, and a
// fraction moves the time. Otherwise both sides must read as numbers; a text that is wholly a
// number counts as one.
void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (ta == SQLITE_TEXT && tb == SQLITE_TEXT) {
        std::string s(textOf(argv[0]));
        s += textOf(argv[1]);
        sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
        return;
    }
    // a date (ISO text) and a number: move the date by days
    DateTime d;
    // Both orders are tried, so date + n and n + date give the same date.
    for (int k = 0; k < 2; ++k) {
        sqlite3_value* dv = argv[k];
        sqlite3_value* nv = argv[1 - k];
        if (sqlite3_value_type(dv) == SQLITE_TEXT && sqlite3_value_type(nv) != SQLITE_TEXT &&
            date_math::parseIso(textOf(dv), d)) {
            resultDate(ctx, DateTime::fromSerial(d.toSerial() + sqlite3_value_double(nv)));
            return;
        }
    }
    Number a, b;
    if (!readNumber(ctx, argv[0], a, "expression (+)") ||
        !readNumber(ctx, argv[1], b, "expression (+)"))
        return;
    // Two integers add exactly. On 64-bit overflow the sum falls back to a double instead of
    // wrapping.
    if (a.kind == Num::Int && b.kind == Num::Int) {
        std::int64_t r;
        if (!__builtin_add_overflow(a.i, b.i, &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    sqlite3_result_double(ctx, a.real() + b.real());
}

// Two ISO date texts give the difference of their serials in days, as an integer when it is whole.
// A date less a non-text number gives a date; a number less a date text ends in a type mismatch.
void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    DateTime da, db;
    bool isDa = ta == SQLITE_TEXT && date_math::parseIso(textOf(argv[0]), da);
    bool isDb = tb == SQLITE_TEXT && date_math::parseIso(textOf(argv[1]), db);
    if (isDa && isDb) {
        resultNumber(ctx, da.toSerial() - db.toSerial());
        return;
    }
    if (isDa && tb != SQLITE_TEXT) {
        resultDate(ctx, DateTime::fromSerial(da.toSerial() - sqlite3_value_double(argv[1])));
        return;
    }
    Number a, b;
    if (!readNumber(ctx, argv[0], a, "expression (-)") ||
        !readNumber(ctx, argv[1], b, "expression (-)"))
        return;
    if (a.kind == Num::Int && b.kind == Num::Int) {
        std::int64_t r;
        if (!__builtin_sub_overflow(a.i, b.i, &r)) {
            sqlite3_result_int64(ctx, r);
            return;
        }
    }
    sqlite3_result_double(ctx, a.real() - b.real());
}

// The & operator: strOf turns a null into empty text, so 'a' & null gives 'a' rather than null.
void fnCat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string s = strOf(argv[0]);
    s += strOf(argv[1]);
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    std::string s = strOf(argv[0]);
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// A leading blank holds the sign place for zero and positive numbers: 5 gives ' 5' and -5 gives
// '-5'. A text that is wholly a number gets the blank too.
void fnStrNum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    std::string s = strOf(argv[0]);
    Number n = numberOf(argv[0]);
    if (n.kind != Num::None && n.real() >= 0)
        s = " " + s;
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// Serves both jet_round registrations. argv[1] is read only when argc shows it exists.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc > 1 ? nullIn(ctx, argv, {0, 1}) : nullIn(ctx, argv, {0}))
        return;
    Number n;
    if (!readNumber(ctx, argv[0], n, "Round"))
        return;
    int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    if (digits < 0 || digits > 15) {
        sqlite3_result_error(ctx, "Invalid procedure call: Round with a bad number of decimals",
                             -1);
        return;
    }
    // An integer is already round at any number of decimals, so it comes back unchanged.
    if (n.kind == Num::Int) {
        sqlite3_result_int64(ctx, n.i);
        return;
    }
    // Round(2.5) is 2 and Round(0.125, 2) is 0.12. With no decimals, a result within ±9e15 is
    // returned as an integer.
    double r = roundHalfEven(n.d, digits);
    if (digits == 0 && std::fabs(r) < 9e15)
        sqlite3_result_int64(ctx, std::int64_t(r));
    else
        sqlite3_result_double(ctx, r);
}

// argv[1] is the column scale. Integers pass through, while reals round halves away from zero:
// 1.25 at scale 1 gives 1.3. resultNumber turns a whole result into an integer.
void fnDecimal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    Number n = numberOf(argv[0]);
    if (n.kind == Num::None) {
        // an empty text too: Jet refuses it rather than storing a null
        mismatch(ctx, "a decimal column");
        return;
    }
    if (n.kind == Num::Int) {
        sqlite3_result_int64(ctx, n.i);
        return;
    }
    resultNumber(ctx, roundHalfAway(n.d, sqlite3_value_int(argv[1])));
}

// nearbyint in the default rounding mode sends halves to even, so 2.5 gives 2. A date text gives
// its serial rounded the same way, and magnitudes of 9.2e18 and up give Overflow.
void fnCint(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    Number n = numberOf(argv[0]);
    if (n.kind == Num::None) {
        DateTime d;
        if (dateOf(argv[0], d)) {
            sqlite3_result_int64(ctx, std::int64_t(std::nearbyint(d.toSerial())));
            return;
        }
        mismatch(ctx, "an integer value");
        return;
    }
    if (n.kind == Num::Int)
        sqlite3_result_int64(ctx, n.i);
    else if (std::fabs(n.d) < 9.2e18)
        sqlite3_result_int64(ctx, std::int64_t(std::nearbyint(n.d)));
    else
        sqlite3_result_error(ctx, "Overflow", -1);
}

// Numbers are tried before dates. A date text gives its serial, whose fraction carries the time of
// day.
void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    Number n = numberOf(argv[0]);
    if (n.kind != Num::None) {
        sqlite3_result_double(ctx, n.real());
        return;
    }
    DateTime d;
    if (dateOf(argv[0], d)) {
        sqlite3_result_double(ctx, d.toSerial());
        return;
    }
    mismatch(ctx, "a number");
}

// Every blank and tab goes first, then strtod reads the longest leading number; text with no
// leading number gives 0. Example: ' 1 2 3abc' becomes '123abc' and gives 123.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    std::string s;
    for (char c : strOf(argv[0]))
        if (c != ' ' && c != '\t')
            s += c;
    const char* b = s.c_str();
    char* e = nullptr;
    double d = std::strtod(b, &e);
    resultNumber(ctx, e == b ? 0.0 : d);
}

void fnCdate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateTime d;
    if (!openDates(ctx, argv, {0}, &d, "a date value"))
        return;
    resultDate(ctx, d);
}

void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
    DateTime d;
    if (!openDates(ctx, argv, {0}, &d, "DateValue"))
        return;
    // Zeroing the time fields keeps only the date part.
    d.hour = d.minute = d.second = 0;
    resultDate(ctx, d);
}

// Unlike most functions, a null gives 0 here, not null. The texts true, yes and on give -1 in any
// case, and false, no, off or empty give 0. Anything else goes through readNumber, where every
// non-zero value gives -1.
void fnCbool(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int t = sqlite3_value_type(argv[0]);
    if (t == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (t == SQLITE_TEXT) {
        std::string_view s = textOf(argv[0]);
        std::string l;
        for (char c : s)
            l += char(std::tolower(static_cast<unsigned char>(c)));
        if (l == "true" || l == "yes" || l == "on") {
            sqlite3_result_int(ctx, -1);
            return;
        }
        if (l == "false" || l == "no" || l == "off" || l.empty()) {
            sqlite3_result_int(ctx, 0);
            return;
        }
    }
    Number n;
    if (!readNumber(ctx, argv[0], n, "a yes/no value"))
        return;
    sqlite3_result_int(ctx, n.real() != 0 ? -1 : 0);
}

void fnSgn(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    Number n;
    if (!readNumber(ctx, argv[0], n, "Sgn"))
        return;
    double v = n.real();
    sqlite3_result_int(ctx, v > 0 ? 1 : v < 0 ? -1 : 0);
}

// One body serves Int, Fix and Sqr, picked by the function pointer F at compile time.
template <double (*F)(double)>
void fnUnaryMath(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    Number n;
    if (!readNumber(ctx, argv[0], n, "a numeric function"))
        return;
    // Floor and trunc of an integer are the integer itself. This skips a round trip through double
    // that would lose digits past 2^53.
    if (n.kind == Num::Int && (F == static_cast<double (*)(double)>(std::floor) ||
                               F == static_cast<double (*)(double)>(std::trunc))) {
        sqlite3_result_int64(ctx, n.i);
        return;
    }
    double r = F(n.real());
    // A NaN result, such as the square root of a negative, becomes an error. Other results stay
    // doubles even when they are whole.
    if (std::isnan(r)) {
        sqlite3_result_error(ctx, "Invalid procedure call", -1);
        return;
    }
    sqlite3_result_double(ctx, r);
}

void fnPow(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0, 1}))
        return;
    Number a = numberOf(argv[0]), b = numberOf(argv[1]);
    if (a.kind == Num::None || b.kind == Num::None) {
        mismatch(ctx, "^");
        return;
    }
    // An infinite or NaN power, such as 0 ^ -1 or (-8) ^ 0.5, gives an error instead of a value.
    double r = std::pow(a.real(), b.real());
    if (!std::isfinite(r)) {
        sqlite3_result_error(ctx, "Invalid procedure call: ^", -1);
        return;
    }
    sqlite3_result_double(ctx, r);
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    // Case maps one code point at a time, so letters the tables do not pair stay as they are.
    std::string s = mapCase(strOf(argv[0]), toUpperCp);
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    std::string s = mapCase(strOf(argv[0]), toLowerCp);
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// InStr compares these arrays, so its positions count characters, not bytes.
std::vector<std::uint32_t> codePoints(std::string_view s, bool fold) {
    std::vector<std::uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        std::uint32_t c = decode(s, i);
        out.push_back(fold ? toLowerCp(c) : c);
    }
    return out;
}

// The start comes first and is 1-based; a start below 1 is an error. The search folds case, so
// InStr(1, 'aBc', 'bc') gives 2.
void fnInstr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0, 1, 2}))
        return;
    std::int64_t start = sqlite3_value_int64(argv[0]);
    if (start < 1) {
        sqlite3_result_error(ctx, "Invalid procedure call: InStr start", -1);
        return;
    }
    auto hay = codePoints(strOf(argv[1]), true);
    auto needle = codePoints(strOf(argv[2]), true);
    // A start one past the end is still allowed: an empty needle is found there and any other
    // needle gives 0.
    if (size_t(start) > hay.size() + 1) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (needle.empty()) {
        sqlite3_result_int64(ctx, start);
        return;
    }
    for (size_t p = size_t(start - 1); p + needle.size() <= hay.size(); ++p) {
        if (std::equal(needle.begin(), needle.end(), hay.begin() + std::ptrdiff_t(p))) {
            sqlite3_result_int64(ctx, std::int64_t(p + 1));
            return;
        }
    }
    sqlite3_result_int(ctx, 0);
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0, 1}))
        return;
    std::int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call: Right with a negative length", -1);
        return;
    }
    std::string s = strOf(argv[0]);
    // walk back n characters
    size_t pos = s.size();
    std::int64_t count = 0;
    // Each step back skips continuation bytes to reach a lead byte, so n counts characters.
    // Right('héllo', 4) gives 'éllo', and an n beyond the length gives the whole text.
    while (pos > 0 && count < n) {
        --pos;
        while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80)
            --pos;
        ++count;
    }
    sqlite3_result_text(ctx, s.c_str() + pos, int(s.size() - pos), SQLITE_TRANSIENT);
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t n = sqlite3_value_int64(argv[0]);
    // A null count reads as 0 and gives an empty text. Counts outside 0 to 1000000 are errors.
    if (n < 0 || n > 1000000) {
        sqlite3_result_error(ctx, "Invalid procedure call: Space", -1);
        return;
    }
    std::string s(size_t(n), ' ');
    sqlite3_result_text(ctx, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
}

// Format with the common named and picture formats for dates and numbers.
void fnFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (nullIn(ctx, argv, {0}))
        return;
    // Only a null value gives null. The format is compared in lower case, while literal characters
    // are copied from the original.
    std::string fmt = strOf(argv[1]);
    std::string lf;
    for (char c : fmt)
        lf += char(std::tolower(static_cast<unsigned char>(c)));
    std::string out;
    Number n = numberOf(argv[0]);
    DateTime d;
    // A format holding y, d, h or mm, or naming a date format, is treated as a date format;
    // 'fixed' and 'standard' contain a d but are excluded by name. The value must also read as a
    // date, and a number reads as a serial.
    bool dateFmt = lf.find('y') != std::string::npos || lf.find('d') != std::string::npos ||
                   lf.find('h') != std::string::npos || lf.find("mm") != std::string::npos ||
                   lf == "short date" || lf == "long date" || lf == "m";
    if (dateFmt && lf != "standard" && lf != "fixed" && dateOf(argv[0], d)) {
        if (lf == "short date")
            lf = "dd.mm.yyyy";
        else if (lf == "long date")
            lf = "d mmmm yyyy";
        else if (lf == "general date")
            lf = d.hasTime() ? "dd.mm.yyyy hh:nn:ss" : "dd.mm.yyyy";
        static const char* kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
        char buf[16];
        size_t i = 0;
        // The format is walked in runs of one repeated letter, and the run length sets the width.
        // yyyy gives four digits and yy the last two. mmmm gives the month name and mmm its first
        // three letters. dd gives a padded day and d an unpadded one.
        while (i < lf.size()) {
            auto run = [&](char c) {
                size_t k = i;
                while (k < lf.size() && lf[k] == c)
                    ++k;
                return k - i;
            };
            char c = lf[i];
            size_t r = run(c);
            if (c == 'y') {
                std::snprintf(buf, sizeof buf, r <= 2 ? "%02d" : "%04d",
                              r <= 2 ? d.year % 100 : d.year);
                out += buf;
            } else if (c == 'm') {
                // An m or mm right after ':' means minutes, so 'hh:mm' prints minutes while
                // 'dd.mm' prints the month.
                bool minute = !out.empty() && (out.back() == ':');
                if (r >= 4)
                    out += kMonths[d.month - 1];
                else if (r == 3)
                    out += std::string(kMonths[d.month - 1]).substr(0, 3);
                else {
                    std::snprintf(buf, sizeof buf, r == 2 ? "%02d" : "%d",
                                  minute ? d.minute : d.month);
                    out += buf;
                }
            } else if (c == 'd') {
                std::snprintf(buf, sizeof buf, r >= 2 ? "%02d" : "%d", d.day);
                out += buf;
            } else if (c == 'h') {
                std::snprintf(buf, sizeof buf, r >= 2 ? "%02d" : "%d", d.hour);
                out += buf;
            } else if (c == 'n') {
                std::snprintf(buf, sizeof buf, r >= 2 ? "%02d" : "%d", d.minute);
                out += buf;
            } else if (c == 's') {
                std::snprintf(buf, sizeof buf, r >= 2 ? "%02d" : "%d", d.second);
                out += buf;
            } else {
                // Any other run is copied from the original format, keeping its case.
                out.append(r, fmt[i]);
            }
            i += r;
        }
    } else if (n.kind != Num::None) {
        double v = n.real();
        int decimals = 0;
        bool group = false, percent = false;
        // Named formats set decimals, grouping and percent. 'general number' or an empty format
        // prints as numberText does. A picture counts the 0s and #s after its dot as decimals, and
        // groups digits when it holds a comma anywhere.
        if (lf == "fixed")
            decimals = 2;
        else if (lf == "standard")
            decimals = 2, group = true;
        else if (lf == "percent")
            decimals = 2, percent = true;
        else if (lf == "general number" || lf.empty())
            decimals = -1;
        else {
            size_t dot = lf.find('.');
            if (dot != std::string::npos)
                for (size_t k = dot + 1; k < lf.size() && (lf[k] == '0' || lf[k] == '#'); ++k)
                    ++decimals;
            group = lf.find(',') != std::string::npos;
            percent = lf.find('%') != std::string::npos;
        }
        if (percent)
            v *= 100;
        if (decimals < 0) {
            out = numberText(v);
        } else {
            std::string body = std::to_string(0);
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.*f", decimals, roundHalfAway(v, decimals));
            out = buf;
            // optional decimals ("#") drop trailing zeros
            size_t dot = lf.find('.');
            // Zeros are dropped only past the run of 0s that follows the dot, and a bare dot goes
            // too. Example: '#,##0.0#' with 1234.5 prints 1234.50, keeps one required decimal to
            // give 1234.5, then groups it as 1,234.5.
            if (dot != std::string::npos && out.find('.') != std::string::npos) {
                size_t required = 0;
                for (size_t k = dot + 1; k < lf.size() && lf[k] == '0'; ++k)
                    ++required;
                size_t odot = out.find('.');
                while (out.size() > odot + 1 + required && out.back() == '0')
                    out.pop_back();
                if (out.back() == '.')
                    out.pop_back();
            }
            if (group) {
                // Commas go every three digits, counted back from the dot and after any minus:
                // -1234567 gives -1,234,567.
                size_t start = out[0] == '-' ? 1 : 0;
                size_t end = out.find('.');
                if (end == std::string::npos)
                    end = out.size();
                std::string grouped = out.substr(0, start);
                for (size_t k = start; k < end; ++k) {
                    if (k > start && (end - k) % 3 == 0)
                        grouped += ',';
                    grouped += out[k];
                }
                grouped += out.substr(end);
                out = std::move(grouped);
            }
        }
        if (percent)
            out += "%";
    } else {
        // A value that is neither a date under a date format nor a number comes back as its text.
        out = strOf(argv[0]);
    }
    sqlite3_result_text(ctx, out.c_str(), int(out.size()), SQLITE_TRANSIENT);
}

// First and Last: the value of the first or last row of the group.
struct Pick {
    // v is a copy made with sqlite3_value_dup. It is freed by lastStep when replaced or by
    // pickFinal.
    sqlite3_value* v = nullptr;
    bool seen = false;
};

void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The aggregate context is zeroed on first allocation, so seen starts false. Only the first
    // row's value is copied, even a null one.
    auto* p = static_cast<Pick*>(sqlite3_aggregate_context(ctx, sizeof(Pick)));
    if (!p)
        return;
    if (!p->seen) {
        p->v = sqlite3_value_dup(argv[0]);
        p->seen = true;
    }
}

void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* p = static_cast<Pick*>(sqlite3_aggregate_context(ctx, sizeof(Pick)));
    if (!p)
        return;
    // Each row frees the copy held before and replaces it, so the last row fed to the group wins.
    if (p->v)
        sqlite3_value_free(p->v);
    p->v = sqlite3_value_dup(argv[0]);
    p->seen = true;
}

void pickFinal(sqlite3_context* ctx) {
    // Asking for 0 bytes allocates nothing, so a group with no rows gets a null context and a null
    // result. sqlite3_result_value copies the value, so the held copy can be freed right after.
    auto* p = static_cast<Pick*>(sqlite3_aggregate_context(ctx, 0));
    if (!p || !p->v) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, p->v);
    sqlite3_value_free(p->v);
    p->v = nullptr;
}

}  // namespace

// The JETNOCASE order: texts compare by folded code point, with ё placed by sortKey. ASCII pairs
// return the difference of their lowered bytes; other pairs return -1 or 1. Example: 'abc' against
// 'ABD' gives 'c' - 'd', that is -1.
int compareNoCase(std::string_view a, std::string_view b) {
    // equal bytes are equal letters: skip the common prefix, then step back to the start
    // of the character where the texts part
    size_t common = 0;
    const size_t shorter = std::min(a.size(), b.size());
    while (common < shorter && a[common] == b[common])
        ++common;
    if (common == a.size() && common == b.size())
        return 0;
    // Stepping back over continuation bytes keeps a multi-byte character whole when the texts part
    // in its middle.
    while (common > 0 && (static_cast<unsigned char>(a[common]) & 0xC0) == 0x80)
        --common;
    size_t i = common, j = common;
    while (i < a.size() && j < b.size()) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {  // fast path for ASCII
            int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
            int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
            if (la != lb)
                return la - lb;
            ++i;
            ++j;
            continue;
        }
        std::uint32_t x = sortKey(toLowerCp(decode(a, i))), y = sortKey(toLowerCp(decode(b, j)));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a folded prefix of the other, the longer one sorts after.
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::string foldCase(std::string_view s) {
    // Uses the same fold as Like, InStr and the collation.
    return mapCase(s, toLowerCp);
}

bool jetLike(std::string_view value, std::string_view pattern) {
    // The pattern is compiled on every call. An unclosed [ throws a Syntax Error to the caller.
    return matchPattern(compilePattern(pattern), value);
}

void registerFunctions(sqlite3* db) {
    struct Fn {
        const char* name;
        int argc;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    };
    // jet_round appears once per argument count, and fnRound tells the two apart by argc.
    static const Fn kFns[] = {
        {"jet_like", 2, fnLike},
        {"jet_add", 2, fnAdd},
        {"jet_sub", 2, fnSub},
        {"jet_cat", 2, fnCat},
        {"jet_str", 1, fnStr},
        {"jet_strnum", 1, fnStrNum},
        {"jet_round", 1, fnRound},
        {"jet_round", 2, fnRound},
        {"jet_decimal", 2, fnDecimal},
        {"jet_cint", 1, fnCint},
        {"jet_cdbl", 1, fnCdbl},
        {"jet_val", 1, fnVal},
        {"jet_cdate", 1, fnCdate},
        {"jet_datevalue", 1, fnDateValue},
        {"jet_cbool", 1, fnCbool},
        {"jet_dateadd_days", 2, fnDateAddDays},
        {"jet_datediff_days", 2, fnDateDiffDays},
        {"jet_dateserial", 3, fnDateSerial},
        {"jet_timeserial", 3, fnTimeSerial},
        {"jet_dateadd", 3, fnDateAdd},
        {"jet_datediff", 3, fnDateDiff},
        {"jet_datepart", 2, fnDatePart},
        {"jet_sgn", 1, fnSgn},
        {"jet_int", 1, fnUnaryMath<std::floor>},
        {"jet_fix", 1, fnUnaryMath<std::trunc>},
        {"jet_sqr", 1, fnUnaryMath<std::sqrt>},
        {"jet_pow", 2, fnPow},
        {"jet_upper", 1, fnUpper},
        {"jet_lower", 1, fnLower},
        {"jet_instr", 3, fnInstr},
        {"jet_right", 2, fnRight},
        {"jet_space", 1, fnSpace},
        {"jet_format", 2, fnFormat},
    };
    for (const auto& f : kFns) {
        // Marking the scalars deterministic lets SQLite evaluate constant calls once and accept
        // them in index expressions.
        int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        if (sqlite3_create_function(db, f.name, f.argc, flags, nullptr, f.f, nullptr, nullptr) !=
            SQLITE_OK)
            throw Error(Error::Kind::Engine, std::string("Cannot register the function ") + f.name);
    }
    // First and Last depend on the order rows arrive in, so they are registered without the
    // deterministic flag. Any registration SQLite refuses throws an Engine error.
    if (sqlite3_create_function(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep,
                                pickFinal) != SQLITE_OK ||
        sqlite3_create_function(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep,
                                pickFinal) != SQLITE_OK)
        throw Error(Error::Kind::Engine, "Cannot register First and Last");
    if (sqlite3_create_collation(db, "JETNOCASE", SQLITE_UTF8, nullptr, collate) != SQLITE_OK)
        throw Error(Error::Kind::Engine, "Cannot register the JETNOCASE collation");
}

}  // namespace jet
