// Selects, their clauses and the tables they read.
#include <algorithm>

#include "jet/Emitter.h"

namespace jet::emit {

// The type of a union's column: the branches agree, or a decimal wins over other numbers
// (the constants 0.0 of one branch against a decimal column of another), or it is unknown.
static void mergeUnionTypes(OutCols& first, const OutCols& next) {
    // A later branch whose columns are unknown, or of a different count, makes the whole union
    // unknown; first's columns are left as they are.
    if (!next.known || next.cols.size() != first.cols.size()) {
        first.known = first.known && next.known && next.cols.size() == first.cols.size();
        return;
    }
    for (size_t i = 0; i < first.cols.size(); ++i) {
        Column& a = first.cols[i];
        const Column& b = next.cols[i];
        // Matching types, or an unknown type in the later branch, keep a's type and take the
        // larger size and scale.
        if (b.type == ColumnType::Unknown || a.type == b.type) {
            a.size = std::max(a.size, b.size);
            a.scale = std::max(a.scale, b.scale);
            continue;
        }
        // An unknown first column takes the later branch's column but keeps its own name, since
        // the union's columns are named by its first select.
        if (a.type == ColumnType::Unknown) {
            std::string name = a.name;
            a = b;
            a.name = name;
        } else if (isNumeric(a.type) && isNumeric(b.type)) {
            // A decimal on either side wins, with the larger decimal scale (a non-decimal counts
            // as 0) and precision 18, e.g. Double against a scale-2 Decimal gives Decimal of scale
            // 2; other mixes of numbers give Double.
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
            // Two different text types become Memo, with size 0.
            a.type = ColumnType::Memo;
            a.size = 0;
        } else {
            a.type = ColumnType::Unknown;
        }
        // Once types differ and are merged, the column belongs to no one table and is no key.
        a.table.clear();
        a.primaryKey = a.autoIncrement = false;
    }
}

OutCols Emitter::select(const Select& s, Scope* parent, std::string& out) {
    OutCols first;
    const bool compound = s.cores.size() > 1;
    bool unionDistinct = false;  // a plain union removes duplicates as distinct does
    // A single plain UNION anywhere makes every branch treat its rows as distinct, so text items
    // in every branch get the collation.
    for (bool all : s.unionAll)
        unionDistinct = unionDistinct || !all;
    for (size_t i = 0; i < s.cores.size(); ++i) {
        if (i > 0)
            out += s.unionAll[i - 1] ? " UNION ALL " : " UNION ";
        const SelectCore& c = s.cores[i];
        // Within a union, a branch with top is wrapped as SELECT * FROM (...) so that its LIMIT,
        // written by core when limit is true, applies to that branch alone.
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
                    // The name is looked up in the first branch's columns only to decide the
                    // collation; it is written quoted as given.
                    c = findColumn(first.cols, e.text);
                    out += quoteName(e.text);
                } else if (e.kind == ExprKind::Integer) {
                    out += std::to_string(e.ival);
                    // A position out of range is still written, but with no known column no
                    // collation is added.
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
            // core's scope is gone, so a new one is built; the text tableRef writes goes to
            // ignored, and only the sources it adds are kept.
            Scope sc;
            sc.parent = parent;
            sc.core = &s.cores[0];
            // order by sees the sources of the select: rebuilt from the same from-list
            std::string ignored;
            for (const auto& r : s.cores[0].from)
                tableRef(*r, sc, ignored, nullptr);
            // Sources with known columns and a non-empty emitted name are marked to qualify, so
            // ORDER BY columns are written with their source.
            for (auto& src : sc.sources)
                if (src.cols && !src.emit.empty())
                    src.qualify = true;
            for (size_t i = 0; i < s.orderBy.size(); ++i) {
                if (i)
                    out += ", ";
                const Expr& e = *s.orderBy[i].expr;
                // A literal integer is kept as a position in the result.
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
    // A single select writes its LIMIT after ORDER BY; in a union each branch's top was already
    // applied inside its wrapper.
    if (!compound && s.cores[0].top >= 0) {
        if (s.cores[0].topPercent)
            fail(Error::Kind::Unsupported, "select top ... percent is not supported", 0);
        out += " LIMIT " + std::to_string(s.cores[0].top);
    }
    return first;
}

OutCols Emitter::core(const SelectCore& c, Scope* parent, std::string& out, bool limit,
                      bool distinctRows) {
    // Rows are distinct for a DISTINCT select and for any branch of a union with a plain UNION.
    distinctRows = distinctRows || c.distinct;
    Scope sc;
    sc.parent = parent;
    sc.core = &c;
    // The from-list is written to its own string first, so its sources are in scope for the items,
    // which come before it in the text.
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
        // A qualified '*' takes the last source whose match equals the qualifier, ignoring case.
        if (e.kind == ExprKind::Star) {
            if (!e.qualifier.empty()) {
                const Source* src = nullptr;
                for (const auto& s : sc.sources)
                    if (iequals(s.match, e.qualifier))
                        src = &s;
                if (!src)
                    fail(Error::Kind::Engine,
                         "Unknown table '" + e.qualifier + "' in " + e.qualifier + ".*", e.pos);
                // The source's emitted name is written, which may differ from the one it was
                // matched by.
                out += quoteName(src->emit) + ".*";
                // A source whose columns are unknown makes the result's columns unknown.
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
        // An alias wins; a bare column keeps its own name; any other expression is named Expr with
        // a counter shared across the statement, e.g. Expr3 when the counter stands at 3.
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
        // Only a bare column can remain auto-increment, and no result column is a primary key.
        t.autoIncrement = t.autoIncrement && e.kind == ExprKind::Column;
        oc.cols.push_back(std::move(t));
    }
    // The from-list written earlier goes after the items; a select with no sources writes no FROM.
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
            // Texts and unknown types are grouped with the collation, as distinct rows are
            // compared.
            if (isText(t.type) || t.type == ColumnType::Unknown)
                out += kCollate;
        }
    }
    if (c.having) {
        out += " HAVING ";
        expr(*c.having, sc, true, out);
    }
    // limit is true only for a wrapped union branch.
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
            // The alias, if given, is the name the statement uses for this table.
            s.match = r.alias.empty() ? r.name : r.alias;
            s.emit = s.match;
            s.cols = cat_.columns(r.name);
            // The target is the table named by targetMatch, compared ignoring case; it is written
            // under kTargetAlias, and when targetRowid is set as a subquery that also exposes its
            // rowid under kTargetRowid.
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
            const int counter = exprCounter_;
            // The subquery is emitted with this scope's parent, not this scope, so it does not see
            // the other sources of the same from-list.
            OutCols oc = select(*r.sub, sc.parent, out);
            // the statement's unnamed columns are numbered as when it read the view itself
            if (r.viewText)
                exprCounter_ = counter;
            out += ")";
            Source s;
            s.match = r.alias;
            s.emit = r.alias;
            if (!r.alias.empty())
                out += " AS " + quoteName(r.alias);
            // Without known columns s.cols stays unset, and a '*' over this source makes the
            // result unknown.
            if (oc.known)
                s.cols = store(std::move(oc.cols));
            sc.sources.push_back(std::move(s));
            return;
        }
        case TableRef::Kind::Join: {
            // Both sides add their sources to the same scope before ON is written, so the
            // condition sees columns of either side.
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
            // A join on the right is put in parentheses to keep its grouping.
            bool paren = r.right->kind == TableRef::Kind::Join;
            if (paren)
                out += "(";
            tableRef(*r.right, sc, out, targetMatch);
            if (paren)
                out += ")";
            // ON is written for every join kind, CROSS included.
            out += " ON ";
            expr(*r.on, sc, true, out);
            return;
        }
    }
}

}  // namespace jet::emit
