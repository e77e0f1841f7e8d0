// Columns, operators and conditions.
#include <algorithm>
#include <optional>

#include "jet/Emitter.h"

namespace jet::emit {

// Each name is recorded once, case-insensitively, in order of first use, which is the list that
// parameters are bound by.
void Emitter::param(const Expr& e, std::string& out) {
    // ":ID" and then ":id" both print ":ID", so they share one slot.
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

namespace {

// Marks a select-list expression as being written out in place of its name, for as long
// as the scope lives: a name met again inside it does not expand it a second time.
class Expanding {
public:
    // Pushes on construction and pops on destruction, so the mark is removed even when the emitter
    // fails part-way through an expansion.
    Expanding(std::vector<const Expr*>& stack, const Expr* e) : stack_(stack) {
        stack_.push_back(e);
    }
    ~Expanding() { stack_.pop_back(); }
    Expanding(const Expanding&) = delete;
    Expanding& operator=(const Expanding&) = delete;

private:
    std::vector<const Expr*>& stack_;
};

}  // namespace

// Returns nullopt when the target is already being expanded, which stops a self-reference.
// Otherwise it writes the aliased expression in parentheses, so "Where c > 5" after "b*2 As c"
// writes b's expression in place of c.
std::optional<Column> Emitter::expandAlias(const Expr& target, Scope& sc, std::string& out) {
    if (std::find(expanding_.begin(), expanding_.end(), &target) != expanding_.end())
        return std::nullopt;
    Expanding mark(expanding_, &target);
    out += "(";
    Column t = expr(target, sc, false, out);
    out += ")";
    return t;
}

// Looks in the current scope first and then in each outer scope, so a correlated subquery reaches
// the sources of the query around it.
Column Emitter::column(const Expr& e, Scope& sc, std::string& out) {
    if (!e.qualifier.empty()) {
        for (Scope* s = &sc; s; s = s->parent) {
            for (const auto& src : s->sources) {
                if (!iequals(src.match, e.qualifier))
                    continue;
                // The qualifier is replaced by the emitted name of the source it matched.
                out += quoteName(src.emit) + "." + quoteName(e.text);
                if (src.cols) {
                    const Column* c = findColumn(*src.cols, e.text);
                    // A source whose columns are known rejects an unknown name here, instead of
                    // leaving the error to SQLite.
                    if (!c)
                        fail(Error::Kind::Engine,
                             "Unknown column '" + e.qualifier + "." + e.text + "'", e.pos);
                    return *c;
                }
                return Column{};
            }
        }
        // No source matches the qualifier, so the name is written as given with an unknown type,
        // for SQLite to resolve.
        out += quoteName(e.qualifier) + "." + quoteName(e.text);
        return Column{};
    }
    for (Scope* s = &sc; s; s = s->parent) {
        const Source* found = nullptr;
        const Column* col = nullptr;
        bool ambiguous = false;
        // Sources with unknown columns cannot be searched and are skipped. A second match marks
        // the name as ambiguous.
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
                // The item that is this very reference is skipped, so "Select T.year2" cannot
                // expand into itself.
                if (!named || ie == &e)
                    continue;
                if (auto t = expandAlias(*ie, *s, out))
                    return *t;
                // Only the first matching item is tried. If it is already being expanded, the name
                // falls back to the first source.
                break;
            }
        }
        // The source name is prefixed when the source asks for it or when the name is ambiguous,
        // and only if that name is not empty.
        if (found) {
            // Otherwise a name two sources share (usually the two sides of a join condition)
            // is read from the first of them.
            if ((found->qualify || ambiguous) && !found->emit.empty())
                out += quoteName(found->emit) + ".";
            out += quoteName(e.text);
            return *col;
        }
        // Aliases are tried only after the sources, so a real column wins over a select-list alias
        // of the same name.
        if (s->core && s->allowAliases) {
            for (const auto& it : s->core->items) {
                if (it.alias.empty() || !iequals(it.alias, e.text))
                    continue;
                const Expr* target = it.expr.get();
                if (auto t = expandAlias(*target, *s, out))
                    return *t;
                break;
            }
        }
        // A source with unknown columns might hold the name, so it is written bare and outer
        // scopes are not searched.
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

// pred tells whether the place expects a condition. A condition used as a value is written as
// -(condition), so SQLite's 1 for true becomes Jet's -1.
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
        // Each literal reports its type, which later operators use to choose how they are written.
        case ExprKind::Integer:
            out += std::to_string(e.ival);
            return typed(ColumnType::Integer);
        case ExprKind::Real:
            out += e.text;
            return typed(ColumnType::Double);
        case ExprKind::String:
            out += quoteText(e.text);
            return typed(ColumnType::Text);
        // A date literal is written as quoted text but typed DateTime, so arithmetic on it takes
        // the date paths in binary.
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
        // Negation keeps a numeric type, except that Counter, SmallInt and Bool widen to Integer;
        // any other type becomes unknown.
        case ExprKind::Unary: {
            out += "-(";
            Column t = arg(*e.args[0], sc, out);
            out += ")";
            if (!isNumeric(t.type))
                t = Column{};
            if (t.type == ColumnType::Counter || t.type == ColumnType::SmallInt ||
                t.type == ColumnType::Bool)
                t = typed(ColumnType::Integer);
            // The name and table are cleared, so the negated value is not taken for the column
            // itself.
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
            // A subquery takes the type of its first output column when that is known.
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

// Writes a condition that SQLite evaluates to 1, 0 or null, without the -1 mapping that expr adds
// for values.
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
            // Both sides are conditions that yield 1 or 0, so they differ exactly when one is
            // true; a null on either side gives null.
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
            // A collation is added only when text meets a side that is not known to be numeric:
            // Name = 'abc' gets one, Name = 5 does not.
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
            // The collation is chosen from the value and the low bound only.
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
            // The ASCII collation is used only when every list item passes asciiLiteral.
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
            // In SQLite, x NOT IN an empty list is true even when x is null, which is why the CASE
            // below returns null first.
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
            // The function form IsNull(x) is accepted only with one argument and is written as x
            // IS NULL.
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
                    // [ ] and # have meanings in Jet patterns, and bytes from 0x80 up are not
                    // ASCII, so any of these sends the pattern to jet_like. 'Sm*th?' becomes
                    // 'Sm%th_'.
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

// Both operands are written into l and r first, so their types can decide which SQL form the
// operator takes.
Column Emitter::binary(const Expr& e, Scope& sc, std::string& out) {
    std::string l, r;
    Column tl = arg(*e.args[0], sc, l);
    Column tr = arg(*e.args[1], sc, r);
    const std::string& op = e.text;
    const ColumnType a = tl.type, b = tr.type;
    const bool nullL = e.args[0]->kind == ExprKind::Null, nullR = e.args[1]->kind == ExprKind::Null;
    // A Double or any non-numeric side gives Double or unknown. Decimal keeps the larger scale, so
    // Decimal(2) + Integer is Decimal(2); all other numeric mixes give Integer.
    auto numResult = [&]() {
        if (a == ColumnType::Double || b == ColumnType::Double || !isNumeric(a) || !isNumeric(b))
            return typed(isNumeric(a) && isNumeric(b) ? ColumnType::Double : ColumnType::Unknown);
        if (a == ColumnType::Decimal || b == ColumnType::Decimal)
            return typed(ColumnType::Decimal, std::max(tl.scale, tr.scale));
        return typed(ColumnType::Integer);
    };
    if (op == "+") {
        // A literal Null on either side takes the plain + form, so Null + 'x' yields null.
        if (nullL || nullR || (isNumeric(a) && isNumeric(b))) {
            out += "(" + l + " + " + r + ")";
            return numResult();
        }
        // Text + text concatenates with ||, which gives null when either side is null, unlike &.
        if (isText(a) && isText(b)) {
            out += "(" + l + " || " + r + ")";
            return typed(ColumnType::Text);
        }
        // Date plus number adds days, with the date passed first whichever side it was on.
        if ((a == ColumnType::DateTime && isNumeric(b)) ||
            (isNumeric(a) && b == ColumnType::DateTime)) {
            out += a == ColumnType::DateTime ? "jet_dateadd_days(" + l + ", " + r + ")"
                                             : "jet_dateadd_days(" + r + ", " + l + ")";
            return typed(ColumnType::DateTime);
        }
        // Any other mix is settled at run time by jet_add; the type is guessed from a text or date
        // side.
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
            // The operands are passed reversed because fnDateDiffDays returns its second argument
            // minus its first, giving l - r.
            out += "jet_datediff_days(" + r + ", " + l + ")";
            return typed(ColumnType::Double);
        }
        out += "jet_sub(" + l + ", " + r + ")";
        return Column{};
    }
    if (op == "*") {
        out += "(" + l + " * " + r + ")";
        Column t = numResult();
        // The scale of a Decimal product is the sum of the two scales, capped at 28: scales 2 and
        // 3 give 5.
        if (t.type == ColumnType::Decimal)
            t.scale = std::min(tl.scale + tr.scale, 28);
        return t;
    }
    // Multiplying by 1.0 makes SQLite divide as reals, so 7 / 2 gives 3.5 and not 3.
    if (op == "/") {
        // numbers of any column may be stored as integers: divide as reals always
        out += "(" + l + " * 1.0 / jet_divisor(" + r + "))";
        return typed(ColumnType::Double);
    }
    if (op == "\\") {
        // Each operand is rounded by jet_round and cast to an integer before SQLite's integer
        // division, which truncates toward zero.
        out += "(CAST(jet_round(" + l + ") AS INTEGER) / jet_divisor(CAST(jet_round(" + r +
               ") AS INTEGER)))";
        return typed(ColumnType::Integer);
    }
    if (op == "mod") {
        // Mod uses the same rounding and casting, then SQLite's %, whose result takes the sign of
        // the left operand.
        out += "(CAST(jet_round(" + l + ") AS INTEGER) % jet_divisor(CAST(jet_round(" + r +
               ") AS INTEGER)))";
        return typed(ColumnType::Integer);
    }
    if (op == "^") {
        out += "jet_pow(" + l + ", " + r + ")";
        return typed(ColumnType::Double);
    }
    if (op == "&") {
        // When both sides are text, nulls become empty text, so "a" & Null gives "a"; every other
        // mix goes through jet_cat.
        if (isText(a) && isText(b))
            out += "(coalesce(" + l + ", '') || coalesce(" + r + ", ''))";
        else
            out += "jet_cat(" + l + ", " + r + ")";
        return typed(ColumnType::Text);
    }
    fail(Error::Kind::Syntax, "Unknown operator '" + op + "'", e.pos);
}

}  // namespace jet::emit
