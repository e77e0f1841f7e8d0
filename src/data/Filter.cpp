#include "data/Filter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <QString>

#include "data/Compare.h"
#include "data/Errors.h"
#include "data/StatementText.h"

namespace data {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like };

struct Literal {
    enum Kind { Null, Number, Text, Date, Bool } kind = Null;
    double number = 0;     // Number; Date: serial day (with the time as fraction)
    bool hasTime = false;  // Date
    std::string text;      // Text (and the written form of numbers)
};

enum class Tok { End, Ident, Number, Date, String, Op, LParen, RParen };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // identifier (unbracketed), string contents, operator
    Literal literal;   // Number, Date
    std::size_t at = 0;
};

bool validDate(int d, int m, int y) {
    if (y < 100)
        y += y < 30 ? 2000 : 1900;
    if (m < 1 || m > 12 || d < 1)
        return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return d <= days[m - 1];
}

double serialOf(int d, int m, int y, int hh = 0, int mm = 0, int ss = 0) {
    if (y < 100)
        y += y < 30 ? 2000 : 1900;
    jet::DateTime t;
    t.year = y;
    t.month = m;
    t.day = d;
    t.hour = hh;
    t.minute = mm;
    t.second = ss;
    return t.toSerial();
}

class Lexer {
public:
    explicit Lexer(std::string_view text) : s_(text) {}

    Token next() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
        Token t;
        t.at = i_;
        if (i_ >= s_.size())
            return t;
        char c = s_[i_];
        if (c == '(' || c == ')') {
            ++i_;
            t.kind = c == '(' ? Tok::LParen : Tok::RParen;
            return t;
        }
        if (c == '\'' || c == '"') {
            ++i_;
            std::string v;
            for (;;) {
                if (i_ >= s_.size())
                    fail("unterminated text", t.at);
                if (s_[i_] == c) {
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {  // doubled quote
                        v += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                v += s_[i_++];
            }
            t.kind = Tok::String;
            t.text = v;
            return t;
        }
        if (c == '[') {
            std::size_t e = s_.find(']', i_);
            if (e == std::string_view::npos)
                fail("unterminated [name]", t.at);
            t.kind = Tok::Ident;
            t.text = std::string(s_.substr(i_ + 1, e - i_ - 1));
            i_ = e + 1;
            return t;
        }
        if (c == '#') {  // #m/d/y# or #m/d/y h:m:s#
            std::size_t e = s_.find('#', i_ + 1);
            if (e == std::string_view::npos)
                fail("unterminated #date#", t.at);
            std::string body(s_.substr(i_ + 1, e - i_ - 1));
            int m = 0, d = 0, y = 0, hh = 0, mi = 0, ss = 0;
            int n = std::sscanf(body.c_str(), "%d/%d/%d %d:%d:%d", &m, &d, &y, &hh, &mi, &ss);
            if (n < 3 || !validDate(d, m, y))
                fail("bad date " + body, t.at);
            t.kind = Tok::Date;
            t.literal.kind = Literal::Date;
            t.literal.number = serialOf(d, m, y, hh, mi, ss);
            t.literal.hasTime = n > 3;
            i_ = e + 1;
            return t;
        }
        if (c == '<' || c == '>' || c == '=' || c == '!') {
            std::string op(1, c);
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '=' || (c == '<' && s_[i_] == '>')))
                op += s_[i_++];
            if (op == "!")
                fail("unknown operator !", t.at);
            t.kind = Tok::Op;
            t.text = op;
            return t;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            ((c == '-' || c == '+' || c == '.') && i_ + 1 < s_.size() &&
             std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
            std::size_t b = i_;
            ++i_;
            int dots = 0;
            while (i_ < s_.size() &&
                   (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) {
                if (s_[i_] == '.')
                    ++dots;
                ++i_;
            }
            std::string word(s_.substr(b, i_ - b));
            if (dots == 2 && word[0] != '-' && word[0] != '+') {  // d.m.yyyy
                int d = 0, m = 0, y = 0;
                if (std::sscanf(word.c_str(), "%d.%d.%d", &d, &m, &y) != 3 || !validDate(d, m, y))
                    fail("bad date " + word, t.at);
                t.kind = Tok::Date;
                t.literal.kind = Literal::Date;
                t.literal.number = serialOf(d, m, y);
                return t;
            }
            char* end = nullptr;
            double v = std::strtod(word.c_str(), &end);
            if (end != word.c_str() + word.size())
                fail("bad number " + word, t.at);
            t.kind = Tok::Number;
            t.literal.kind = Literal::Number;
            t.literal.number = v;
            t.literal.text = word;
            return t;
        }
        // A name, a keyword or a bare word: up to a blank, a bracket or an operator.
        std::size_t b = i_;
        while (i_ < s_.size()) {
            char k = s_[i_];
            if (std::isspace(static_cast<unsigned char>(k)) || k == '(' || k == ')' || k == '<' ||
                k == '>' || k == '=' || k == '\'' || k == '"')
                break;
            ++i_;
        }
        t.kind = Tok::Ident;
        t.text = std::string(s_.substr(b, i_ - b));
        return t;
    }

    [[noreturn]] void fail(const std::string& what, std::size_t at) const {
        throw Error("filter \"" + std::string(s_) + "\": " + what + " at " +
                    std::to_string(at + 1));
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

bool likeMatch(std::string_view text, std::string_view pattern) {
    // '*' and '%' any run, '?' and '_' one character; without regard to case.
    QString t = QString::fromUtf8(text.data(), qsizetype(text.size())).toCaseFolded();
    QString p = QString::fromUtf8(pattern.data(), qsizetype(pattern.size())).toCaseFolded();
    qsizetype ti = 0, pi = 0, star = -1, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == u'?' || p[pi] == u'_' || p[pi] == t[ti])) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%')) {
            star = pi++;
            mark = ti;
        } else if (star >= 0) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && (p[pi] == u'*' || p[pi] == u'%'))
        ++pi;
    return pi == p.size();
}

