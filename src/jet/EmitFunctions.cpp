// Jet's functions: a table of names, the number of arguments each takes and how each is
// written on SQLite.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "jet/Emitter.h"

namespace jet::emit {

// One call being written: its arguments and the text it goes to.
struct FunctionCall {
    // The emitter, expression and scope that every argument is written with; out is the caller's
    // text, and each emit function appends the call's SQL to it directly.
    Emitter& em;
    const Expr& e;
    Scope& sc;
    std::string& out;
    const std::string& f;  // the name in lower case
    size_t n;              // the number of arguments

    // Writes argument i as a value into s and returns its column type; s may be out itself, which
    // appends the argument in place.
    Column a(size_t i, std::string& s) { return em.arg(*e.args[i], sc, s); }
    // Writes argument i as a condition (expr with true), as the first argument of iif and each
    // condition of switch need.
    Column predicate(size_t i, std::string& s) { return em.expr(*e.args[i], sc, true, s); }
    // name(arg, arg, ...) of the given type, with the first `count` arguments (all of
    // them by default).
    Column call(const char* name, ColumnType t, size_t count = SIZE_MAX) {
        // count caps how many arguments are written: with n = 5 and count = 3 (as datediff
        // passes), only a0, a1 and a2 appear, as jet_datediff(a0, a1, a2).
        out += name;
        out += "(";
        for (size_t i = 0; i < std::min(n, count); ++i) {
            if (i)
                out += ", ";
            a(i, out);
        }
        out += ")";
        return typed(t);
    }
};

namespace {

using Emit = Column (*)(FunctionCall&);

// Switch and choose take kAny as their maximum, so any count passes function()'s check; their emit
// functions test the count themselves.
constexpr size_t kAny = std::numeric_limits<size_t>::max();

// Emitter::function rejects a call whose argument count lies outside minArgs..maxArgs before emit
// runs, so each emit function may index its arguments up to its minimum without checking.
struct FunctionRule {
    std::string_view name;
    size_t minArgs;
    size_t maxArgs;
    Emit emit;
};

// The type of a value computed from a column: no longer that column.
Column bare(Column t) {
    // Only the name, table and key flags are cleared; type, size and scale stay, so a sum over a
    // key column is not reported as a key or as that column.
    t.name.clear();
    t.table.clear();
    t.autoIncrement = t.primaryKey = false;
    return t;
}

// ---- aggregates

Column emitCount(FunctionCall& c) {
    // A '*' argument reaches only count, since function() rejects it for every other name;
    // DISTINCT applies only to the argument form.
    if (c.e.args[0]->kind == ExprKind::Star) {
        c.out += "count(*)";
    } else {
        c.out += c.e.distinct ? "count(DISTINCT " : "count(";
        c.a(0, c.out);
        c.out += ")";
    }
    return typed(ColumnType::Integer);
}

Column emitSum(FunctionCall& c) {
    std::string s;
    // A decimal sum keeps the argument's type and is rounded to its scale, e.g. scale 2 writes
    // round(sum(x), 2); integral sums become Integer, Double stays Double, and any other type
    // gives an unknown Column.
    Column t = bare(c.a(0, s));
    if (t.type == ColumnType::Decimal) {
        c.out += "round(sum(" + s + "), " + std::to_string(t.scale) + ")";
        return t;
    }
    c.out += "sum(" + s + ")";
    if (isIntegral(t.type))
        return typed(ColumnType::Integer);
    return t.type == ColumnType::Double ? t : Column{};
}

Column emitAvg(FunctionCall& c) {
    std::string s;
    Column t = c.a(0, s);
    // the exact sum of a decimal column over the count: no drift of added doubles
    if (t.type == ColumnType::Decimal)
        c.out += "(round(sum(" + s + "), " + std::to_string(t.scale) + ") / count(" + s + "))";
    else
        c.out += "avg(" + s + ")";
    // Both forms yield Double, even for a decimal argument.
    return typed(ColumnType::Double);
}

Column emitMinMax(FunctionCall& c) {
    std::string s;
    Column t = bare(c.a(0, s));
    // The lower-case name min or max is reused as the SQLite function; a text argument gets
    // kCollate inside the call, and the result keeps the argument's type.
    c.out += c.f + "(" + s + (isText(t.type) ? std::string(kCollate) : std::string()) + ")";
    return t;
}

Column emitFirstLast(FunctionCall& c) {
    std::string s;
    Column t = bare(c.a(0, s));
    // First and last are written as jet_first or jet_last, which are not built-in SQLite
    // functions.
    c.out += (c.f == "first" ? "jet_first(" : "jet_last(") + s + ")";
    return t;
}

Column emitUnsupportedAggregate(FunctionCall& c) {
    std::string s;
    // The argument is still written, into a scratch string, before failing, so an error inside it
    // is reported ahead of the unsupported aggregate.
    c.a(0, s);
    fail(Error::Kind::Unsupported, "The aggregate " + c.e.text + " is not supported", c.e.pos);
}

// ---- choices

Column emitIif(FunctionCall& c) {
    const auto& args = c.e.args;
    std::string p, x, y;
    // Each part is written to its own string so the types are known before the CASE is assembled;
    // with two arguments the ELSE is NULL.
    c.predicate(0, p);
    Column tx = c.a(1, x);
    Column ty;
    if (c.n == 3)
        ty = c.a(2, y);
    c.out += "(CASE WHEN " + p + " THEN " + x + " ELSE " + (c.n == 3 ? y : std::string("NULL")) +
             " END)";
    // The type is the true branch's unless it is a NULL literal or unknown, in which case it is
    // the false branch's (an empty Column when n is 2).
    Column t = (args[1]->kind == ExprKind::Null || tx.type == ColumnType::Unknown) ? ty : tx;
    // Two known, different branch types, neither a NULL literal, are reconciled: two numbers give
    // Double, e.g. Integer and Decimal; two texts give Text; any other mix is unknown.
    if (c.n == 3 && tx.type != ColumnType::Unknown && ty.type != ColumnType::Unknown &&
        tx.type != ty.type && args[1]->kind != ExprKind::Null && args[2]->kind != ExprKind::Null) {
        if (isNumeric(tx.type) && isNumeric(ty.type))
            t = typed(ColumnType::Double);
        else if (isText(tx.type) && isText(ty.type))
            t = typed(ColumnType::Text);
        else
            t = Column{};
    }
    // bare keeps a branch's column name and key flags out of the result.
    return bare(t);
}

// The branches of a CASE written by `branch` (0 .. count-1), then its end; its type is
// that of the first branch whose type is known.
template <class Branch>
Column caseOf(FunctionCall& c, Branch branch, size_t count) {
    // t is fixed by the first known type; later branches are still written but change nothing,
    // e.g. branch types Unknown, Integer, Text give Integer.
    Column t;
    for (size_t i = 0; i < count; ++i) {
        Column ti = branch(i);
        if (t.type == ColumnType::Unknown)
            t = ti;
    }
    // The caller writes the opening "(CASE" and each branch its own WHEN; this closes it. Unlike
    // bare, the key flags of the chosen branch are left as they were.
    c.out += " END)";
    t.name.clear();
    t.table.clear();
    return t;
}

Column emitSwitch(FunctionCall& c) {
    // Arguments come as condition and value pairs, so n must be even and at least 2; e.g. 4
    // arguments give two WHEN branches.
    if (c.n < 2 || c.n % 2)
        fail(Error::Kind::Syntax, "Switch takes pairs of arguments", c.e.pos);
    c.out += "(CASE";
    return caseOf(
        c,
        [&](size_t i) {
            c.out += " WHEN ";
            // Argument 2i is the condition and 2i+1 its value; no ELSE is written, so when no
            // condition holds the result is NULL.
            c.predicate(2 * i, c.out);
            c.out += " THEN ";
            return c.a(2 * i + 1, c.out);
        },
        c.n / 2);
}

Column emitChoose(FunctionCall& c) {
    if (c.n < 2)
        fail(Error::Kind::Syntax, "Choose takes an index and choices", c.e.pos);
    // The index is rounded by jet_round and cast to INTEGER, then matched against 1..n-1:
    // Choose(2, a, b) writes WHEN 1 THEN a WHEN 2 THEN b, and an index out of range gives NULL.
    c.out += "(CASE CAST(jet_round(";
    c.a(0, c.out);
    c.out += ") AS INTEGER)";
    return caseOf(
        c,
        [&](size_t i) {
            c.out += " WHEN " + std::to_string(i + 1) + " THEN ";
            return c.a(i + 1, c.out);
        },
        c.n - 1);
}

Column emitNz(FunctionCall& c) {
    std::string x;
    Column t = c.a(0, x);
    c.out += "coalesce(" + x + ", ";
    // Without a second argument the default follows the value's type: 0 for numbers, '' otherwise,
    // e.g. Nz(textCol) becomes coalesce(textCol, '').
    if (c.n == 2)
        c.a(1, c.out);
    else
        c.out += isNumeric(t.type) ? "0" : "''";
    c.out += ")";
    return bare(t);
}

// ---- conversions

Column emitToDouble(FunctionCall& c) {
    std::string x;
    Column t = c.a(0, x);
    // Val and ccur are told apart by name; cdbl, csng and cdec all take the last path and yield
    // Double.
    if (c.f == "val") {
        c.out += "jet_val(" + x + ")";
        return typed(ColumnType::Double);
    }
    if (c.f == "ccur") {
        // Ccur rounds to 4 places and reports a Decimal of scale 4.
        c.out += "round(jet_cdbl(" + x + "), 4)";
        return typed(ColumnType::Decimal, 4);
    }
    // A value already numeric is cast directly; anything else goes through jet_cdbl.
    if (isNumeric(t.type))
        c.out += "CAST(" + x + " AS REAL)";
    else
        c.out += "jet_cdbl(" + x + ")";
    return typed(ColumnType::Double);
}

// The first argument as it stands when its type needs no conversion (`keep`), else
// passed through the conversion function `fn`.
std::string converted(FunctionCall& c, bool keep(ColumnType), const char* fn) {
    std::string x;
    // The argument goes to a scratch string first, so its type can decide whether the wrapping
    // function is needed.
    const Column t = c.a(0, x);
    return keep(t.type) ? x : std::string(fn) + "(" + x + ")";
}

bool isWholeNumber(ColumnType t) {
    // Bool counts as integral but is excluded here, so CInt of a Bool still goes through jet_cint.
    return isIntegral(t) && t != ColumnType::Bool;
}

// The first argument as text: as it stands when it is text, else as CStr writes it.
std::string textArgument(FunctionCall& c) {
    return converted(c, isText, "jet_str");
}

Column emitToInteger(FunctionCall& c) {
    c.out += converted(c, isWholeNumber, "jet_cint");
    return typed(ColumnType::Integer);
}

Column emitToText(FunctionCall& c) {
    c.out += textArgument(c);
    return typed(ColumnType::Text);
}

// ---- numbers

Column emitIntFix(FunctionCall& c) {
    std::string x;
    Column t = c.a(0, x);
    // Int and Fix of an integral value are the value itself; otherwise jet_int or jet_fix is
    // written, keeping a decimal's type and giving Double for anything else.
    if (isIntegral(t.type)) {
        c.out += x;
        return typed(ColumnType::Integer);
    }
    c.out += (c.f == "int" ? "jet_int(" : "jet_fix(") + x + ")";
    return t.type == ColumnType::Decimal ? t : typed(ColumnType::Double);
}

Column emitAbs(FunctionCall& c) {
    std::string x;
    Column t = bare(c.a(0, x));
    c.out += "abs(" + x + ")";
    // A non-numeric argument gives an unknown type.
    return isNumeric(t.type) ? t : Column{};
}

Column emitRound(FunctionCall& c) {
    std::string x;
    Column t = c.a(0, x);
    c.out += "jet_round(" + x;
    int scale = 0;
    if (c.n == 2) {
        c.out += ", ";
        c.a(1, c.out);
        // Only a literal integer sets the scale; an expression as the second argument leaves it 0,
        // so the result is typed as if rounded to a whole number.
        if (c.e.args[1]->kind == ExprKind::Integer)
            scale = int(c.e.args[1]->ival);
    }
    c.out += ")";
    // With no scale, integral inputs stay Integer and others become Double; with one, a decimal
    // takes the smaller of the two scales, e.g. a scale-4 decimal rounded to 2 is Decimal of scale
    // 2.
    if (c.n == 1 || scale == 0)
        return isIntegral(t.type) ? typed(ColumnType::Integer) : typed(ColumnType::Double);
    return t.type == ColumnType::Decimal ? typed(ColumnType::Decimal, std::min(scale, t.scale))
                                         : typed(ColumnType::Double);
}

// ---- dates

Column emitToday(FunctionCall& c) {
    // All three read SQLite's local time: date gives the date, now the date and time, and time the
    // time on the date 1899-12-30.
    if (c.f == "date")
        c.out += "date('now', 'localtime')";
    else if (c.f == "now")
        c.out += "datetime('now', 'localtime')";
    else
        c.out += "('1899-12-30 ' || time('now', 'localtime'))";
    return typed(ColumnType::DateTime);
}

Column emitDateAdd(FunctionCall& c) {
    const Expr& iv = *c.e.args[0];
    std::string nn, d;
    c.a(1, nn);
    Column td = c.a(2, d);
    // The intervals d, y and w, given as a literal string, each add whole days, and with a
    // DateTime date they go to jet_dateadd_days; any other interval, or one not given literally,
    // goes to jet_dateadd.
    if (iv.kind == ExprKind::String &&
        (iequals(iv.text, "d") || iequals(iv.text, "y") || iequals(iv.text, "w")) &&
        td.type == ColumnType::DateTime) {
        c.out += "jet_dateadd_days(" + d + ", " + nn + ")";
    } else {
        c.out += "jet_dateadd(";
        // The interval is written only here, after the number and the date, which were already
        // written to their own strings.
        c.a(0, c.out);
        c.out += ", " + nn + ", " + d + ")";
    }
    return typed(ColumnType::DateTime);
}

// The first day of the week and of the year are not passed on.
Column emitDateDiff(FunctionCall& c) {
    return c.call("jet_datediff", ColumnType::Integer, 3);
}

Column emitDatePart(FunctionCall& c) {
    // Only the interval and the date are written; the two optional arguments after them are
    // dropped.
    return c.call("jet_datepart", ColumnType::Integer, 2);
}

// year(), month(), ... weekday(): a part of a date.
Column emitPartOfDate(FunctionCall& c) {
    std::string x;
    Column t = c.a(0, x);
    // A DateTime value, for any part but weekday, is read straight from its text; weekday, and any
    // value not typed DateTime, goes through jet_datepart with the matching interval letter.
    if (t.type == ColumnType::DateTime && c.f != "weekday") {
        // a date column is stored as ISO text: the part is read from its place
        static const struct {
            const char* f;
            int from, len;
        } kParts[] = {{"year", 1, 4},  {"month", 6, 2},   {"day", 9, 2},
                      {"hour", 12, 2}, {"minute", 15, 2}, {"second", 18, 2}};
        // The positions follow the text YYYY-MM-DD HH:MM:SS, e.g. month takes 2 characters from
        // position 6; the names are distinct, so exactly one entry writes.
        for (const auto& p : kParts) {
            if (c.f != p.f)
                continue;
            c.out += "CAST(substr(" + x + ", " + std::to_string(p.from) + ", " +
                     std::to_string(p.len) + ") AS INTEGER)";
        }
    } else {
        // Each function name maps to its interval letter; minute uses n because m already stands
        // for month.
        static const char* kInterval[][2] = {{"year", "yyyy"}, {"month", "m"},  {"day", "d"},
                                             {"hour", "h"},    {"minute", "n"}, {"second", "s"},
                                             {"weekday", "w"}};
        for (auto& p : kInterval)
            if (c.f == p[0])
                c.out += std::string("jet_datepart('") + p[1] + "', " + x + ")";
    }
    return typed(ColumnType::Integer);
}

// ---- text

Column emitLeft(FunctionCall& c) {
    std::string s, k;
    c.a(0, s);
    c.a(1, k);
    // Left is substr from position 1 for k characters.
    c.out += "substr(" + s + ", 1, " + k + ")";
    return typed(ColumnType::Text);
}

Column emitLen(FunctionCall& c) {
    // A non-text argument is first made text with jet_str, so its length is that of the text CStr
    // would give.
    c.out += "length(" + textArgument(c) + ")";
    return typed(ColumnType::Integer);
}

Column emitTrim(FunctionCall& c) {
    // Trim, ltrim and rtrim are SQLite's functions of the same names, given ' ' so that only
    // spaces are stripped.
    c.out += c.f + "(" + textArgument(c) + ", ' ')";
    return typed(ColumnType::Text);
}

Column emitInStr(FunctionCall& c) {
    if (c.n > 2)  // the start is given; the compare mode is not passed on
        return c.call("jet_instr", ColumnType::Integer, 3);
    // no start: from the first character
    c.out += "jet_instr(1, ";
    // The default start 1 goes first, the same position the start takes when it is given.
    c.a(0, c.out);
    c.out += ", ";
    c.a(1, c.out);
    c.out += ")";
    return typed(ColumnType::Integer);
}

Column emitFormat(FunctionCall& c) {
    // With one argument Format is CStr's conversion; with a format string it goes to jet_format.
    return c.call(c.n == 1 ? "jet_str" : "jet_format", ColumnType::Text);
}

// A function written as one SQLite function of the same arguments.
template <const char* Name, ColumnType Type>
Column plain(FunctionCall& c) {
    // Name is a template argument, so it must have static storage; the constexpr arrays below
    // supply it.
    return c.call(Name, Type);
}

// Each array names one SQL function for plain; kCdate serves both cdate and cvdate.
constexpr char kCbool[] = "jet_cbool";
constexpr char kCdate[] = "jet_cdate";
constexpr char kDateValue[] = "jet_datevalue";
constexpr char kSgn[] = "jet_sgn";
constexpr char kSqr[] = "jet_sqr";
constexpr char kDateSerial[] = "jet_dateserial";
constexpr char kTimeSerial[] = "jet_timeserial";
constexpr char kRight[] = "jet_right";
constexpr char kSubstr[] = "substr";
constexpr char kUpper[] = "jet_upper";
constexpr char kLower[] = "jet_lower";
constexpr char kReplace[] = "replace";
constexpr char kSpace[] = "jet_space";
constexpr char kStrNum[] = "jet_strnum";
constexpr char kChar[] = "char";
constexpr char kUnicode[] = "unicode";

// Names are in lower case because function() looks them up after lower().
constexpr FunctionRule kFunctions[] = {
    {"count", 1, 1, emitCount},
    {"sum", 1, 1, emitSum},
    {"avg", 1, 1, emitAvg},
    {"min", 1, 1, emitMinMax},
    {"max", 1, 1, emitMinMax},
    {"first", 1, 1, emitFirstLast},
    {"last", 1, 1, emitFirstLast},
    {"stdev", 1, 1, emitUnsupportedAggregate},
    {"stdevp", 1, 1, emitUnsupportedAggregate},
    {"var", 1, 1, emitUnsupportedAggregate},
    {"varp", 1, 1, emitUnsupportedAggregate},
    {"iif", 2, 3, emitIif},
    {"switch", 0, kAny, emitSwitch},
    {"choose", 0, kAny, emitChoose},
    {"nz", 1, 2, emitNz},
    {"cdbl", 1, 1, emitToDouble},
    {"csng", 1, 1, emitToDouble},
    {"val", 1, 1, emitToDouble},
    {"cdec", 1, 1, emitToDouble},
    {"ccur", 1, 1, emitToDouble},
    {"cint", 1, 1, emitToInteger},
    {"clng", 1, 1, emitToInteger},
    {"cbyte", 1, 1, emitToInteger},
    {"cstr", 1, 1, emitToText},
    {"cbool", 1, 1, plain<kCbool, ColumnType::Bool>},
    {"cdate", 1, 1, plain<kCdate, ColumnType::DateTime>},
    {"cvdate", 1, 1, plain<kCdate, ColumnType::DateTime>},
    {"datevalue", 1, 1, plain<kDateValue, ColumnType::DateTime>},
    {"int", 1, 1, emitIntFix},
    {"fix", 1, 1, emitIntFix},
    {"abs", 1, 1, emitAbs},
    {"sgn", 1, 1, plain<kSgn, ColumnType::Integer>},
    {"round", 1, 2, emitRound},
    {"sqr", 1, 1, plain<kSqr, ColumnType::Double>},
    {"date", 0, 0, emitToday},
    {"now", 0, 0, emitToday},
    {"time", 0, 0, emitToday},
    {"dateserial", 3, 3, plain<kDateSerial, ColumnType::DateTime>},
    {"timeserial", 3, 3, plain<kTimeSerial, ColumnType::DateTime>},
    {"dateadd", 3, 3, emitDateAdd},
    {"datediff", 3, 5, emitDateDiff},
    {"datepart", 2, 4, emitDatePart},
    {"year", 1, 1, emitPartOfDate},
    {"month", 1, 1, emitPartOfDate},
    {"day", 1, 1, emitPartOfDate},
    {"hour", 1, 1, emitPartOfDate},
    {"minute", 1, 1, emitPartOfDate},
    {"second", 1, 1, emitPartOfDate},
    {"weekday", 1, 2, emitPartOfDate},
    {"left", 2, 2, emitLeft},
    {"right", 2, 2, plain<kRight, ColumnType::Text>},
    {"mid", 2, 3, plain<kSubstr, ColumnType::Text>},
    {"len", 1, 1, emitLen},
    {"trim", 1, 1, emitTrim},
    {"ltrim", 1, 1, emitTrim},
    {"rtrim", 1, 1, emitTrim},
    {"ucase", 1, 1, plain<kUpper, ColumnType::Text>},
    {"lcase", 1, 1, plain<kLower, ColumnType::Text>},
    {"instr", 2, 4, emitInStr},
    {"replace", 3, 3, plain<kReplace, ColumnType::Text>},
    {"space", 1, 1, plain<kSpace, ColumnType::Text>},
    {"format", 1, 2, emitFormat},
    {"str", 1, 1, plain<kStrNum, ColumnType::Text>},
    {"chr", 1, 1, plain<kChar, ColumnType::Text>},
    {"asc", 1, 1, plain<kUnicode, ColumnType::Integer>},
};

const FunctionRule* findFunction(std::string_view lowerName) {
    // Built once, on first use; its keys are views into kFunctions' names, which last for the
    // whole program, and emplace keeps the first entry if a name repeats.
    static const auto byName = [] {
        std::unordered_map<std::string_view, const FunctionRule*> m;
        for (const auto& r : kFunctions)
            m.emplace(r.name, &r);
        return m;
    }();
    auto it = byName.find(lowerName);
    // nullptr for an unknown name, which function() reports as unsupported.
    return it == byName.end() ? nullptr : it->second;
}

}  // namespace

Column Emitter::function(const Expr& e, Scope& sc, std::string& out) {
    // Lowered once; every rule name and every name compared in an emit function is lower case.
    const std::string f = lower(e.text);
    const size_t n = e.args.size();
    // These checks run before the lookup, so they fail even for names that are unknown.
    if (e.distinct && f != "count")
        fail(Error::Kind::Syntax, "distinct is only allowed in count", e.pos);
    if (n == 1 && e.args[0]->kind == ExprKind::Star && f != "count")
        fail(Error::Kind::Syntax, "'*' is only allowed in count", e.pos);
    const FunctionRule* rule = findFunction(f);
    if (!rule)
        fail(Error::Kind::Unsupported, "Unknown function '" + e.text + "'", e.pos);
    // The count is checked before any argument is written, e.g. iif with 4 arguments fails here.
    if (n < rule->minArgs || n > rule->maxArgs)
        fail(Error::Kind::Syntax,
             "Wrong number of arguments for " + e.text + " (" + std::to_string(n) + ")", e.pos);
    FunctionCall call{*this, e, sc, out, f, n};
    return rule->emit(call);
}

}  // namespace jet::emit
