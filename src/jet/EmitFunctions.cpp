// Jet's functions.
#include <algorithm>

#include "jet/Emitter.h"

namespace jet::emit {

Column Emitter::function(const Expr& e, Scope& sc, std::string& out) {
    const std::string f = lower(e.text);
    const size_t n = e.args.size();
    auto need = [&](size_t lo, size_t hi) {
        if (n < lo || n > hi)
            fail(Error::Kind::Syntax,
                 "Wrong number of arguments for " + e.text + " (" + std::to_string(n) + ")", e.pos);
    };
    auto a = [&](size_t i, std::string& s) { return arg(*e.args[i], sc, s); };
    auto call = [&](const char* name, ColumnType t) {
        out += name;
        out += "(";
        for (size_t i = 0; i < n; ++i) {
            if (i)
                out += ", ";
            a(i, out);
        }
        out += ")";
        return typed(t);
    };
    if (e.distinct && f != "count")
        fail(Error::Kind::Syntax, "distinct is only allowed in count", e.pos);
    if (n == 1 && e.args[0]->kind == ExprKind::Star && f != "count")
        fail(Error::Kind::Syntax, "'*' is only allowed in count", e.pos);

    // ---- aggregates
    if (isAggregateName(f)) {
        need(1, 1);
        if (f == "count") {
            if (e.args[0]->kind == ExprKind::Star) {
                out += "count(*)";
            } else {
                out += e.distinct ? "count(DISTINCT " : "count(";
                a(0, out);
                out += ")";
            }
            return typed(ColumnType::Integer);
        }
        std::string s;
        Column t = a(0, s);
        t.name.clear();
        t.table.clear();
        t.autoIncrement = t.primaryKey = false;
        if (f == "sum") {
            if (t.type == ColumnType::Decimal) {
                out += "round(sum(" + s + "), " + std::to_string(t.scale) + ")";
                return t;
            }
            out += "sum(" + s + ")";
            if (isIntegral(t.type))
                return typed(ColumnType::Integer);
            return t.type == ColumnType::Double ? t : Column{};
        }
        if (f == "avg") {
            // the exact sum of a decimal column over the count: no drift of added doubles
            if (t.type == ColumnType::Decimal)
                out +=
                    "(round(sum(" + s + "), " + std::to_string(t.scale) + ") / count(" + s + "))";
            else
                out += "avg(" + s + ")";
            return typed(ColumnType::Double);
        }
        if (f == "min" || f == "max") {
            out += f + "(" + s + (isText(t.type) ? std::string(kCollate) : std::string()) + ")";
            return t;
        }
        if (f == "first" || f == "last") {
            out += (f == "first" ? "jet_first(" : "jet_last(") + s + ")";
            return t;
        }
        fail(Error::Kind::Unsupported, "The aggregate " + e.text + " is not supported", e.pos);
    }

    if (f == "iif") {
        need(2, 3);
        std::string c, x, y;
        expr(*e.args[0], sc, true, c);
        Column tx = a(1, x);
        Column ty;
        if (n == 3)
            ty = a(2, y);
        out += "(CASE WHEN " + c + " THEN " + x + " ELSE " + (n == 3 ? y : std::string("NULL")) +
               " END)";
        Column t = (e.args[1]->kind == ExprKind::Null || tx.type == ColumnType::Unknown) ? ty : tx;
        if (n == 3 && tx.type != ColumnType::Unknown && ty.type != ColumnType::Unknown &&
            tx.type != ty.type && e.args[1]->kind != ExprKind::Null &&
            e.args[2]->kind != ExprKind::Null) {
            if (isNumeric(tx.type) && isNumeric(ty.type))
                t = typed(ColumnType::Double);
            else if (isText(tx.type) && isText(ty.type))
                t = typed(ColumnType::Text);
            else
                t = Column{};
        }
        t.name.clear();
        t.table.clear();
        t.autoIncrement = t.primaryKey = false;
        return t;
    }
    if (f == "switch") {
        if (n < 2 || n % 2)
            fail(Error::Kind::Syntax, "Switch takes pairs of arguments", e.pos);
        out += "(CASE";
        Column t;
        for (size_t i = 0; i < n; i += 2) {
            out += " WHEN ";
            expr(*e.args[i], sc, true, out);
            out += " THEN ";
            Column ti = a(i + 1, out);
            if (t.type == ColumnType::Unknown)
                t = ti;
        }
        out += " END)";
        t.name.clear();
        t.table.clear();
        return t;
    }
    if (f == "choose") {
        if (n < 2)
            fail(Error::Kind::Syntax, "Choose takes an index and choices", e.pos);
        out += "(CASE CAST(jet_round(";
        a(0, out);
        out += ") AS INTEGER)";
        Column t;
        for (size_t i = 1; i < n; ++i) {
            out += " WHEN " + std::to_string(i) + " THEN ";
            Column ti = a(i, out);
            if (t.type == ColumnType::Unknown)
                t = ti;
        }
        out += " END)";
        t.name.clear();
        t.table.clear();
        return t;
    }
    if (f == "nz") {
        need(1, 2);
        std::string x;
        Column t = a(0, x);
        out += "coalesce(" + x + ", ";
        if (n == 2)
            a(1, out);
        else
            out += isNumeric(t.type) ? "0" : "''";
        out += ")";
        t.name.clear();
        t.table.clear();
        t.autoIncrement = t.primaryKey = false;
        return t;
    }
    if (f == "cdbl" || f == "csng" || f == "val" || f == "cdec" || f == "ccur") {
        need(1, 1);
        std::string x;
        Column t = a(0, x);
        if (f == "val") {
            out += "jet_val(" + x + ")";
            return typed(ColumnType::Double);
        }
        if (f == "ccur") {
            out += "round(jet_cdbl(" + x + "), 4)";
            return typed(ColumnType::Decimal, 4);
        }
        if (isNumeric(t.type))
            out += "CAST(" + x + " AS REAL)";
        else
            out += "jet_cdbl(" + x + ")";
        return typed(ColumnType::Double);
    }
    if (f == "cint" || f == "clng" || f == "cbyte") {
        need(1, 1);
        std::string x;
        Column t = a(0, x);
        if (isIntegral(t.type) && t.type != ColumnType::Bool)
            out += x;
        else
            out += "jet_cint(" + x + ")";
        return typed(ColumnType::Integer);
    }
    if (f == "cstr") {
        need(1, 1);
        std::string x;
        Column t = a(0, x);
        if (isText(t.type))
            out += x;
        else
            out += "jet_str(" + x + ")";
        return typed(ColumnType::Text);
    }
    if (f == "cbool") {
        need(1, 1);
        return call("jet_cbool", ColumnType::Bool);
    }
    if (f == "cdate" || f == "cvdate") {
        need(1, 1);
        return call("jet_cdate", ColumnType::DateTime);
    }
    if (f == "datevalue") {
        need(1, 1);
        return call("jet_datevalue", ColumnType::DateTime);
    }
    if (f == "int" || f == "fix") {
        need(1, 1);
        std::string x;
        Column t = a(0, x);
        if (isIntegral(t.type)) {
            out += x;
            return typed(ColumnType::Integer);
        }
        out += (f == "int" ? "jet_int(" : "jet_fix(") + x + ")";
        return t.type == ColumnType::Decimal ? t : typed(ColumnType::Double);
    }
    if (f == "abs") {
        need(1, 1);
        std::string x;
        Column t = a(0, x);
        out += "abs(" + x + ")";
        t.name.clear();
        t.table.clear();
        t.autoIncrement = t.primaryKey = false;
        return isNumeric(t.type) ? t : Column{};
    }
    if (f == "sgn") {
        need(1, 1);
        return call("jet_sgn", ColumnType::Integer);
    }
    if (f == "round") {
        need(1, 2);
        std::string x;
        Column t = a(0, x);
        out += "jet_round(" + x;
        int scale = 0;
        if (n == 2) {
            out += ", ";
            a(1, out);
            if (e.args[1]->kind == ExprKind::Integer)
                scale = int(e.args[1]->ival);
        }
        out += ")";
        if (n == 1 || scale == 0)
            return isIntegral(t.type) ? typed(ColumnType::Integer) : typed(ColumnType::Double);
        return t.type == ColumnType::Decimal ? typed(ColumnType::Decimal, std::min(scale, t.scale))
                                             : typed(ColumnType::Double);
    }
    if (f == "sqr") {
        need(1, 1);
        return call("jet_sqr", ColumnType::Double);
    }
    if (f == "date" || f == "now" || f == "time") {
        need(0, 0);
        if (f == "date")
            out += "date('now', 'localtime')";
        else if (f == "now")
            out += "datetime('now', 'localtime')";
        else
            out += "('1899-12-30 ' || time('now', 'localtime'))";
        return typed(ColumnType::DateTime);
    }
    if (f == "dateserial") {
        need(3, 3);
        return call("jet_dateserial", ColumnType::DateTime);
    }
    if (f == "timeserial") {
        need(3, 3);
        return call("jet_timeserial", ColumnType::DateTime);
    }
    if (f == "dateadd") {
        need(3, 3);
        const Expr& iv = *e.args[0];
        std::string nn, d;
        a(1, nn);
        Column td = a(2, d);
        if (iv.kind == ExprKind::String &&
            (iequals(iv.text, "d") || iequals(iv.text, "y") || iequals(iv.text, "w")) &&
            td.type == ColumnType::DateTime) {
            out += "jet_dateadd_days(" + d + ", " + nn + ")";
        } else {
            out += "jet_dateadd(";
            a(0, out);
            out += ", " + nn + ", " + d + ")";
        }
        return typed(ColumnType::DateTime);
    }
    if (f == "datediff") {
        need(3, 5);
        out += "jet_datediff(";
        for (size_t i = 0; i < 3; ++i) {
            if (i)
                out += ", ";
            a(i, out);
        }
        out += ")";
        return typed(ColumnType::Integer);
    }
    if (f == "datepart") {
        need(2, 4);
        out += "jet_datepart(";
        a(0, out);
        out += ", ";
        a(1, out);
        out += ")";
        return typed(ColumnType::Integer);
    }
    if (f == "year" || f == "month" || f == "day" || f == "hour" || f == "minute" ||
        f == "second" || f == "weekday") {
        need(1, f == "weekday" ? 2 : 1);
        std::string x;
        Column t = a(0, x);
        if (t.type == ColumnType::DateTime && f != "weekday") {
            static const struct {
                const char* f;
                int from, len;
            } kParts[] = {{"year", 1, 4},  {"month", 6, 2},   {"day", 9, 2},
                          {"hour", 12, 2}, {"minute", 15, 2}, {"second", 18, 2}};
            for (const auto& p : kParts) {
                if (f != p.f)
                    continue;
                out += "CAST(substr(" + x + ", " + std::to_string(p.from) + ", " +
                       std::to_string(p.len) + ") AS INTEGER)";
            }
        } else {
            static const char* kInterval[][2] = {{"year", "yyyy"}, {"month", "m"},  {"day", "d"},
                                                 {"hour", "h"},    {"minute", "n"}, {"second", "s"},
                                                 {"weekday", "w"}};
            for (auto& p : kInterval)
                if (f == p[0])
                    out += std::string("jet_datepart('") + p[1] + "', " + x + ")";
        }
        return typed(ColumnType::Integer);
    }
    if (f == "left") {
        need(2, 2);
        std::string s, k;
        a(0, s);
        a(1, k);
        out += "substr(" + s + ", 1, " + k + ")";
        return typed(ColumnType::Text);
    }
    if (f == "right") {
        need(2, 2);
        return call("jet_right", ColumnType::Text);
    }
    if (f == "mid") {
        need(2, 3);
        return call("substr", ColumnType::Text);
    }
    if (f == "len") {
        need(1, 1);
        std::string x;
        Column t = a(0, x);
        if (isText(t.type))
            out += "length(" + x + ")";
        else
            out += "length(jet_str(" + x + "))";
        return typed(ColumnType::Integer);
    }
    if (f == "trim" || f == "ltrim" || f == "rtrim") {
        need(1, 1);
        out += f + "(";
        std::string x;
        Column t = a(0, x);
        out += (isText(t.type) ? x : "jet_str(" + x + ")") + ", ' ')";
        return typed(ColumnType::Text);
    }
    if (f == "ucase" || f == "lcase") {
        need(1, 1);
        return call(f == "ucase" ? "jet_upper" : "jet_lower", ColumnType::Text);
    }
    if (f == "instr") {
        need(2, 4);
        out += "jet_instr(";
        if (n == 2) {
            out += "1, ";
            a(0, out);
            out += ", ";
            a(1, out);
        } else {
            for (size_t i = 0; i < std::min<size_t>(n, 3); ++i) {
                if (i)
                    out += ", ";
                a(i, out);
            }
        }
        out += ")";
        return typed(ColumnType::Integer);
    }
    if (f == "replace") {
        need(3, 3);
        return call("replace", ColumnType::Text);
    }
    if (f == "space") {
        need(1, 1);
        return call("jet_space", ColumnType::Text);
    }
    if (f == "format") {
        need(1, 2);
        if (n == 1)
            return call("jet_str", ColumnType::Text);
        return call("jet_format", ColumnType::Text);
    }
    if (f == "str") {
        need(1, 1);
        return call("jet_strnum", ColumnType::Text);
    }
    if (f == "chr") {
        need(1, 1);
        return call("char", ColumnType::Text);
    }
    if (f == "asc") {
        need(1, 1);
        return call("unicode", ColumnType::Integer);
    }
    fail(Error::Kind::Unsupported, "Unknown function '" + e.text + "'", e.pos);
}

}  // namespace jet::emit