// Reads a stored text as a date: "d.m.yyyy", "yyyy-mm-dd", "m/d/yyyy".
bool textDate(std::string_view s, double& serial) {
    std::string t(s);
    int a = 0, b = 0, c = 0;
    if (std::sscanf(t.c_str(), "%d.%d.%d", &a, &b, &c) == 3 && validDate(a, b, c)) {
        serial = serialOf(a, b, c);
        return true;
    }
    if (std::sscanf(t.c_str(), "%d-%d-%d", &a, &b, &c) == 3 && validDate(c, b, a)) {
        serial = serialOf(c, b, a);
        return true;
    }
    if (std::sscanf(t.c_str(), "%d/%d/%d", &a, &b, &c) == 3 && validDate(b, a, c)) {
        serial = serialOf(b, a, c);
        return true;
    }
    return false;
}

bool holds(Op op, int cmp) {
    switch (op) {
        case Op::Eq:
            return cmp == 0;
        case Op::Ne:
            return cmp != 0;
        case Op::Lt:
            return cmp < 0;
        case Op::Gt:
            return cmp > 0;
        case Op::Le:
            return cmp <= 0;
        case Op::Ge:
            return cmp >= 0;
        case Op::Like:
            return false;
    }
    return false;
}

int order(double a, double b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

std::string numberText(const Cell& c) {
    if (c.tag == Tag::Int32 || c.tag == Tag::Int64 || c.tag == Tag::True || c.tag == Tag::False)
        return std::to_string(c.i);
    return jet::Value::real(c.d).toText();
}

bool compare(const Cell& cell, Op op, const Literal& lit) {
    if (lit.kind == Literal::Null) {
        if (op == Op::Eq)
            return cell.isNull();
        if (op == Op::Ne)
            return !cell.isNull();
        return false;
    }
    if (cell.isNull())
        return false;
    if (op == Op::Like) {
        if (cell.isText())
            return likeMatch(cell.bytes, lit.text);
        return likeMatch(numberText(cell), lit.text);
    }
    switch (lit.kind) {
        case Literal::Bool:
            if (cell.isText())
                return false;
            return holds(op, order(cell.number() != 0 ? 1 : 0, lit.number != 0 ? 1 : 0));
        case Literal::Number: {
            if (cell.isText()) {
                double v = 0;
                if (parseNumber(cell.bytes, v))
                    return holds(op, order(v, lit.number));
                return holds(op, compareTextNoCase(cell.bytes, lit.text));
            }
            return holds(op, order(cell.number(), lit.number));
        }
        case Literal::Date: {
            double v = 0;
            if (cell.isText()) {
                if (!textDate(cell.bytes, v))
                    return false;
            } else {
                v = cell.number();
            }
            if (!lit.hasTime)
                v = std::floor(v);  // a date alone compares whole days
            return holds(op, order(v, lit.number));
        }
        case Literal::Text: {
            if (cell.isText())
                return holds(op, compareTextNoCase(cell.bytes, lit.text));
            double v = 0;
            if (cell.tag == Tag::Date) {
                if (textDate(lit.text, v))
                    return holds(op, order(std::floor(cell.d), v));
                return false;
            }
            if (parseNumber(lit.text, v)) {
                if (cell.tag == Tag::True || cell.tag == Tag::False)
                    v = v != 0 ? -1 : 0;
                return holds(op, order(cell.number(), v));
            }
            if (cell.tag == Tag::True || cell.tag == Tag::False) {
                bool want = sameNameNoCase(lit.text, "true") || sameNameNoCase(lit.text, "yes");
                if (!want && !sameNameNoCase(lit.text, "false") && !sameNameNoCase(lit.text, "no"))
                    return false;
                return holds(op, order(cell.tag == Tag::True, want));
            }
            return holds(op, compareTextNoCase(numberText(cell), lit.text));
        }
        case Literal::Null:
            break;
    }
    return false;
}

}  // namespace

