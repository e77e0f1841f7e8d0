#include "jet/Translator.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "jet/Error.h"
#include "jet/Lexer.h"
#include "jet/Parser.h"
#include "jet/Types.h"

namespace jet {

std::string quoteName(std::string_view name) {
    std::string r;
    r.reserve(name.size() + 2);
    r += '"';
    for (char c : name) {
        if (c == '"')
            r += '"';
        r += c;
    }
    r += '"';
    return r;
}

std::string quoteText(std::string_view text) {
    std::string r;
    r.reserve(text.size() + 2);
    r += '\'';
    for (char c : text) {
        if (c == '\'')
            r += '\'';
        r += c;
    }
    r += '\'';
    return r;
}

namespace {

using namespace sql;
using types::isIntegral;
using types::isNumeric;
using types::isText;

constexpr const char* kCollate = " COLLATE JETNOCASE";
// Against a text constant of plain ASCII, SQLite's own NOCASE orders and matches exactly as
// JETNOCASE does (letters outside ASCII fold to letters outside ASCII), and is faster.
constexpr const char* kCollateAscii = " COLLATE NOCASE";

bool asciiLiteral(const Expr& e) {
    if (e.kind != ExprKind::String)
        return false;
    for (unsigned char c : e.text)
        if (c >= 0x80)
            return false;
    return true;
}
constexpr const char* kTargetAlias = "_jet_t";
constexpr const char* kTargetRowid = "_jet_rowid";

[[noreturn]] void fail(Error::Kind k, const std::string& what, int pos) {
    throw Error(k, what + " at position " + std::to_string(pos + 1));
}

Column typed(ColumnType t, int scale = 0) {
    Column c;
    c.type = t;
    c.scale = scale;
    if (t == ColumnType::Decimal)
        c.precision = 18;
    return c;
}

bool isBoolKind(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Between:
        case ExprKind::InList:
        case ExprKind::InSelect:
        case ExprKind::Exists:
        case ExprKind::IsNull:
        case ExprKind::Like:
            return true;
        case ExprKind::Unary:
            return e.text == "not";
        case ExprKind::Binary:
            return e.text == "and" || e.text == "or" || e.text == "xor" || e.text == "=" ||
                   e.text == "<>" || e.text == "<" || e.text == ">" || e.text == "<=" ||
                   e.text == ">=";
        case ExprKind::Func:
            return iequals(e.text, "isnull");
        default:
            return false;
    }
}

bool isAggregateName(const std::string& l) {
    return l == "sum" || l == "avg" || l == "count" || l == "min" || l == "max" || l == "first" ||
           l == "last" || l == "stdev" || l == "stdevp" || l == "var" || l == "varp";
}

struct Source {
    std::string match;  // the name the Jet text qualifies with
    std::string emit;   // the name printed as qualifier
    const std::vector<Column>* cols = nullptr;
    bool qualify = false;  // print unqualified references to it with its emit name
};

struct Scope {
    std::vector<Source> sources;
    Scope* parent = nullptr;
    const SelectCore* core = nullptr;
    bool allowAliases = true;
};

const Column* findColumn(const std::vector<Column>& cols, std::string_view name) {
    for (const auto& c : cols)
        if (iequals(c.name, name))
            return &c;
    return nullptr;
}

struct OutCols {
    std::vector<Column> cols;
    bool known = true;
};

class Emitter {
public:
    explicit Emitter(Catalog& cat) : cat_(cat) {}

    std::vector<std::string> params;

    OutCols select(const Select& s, Scope* parent, std::string& out);
    Column expr(const Expr& e, Scope& sc, bool pred, std::string& out);
    void tableRef(const TableRef& r, Scope& sc, std::string& out, const std::string* targetMatch);
    // The target of an update over several tables shows its rowid as _jet_rowid (for a
    // target without an integer key: SQLite gives no rowid of a from-clause table).
    bool targetRowid = false;

    const std::vector<Column>* store(std::vector<Column> cols) {
        stored_.push_back(std::move(cols));
        return &stored_.back();
    }
    Catalog& catalog() { return cat_; }

private:
    Catalog& cat_;
    std::deque<std::vector<Column>> stored_;
    std::unordered_set<std::string> paramSet_;
    std::vector<const Expr*> expanding_;
    int exprCounter_ = 1000;

    OutCols core(const SelectCore& c, Scope* parent, std::string& out, bool limit,
                 bool distinctRows);
    Column column(const Expr& e, Scope& sc, std::string& out);
    Column function(const Expr& e, Scope& sc, std::string& out);
    Column binary(const Expr& e, Scope& sc, std::string& out);
    Column boolExpr(const Expr& e, Scope& sc, std::string& out);
    Column arg(const Expr& e, Scope& sc, std::string& out) { return expr(e, sc, false, out); }
    void param(const Expr& e, std::string& out);
};

// ---------------------------------------------------------------- select

// The type of a union's column: the branches agree, or a decimal wins over other numbers
// (the constants 0.0 of one branch against a decimal column of another), or it is unknown.
void mergeUnionTypes(OutCols& first, const OutCols& next) {
    if (!next.known || next.cols.size() != first.cols.size()) {
        first.known = first.known && next.known && next.cols.size() == first.cols.size();
        return;
    }
    for (size_t i = 0; i < first.cols.size(); ++i) {
        Column& a = first.cols[i];
        const Column& b = next.cols[i];
        if (b.type == ColumnType::Unknown || a.type == b.type) {
            a.size = std::max(a.size, b.size);
            a.scale = std::max(a.scale, b.scale);
            continue;
        }
        if (a.type == ColumnType::Unknown) {
            std::string name = a.name;
            a = b;
            a.name = name;
        } else if (isNumeric(a.type) && isNumeric(b.type)) {
            if (a.type == ColumnType::Decimal || b.type == ColumnType::Decimal) {
                int scale = std::max(a.type == ColumnType::Decimal ? a.scale : 0,
                                     b.type == ColumnType::Decimal ? b.scale : 0);
                a.type = ColumnType::Decimal;
                a.scale = scale;
                a.precision = 18;
            } else {
                a.type = ColumnType::Double;
            }
        } else if (isText(a.type) && isText(b.type)) {
            a.type = ColumnType::Memo;
            a.size = 0;
        } else {
            a.type = ColumnType::Unknown;
        }
        a.table.clear();
        a.primaryKey = a.autoIncrement = false;
    }
}

OutCols Emitter::select(const Select& s, Scope* parent, std::string& out) {
    OutCols first;
    const bool compound = s.cores.size() > 1;
    bool unionDistinct = false;  // a plain union removes duplicates as distinct does
    for (bool all : s.unionAll)
        unionDistinct = unionDistinct || !all;
    for (size_t i = 0; i < s.cores.size(); ++i) {
        if (i > 0)
            out += s.unionAll[i - 1] ? " UNION ALL " : " UNION ";
        const SelectCore& c = s.cores[i];
        if (compound && c.top >= 0) {
            out += "SELECT * FROM (";
            OutCols oc = core(c, parent, out, true, unionDistinct);
            out += ")";
            if (i == 0)
                first = std::move(oc);
            else
                mergeUnionTypes(first, oc);
        } else {
            OutCols oc = core(c, parent, out, false, unionDistinct);
            if (i == 0)
                first = std::move(oc);
            else
                mergeUnionTypes(first, oc);
        }
    }
    if (!s.orderBy.empty()) {
        out += " ORDER BY ";
        if (compound) {
            // A union orders by the names or positions of its result columns.
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                if (i)
                    out += ", ";
                const Expr& e = *s.orderBy[i].expr;
                const Column* c = nullptr;
                if (e.kind == ExprKind::Column) {
                    c = findColumn(first.cols, e.text);
                    out += quoteName(e.text);
                } else if (e.kind == ExprKind::Integer) {
                    out += std::to_string(e.ival);
                    if (e.ival >= 1 && size_t(e.ival) <= first.cols.size())
                        c = &first.cols[e.ival - 1];
                } else {
                    fail(Error::Kind::Unsupported,
                         "The order of a union must name a column of its result", e.pos);
                }
                if (c && isText(c->type))
                    out += kCollate;
                if (s.orderBy[i].desc)
                    out += " DESC";
            }
        } else {
            Scope sc;
            sc.parent = parent;
            sc.core = &s.cores[0];
            // order by sees the sources of the select: rebuilt from the same from-list
            std::string ignored;
            for (const auto& r : s.cores[0].from)
                tableRef(*r, sc, ignored, nullptr);
            for (auto& src : sc.sources)
                if (src.cols && !src.emit.empty())
                    src.qualify = true;
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                if (i)
                    out += ", ";
                const Expr& e = *s.orderBy[i].expr;
                if (e.kind == ExprKind::Integer) {
                    out += std::to_string(e.ival);
                } else {
                    Column t = expr(e, sc, false, out);
                    // a column of unknown type may hold texts; the collation leaves numbers alone
                    if (isText(t.type) || t.type == ColumnType::Unknown)
                        out += kCollate;
                }
                if (s.orderBy[i].desc)
                    out += " DESC";
            }
        }
    }
    if (!compound && s.cores[0].top >= 0) {
        if (s.cores[0].topPercent)
            fail(Error::Kind::Unsupported, "select top ... percent is not supported", 0);
        out += " LIMIT " + std::to_string(s.cores[0].top);
    }
    return first;
}

