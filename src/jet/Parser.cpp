/*
 * Parses one Jet SQL statement into the sql AST by recursive descent over the lexer's tokens.
 * parse tokenizes the text and calls Parser::statement, which picks a statement form by its first
 * keyword; selects and expressions share one Parser, and each expression level calls the next
 * tighter one, from OR/XOR down to primary. The cursor never moves past the final End token, so
 * lookahead and advance stay inside the vector. DepthGuard counts nesting in recursive entry
 * points against kMaxDepth, and errors are thrown as syntax Errors quoting the token reached and
 * its 1-based position.
 */
#include "jet/Parser.h"

#include <cctype>
#include <charconv>
#include <unordered_set>

#include "jet/DateMath.h"
#include "jet/Error.h"
#include "jet/Lexer.h"

namespace jet::sql {

namespace {

// Words that end an expression or a name list; they need brackets to be used as names.
const std::unordered_set<std::string>& reservedWords() {
    // Looked up after lower(), so `SELECT` and `Select` both match; a word here cannot be a bare
    // table, column or alias name, but `[Order]` still works because Bracket tokens never count as
    // reserved.
    static const std::unordered_set<std::string> k = {
        "select", "from", "where",       "group",     "order", "having",   "union",
        "on",     "join", "inner",       "left",      "right", "outer",    "as",
        "and",    "or",   "not",         "in",        "is",    "like",     "between",
        "null",   "set",  "values",      "into",      "by",    "distinct", "top",
        "exists", "mod",  "xor",         "all",       "full",  "cross",    "with",
        "asc",    "desc", "distinctrow", "procedure", "eqv",   "imp"};
    return k;
}

// Parentheses, subqueries, NOT and unary signs each take nesting levels, so input nested past this
// throws a syntax error instead of recursing further.
constexpr int kMaxDepth = 200;

class Parser {
public:
    Parser(std::string_view text, std::vector<Token> toks) : text_(text), t_(std::move(toks)) {}

    Statement statement();
    // Used for the text of a bracketed derived table: one select, an optional ';', then nothing
    // else.
    SelectPtr selectOnly() {
        auto s = select();
        acceptOp(";");
        expectEnd();
        return s;
    }

private:
    // The whole statement text; restOfText cuts view and procedure bodies out of it by token
    // position.
    std::string_view text_;
    std::vector<Token> t_;
    size_t i_ = 0;
    // Current nesting depth, raised and lowered only by DepthGuard.
    int depth_ = 0;

    struct DepthGuard {
        Parser& p;
        // Entering a level beyond kMaxDepth throws; the destructor gives the level back on every
        // normal return.
        explicit DepthGuard(Parser& pp) : p(pp) {
            if (++p.depth_ > kMaxDepth)
                p.fail("statement nested too deeply");
        }
        ~DepthGuard() { --p.depth_; }
    };

    const Token& cur() const { return t_[i_]; }
    // Lookahead clamps to the last token, which is End, so looking past the end just sees End.
    const Token& ahead(size_t k) const { return t_[std::min(i_ + k, t_.size() - 1)]; }
    // Stops on the End token, so repeated advances at the end leave cur() valid.
    void advance() {
        if (i_ + 1 < t_.size())
            ++i_;
    }

    // The message names the current token as written, e.g. near '[Order]' at position 15, or "end
    // of statement" on the End token.
    [[noreturn]] void fail(const std::string& what) const {
        const Token& t = cur();
        std::string near =
            t.kind == Tok::End ? std::string("end of statement") : "'" + tokenText(t) + "'";
        throw Error(Error::Kind::Syntax, "Syntax error: " + what + " near " + near +
                                             " at position " + std::to_string(t.pos + 1));
    }
    // Restores the quotes, brackets, signs or colon the lexer stripped, so messages show the token
    // as it appeared.
    static std::string tokenText(const Token& t) {
        switch (t.kind) {
            case Tok::Bracket:
                return "[" + t.text + "]";
            case Tok::String:
                return "\"" + t.text + "\"";
            case Tok::Date:
                return "#" + t.text + "#";
            case Tok::Param:
                return ":" + t.text;
            default:
                return t.text;
        }
    }