struct FilterNode {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::unique_ptr<FilterNode> a, b;
    int column = -1;
    Op op = Op::Eq;
    Literal literal;

    bool eval(const RowStore& store, int row) const {
        switch (kind) {
            case And:
                return a->eval(store, row) && b->eval(store, row);
            case Or:
                return a->eval(store, row) || b->eval(store, row);
            case Not:
                return !a->eval(store, row);
            case Compare:
                return compare(store.cell(row, column), op, literal);
        }
        return false;
    }
};

namespace {

using NodePtr = std::unique_ptr<FilterNode>;

NodePtr join(FilterNode::Kind kind, NodePtr a, NodePtr b) {
    auto n = std::make_unique<FilterNode>();
    n->kind = kind;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}

// Both grammars: the dataset filter (field op literal ...) and the column
// filter (op literal ..., the field being given).
class Parser {
public:
    Parser(std::string_view text, const std::vector<FieldDef>& fields, int column)
        : lex_(text), fields_(fields), column_(column) {
        advance();
    }

    NodePtr parse() {
        NodePtr n = orExpr();
        if (tok_.kind != Tok::End)
            lex_.fail("unexpected \"" + tokenText() + "\"", tok_.at);
        return n;
    }

private:
    void advance() { tok_ = lex_.next(); }
    bool keyword(std::string_view word) const {
        return tok_.kind == Tok::Ident && sameNameNoCase(tok_.text, word);
    }
    std::string tokenText() const {
        switch (tok_.kind) {
            case Tok::LParen:
                return "(";
            case Tok::RParen:
                return ")";
            case Tok::Number:
                return tok_.literal.text;
            default:
                return tok_.text;
        }
    }

    NodePtr orExpr() {
        NodePtr n = andExpr();
        while (keyword("or")) {
            advance();
            n = join(FilterNode::Or, std::move(n), andExpr());
        }
        return n;
    }
    NodePtr andExpr() {
        NodePtr n = notExpr();
        while (keyword("and")) {
            advance();
            n = join(FilterNode::And, std::move(n), notExpr());
        }
        return n;
    }
    NodePtr notExpr() {
        if (keyword("not")) {
            advance();
            return join(FilterNode::Not, notExpr(), nullptr);
        }
        if (tok_.kind == Tok::LParen) {
            advance();
            NodePtr n = orExpr();
            if (tok_.kind != Tok::RParen)
                lex_.fail("\")\" expected", tok_.at);
            advance();
            return n;
        }
        int column = column_;
        if (column < 0) {
            if (tok_.kind != Tok::Ident)
                lex_.fail("field name expected", tok_.at);
            column = fieldIndex(tok_.text);
            if (column < 0)
                lex_.fail("unknown field " + tok_.text, tok_.at);
            advance();
        }
        return comparison(column);
    }