OutCols Emitter::core(const SelectCore& c, Scope* parent, std::string& out, bool limit,
                      bool distinctRows) {
    distinctRows = distinctRows || c.distinct;
    Scope sc;
    sc.parent = parent;
    sc.core = &c;
    std::string from;
    for (size_t i = 0; i < c.from.size(); ++i) {
        if (i)
            from += ", ";
        tableRef(*c.from[i], sc, from, nullptr);
    }
    OutCols oc;
    out += c.distinct ? "SELECT DISTINCT " : "SELECT ";
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (i)
            out += ", ";
        const SelectItem& it = c.items[i];
        const Expr& e = *it.expr;
        if (e.kind == ExprKind::Star) {
            if (!e.qualifier.empty()) {
                const Source* src = nullptr;
                for (const auto& s : sc.sources)
                    if (iequals(s.match, e.qualifier))
                        src = &s;
                if (!src)
                    fail(Error::Kind::Engine,
                         "Unknown table '" + e.qualifier + "' in " + e.qualifier + ".*", e.pos);
                out += quoteName(src->emit) + ".*";
                if (src->cols)
                    oc.cols.insert(oc.cols.end(), src->cols->begin(), src->cols->end());
                else
                    oc.known = false;
            } else {
                if (sc.sources.empty())
                    fail(Error::Kind::Syntax, "select * needs a from clause", e.pos);
                out += "*";
                for (const auto& s : sc.sources) {
                    if (s.cols)
                        oc.cols.insert(oc.cols.end(), s.cols->begin(), s.cols->end());
                    else
                        oc.known = false;
                }
            }
            continue;
        }
        Column t = expr(e, sc, false, out);
        // distinct rows compare texts without regard to case, as Jet does
        const bool collate = distinctRows && isText(t.type);
        if (collate)
            out += kCollate;
        std::string name = it.alias;
        if (name.empty()) {
            if (e.kind == ExprKind::Column && !collate) {
                name = e.text;
            } else if (e.kind == ExprKind::Column) {
                name = e.text;
                out += " AS " + quoteName(name);
            } else {
                name = "Expr" + std::to_string(exprCounter_++);
                out += " AS " + quoteName(name);
            }
        } else {
            out += " AS " + quoteName(name);
        }
        if (e.kind != ExprKind::Column)
            t.table.clear();
        if (t.type == ColumnType::Text && t.size == 0)
            t.size = 255;  // a computed text, as Jet sizes it
        t.name = name;
        t.primaryKey = false;
        t.autoIncrement = t.autoIncrement && e.kind == ExprKind::Column;
        oc.cols.push_back(std::move(t));
    }
    if (!from.empty())
        out += " FROM " + from;
    if (c.where) {
        out += " WHERE ";
        expr(*c.where, sc, true, out);
    }
    if (!c.groupBy.empty()) {
        out += " GROUP BY ";
        for (size_t i = 0; i < c.groupBy.size(); ++i) {
            if (i)
                out += ", ";
            Column t = expr(*c.groupBy[i], sc, false, out);
            if (isText(t.type) || t.type == ColumnType::Unknown)
                out += kCollate;
        }
    }
    if (c.having) {
        out += " HAVING ";
        expr(*c.having, sc, true, out);
    }
    if (limit && c.top >= 0) {
        if (c.topPercent)
            fail(Error::Kind::Unsupported, "select top ... percent is not supported", 0);
        out += " LIMIT " + std::to_string(c.top);
    }
    return oc;
}