    bool isKw(std::string_view kw) const {
        return cur().kind == Tok::Ident && iequals(cur().text, kw);
    }
    bool isKwAt(size_t k, std::string_view kw) const {
        const Token& t = ahead(k);
        return t.kind == Tok::Ident && iequals(t.text, kw);
    }
    bool acceptKw(std::string_view kw) {
        if (isKw(kw)) {
            advance();
            return true;
        }
        return false;
    }
    void expectKw(std::string_view kw) {
        if (!acceptKw(kw))
            fail("expected " + std::string(kw));
    }
    bool isOp(std::string_view op) const { return cur().kind == Tok::Op && cur().text == op; }
    bool acceptOp(std::string_view op) {
        if (isOp(op)) {
            advance();
            return true;
        }
        return false;
    }
    void expectOp(std::string_view op) {
        if (!acceptOp(op))
            fail("expected '" + std::string(op) + "'");
    }
    void expectEnd() {
        if (cur().kind != Tok::End)
            fail("unexpected text after the statement");
    }
    bool isReserved(const Token& t) const {
        return t.kind == Tok::Ident && reservedWords().count(lower(t.text)) > 0;
    }
    // A bracketed name or a non-reserved word; used to decide whether an alias follows without AS.
    bool isName() const {
        return cur().kind == Tok::Bracket || (cur().kind == Tok::Ident && !isReserved(cur()));
    }
    // Reserved words and the empty bracket `[]` are refused; `what` shapes the message, e.g.
    // "expected a table name".
    std::string name(const char* what = "a name") {
        if (cur().kind == Tok::Bracket || cur().kind == Tok::Ident) {
            if (cur().kind == Tok::Ident && isReserved(cur()))
                fail(std::string("expected ") + what);
            std::string n = cur().text;
            if (n.empty())
                fail("empty name");
            advance();
            return n;
        }
        fail(std::string("expected ") + what);
    }
    // A name that may be a reserved word (after a dot, after AS).
    std::string anyName(const char* what = "a name") {
        // Unlike name, takes reserved words and also a non-empty string, as in `AS "Total"`.
        if (cur().kind == Tok::Bracket || cur().kind == Tok::Ident) {
            std::string n = cur().text;
            if (n.empty())
                fail("empty name");
            advance();
            return n;
        }
        if (cur().kind == Tok::String && !cur().text.empty()) {  // AS "Name"
            std::string n = cur().text;
            advance();
            return n;
        }
        fail(std::string("expected ") + what);
    }

    // Takes the source from the current token to the end, dropping trailing spaces and semicolons:
    // for `create view V as select 1;` it yields `select 1`.
    std::string restOfText() const {
        size_t p = size_t(cur().pos);
        std::string_view r = text_.substr(std::min(p, text_.size()));
        while (!r.empty() &&
               (std::isspace(static_cast<unsigned char>(r.back())) || r.back() == ';'))
            r.remove_suffix(1);
        return std::string(r);
    }

    // ---- select ----
    SelectPtr select();
    void selectCore(SelectCore& core);
    TableRefPtr tableRef();
    TableRefPtr tablePrimary();
    void optionalAlias(TableRef& r);
    std::vector<OrderItem> orderBy();

    // ---- expressions ----
    ExprPtr expr() {
        // Each full expression takes one nesting level, so every parenthesized subexpression
        // counts toward kMaxDepth.
        DepthGuard g(*this);
        return orExpr();
    }
    // From loosest to tightest: or/xor, and, not, comparisons with like/between/in/is, &, + and -,
    // mod, \, * and /, unary sign, ^, then primary; each calls the next, so in `a + b * c` the
    // product is built first.
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr comparison();
    ExprPtr concat();
    ExprPtr additive();
    ExprPtr modExpr();
    ExprPtr intDiv();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr power();
    ExprPtr primary();