    NodePtr comparison(int column) {
        auto n = std::make_unique<FilterNode>();
        n->column = column;
        if (keyword("is")) {
            advance();
            bool negate = false;
            if (keyword("not")) {
                negate = true;
                advance();
            }
            if (!keyword("null"))
                lex_.fail("NULL expected", tok_.at);
            advance();
            n->op = negate ? Op::Ne : Op::Eq;
            n->literal.kind = Literal::Null;
            return n;
        }
        if (tok_.kind == Tok::Op) {
            const std::string& o = tok_.text;
            n->op = o == "=" || o == "=="    ? Op::Eq
                    : o == "<>" || o == "!=" ? Op::Ne
                    : o == "<"               ? Op::Lt
                    : o == ">"               ? Op::Gt
                    : o == "<="              ? Op::Le
                                             : Op::Ge;
            advance();
        } else if (keyword("like")) {
            n->op = Op::Like;
            advance();
        } else if (column_ < 0) {
            lex_.fail("comparison expected", tok_.at);
        }
        n->literal = literal();
        if (n->op == Op::Like && n->literal.kind != Literal::Text) {
            if (n->literal.kind != Literal::Number)
                lex_.fail("LIKE needs a text", tok_.at);
            n->literal.kind = Literal::Text;
        }
        return n;
    }

    Literal literal() {
        Literal l;
        switch (tok_.kind) {
            case Tok::String:
                l.kind = Literal::Text;
                l.text = tok_.text;
                break;
            case Tok::Number:
            case Tok::Date:
                l = tok_.literal;
                break;
            case Tok::Ident:
                if (sameNameNoCase(tok_.text, "null")) {
                    l.kind = Literal::Null;
                } else if (sameNameNoCase(tok_.text, "true") ||
                           sameNameNoCase(tok_.text, "false")) {
                    l.kind = Literal::Bool;
                    l.number = sameNameNoCase(tok_.text, "true") ? 1 : 0;
                } else if (column_ >= 0 && !sameNameNoCase(tok_.text, "and") &&
                           !sameNameNoCase(tok_.text, "or")) {
                    l.kind = Literal::Text;  // a bare word in a column filter
                    l.text = tok_.text;
                } else {
                    lex_.fail("value expected", tok_.at);
                }
                break;
            default:
                lex_.fail("value expected", tok_.at);
        }
        advance();
        return l;
    }

    int fieldIndex(std::string_view name) const {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (sameNameNoCase(fields_[i].name, name))
                return static_cast<int>(i);
        return -1;
    }

    Lexer lex_;
    Token tok_;
    const std::vector<FieldDef>& fields_;
    int column_;
};

bool blank(std::string_view s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

RowFilter::RowFilter(const std::vector<FieldDef>& fields, std::string_view datasetFilter,
                     const std::vector<std::pair<int, std::string>>& columnFilters) {
    if (!blank(datasetFilter))
        parts_.push_back(Parser(datasetFilter, fields, -1).parse());
    for (const auto& [column, text] : columnFilters) {
        if (blank(text))
            continue;
        try {
            parts_.push_back(Parser(text, fields, column).parse());
        } catch (const Error&) {
            // A value offered by the filter cell's list arrives as ' + value + '
            // without its own quotes doubled ('O'Brien'): take it whole.
            const std::string t = trim(text);
            if (t.size() < 2 || t.front() != '\'' || t.back() != '\'')
                throw;
            auto n = std::make_unique<FilterNode>();
            n->column = column;
            n->literal.kind = Literal::Text;
            n->literal.text = t.substr(1, t.size() - 2);
            parts_.push_back(std::move(n));
        }
    }
}

RowFilter::~RowFilter() = default;

bool RowFilter::accepts(const RowStore& store, int rowId) const {
    for (const auto& p : parts_)
        if (!p->eval(store, rowId))
            return false;
    return true;
}

}  // namespace data