void Emitter::tableRef(const TableRef& r, Scope& sc, std::string& out,
                       const std::string* targetMatch) {
    switch (r.kind) {
        case TableRef::Kind::Table: {
            Source s;
            s.match = r.alias.empty() ? r.name : r.alias;
            s.emit = s.match;
            s.cols = cat_.columns(r.name);
            const bool target = targetMatch && iequals(*targetMatch, s.match);
            if (target && targetRowid)
                out += "(SELECT rowid AS " + quoteName(kTargetRowid) + ", * FROM " +
                       quoteName(r.name) + ")";
            else
                out += quoteName(r.name);
            if (target) {
                s.emit = kTargetAlias;
                s.qualify = true;
                out += " AS " + quoteName(kTargetAlias);
            } else if (!r.alias.empty()) {
                out += " AS " + quoteName(r.alias);
            }
            if (s.cols) {
                // columns as this source shows them (table named by its alias)
                std::vector<Column> cols = *s.cols;
                if (!r.alias.empty())
                    for (auto& c : cols)
                        c.table = cat_.canonicalName(r.name);
                s.cols = store(std::move(cols));
            }
            sc.sources.push_back(std::move(s));
            return;
        }
        case TableRef::Kind::Derived: {
            out += "(";
            OutCols oc = select(*r.sub, sc.parent, out);
            out += ")";
            Source s;
            s.match = r.alias;
            s.emit = r.alias;
            if (!r.alias.empty())
                out += " AS " + quoteName(r.alias);
            if (oc.known)
                s.cols = store(std::move(oc.cols));
            sc.sources.push_back(std::move(s));
            return;
        }
        case TableRef::Kind::Join: {
            tableRef(*r.left, sc, out, targetMatch);
            switch (r.join) {
                case JoinKind::Inner:
                    out += " INNER JOIN ";
                    break;
                case JoinKind::Left:
                    out += " LEFT JOIN ";
                    break;
                case JoinKind::Right:
                    out += " RIGHT JOIN ";
                    break;
                case JoinKind::Cross:
                    out += " CROSS JOIN ";
                    break;
            }
            bool paren = r.right->kind == TableRef::Kind::Join;
            if (paren)
                out += "(";
            tableRef(*r.right, sc, out, targetMatch);
            if (paren)
                out += ")";
            out += " ON ";
            expr(*r.on, sc, true, out);
            return;
        }
    }
}

// ---------------------------------------------------------------- expressions

void Emitter::param(const Expr& e, std::string& out) {
    std::string key = lower(e.text);
    if (paramSet_.insert(key).second)
        params.push_back(e.text);
    // every use prints the spelling of the first use, so SQLite binds one slot
    for (const auto& p : params)
        if (iequals(p, e.text)) {
            out += ":";
            out += p;
            return;
        }
}

Column Emitter::column(const Expr& e, Scope& sc, std::string& out) {
    if (!e.qualifier.empty()) {
        for (Scope* s = &sc; s; s = s->parent) {
            for (const auto& src : s->sources) {
                if (!iequals(src.match, e.qualifier))
                    continue;
                out += quoteName(src.emit) + "." + quoteName(e.text);
                if (src.cols) {
                    const Column* c = findColumn(*src.cols, e.text);
                    if (!c)
                        fail(Error::Kind::Engine,
                             "Unknown column '" + e.qualifier + "." + e.text + "'", e.pos);
                    return *c;
                }
                return Column{};
            }
        }
        out += quoteName(e.qualifier) + "." + quoteName(e.text);
        return Column{};
    }
    for (Scope* s = &sc; s; s = s->parent) {
        const Source* found = nullptr;
        const Column* col = nullptr;
        bool ambiguous = false;
        for (const auto& src : s->sources) {
            if (!src.cols)
                continue;
            if (const Column* c = findColumn(*src.cols, e.text)) {
                if (found) {
                    ambiguous = true;
                    break;
                }
                found = &src;
                col = c;
            }
        }
        if (found && ambiguous && s->core && s->allowAliases) {
            // A name two sources share is the select-list column of that name when there is
            // one ("TabelView.year2" names year2), as Jet reads it.
            for (const auto& it : s->core->items) {
                const Expr* ie = it.expr.get();
                bool named = !it.alias.empty()
                                 ? iequals(it.alias, e.text)
                                 : ie->kind == ExprKind::Column && !ie->qualifier.empty() &&
                                       iequals(ie->text, e.text);
                if (!named || ie == &e)
                    continue;
                if (std::find(expanding_.begin(), expanding_.end(), ie) != expanding_.end())
                    break;
                expanding_.push_back(ie);
                out += "(";
                Column t;
                try {
                    t = expr(*ie, *s, false, out);
                } catch (...) {
                    expanding_.pop_back();
                    throw;
                }
                expanding_.pop_back();
                out += ")";
                return t;
            }
        }
        if (found) {
            // Otherwise a name two sources share (usually the two sides of a join condition)
            // is read from the first of them.
            if ((found->qualify || ambiguous) && !found->emit.empty())
                out += quoteName(found->emit) + ".";
            out += quoteName(e.text);
            return *col;
        }
        if (s->core && s->allowAliases) {
            for (const auto& it : s->core->items) {
                if (it.alias.empty() || !iequals(it.alias, e.text))
                    continue;
                const Expr* target = it.expr.get();
                if (std::find(expanding_.begin(), expanding_.end(), target) != expanding_.end())
                    break;
                expanding_.push_back(target);
                out += "(";
                Column t;
                try {
                    t = expr(*target, *s, false, out);
                } catch (...) {
                    expanding_.pop_back();
                    throw;
                }
                expanding_.pop_back();
                out += ")";
                return t;
            }
        }
        bool unknownSource = false;
        for (const auto& src : s->sources)
            if (!src.cols)
                unknownSource = true;
        if (unknownSource) {
            out += quoteName(e.text);
            return Column{};
        }
    }
    out += quoteName(e.text);  // SQLite reports the unknown name
    return Column{};
}

Column Emitter::expr(const Expr& e, Scope& sc, bool pred, std::string& out) {
    if (isBoolKind(e)) {
        if (pred)
            return boolExpr(e, sc, out);
        out += "(-(";
        boolExpr(e, sc, out);
        out += "))";
        return typed(ColumnType::Bool);
    }
    switch (e.kind) {
        case ExprKind::Null:
            out += "NULL";
            return Column{};
        case ExprKind::Integer:
            out += std::to_string(e.ival);
            return typed(ColumnType::Integer);
        case ExprKind::Real:
            out += e.text;
            return typed(ColumnType::Double);
        case ExprKind::String:
            out += quoteText(e.text);
            return typed(ColumnType::Text);
        case ExprKind::Date:
            out += quoteText(e.text);
            return typed(ColumnType::DateTime);
        case ExprKind::Bool:
            out += e.ival ? "-1" : "0";
            return typed(ColumnType::Bool);
        case ExprKind::Param:
            param(e, out);
            return Column{};
        case ExprKind::Column:
            return column(e, sc, out);
        case ExprKind::Star:
            fail(Error::Kind::Syntax, "'*' is not a value", e.pos);
        case ExprKind::Unary: {
            out += "-(";
            Column t = arg(*e.args[0], sc, out);
            out += ")";
            if (!isNumeric(t.type))
                t = Column{};
            if (t.type == ColumnType::Counter || t.type == ColumnType::SmallInt ||
                t.type == ColumnType::Bool)
                t = typed(ColumnType::Integer);
            t.name.clear();
            t.table.clear();
            return t;
        }
        case ExprKind::Binary:
            return binary(e, sc, out);
        case ExprKind::Func:
            return function(e, sc, out);
        case ExprKind::Subquery: {
            out += "(";
            OutCols oc = select(*e.select, &sc, out);
            out += ")";
            if (oc.known && !oc.cols.empty()) {
                Column t = oc.cols[0];
                t.table.clear();
                return t;
            }
            return Column{};
        }
        default:
            break;
    }
    fail(Error::Kind::Syntax, "Unexpected expression", e.pos);
}