    // Each node records its token position for later messages.
    static ExprPtr make(ExprKind k, int pos) {
        auto e = std::make_unique<Expr>();
        e->kind = k;
        e->pos = pos;
        return e;
    }
    // The operator goes in text and the operands in args[0] and args[1], in source order.
    static ExprPtr binary(std::string op, ExprPtr a, ExprPtr b, int pos) {
        auto e = make(ExprKind::Binary, pos);
        e->text = std::move(op);
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    // ---- statements ----
    Statement insert();
    Statement update();
    Statement deleteStmt();
    Statement create();
    Statement alter();
    Statement drop();
    Statement execute();
    ColumnDef columnDef();
    bool tableConstraint(std::vector<TableConstraint>& out);
    std::vector<std::string> nameList();
};

// ---------------------------------------------------------------- select

SelectPtr Parser::select() {
    // Reads union branches until no UNION follows; unionAll holds one flag per UNION, one entry
    // fewer than cores. A trailing ORDER BY belongs to the whole union.
    DepthGuard g(*this);
    auto s = std::make_unique<Select>();
    for (;;) {
        // A '(' starts a branch when select or another punctuation token such as '(' follows it.
        if (isOp("(") && (isKwAt(1, "select") || ahead(1).kind == Tok::Op)) {
            // a parenthesized branch of a union
            size_t save = i_;
            advance();
            if (isKw("select") || isOp("(")) {
                auto inner = select();
                expectOp(")");
                // A plain single select in parentheses is spliced in as an ordinary branch, so
                // `(select a from T)` adds its core directly.
                if (inner->cores.size() == 1 && inner->orderBy.empty()) {
                    s->cores.push_back(std::move(inner->cores[0]));
                } else {
                    // keep it as a derived table: select * from (inner)
                    SelectCore c;
                    // A union or an ordered select in parentheses becomes `select * from (inner)`,
                    // which keeps its ORDER BY inside the branch.
                    SelectItem it;
                    it.expr = make(ExprKind::Star, cur().pos);
                    c.items.push_back(std::move(it));
                    auto ref = std::make_unique<TableRef>();
                    ref->kind = TableRef::Kind::Derived;
                    ref->sub = std::move(inner);
                    c.from.push_back(std::move(ref));
                    s->cores.push_back(std::move(c));
                }
            } else {
                // The cursor goes back to the '(' before failing, so the error points at it.
                i_ = save;
                fail("expected select");
            }
        } else {
            s->cores.emplace_back();
            selectCore(s->cores.back());
        }
        if (acceptKw("union")) {
            // `union all` records true, a plain `union` false.
            s->unionAll.push_back(acceptKw("all"));
            continue;
        }
        break;
    }
    if (isKw("order"))
        s->orderBy = orderBy();
    return s;
}

// Each item takes an optional direction; ASC is accepted as the default, so desc stays false
// unless DESC is seen.
std::vector<OrderItem> Parser::orderBy() {
    expectKw("order");
    expectKw("by");
    std::vector<OrderItem> out;
    do {
        OrderItem o;
        o.expr = expr();
        if (acceptKw("desc"))
            o.desc = true;
        else
            acceptKw("asc");
        out.push_back(std::move(o));
    } while (acceptOp(","));
    return out;
}

void Parser::selectCore(SelectCore& core) {
    expectKw("select");
    // DISTINCTROW is read as DISTINCT; ALL is accepted and changes nothing.
    if (acceptKw("distinct") || acceptKw("distinctrow"))
        core.distinct = true;
    else
        acceptKw("all");
    // TOP needs an integer literal, and `top 10 percent` also sets topPercent; a number that
    // from_chars cannot hold fails here.
    if (acceptKw("top")) {
        if (cur().kind != Tok::Integer)
            fail("expected a number after top");
        std::int64_t n = 0;
        auto r = std::from_chars(cur().text.data(), cur().text.data() + cur().text.size(), n);
        if (r.ec != std::errc())
            fail("bad number after top");
        core.top = n;
        advance();
        if (acceptKw("percent"))
            core.topPercent = true;
    }
    do {
        SelectItem it;
        int pos = cur().pos;
        // A bare '*' or `T.*` is a Star item; `T.*` needs the three tokens name, '.', '*' in a row
        // and keeps T as the qualifier.
        if (isOp("*")) {
            advance();
            it.expr = make(ExprKind::Star, pos);
        } else if ((cur().kind == Tok::Ident || cur().kind == Tok::Bracket) &&
                   ahead(1).kind == Tok::Op && ahead(1).text == "." && ahead(2).kind == Tok::Op &&
                   ahead(2).text == "*") {
            it.expr = make(ExprKind::Star, pos);
            it.expr->qualifier = cur().text;
            advance();
            advance();
            advance();
        } else {
            it.expr = expr();
            // Without AS, a following plain name is taken as the alias: `select Amount Total from
            // T` names the column Total, while a reserved word such as FROM ends the item.
            if (acceptKw("as")) {
                it.alias = anyName("an alias");
            } else if (isName() && !isKw("from")) {
                it.alias = name();
            }
        }
        core.items.push_back(std::move(it));
    } while (acceptOp(","));
    // SELECT ... INTO is rejected.
    if (acceptKw("into"))
        fail("select ... into is not supported");
    // A comma list of sources, each of which may be a join chain.
    if (acceptKw("from")) {
        do {
            core.from.push_back(tableRef());
        } while (acceptOp(","));
    }
    if (acceptKw("where"))
        core.where = expr();
    // GROUP counts only with BY right after it; otherwise neither token is consumed here.
    if (isKw("group") && isKwAt(1, "by")) {
        advance();
        advance();
        do {
            core.groupBy.push_back(expr());
        } while (acceptOp(","));
    }
    if (acceptKw("having"))
        core.having = expr();
}

// After AS any name is taken, even a reserved word or a string; without AS only a plain name
// counts, so in `from T where` no alias is read.
void Parser::optionalAlias(TableRef& r) {
    if (acceptKw("as")) {
        r.alias = anyName("an alias");
    } else if (isName()) {
        r.alias = name();
    }
}

// Joins nest to the left in source order: `A left join B on ... inner join C on ...` gives
// Join(Join(A, B), C). Every join needs ON; a bare JOIN is inner, and OUTER after LEFT or RIGHT is
// optional.
TableRefPtr Parser::tableRef() {
    DepthGuard g(*this);
    auto left = tablePrimary();
    for (;;) {
        JoinKind k;
        int pos = cur().pos;
        // INNER counts only when JOIN follows, by two-token lookahead.
        if (isKw("inner") && isKwAt(1, "join")) {
            advance();
            advance();
            k = JoinKind::Inner;
        } else if (isKw("join")) {
            advance();
            k = JoinKind::Inner;
        } else if (isKw("left") || isKw("right")) {
            k = isKw("left") ? JoinKind::Left : JoinKind::Right;
            advance();
            acceptKw("outer");
            expectKw("join");
        } else {
            break;
        }
        auto j = std::make_unique<TableRef>();
        j->kind = TableRef::Kind::Join;
        j->pos = pos;
        j->join = k;
        j->left = std::move(left);
        // The right side is a single primary, so a join chain there must be parenthesized.
        j->right = tablePrimary();
        expectKw("on");
        j->on = expr();
        left = std::move(j);
    }
    return left;
}

TableRefPtr Parser::tablePrimary() {
    DepthGuard g(*this);
    auto r = std::make_unique<TableRef>();
    r->pos = cur().pos;
    // A '(' opens either a derived select or a parenthesized source, which may itself be a join
    // chain.
    if (acceptOp("(")) {
        if (isKw("select")) {
            r->kind = TableRef::Kind::Derived;
            r->sub = select();
            expectOp(")");
            optionalAlias(*r);
            return r;
        }
        auto inner = tableRef();
        expectOp(")");
        // An alias after a parenthesized single table applies to that table; after a parenthesized
        // join none is read here.
        if (inner->kind != TableRef::Kind::Join)
            optionalAlias(*inner);
        return inner;
    }
    if (cur().kind == Tok::Bracket) {
        std::string_view body = cur().text;
        size_t k = 0;
        while (k < body.size() && std::isspace(static_cast<unsigned char>(body[k])))
            ++k;
        // A bracket whose text starts, after leading spaces, with `select` and a space holds a
        // whole subquery, as in `[select * from T]. AS X`; the length test requires at least one
        // character after that space.
        if (body.size() - k > 7 && iequals(body.substr(k, 6), "select") &&
            std::isspace(static_cast<unsigned char>(body[k + 6]))) {
            // "[select ...]. AS T": a derived table in Jet's bracket notation
            int base = cur().pos + 1;
            // The body is tokenized with positions offset by the bracket's position plus one, so
            // its errors point into the full statement; the inner parser also shares the full text
            // for restOfText.
            Parser inner(text_, tokenize(body, base));
            r->kind = TableRef::Kind::Derived;
            r->sub = inner.selectOnly();
            // Then the bracket token, the '.' written after it and an alias are consumed.
            advance();
            acceptOp(".");
            optionalAlias(*r);
            return r;
        }
    }
    r->kind = TableRef::Kind::Table;
    r->name = name("a table name");
    optionalAlias(*r);
    return r;
}

// ---------------------------------------------------------------- expressions

ExprPtr Parser::orExpr() {
    // XOR shares OR's level and both associate left, stored lowercased: `a or b xor c` is (a or b)
    // xor c.
    auto l = andExpr();
    while (isKw("or") || isKw("xor")) {
        int pos = cur().pos;
        std::string op = lower(cur().text);
        advance();
        l = binary(op, std::move(l), andExpr(), pos);
    }
    return l;
}

ExprPtr Parser::andExpr() {
    auto l = notExpr();
    while (isKw("and")) {
        int pos = cur().pos;
        advance();
        l = binary("and", std::move(l), notExpr(), pos);
    }
    return l;
}

ExprPtr Parser::notExpr() {
    // NOT is right-recursive, so `not not x` nests two Unary nodes, and it binds looser than
    // comparisons: `not a = b` is not (a = b).
    if (isKw("not")) {
        DepthGuard g(*this);
        int pos = cur().pos;
        advance();
        auto e = make(ExprKind::Unary, pos);
        e->text = "not";
        e->args.push_back(notExpr());
        return e;
    }
    return comparison();
}

ExprPtr Parser::comparison() {
    auto l = concat();
    // The loop keeps applying comparison forms to the left result, so `a = b = c` parses as (a =
    // b) = c.
    for (;;) {
        int pos = cur().pos;
        if (cur().kind == Tok::Op &&
            (cur().text == "=" || cur().text == "<>" || cur().text == "<" || cur().text == ">" ||
             cur().text == "<=" || cur().text == ">=" || cur().text == "!=" ||
             cur().text == "==")) {
            std::string op = cur().text;
            // `!=` and `==` are normalized to `<>` and `=`, so later stages see one spelling of
            // each.
            if (op == "!=")
                op = "<>";
            if (op == "==")
                op = "=";
            advance();
            l = binary(op, std::move(l), concat(), pos);
            continue;
        }
        bool neg = false;
        // NOT here is taken only before LIKE, BETWEEN or IN, and sets negated instead of wrapping
        // the node in a Unary.
        if (isKw("not") && (isKwAt(1, "like") || isKwAt(1, "between") || isKwAt(1, "in"))) {
            neg = true;
            advance();
        }
        if (acceptKw("like")) {
            auto e = make(ExprKind::Like, pos);
            e->negated = neg;
            e->args.push_back(std::move(l));
            e->args.push_back(concat());
            l = std::move(e);
            continue;
        }
        if (acceptKw("between")) {
            auto e = make(ExprKind::Between, pos);
            e->negated = neg;
            e->args.push_back(std::move(l));
            // Bounds are parsed at concat level, so in `x between 1 and 5 and y` the first AND
            // belongs to BETWEEN and the second joins the result to y.
            e->args.push_back(concat());
            expectKw("and");
            e->args.push_back(concat());
            l = std::move(e);
            continue;
        }
        if (acceptKw("in")) {
            expectOp("(");
            // `in (select ...)` keeps the subquery in select; otherwise args[0] is the tested
            // value and the rest of args the list.
            if (isKw("select")) {
                auto e = make(ExprKind::InSelect, pos);
                e->negated = neg;
                e->args.push_back(std::move(l));
                e->select = select();
                expectOp(")");
                l = std::move(e);
            } else {
                auto e = make(ExprKind::InList, pos);
                e->negated = neg;
                e->args.push_back(std::move(l));
                do {
                    e->args.push_back(expr());
                } while (acceptOp(","));
                expectOp(")");
                l = std::move(e);
            }
            continue;
        }
        if (neg)
            fail("expected like, between or in");
        // `is null` and `is not null` both give IsNull, with negated set for the NOT form.
        if (acceptKw("is")) {
            auto e = make(ExprKind::IsNull, pos);
            if (acceptKw("not"))
                e->negated = true;
            expectKw("null");
            e->args.push_back(std::move(l));
            l = std::move(e);
            continue;
        }
        // Returns once none of the comparison forms follows.
        return l;
    }
}

ExprPtr Parser::concat() {
    auto l = additive();
    // `&` binds looser than arithmetic: `a & b + c` is a & (b + c).
    while (isOp("&")) {
        int pos = cur().pos;
        advance();
        l = binary("&", std::move(l), additive(), pos);
    }
    return l;
}

ExprPtr Parser::additive() {
    auto l = modExpr();
    while (isOp("+") || isOp("-")) {
        int pos = cur().pos;
        std::string op = cur().text;
        advance();
        l = binary(op, std::move(l), modExpr(), pos);
    }
    return l;
}

// MOD binds looser than `\`, `*` and `/`, so `a mod b * c` is a mod (b * c).
ExprPtr Parser::modExpr() {
    auto l = intDiv();
    while (isKw("mod")) {
        int pos = cur().pos;
        advance();
        l = binary("mod", std::move(l), intDiv(), pos);
    }
    return l;
}

ExprPtr Parser::intDiv() {
    auto l = multiplicative();
    while (isOp("\\")) {
        int pos = cur().pos;
        advance();
        l = binary("\\", std::move(l), multiplicative(), pos);
    }
    return l;
}

ExprPtr Parser::multiplicative() {
    auto l = unary();
    while (isOp("*") || isOp("/")) {
        int pos = cur().pos;
        std::string op = cur().text;
        advance();
        l = binary(op, std::move(l), unary(), pos);
    }
    return l;
}

ExprPtr Parser::unary() {
    // A unary sign binds looser than `^`, so `-2 ^ 2` is -(2 ^ 2); a unary plus is dropped,
    // leaving its operand as it was.
    if (isOp("-") || isOp("+")) {
        DepthGuard g(*this);
        int pos = cur().pos;
        std::string op = cur().text;
        advance();
        auto inner = unary();
        if (op == "+")
            return inner;
        auto e = make(ExprKind::Unary, pos);
        e->text = "-";
        e->args.push_back(std::move(inner));
        return e;
    }
    return power();
}

// `^` associates left, so `2 ^ 3 ^ 2` is (2 ^ 3) ^ 2; a signed exponent such as `2 ^ -1` is read
// through unary.
ExprPtr Parser::power() {
    auto l = primary();
    while (isOp("^")) {
        int pos = cur().pos;
        advance();
        ExprPtr r;
        if (isOp("-") || isOp("+")) {
            DepthGuard g(*this);
            r = unary();
        } else {
            r = primary();
        }
        l = binary("^", std::move(l), std::move(r), pos);
    }
    return l;
}

ExprPtr Parser::primary() {
    DepthGuard g(*this);
    const Token& t = cur();
    int pos = t.pos;
    switch (t.kind) {
        case Tok::Integer: {
            auto e = make(ExprKind::Integer, pos);
            // An integer token that from_chars cannot fit falls back to a Real node that keeps the
            // digits as text.
            auto r = std::from_chars(t.text.data(), t.text.data() + t.text.size(), e->ival);
            if (r.ec != std::errc()) {
                e->kind = ExprKind::Real;
                e->text = t.text;
            }
            advance();
            return e;
        }
        case Tok::Real: {
            auto e = make(ExprKind::Real, pos);
            e->text = t.text;
            // Real text is completed on both sides: `.5` becomes `0.5` and `3.` becomes `3.0`.
            if (e->text[0] == '.')
                e->text = "0" + e->text;
            if (e->text.back() == '.')
                e->text += "0";
            advance();
            return e;
        }
        case Tok::String: {
            auto e = make(ExprKind::String, pos);
            e->text = t.text;
            advance();
            return e;
        }
        case Tok::Date: {
            DateTime d;
            // The text between the signs is read by date_math and stored as its toIso() form; an
            // unreadable date fails here.
            if (!date_math::parseJetLiteral(t.text, d))
                fail("bad date literal");
            auto e = make(ExprKind::Date, pos);
            e->text = d.toIso();
            advance();
            return e;
        }
        case Tok::Param: {
            auto e = make(ExprKind::Param, pos);
            e->text = t.text;
            advance();
            return e;
        }
        case Tok::Op: {
            if (t.text == "(") {
                advance();
                if (isKw("select")) {
                    auto e = make(ExprKind::Subquery, pos);
                    e->select = select();
                    expectOp(")");
                    return e;
                }
                auto e = expr();
                expectOp(")");
                return e;
            }
            // Positional `?` parameters are refused; only :Name parameters parse.
            if (t.text == "?")
                fail("positional parameters are not supported, use :Name");
            fail("expected an expression");
        }
        case Tok::Ident: {
            if (isKw("null")) {
                advance();
                return make(ExprKind::Null, pos);
            }
            if (isKw("true") || isKw("false")) {
                auto e = make(ExprKind::Bool, pos);
                // True is stored as -1 and false as 0.
                e->ival = isKw("true") ? -1 : 0;
                advance();
                return e;
            }
            if (isKw("exists")) {
                advance();
                expectOp("(");
                if (!isKw("select"))
                    fail("expected select");
                auto e = make(ExprKind::Exists, pos);
                e->select = select();
                expectOp(")");
                return e;
            }
            // A word followed by '(' is a function call; LEFT, RIGHT and ASC are reserved but
            // still usable as function names, as in `Left(Name, 3)`.
            if (ahead(1).kind == Tok::Op && ahead(1).text == "(" &&
                (!isReserved(t) || iequals(t.text, "left") || iequals(t.text, "right") ||
                 iequals(t.text, "asc"))) {
                auto e = make(ExprKind::Func, pos);
                e->text = t.text;
                advance();
                advance();
                // `f()` gets no args, `Count(*)` gets one Star argument, and DISTINCT right after
                // '(' sets distinct, as in `Count(distinct x)`.
                if (acceptOp(")"))
                    return e;
                if (isOp("*")) {
                    e->args.push_back(make(ExprKind::Star, cur().pos));
                    advance();
                } else {
                    if (acceptKw("distinct"))
                        e->distinct = true;
                    do {
                        e->args.push_back(expr());
                    } while (acceptOp(","));
                }
                expectOp(")");
                return e;
            }
            // Any other reserved word, such as FROM, cannot start an expression.
            if (isReserved(t))
                fail("expected an expression");
            break;
        }
        case Tok::Bracket:
            break;
        case Tok::End:
            fail("unexpected end of statement");
    }
    // a column, possibly qualified: a.b or [a].[b]
    auto e = make(ExprKind::Column, pos);
    // Each '.' followed by a name shifts the previous part into the qualifier: `a.b.c` gives
    // qualifier `a.b` and text `c`; parts after a dot may be reserved words.
    e->text = anyName();
    while (isOp(".") && (ahead(1).kind == Tok::Ident || ahead(1).kind == Tok::Bracket)) {
        advance();
        e->qualifier = e->qualifier.empty() ? e->text : e->qualifier + "." + e->text;
        e->text = anyName();
    }
    return e;
}

// ---------------------------------------------------------------- statements

std::vector<std::string> Parser::nameList() {
    // Parenthesized column names; an ASC or DESC after each is skipped and not recorded.
    std::vector<std::string> out;
    expectOp("(");
    do {
        out.push_back(name("a column name"));
        if (!acceptKw("asc"))
            acceptKw("desc");
    } while (acceptOp(","));
    expectOp(")");
    return out;
}

Statement Parser::insert() {
    Statement s;
    s.kind = StmtKind::Insert;
    expectKw("insert");
    expectKw("into");
    s.name = name("a table name");
    // The column list is read only when '(' is not followed by select, so `insert into T (select
    // ...)` goes to the select branch.
    if (isOp("(") && !isKwAt(1, "select")) {
        advance();
        do {
            std::string n = name("a column name");
            // For `T.Col` only the last part is kept as the column name.
            while (acceptOp("."))
                n = name("a column name");  // T.Col
            s.columns.push_back(n);
        } while (acceptOp(","));
        expectOp(")");
    }
    // VALUES may hold several parenthesized rows, each kept as one vector of expressions.
    if (acceptKw("values")) {
        do {
            expectOp("(");
            std::vector<ExprPtr> row;
            do {
                row.push_back(expr());
            } while (acceptOp(","));
            expectOp(")");
            s.values.push_back(std::move(row));
        } while (acceptOp(","));
    } else if (isKw("select") || isOp("(")) {
        s.select = select();
    } else {
        fail("expected values or select");
    }
    return s;
}

Statement Parser::update() {
    Statement s;
    s.kind = StmtKind::Update;
    expectKw("update");
    // The target may be a join chain, and further sources after commas go to extraTargets.
    s.target = tableRef();
    while (acceptOp(","))
        s.extraTargets.push_back(tableRef());
    expectKw("set");
    do {
        Assignment a;
        a.pos = cur().pos;
        a.column = anyName("a column name");
        // `T.Col = ...` splits like a column reference: qualifier T, column Col, with further dots
        // joined into the qualifier.
        while (acceptOp(".")) {
            a.qualifier = a.qualifier.empty() ? a.column : a.qualifier + "." + a.column;
            a.column = anyName("a column name");
        }
        expectOp("=");
        a.value = expr();
        s.sets.push_back(std::move(a));
    } while (acceptOp(","));
    if (acceptKw("where"))
        s.where = expr();
    return s;
}

Statement Parser::deleteStmt() {
    Statement s;
    s.kind = StmtKind::Delete;
    expectKw("delete");
    // Accepts `delete from T`, `delete * from T`, `delete T.* from ...` and `delete T from ...`;
    // only a name given before FROM is kept, in deleteQualifier.
    if (acceptOp("*")) {
    } else if (!isKw("from")) {
        s.deleteQualifier = name("a table name");
        if (acceptOp("."))
            expectOp("*");
    }
    expectKw("from");
    s.target = tableRef();
    if (acceptKw("where"))
        s.where = expr();
    return s;
}

ColumnDef Parser::columnDef() {
    ColumnDef c;
    c.pos = cur().pos;
    c.name = name("a column name");
    // The type is one lowercased word; `double precision` drops PRECISION, and `long binary`,
    // `long text` and `long varchar` become two-word names.
    if (cur().kind != Tok::Ident)
        fail("expected a column type");
    c.typeName = lower(cur().text);
    advance();
    if (c.typeName == "double" && isKw("precision"))
        advance();
    if (c.typeName == "long" && (isKw("binary") || isKw("text") || isKw("varchar"))) {
        c.typeName += " " + lower(cur().text);
        advance();
    }
    // Takes `(size)` or `(size, scale)`: `decimal(18, 4)` gives size 18 and scale 4.
    if (acceptOp("(")) {
        auto num = [&]() {
            if (cur().kind != Tok::Integer)
                fail("expected a number");
            int v = 0;
            std::from_chars(cur().text.data(), cur().text.data() + cur().text.size(), v);
            advance();
            return v;
        };
        c.size = num();
        if (acceptOp(","))
            c.scale = num();
        expectOp(")");
    }
    // Column options are read in any order until none matches; NULL, CONSTRAINT names and
    // REFERENCES clauses are consumed without being stored.
    for (;;) {
        if (acceptKw("null"))
            continue;
        if (isKw("not") && isKwAt(1, "null")) {
            advance();
            advance();
            c.notNull = true;
            continue;
        }
        if (isKw("primary")) {
            advance();
            expectKw("key");
            c.primaryKey = true;
            continue;
        }
        if (acceptKw("unique")) {
            c.unique = true;
            continue;
        }
        if (isKw("identity") || isKw("autoincrement")) {
            advance();
            c.identity = true;
            // An IDENTITY (seed, step) list is skipped token by token.
            if (acceptOp("(")) {
                while (!isOp(")") && cur().kind != Tok::End)
                    advance();
                expectOp(")");
            }
            continue;
        }
        if (acceptKw("default")) {
            // DEFAULT takes one primary term, a literal or a parenthesized expression, so `default
            // (1 + 2)` needs its parentheses.
            c.defaultValue = primary();
            continue;
        }
        if (acceptKw("constraint")) {
            name("a constraint name");
            continue;
        }
        if (acceptKw("references")) {
            name("a table name");
            if (isOp("("))
                nameList();
            continue;
        }
        if (acceptKw("with")) {  // WITH COMPRESSION / COMP
            if (cur().kind == Tok::Ident)
                advance();
            continue;
        }
        break;
    }
    return c;
}

// Returns false without consuming anything when the next token cannot start a constraint, so
// create() reads a column definition instead; after CONSTRAINT and its name one of the three kinds
// must follow.
bool Parser::tableConstraint(std::vector<TableConstraint>& out) {
    TableConstraint tc;
    if (acceptKw("constraint"))
        tc.name = name("a constraint name");
    else if (!isKw("primary") && !isKw("unique") && !isKw("foreign"))
        return false;
    if (isKw("primary")) {
        advance();
        expectKw("key");
        tc.kind = TableConstraint::Kind::PrimaryKey;
        tc.columns = nameList();
    } else if (acceptKw("unique")) {
        tc.kind = TableConstraint::Kind::Unique;
        tc.columns = nameList();
    } else if (acceptKw("foreign")) {
        expectKw("key");
        tc.kind = TableConstraint::Kind::ForeignKey;
        tc.columns = nameList();
        expectKw("references");
        tc.refTable = name("a table name");
        // The referenced columns are optional.
        if (isOp("("))
            tc.refColumns = nameList();
    } else {
        fail("expected primary key, unique or foreign key");
    }
    out.push_back(std::move(tc));
    return true;
}

Statement Parser::create() {
    Statement s;
    expectKw("create");
    if (acceptKw("table")) {
        s.kind = StmtKind::CreateTable;
        s.name = name("a table name");
        expectOp("(");
        // Items are told apart by their first token: CONSTRAINT, PRIMARY, UNIQUE or FOREIGN start
        // a table constraint, anything else a column.
        do {
            if (!tableConstraint(s.constraints))
                s.columnDefs.push_back(columnDef());
        } while (acceptOp(","));
        expectOp(")");
        return s;
    }
    if (acceptKw("view")) {
        s.kind = StmtKind::CreateView;
        s.name = name("a view name");
        if (isOp("("))
            s.columns = nameList();
        expectKw("as");
        // bodyText is cut before parsing, from the token after AS, so it holds the view's select
        // as written.
        s.bodyText = restOfText();
        s.select = select();
        return s;
    }
    if (acceptKw("procedure") || acceptKw("proc")) {
        s.kind = StmtKind::CreateProcedure;
        s.name = name("a procedure name");
        if (acceptOp("(")) {
            do {
                // Parameters may be written :Name, Name or [Name]; a following word other than AS
                // is taken as the type and skipped, along with any parenthesized size.
                if (cur().kind != Tok::Param && cur().kind != Tok::Ident &&
                    cur().kind != Tok::Bracket)
                    fail("expected a parameter name");
                s.paramNames.push_back(cur().text);
                advance();
                if (cur().kind == Tok::Ident && !isKw("as"))
                    advance();  // its type
                if (acceptOp("(")) {
                    while (!isOp(")") && cur().kind != Tok::End)
                        advance();
                    expectOp(")");
                }
            } while (acceptOp(","));
            expectOp(")");
        }
        expectKw("as");
        if (cur().kind == Tok::End)
            fail("expected a statement");
        s.bodyText = restOfText();
        // the body must parse on its own
        Statement body = parse(s.bodyText);
        // The parsed body is only checked and then dropped; a body that creates or executes a
        // procedure is refused.
        if (body.kind == StmtKind::CreateProcedure || body.kind == StmtKind::Execute)
            throw Error(Error::Kind::Syntax,
                        "Syntax error: a procedure cannot create or execute a procedure");
        // The body's tokens were part of this statement, so the cursor jumps to End and
        // statement() finds nothing left.
        i_ = t_.size() - 1;
        return s;
    }
    // UNIQUE matters only before INDEX; any other word after it falls to the final error.
    bool unique = acceptKw("unique");
    if (acceptKw("index")) {
        s.kind = StmtKind::CreateIndex;
        s.unique = unique;
        s.name = name("an index name");
        expectKw("on");
        s.name2 = name("a table name");
        s.columns = nameList();
        // Every word after WITH is skipped, up to the first token that is not a plain word.
        if (acceptKw("with")) {
            while (cur().kind == Tok::Ident)
                advance();
        }
        return s;
    }
    fail("expected table, view, procedure or index");
}

Statement Parser::alter() {
    Statement s;
    s.kind = StmtKind::AlterTable;
    expectKw("alter");
    expectKw("table");
    s.name = name("a table name");
    // ADD followed by a constraint keyword adds one constraint; otherwise it adds one or more
    // columns, each with an optional COLUMN.
    if (acceptKw("add")) {
        if (isKw("constraint") || isKw("primary") || isKw("unique") || isKw("foreign")) {
            s.alter = Statement::Alter::AddConstraint;
            tableConstraint(s.constraints);
            return s;
        }
        s.alter = Statement::Alter::AddColumns;
        do {
            acceptKw("column");
            s.columnDefs.push_back(columnDef());
        } while (acceptOp(","));
        return s;
    }
    // ALTER COLUMN redefines exactly one column.
    if (acceptKw("alter")) {
        acceptKw("column");
        s.alter = Statement::Alter::AlterColumn;
        s.columnDefs.push_back(columnDef());
        return s;
    }
    // DROP CONSTRAINT or DROP [COLUMN] keeps the dropped name in name2.
    if (acceptKw("drop")) {
        if (acceptKw("constraint")) {
            s.alter = Statement::Alter::DropConstraint;
            s.name2 = name("a constraint name");
            return s;
        }
        acceptKw("column");
        s.alter = Statement::Alter::DropColumn;
        s.name2 = name("a column name");
        return s;
    }
    fail("expected add, alter or drop");
}

Statement Parser::drop() {
    Statement s;
    expectKw("drop");
    if (acceptKw("table")) {
        s.kind = StmtKind::DropTable;
        s.name = name("a table name");
    } else if (acceptKw("view")) {
        s.kind = StmtKind::DropView;
        s.name = name("a view name");
    } else if (acceptKw("procedure") || acceptKw("proc")) {
        s.kind = StmtKind::DropProcedure;
        s.name = name("a procedure name");
    } else if (acceptKw("index")) {
        s.kind = StmtKind::DropIndex;
        s.name = name("an index name");
        // DROP INDEX may name its table after ON, kept in name2.
        if (acceptKw("on"))
            s.name2 = name("a table name");
    } else {
        fail("expected table, view, procedure or index");
    }
    return s;
}

Statement Parser::execute() {
    Statement s;
    s.kind = StmtKind::Execute;
    // The caller already matched EXECUTE or EXEC.
    advance();  // execute / exec
    s.name = name("a procedure name");
    // Arguments are full expressions separated by commas, up to the end or a ';'.
    if (cur().kind != Tok::End && !isOp(";")) {
        do {
            s.args.push_back(expr());
        } while (acceptOp(","));
    }
    return s;
}

Statement Parser::statement() {
    Statement s;
    // A '(' also starts a select, for a parenthesized union branch.
    if (isKw("select") || isOp("(")) {
        s.kind = StmtKind::Select;
        s.select = select();
    } else if (isKw("insert")) {
        s = insert();
    } else if (isKw("update")) {
        s = update();
    } else if (isKw("delete")) {
        s = deleteStmt();
    } else if (isKw("create")) {
        s = create();
    } else if (isKw("alter")) {
        s = alter();
    } else if (isKw("drop")) {
        s = drop();
    } else if (isKw("execute") || isKw("exec")) {
        s = execute();
    } else if (isKw("begin") || isKw("commit") || isKw("rollback")) {
        // BEGIN, COMMIT or ROLLBACK is kept lowercased in name, with an optional TRANSACTION or
        // WORK after it.
        s.kind = StmtKind::Transaction;
        s.name = lower(cur().text);
        advance();
        if (!acceptKw("transaction"))
            acceptKw("work");
    } else if (isKw("transform") || isKw("parameters")) {
        // TRANSFORM and PARAMETERS are reported as unsupported rather than as syntax errors.
        throw Error(Error::Kind::Unsupported, "Unsupported statement: " + cur().text +
                                                  " at position " + std::to_string(cur().pos + 1));
    } else if (cur().kind == Tok::End) {
        fail("empty statement");
    } else {
        fail("expected a statement");
    }
    // One trailing ';' is allowed; any other leftover token fails.
    acceptOp(";");
    expectEnd();
    return s;
}

}  // namespace

// Builds a fresh Parser per call; the procedure branch of create calls this again to check its
// body.
Statement parse(std::string_view text) {
    Parser p(text, tokenize(text));
    return p.statement();
}

}  // namespace jet::sql