Column Emitter::boolExpr(const Expr& e, Scope& sc, std::string& out) {
    const Column b = typed(ColumnType::Bool);
    switch (e.kind) {
        case ExprKind::Unary:  // not
            out += "NOT (";
            expr(*e.args[0], sc, true, out);
            out += ")";
            return b;
        case ExprKind::Binary: {
            if (e.text == "and" || e.text == "or") {
                out += "(";
                expr(*e.args[0], sc, true, out);
                out += e.text == "and" ? " AND " : " OR ";
                expr(*e.args[1], sc, true, out);
                out += ")";
                return b;
            }
            if (e.text == "xor") {
                out += "((";
                expr(*e.args[0], sc, true, out);
                out += ") <> (";
                expr(*e.args[1], sc, true, out);
                out += "))";
                return b;
            }
            // comparison
            std::string l, r;
            Column tl = arg(*e.args[0], sc, l);
            Column tr = arg(*e.args[1], sc, r);
            out += "(" + l + " " + e.text + " " + r;
            if ((isText(tl.type) && !isNumeric(tr.type)) ||
                (isText(tr.type) && !isNumeric(tl.type)))
                out +=
                    asciiLiteral(*e.args[0]) || asciiLiteral(*e.args[1]) ? kCollateAscii : kCollate;
            out += ")";
            return b;
        }
        case ExprKind::Between: {
            std::string v, lo, hi;
            Column tv = arg(*e.args[0], sc, v);
            Column tlo = arg(*e.args[1], sc, lo);
            arg(*e.args[2], sc, hi);
            out += "(" + v;
            if (isText(tv.type) || isText(tlo.type))
                out += kCollate;
            out += e.negated ? " NOT BETWEEN " : " BETWEEN ";
            out += lo + " AND " + hi + ")";
            return b;
        }
        case ExprKind::InList: {
            std::string v;
            Column tv = arg(*e.args[0], sc, v);
            std::string list;
            bool textItems = false;
            for (size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    list += ", ";
                Column ti = arg(*e.args[i], sc, list);
                if (isText(ti.type))
                    textItems = true;
            }
            out += "(" + v;
            if (isText(tv.type) || (textItems && !isNumeric(tv.type))) {
                bool ascii = true;
                for (size_t i = 1; i < e.args.size(); ++i)
                    ascii = ascii && asciiLiteral(*e.args[i]);
                out += ascii ? kCollateAscii : kCollate;
            }
            out += e.negated ? " NOT IN (" : " IN (";
            out += list + "))";
            return b;
        }
        case ExprKind::InSelect: {
            std::string v;
            Column tv = arg(*e.args[0], sc, v);
            // A null value is never "not in" a list, not even an empty one: the start-up
            // clean-up relies on it to keep rows whose key is null.
            if (e.negated)
                out += "(CASE WHEN " + v + " IS NULL THEN NULL ELSE ";
            out += "(" + v;
            if (isText(tv.type))
                out += kCollate;
            out += e.negated ? " NOT IN (" : " IN (";
            select(*e.select, &sc, out);
            out += "))";
            if (e.negated)
                out += " END)";
            return b;
        }
        case ExprKind::Exists:
            out += e.negated ? "(NOT EXISTS (" : "(EXISTS (";
            select(*e.select, &sc, out);
            out += "))";
            return b;
        case ExprKind::IsNull:
            out += "(";
            arg(*e.args[0], sc, out);
            out += e.negated ? " IS NOT NULL)" : " IS NULL)";
            return b;
        case ExprKind::Func:  // IsNull(x)
            if (e.args.size() != 1)
                fail(Error::Kind::Syntax, "IsNull takes one argument", e.pos);
            out += "(";
            arg(*e.args[0], sc, out);
            out += " IS NULL)";
            return b;
        case ExprKind::Like: {
            std::string v;
            arg(*e.args[0], sc, v);
            const Expr& p = *e.args[1];
            // A constant pattern of plain ASCII text with * ? % _ only runs as SQLite's LIKE,
            // which folds ASCII case; anything else goes through jet_like.
            bool native = p.kind == ExprKind::String;
            std::string pat;
            if (native) {
                for (unsigned char ch : p.text) {
                    if (ch >= 0x80 || ch == '[' || ch == ']' || ch == '#') {
                        native = false;
                        break;
                    }
                    pat += ch == '*' ? '%' : ch == '?' ? '_' : char(ch);
                }
            }
            if (native) {
                out += "(" + v + (e.negated ? " NOT LIKE " : " LIKE ") + quoteText(pat) + ")";
            } else {
                out += e.negated ? "(NOT jet_like(" : "(jet_like(";
                out += v + ", ";
                arg(p, sc, out);
                out += "))";
            }
            return b;
        }
        default:
            break;
    }
    fail(Error::Kind::Syntax, "Unexpected condition", e.pos);
}

Column Emitter::binary(const Expr& e, Scope& sc, std::string& out) {
    std::string l, r;
    Column tl = arg(*e.args[0], sc, l);
    Column tr = arg(*e.args[1], sc, r);
    const std::string& op = e.text;
    const ColumnType a = tl.type, b = tr.type;
    const bool nullL = e.args[0]->kind == ExprKind::Null, nullR = e.args[1]->kind == ExprKind::Null;
    auto numResult = [&]() {
        if (a == ColumnType::Double || b == ColumnType::Double || !isNumeric(a) || !isNumeric(b))
            return typed(isNumeric(a) && isNumeric(b) ? ColumnType::Double : ColumnType::Unknown);
        if (a == ColumnType::Decimal || b == ColumnType::Decimal)
            return typed(ColumnType::Decimal, std::max(tl.scale, tr.scale));
        return typed(ColumnType::Integer);
    };
    if (op == "+") {
        if (nullL || nullR || (isNumeric(a) && isNumeric(b))) {
            out += "(" + l + " + " + r + ")";
            return numResult();
        }
        if (isText(a) && isText(b)) {
            out += "(" + l + " || " + r + ")";
            return typed(ColumnType::Text);
        }
        if ((a == ColumnType::DateTime && isNumeric(b)) ||
            (isNumeric(a) && b == ColumnType::DateTime)) {
            out += a == ColumnType::DateTime ? "jet_dateadd_days(" + l + ", " + r + ")"
                                             : "jet_dateadd_days(" + r + ", " + l + ")";
            return typed(ColumnType::DateTime);
        }
        out += "jet_add(" + l + ", " + r + ")";
        if (isText(a) || isText(b))
            return typed(ColumnType::Text);
        if (a == ColumnType::DateTime || b == ColumnType::DateTime)
            return typed(ColumnType::DateTime);
        return Column{};
    }
    if (op == "-") {
        if (nullL || nullR || (isNumeric(a) && isNumeric(b))) {
            out += "(" + l + " - " + r + ")";
            return numResult();
        }
        if (a == ColumnType::DateTime && isNumeric(b)) {
            out += "jet_dateadd_days(" + l + ", -(" + r + "))";
            return typed(ColumnType::DateTime);
        }
        if (a == ColumnType::DateTime && b == ColumnType::DateTime) {
            out += "jet_datediff_days(" + r + ", " + l + ")";
            return typed(ColumnType::Double);
        }
        out += "jet_sub(" + l + ", " + r + ")";
        return Column{};
    }
    if (op == "*") {
        out += "(" + l + " * " + r + ")";
        Column t = numResult();
        if (t.type == ColumnType::Decimal)
            t.scale = std::min(tl.scale + tr.scale, 28);
        return t;
    }
    if (op == "/") {
        // numbers of any column may be stored as integers: divide as reals always
        out += "(" + l + " * 1.0 / jet_divisor(" + r + "))";
        return typed(ColumnType::Double);
    }
    if (op == "\\") {
        out += "(CAST(jet_round(" + l + ") AS INTEGER) / jet_divisor(CAST(jet_round(" + r +
               ") AS INTEGER)))";
        return typed(ColumnType::Integer);
    }
    if (op == "mod") {
        out += "(CAST(jet_round(" + l + ") AS INTEGER) % jet_divisor(CAST(jet_round(" + r +
               ") AS INTEGER)))";
        return typed(ColumnType::Integer);
    }
    if (op == "^") {
        out += "jet_pow(" + l + ", " + r + ")";
        return typed(ColumnType::Double);
    }
    if (op == "&") {
        if (isText(a) && isText(b))
            out += "(coalesce(" + l + ", '') || coalesce(" + r + ", ''))";
        else
            out += "jet_cat(" + l + ", " + r + ")";
        return typed(ColumnType::Text);
    }
    fail(Error::Kind::Syntax, "Unknown operator '" + op + "'", e.pos);
}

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

// ---------------------------------------------------------------- statements

std::string storeInStorageForm(const Column& target, const Column& valueType, const Expr& value,
                               const std::string& v);

// The value written into a column of the given type, brought to its storage form and
// refused where Jet refuses it (too long, too large: jet_fit* of StoreChecks.cpp).
std::string storeAs(const Column& target, const Column& valueType, const Expr& value,
                    const std::string& v) {
    if (value.kind == ExprKind::Null)
        return v;
    const std::string stored = storeInStorageForm(target, valueType, value, v);
    const std::string column = quoteText(target.name);
    switch (target.type) {
        case ColumnType::Text:
            return "jet_fittext(" + stored + ", " + std::to_string(target.size) + ", " + column +
                   ")";
        case ColumnType::Integer:
        case ColumnType::Counter:
            return "jet_fitint(" + stored + ", -2147483648, 2147483647, " + column + ")";
        case ColumnType::SmallInt:
            return "jet_fitint(" + stored + ", -32768, 32767, " + column + ")";
        case ColumnType::Decimal:
            return "jet_fitdecimal(" + stored + ", " + std::to_string(target.precision) + ", " +
                   std::to_string(target.scale) + ", " + column + ")";
        default:
            return stored;
    }
}

std::string storeInStorageForm(const Column& target, const Column& valueType, const Expr& value,
                               const std::string& v) {
    switch (target.type) {
        case ColumnType::Decimal:
            if (isIntegral(valueType.type) && valueType.type != ColumnType::Bool)
                return v;
            if (valueType.type == ColumnType::Decimal && valueType.scale <= target.scale &&
                value.kind != ExprKind::Param)
                return v;
            return "jet_decimal(" + v + ", " + std::to_string(target.scale) + ")";
        case ColumnType::DateTime:
            if (valueType.type == ColumnType::DateTime)
                return v;
            return "jet_cdate(" + v + ")";
        case ColumnType::Bool:
            if (valueType.type == ColumnType::Bool)
                return v;
            return "jet_cbool(" + v + ")";
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::Counter:
            if (isIntegral(valueType.type))
                return v;
            return "jet_cint(" + v + ")";
        case ColumnType::Double:
            if (isNumeric(valueType.type))
                return v;
            return "jet_cdbl(" + v + ")";
        default:
            return v;
    }
}

class StatementTranslator {
public:
    StatementTranslator(Catalog& cat, std::string_view text) : cat_(cat), em_(cat), text_(text) {}

    Translation run();

private:
    Catalog& cat_;
    Emitter em_;
    std::string_view text_;
    Translation t_;

    void selectStmt(const Statement& s);
    void insert(const Statement& s);
    void update(const Statement& s);
    void deleteStmt(const Statement& s);
    void createTable(const Statement& s);
    void alterTable(const Statement& s);
    void createView(const Statement& s);
    void dropView(const Statement& s);
    void procedure(const Statement& s);
    void execute(const Statement& s);

    const std::vector<Column>& tableColumns(const std::string& name, int pos) {
        if (cat_.kind(name) == Catalog::Kind::View)
            fail(Error::Kind::Engine, "'" + name + "' is a view; only tables can be changed", pos);
        const auto* cols = cat_.columns(name);
        if (!cols || cat_.kind(name) != Catalog::Kind::Table)
            fail(Error::Kind::Engine, "No such table: " + name, pos);
        return *cols;
    }
    std::string columnSql(const ColumnDef& d, Column& c, bool& autoPk);
    void ensureCatalog() {
        t_.sql.push_back(
            "CREATE TABLE IF NOT EXISTS jet_catalog (name TEXT PRIMARY KEY COLLATE NOCASE, kind "
            "TEXT NOT "
            "NULL, jet_text TEXT NOT NULL)");
    }
};

void StatementTranslator::selectStmt(const Statement& s) {
    std::string out;
    OutCols oc = em_.select(*s.select, nullptr, out);
    t_.action = Translation::Action::Query;
    t_.sql.push_back(std::move(out));
    t_.columns = std::move(oc.cols);
    t_.columnsKnown = oc.known;
}

void StatementTranslator::insert(const Statement& s) {
    const auto& cols = tableColumns(s.name, 0);
    const std::string table = cat_.canonicalName(s.name);
    std::vector<std::string> names = s.columns;
    std::string out = "INSERT INTO " + quoteName(table);
    Scope sc;
    if (s.select) {
        std::string sel;
        OutCols oc = em_.select(*s.select, nullptr, sel);
        if (names.empty() && oc.known) {
            // Jet matches an insert-select without a column list by the names of the select
            // ("select ... as Col", "select *"); names that do not all fit fall back to order
            std::vector<std::string> byName;
            for (const auto& c : oc.cols) {
                const Column* t = findColumn(cols, c.name);
                bool repeated = false;
                for (const auto& n : byName)
                    repeated = repeated || iequals(n, c.name);
                if (!t || repeated) {
                    byName.clear();
                    break;
                }
                byName.push_back(t->name);
            }
            names = std::move(byName);
        }
        std::vector<const Column*> targets;
        for (const auto& n : names) {
            const Column* c = findColumn(cols, n);
            if (!c)
                fail(Error::Kind::Engine, "Unknown column '" + n + "' in table " + table, 0);
            targets.push_back(c);
        }
        if (!names.empty()) {
            out += " (";
            for (size_t i = 0; i < names.size(); ++i)
                out += (i ? ", " : "") + quoteName(targets[i]->name);
            out += ")";
        }
        out += " ";
        if (!targets.empty() && oc.known && oc.cols.size() != targets.size())
            fail(Error::Kind::Engine,
                 "The number of selected columns does not match the insert columns", 0);
        if (!targets.empty() && s.select->cores.size() == 1 && oc.known) {
            // bring every value to the storage form of its column
            std::string wrapped = "SELECT ";
            for (size_t i = 0; i < targets.size(); ++i) {
                if (i)
                    wrapped += ", ";
                Expr dummy;
                dummy.kind = ExprKind::Column;
                wrapped += storeAs(*targets[i], oc.cols[i], dummy,
                                   "\"_jet_s\"." + quoteName(oc.cols[i].name));
            }
            bool plain = true;
            for (size_t i = 0; i < targets.size(); ++i) {
                Expr dummy;
                dummy.kind = ExprKind::Column;
                if (storeAs(*targets[i], oc.cols[i], dummy, "x") != "x")
                    plain = false;
            }
            std::vector<std::string> seen;
            for (const auto& c : oc.cols) {
                for (const auto& p : seen)
                    if (iequals(p, c.name))
                        plain = true;  // duplicate names: leave the select alone
                seen.push_back(c.name);
            }
            if (!plain)
                sel = wrapped + " FROM (" + sel + ") AS \"_jet_s\"";
        }
        out += sel;
    } else {
        std::vector<const Column*> targets;
        if (names.empty())
            for (const auto& c : cols)
                targets.push_back(&c);
        else
            for (const auto& n : names) {
                const Column* c = findColumn(cols, n);
                if (!c)
                    fail(Error::Kind::Engine, "Unknown column '" + n + "' in table " + table, 0);
                targets.push_back(c);
            }
        out += " (";
        for (size_t i = 0; i < targets.size(); ++i)
            out += (i ? ", " : "") + quoteName(targets[i]->name);
        out += ") VALUES ";
        for (size_t r = 0; r < s.values.size(); ++r) {
            const auto& row = s.values[r];
            if (row.size() != targets.size())
                fail(Error::Kind::Engine,
                     "The number of values does not match the number of columns",
                     row.empty() ? 0 : row[0]->pos);
            out += r ? ", (" : "(";
            for (size_t i = 0; i < row.size(); ++i) {
                if (i)
                    out += ", ";
                std::string v;
                Column tv = em_.expr(*row[i], sc, false, v);
                out += storeAs(*targets[i], tv, *row[i], v);
            }
            out += ")";
        }
    }
    t_.sql.push_back(std::move(out));
}

void collectTables(const TableRef& r, std::vector<const TableRef*>& out) {
    if (r.kind == TableRef::Kind::Join) {
        collectTables(*r.left, out);
        collectTables(*r.right, out);
    } else {
        out.push_back(&r);
    }
}

void StatementTranslator::update(const Statement& s) {
    std::vector<const TableRef*> tables;
    collectTables(*s.target, tables);
    for (const auto& x : s.extraTargets)
        collectTables(*x, tables);
    const bool simple = tables.size() == 1 && s.target->kind == TableRef::Kind::Table;
    // which table is written: the one the assignments name
    const TableRef* target = simple ? tables[0] : nullptr;
    for (const auto& a : s.sets) {
        if (simple)
            break;
        const TableRef* t = nullptr;
        for (const auto* r : tables) {
            if (r->kind != TableRef::Kind::Table)
                continue;
            const std::string& m = r->alias.empty() ? r->name : r->alias;
            if (!a.qualifier.empty() ? iequals(a.qualifier, m) : false)
                t = r;
        }
        if (!t && a.qualifier.empty()) {
            for (const auto* r : tables) {
                if (r->kind != TableRef::Kind::Table)
                    continue;
                const auto* cols = cat_.columns(r->name);
                if (cols && findColumn(*cols, a.column)) {
                    t = r;
                    break;
                }
            }
        }
        if (!t)
            fail(Error::Kind::Engine,
                 "Cannot tell which table '" +
                     (a.qualifier.empty() ? a.column : a.qualifier + "." + a.column) +
                     "' belongs to",
                 a.pos);
        if (target && target != t)
            fail(Error::Kind::Unsupported, "An update may change only one table", a.pos);
        target = t;
    }
    if (!target)
        fail(Error::Kind::Syntax, "Nothing to update", 0);
    const auto& cols = tableColumns(target->name, target->pos);
    const std::string table = cat_.canonicalName(target->name);
    const std::string targetMatch = target->alias.empty() ? target->name : target->alias;

    std::string out = "UPDATE " + quoteName(table);
    if (!target->alias.empty())
        out += " AS " + quoteName(target->alias);
    out += " SET ";

    Scope setScope;  // the target as itself, the other tables as the from clause names them
    std::string from;
    Scope fromScope;
    // SQLite reads the from-clause of an update as a subquery without rowids: the
    // target's copy in it is matched by its integer key, or by its rowid shown as a
    // column when it has no such key
    const Column* key = nullptr;
    for (const auto& c : cols)
        if (c.primaryKey && (c.type == ColumnType::Counter || c.type == ColumnType::Integer))
            key = &c;
    if (!simple) {
        em_.targetRowid = key == nullptr;
        for (size_t i = 0; i < 1 + s.extraTargets.size(); ++i) {
            if (i)
                from += ", ";
            em_.tableRef(i == 0 ? *s.target : *s.extraTargets[i - 1], fromScope, from,
                         &targetMatch);
        }
        em_.targetRowid = false;
        for (const auto& src : fromScope.sources) {
            Source x = src;
            if (iequals(src.match, targetMatch)) {
                x.emit = targetMatch;
                x.qualify = true;
            }
            setScope.sources.push_back(x);
        }
    } else {
        std::string ignored;
        em_.tableRef(*s.target, setScope, ignored, nullptr);
    }
    for (size_t i = 0; i < s.sets.size(); ++i) {
        const auto& a = s.sets[i];
        const Column* c = findColumn(cols, a.column);
        if (!c)
            fail(Error::Kind::Engine, "Unknown column '" + a.column + "' in table " + table, a.pos);
        if (i)
            out += ", ";
        std::string v;
        Column tv = em_.expr(*a.value, setScope, false, v);
        out += quoteName(c->name) + " = " + storeAs(*c, tv, *a.value, v);
    }
    if (simple) {
        if (s.where) {
            out += " WHERE ";
            em_.expr(*s.where, setScope, true, out);
        }
    } else {
        if (key)
            out += " FROM " + from + " WHERE " + quoteName(targetMatch) + "." +
                   quoteName(key->name) + " = " + quoteName(kTargetAlias) + "." +
                   quoteName(key->name);
        else
            out += " FROM " + from + " WHERE " + quoteName(targetMatch) +
                   ".rowid = " + quoteName(kTargetAlias) + "." + quoteName(kTargetRowid);
        if (s.where) {
            out += " AND (";
            em_.expr(*s.where, fromScope, true, out);
            out += ")";
        }
    }
    t_.sql.push_back(std::move(out));
}

void StatementTranslator::deleteStmt(const Statement& s) {
    std::vector<const TableRef*> tables;
    collectTables(*s.target, tables);
    const TableRef* target = nullptr;
    if (!s.deleteQualifier.empty()) {
        for (const auto* r : tables)
            if (r->kind == TableRef::Kind::Table &&
                iequals(r->alias.empty() ? r->name : r->alias, s.deleteQualifier))
                target = r;
        if (!target)
            fail(Error::Kind::Engine, "Unknown table '" + s.deleteQualifier + "' in delete", 0);
    } else {
        if (tables.size() != 1 && s.target->kind == TableRef::Kind::Join)
            fail(Error::Kind::Syntax, "Name the table to delete from: delete T.* from ...", 0);
        target = tables[0];
    }
    if (target->kind != TableRef::Kind::Table)
        fail(Error::Kind::Syntax, "Cannot delete from a subquery", 0);
    tableColumns(target->name, target->pos);
    const std::string table = cat_.canonicalName(target->name);
    std::string out = "DELETE FROM " + quoteName(table);
    if (s.target->kind == TableRef::Kind::Table) {
        if (!target->alias.empty())
            out += " AS " + quoteName(target->alias);
        Scope sc;
        std::string ignored;
        em_.tableRef(*s.target, sc, ignored, nullptr);
        if (s.where) {
            out += " WHERE ";
            em_.expr(*s.where, sc, true, out);
        }
    } else {
        const std::string targetMatch = target->alias.empty() ? target->name : target->alias;
        Scope sc;
        std::string from;
        em_.tableRef(*s.target, sc, from, &targetMatch);
        out += " WHERE rowid IN (SELECT " + quoteName(kTargetAlias) + ".rowid FROM " + from;
        if (s.where) {
            out += " WHERE ";
            em_.expr(*s.where, sc, true, out);
        }
        out += ")";
    }
    t_.sql.push_back(std::move(out));
}

std::string StatementTranslator::columnSql(const ColumnDef& d, Column& c, bool& autoPk) {
    std::string decl = types::declaredFor(d.typeName, d.size, d.scale, c);
    c.name = d.name;
    std::string out = quoteName(d.name) + " ";
    if (d.identity || c.type == ColumnType::Counter) {
        if (autoPk)
            fail(Error::Kind::Unsupported, "A table may have only one counter column", d.pos);
        autoPk = true;
        c.type = ColumnType::Counter;
        c.autoIncrement = true;
        return out + "INTEGER PRIMARY KEY AUTOINCREMENT";
    }
    out += decl;
    if (d.notNull)
        out += " NOT NULL";
    if (d.primaryKey)
        out += " PRIMARY KEY";
    if (d.unique && !d.primaryKey)
        out += " UNIQUE";
    if (d.defaultValue) {
        std::string v;
        Scope sc;
        Column tv = em_.expr(*d.defaultValue, sc, false, v);
        // a default is part of the schema that other SQLite clients read: its storage
        // form only, without the layer's checks
        out += " DEFAULT (" + storeInStorageForm(c, tv, *d.defaultValue, v) + ")";
    } else if (c.type == ColumnType::Bool) {
        out += " DEFAULT 0";  // a yes/no column is No until set
    }
    return out;
}

void StatementTranslator::createTable(const Statement& s) {
    std::string out = "CREATE TABLE " + quoteName(s.name) + " (";
    bool autoPk = false;
    for (size_t i = 0; i < s.columnDefs.size(); ++i) {
        Column c;
        out += (i ? ", " : "") + columnSql(s.columnDefs[i], c, autoPk);
    }
    for (const auto& tc : s.constraints) {
        if (tc.kind == TableConstraint::Kind::ForeignKey)
            continue;  // references are kept by the program
        bool isCounterPk = false;
        if (tc.kind == TableConstraint::Kind::PrimaryKey && tc.columns.size() == 1 && autoPk) {
            for (const auto& d : s.columnDefs)
                if (iequals(d.name, tc.columns[0]) &&
                    (d.identity || iequals(d.typeName, "counter") ||
                     iequals(d.typeName, "autoincrement")))
                    isCounterPk = true;
        }
        if (isCounterPk)
            continue;
        out += tc.kind == TableConstraint::Kind::PrimaryKey ? ", PRIMARY KEY (" : ", UNIQUE (";
        for (size_t i = 0; i < tc.columns.size(); ++i)
            out += (i ? ", " : "") + quoteName(tc.columns[i]);
        out += ")";
    }
    out += ")";
    t_.sql.push_back(std::move(out));
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
}

void StatementTranslator::alterTable(const Statement& s) {
    const auto& cols = tableColumns(s.name, 0);
    const std::string table = cat_.canonicalName(s.name);
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
    switch (s.alter) {
        case Statement::Alter::AddColumns: {
            bool autoPk = true;  // a counter cannot be added to an existing table here
            for (const auto& d : s.columnDefs) {
                if (findColumn(cols, d.name))
                    fail(Error::Kind::Engine,
                         "Column '" + d.name + "' already exists in table " + table, d.pos);
                Column c;
                if (d.identity || iequals(d.typeName, "counter"))
                    fail(Error::Kind::Unsupported,
                         "A counter column cannot be added to an existing table", d.pos);
                t_.sql.push_back("ALTER TABLE " + quoteName(table) + " ADD COLUMN " +
                                 columnSql(d, c, autoPk));
            }
            return;
        }
        case Statement::Alter::DropColumn:
            if (!findColumn(cols, s.name2))
                fail(Error::Kind::Engine, "No such column: " + s.name2, 0);
            t_.sql.push_back("ALTER TABLE " + quoteName(table) + " DROP COLUMN " +
                             quoteName(s.name2));
            return;
        case Statement::Alter::AlterColumn: {
            // SQLite cannot change a column's type: the table is rebuilt with the new
            // declaration and its rows copied over.
            const ColumnDef& d = s.columnDefs[0];
            const Column* old = findColumn(cols, d.name);
            if (!old)
                fail(Error::Kind::Engine, "No such column: " + d.name, d.pos);
            const std::string tmp = "_jet_rebuild_" + table;
            const Catalog::TableShape shape = cat_.tableShape(table);
            std::string create = "CREATE TABLE " + quoteName(tmp) + " (";
            std::string list;
            bool autoPk = false;
            for (size_t i = 0; i < shape.columns.size(); ++i) {
                const auto& [name, def] = shape.columns[i];
                if (i) {
                    create += ", ";
                    list += ", ";
                }
                list += quoteName(name);
                if (iequals(name, d.name)) {
                    Column nc;
                    create += columnSql(d, nc, autoPk);
                    // the column keeps its key, if it was the key
                    if (def.find(" PRIMARY KEY") != std::string::npos &&
                        nc.type != ColumnType::Counter)
                        create += " PRIMARY KEY";
                } else {
                    create += def;
                }
            }
            for (const auto& c : shape.constraints)
                create += ", " + c;
            create += ")";
            t_.sql.push_back("PRAGMA legacy_alter_table = ON");
            t_.sql.push_back(create);
            t_.sql.push_back("INSERT INTO " + quoteName(tmp) + " (" + list + ") SELECT " + list +
                             " FROM " + quoteName(table));
            t_.sql.push_back("DROP TABLE " + quoteName(table));
            t_.sql.push_back("ALTER TABLE " + quoteName(tmp) + " RENAME TO " + quoteName(table));
            t_.sql.push_back("PRAGMA legacy_alter_table = OFF");
            t_.sql.push_back("@reindex " + table);  // the connection re-creates the table's indexes
            return;
        }
        case Statement::Alter::AddConstraint: {
            const auto& tc = s.constraints[0];
            if (tc.kind == TableConstraint::Kind::ForeignKey)
                return;  // nothing to enforce
            std::string name = tc.name.empty() ? "_jet_" + table + "_" + tc.columns[0] : tc.name;
            std::string out =
                "CREATE UNIQUE INDEX " + quoteName(name) + " ON " + quoteName(table) + " (";
            for (size_t i = 0; i < tc.columns.size(); ++i)
                out += (i ? ", " : "") + quoteName(tc.columns[i]);
            t_.sql.push_back(out + ")");
            return;
        }
        case Statement::Alter::DropConstraint:
            t_.sql.push_back("DROP INDEX IF EXISTS " + quoteName(s.name2));
            return;
        case Statement::Alter::None:
            break;
    }
    fail(Error::Kind::Syntax, "Unsupported alter table", 0);
}

void StatementTranslator::createView(const Statement& s) {
    if (!s.columns.empty())
        fail(Error::Kind::Unsupported, "A view with a column list is not supported", 0);
    std::string sel;
    em_.select(*s.select, nullptr, sel);
    if (!em_.params.empty())
        fail(Error::Kind::Engine, "A view cannot have parameters (:" + em_.params[0] + ")", 0);
    if (cat_.kind(s.name) == Catalog::Kind::Procedure)
        fail(Error::Kind::Engine, "A procedure named '" + s.name + "' already exists", 0);
    ensureCatalog();
    t_.sql.push_back("CREATE VIEW " + quoteName(s.name) + " AS " + sel);
    t_.sql.push_back("INSERT OR REPLACE INTO jet_catalog (name, kind, jet_text) VALUES (" +
                     quoteText(s.name) + ", 'view', " + quoteText(s.bodyText) + ")");
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
}

void StatementTranslator::dropView(const Statement& s) {
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
    Catalog::Kind k = cat_.kind(s.name);
    const std::string name = cat_.canonicalName(s.name);
    if (k == Catalog::Kind::View) {
        t_.sql.push_back("DROP VIEW " + quoteName(name));
        if (cat_.jetText(name))
            t_.sql.push_back("DELETE FROM jet_catalog WHERE name = " + quoteText(name));
        return;
    }
    if (k == Catalog::Kind::Procedure && s.kind != StmtKind::DropTable) {
        t_.sql.push_back("DELETE FROM jet_catalog WHERE name = " + quoteText(name));
        return;
    }
    fail(Error::Kind::Engine, "No such view or procedure: " + s.name, 0);
}

void StatementTranslator::procedure(const Statement& s) {
    Catalog::Kind k = cat_.kind(s.name);
    if (k != Catalog::Kind::None)
        fail(Error::Kind::Engine, "An object named '" + s.name + "' already exists", 0);
    ensureCatalog();
    t_.sql.push_back("INSERT INTO jet_catalog (name, kind, jet_text) VALUES (" + quoteText(s.name) +
                     ", 'procedure', " + quoteText(s.bodyText) + ")");
    t_.action = Translation::Action::Schema;
    t_.changesSchema = true;
}

void StatementTranslator::execute(const Statement& s) {
    Catalog::Kind k = cat_.kind(s.name);
    auto text = cat_.jetText(s.name);
    if ((k != Catalog::Kind::Procedure && k != Catalog::Kind::View) || !text)
        fail(Error::Kind::Engine, "No such procedure: " + s.name, 0);
    if (!s.args.empty())
        fail(Error::Kind::Unsupported, "Procedure arguments are not supported", 0);
    StatementTranslator inner(cat_, *text);
    t_ = inner.run();
}

Translation StatementTranslator::run() {
    Statement s = parse(text_);
    switch (s.kind) {
        case StmtKind::Select:
            selectStmt(s);
            break;
        case StmtKind::Insert:
            insert(s);
            break;
        case StmtKind::Update:
            update(s);
            break;
        case StmtKind::Delete:
            deleteStmt(s);
            break;
        case StmtKind::CreateTable:
            createTable(s);
            break;
        case StmtKind::AlterTable:
            alterTable(s);
            break;
        case StmtKind::DropTable:
            if (cat_.kind(s.name) != Catalog::Kind::Table)
                fail(Error::Kind::Engine, "No such table: " + s.name, 0);
            t_.sql.push_back("DROP TABLE " + quoteName(cat_.canonicalName(s.name)));
            t_.action = Translation::Action::Schema;
            t_.changesSchema = true;
            break;
        case StmtKind::CreateView:
            createView(s);
            break;
        case StmtKind::DropView:
        case StmtKind::DropProcedure:
            dropView(s);
            break;
        case StmtKind::CreateProcedure:
            procedure(s);
            break;
        case StmtKind::Execute:
            execute(s);
            return t_;
        case StmtKind::CreateIndex: {
            std::string out = std::string(s.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                              quoteName(s.name) + " ON " + quoteName(s.name2) + " (";
            for (size_t i = 0; i < s.columns.size(); ++i)
                out += (i ? ", " : "") + quoteName(s.columns[i]);
            t_.sql.push_back(out + ")");
            t_.action = Translation::Action::Schema;
            t_.changesSchema = true;
            break;
        }
        case StmtKind::DropIndex:
            t_.sql.push_back("DROP INDEX " + quoteName(s.name));
            t_.action = Translation::Action::Schema;
            t_.changesSchema = true;
            break;
        case StmtKind::Transaction:
            t_.sql.push_back(s.name == "begin"    ? "BEGIN"
                             : s.name == "commit" ? "COMMIT"
                                                  : "ROLLBACK");
            t_.action = Translation::Action::Transaction;
            t_.changesSchema = s.name == "rollback";  // what the catalogue knew may be undone
            break;
    }
    t_.parameters = em_.params;
    return t_;
}

}  // namespace

Translation Translator::translate(std::string_view jetSql) {
    StatementTranslator st(catalog_, jetSql);
    return st.run();
}

std::vector<Column> Translator::analyzeSelect(std::string_view jetSelect) {
    Statement s = parse(jetSelect);
    if (s.kind != StmtKind::Select)
        return {};
    Emitter em(catalog_);
    std::string out;
    OutCols oc = em.select(*s.select, nullptr, out);
    if (!oc.known)
        throw Error(Error::Kind::Engine, "columns unknown");
    return oc.cols;
}

}  // namespace jet
