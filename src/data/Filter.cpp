/*
 * Reads filter texts into a tree of FilterNode and tests values with it. A Lexer splits the text
 * into tokens, and a recursive-descent Parser builds And, Or, Not and Compare nodes, with or
 * binding loosest and not tightest. compare() decides one comparison between a stored Cell and a
 * Literal, converting between text, numbers, dates and yes/no values. Two grammars share the code:
 * the dataset filter names its fields, while a column filter has its column fixed and reads
 * unquoted values whole. RowFilter requires every part to pass for a row of a RowStore, and
 * ValueFilter tests a single cell.
 */
#include "data/Filter.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include <QString>

#include "data/Compare.h"
#include "data/DateText.h"
#include "data/Errors.h"
#include "data/StatementText.h"
#include "jet/Functions.h"

namespace data {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, Contains };

// The value side of a comparison. `number` holds a Bool as 1 or 0 as well as numbers and dates,
// and for numbers `text` keeps the written form, which LIKE uses as its pattern.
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
    // Offset where the token starts; fail() reports it one-based.
    std::size_t at = 0;
};

class Lexer {
public:
    // A column filter reads its quoted values as the filter cell's list writes them: a
    // quote ends the value only where the term ends ('O'Brien').
    Lexer(std::string_view text, bool columnMode) : s_(text), columnMode_(columnMode) {}

    // Skips blanks and returns one token, or an End token once the text is used up; each branch
    // moves i_ past what it returns.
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
        // Single and double quotes both delimit text, and only the same kind of quote closes it.
        if (c == '\'' || c == '"') {
            ++i_;
            std::string v;
            for (;;) {
                if (i_ >= s_.size())
                    fail("unterminated text", t.at);
                if (s_[i_] == c) {
                    // In column mode a quote closes only where the term ends: 'O'Brien' reads as
                    // O'Brien because the inner quote is followed by B. A doubled quote inside
                    // still reads as one, so the output of filterValueText reads back unchanged.
                    if (columnMode_ && !endsTerm(i_ + 1)) {
                        if (i_ + 1 < s_.size() && s_[i_ + 1] == c)
                            ++i_;  // doubled quote
                        v += s_[i_++];
                        continue;
                    }
                    // In the dataset grammar the first lone closing quote ends the value and a
                    // doubled one stands for a quote: 'it''s' reads as it's.
                    if (!columnMode_ && i_ + 1 < s_.size() && s_[i_ + 1] == c) {  // doubled quote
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
        // Brackets allow names with blanks or operator characters. Everything up to the first ']'
        // is the name, with no escape for ']' itself.
        if (c == '[') {
            std::size_t e = s_.find(']', i_);
            if (e == std::string_view::npos)
                fail("unterminated [name]", t.at);
            t.kind = Tok::Ident;
            t.text = std::string(s_.substr(i_ + 1, e - i_ - 1));
            i_ = e + 1;
            return t;
        }
        // The hashes stay in the text handed to parseDateText, which then accepts only the
        // month-first slash shape: #2/5/2023# is 5 February.
        if (c == '#') {  // #m/d/y# or #m/d/y h:m:s#
            std::size_t e = s_.find('#', i_ + 1);
            if (e == std::string_view::npos)
                fail("unterminated #date#", t.at);
            dateToken(t, s_.substr(i_, e + 1 - i_));
            i_ = e + 1;
            return t;
        }
        // Takes one character and an optional second one, which is '=' after any of them or '>'
        // after '<'. This yields =, ==, <, <=, <>, >, >= and !=, and rejects a lone '!'.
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
        // A number starts with a digit, or with a sign or dot followed by a digit, and runs over
        // digits and dots; "-x" therefore falls through to a bare word.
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
            // Column mode returns the raw word unparsed, because comparison() re-reads the whole
            // term through rawTerm and typedValue.
            if (columnMode_) {  // the parser reads typed values whole
                t.kind = Tok::Ident;
                t.text = word;
                return t;
            }
            // Exactly two dots and no sign mark a day-first date, so 5.2.2023 is a date while 5.2
            // is the number 5.2.
            if (dots == 2 && word[0] != '-' && word[0] != '+') {  // d.m.yyyy
                dateToken(t, word);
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
        // Stops at blanks, brackets, <, >, = and quotes, so a>5 splits into a, > and 5; '!' and
        // '#' do not stop a word.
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

    // The text of a value typed without quotes in a column filter, from `at` up to the
    // " and " / " or " that ends the term (or a closing bracket when one is open).
    std::string_view rawTerm(std::size_t at, bool bracketOpen) {
        // Scans from the token's start rather than from where the lexer stopped, and moves the
        // lexer to the term's end, so the token already read is replaced by the whole term.
        // Example: "= New York or = Boston" gives the term "New York", ending at the blank before
        // "or".
        std::size_t e = at;
        while (e < s_.size()) {
            if (bracketOpen && s_[e] == ')')
                break;
            if (std::isspace(static_cast<unsigned char>(s_[e])) && endsTerm(e))
                break;
            ++e;
        }
        i_ = e;
        return s_.substr(at, e - at);
    }

    // Every read error becomes data::Error naming the whole filter and the one-based position; a
    // token at offset 0 is reported "at 1".
    [[noreturn]] void fail(const std::string& what, std::size_t at) const {
        throw Error("filter \"" + std::string(s_) + "\": " + what + " at " +
                    std::to_string(at + 1));
    }

private:
    void dateToken(Token& t, std::string_view word) const {
        bool hasTime = false;
        if (!parseDateText(word, t.literal.number, hasTime))
            fail("bad date " + std::string(word), t.at);
        t.kind = Tok::Date;
        t.literal.kind = Literal::Date;
        t.literal.hasTime = hasTime;
    }

    // Only blanks, then the end, ")" or the word "and" / "or" from `at` on.
    bool endsTerm(std::size_t at) const {
        while (at < s_.size() && std::isspace(static_cast<unsigned char>(s_[at])))
            ++at;
        if (at >= s_.size() || s_[at] == ')')
            return true;
        // The word must be followed by the end, a blank, '(' or a quote, so "order" does not end a
        // term at its "or". The match ignores case.
        for (std::string_view w : {std::string_view("and"), std::string_view("or")}) {
            if (s_.size() - at < w.size() || !sameNameNoCase(s_.substr(at, w.size()), w))
                continue;
            std::size_t e = at + w.size();
            if (e == s_.size() || std::isspace(static_cast<unsigned char>(s_[e])) || s_[e] == '(' ||
                s_[e] == '\'')
                return true;
        }
        return false;
    }

    std::string_view s_;
    bool columnMode_ = false;
    std::size_t i_ = 0;
};

// Reads a stored text as a date, whole days only.
bool textDate(std::string_view s, double& serial) {
    // Flooring drops the time, so a stored "5.2.2023 14:30" compares as the day 5.2.2023.
    bool hasTime = false;
    if (!parseDateText(s, serial, hasTime))
        return false;
    serial = std::floor(serial);
    return true;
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
        // compare() decides these two before it ever calls holds.
        case Op::Like:
        case Op::Contains:
            return false;
    }
    return false;
}

int order(double a, double b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

std::string numberText(const Cell& c) {
    // Integer and yes/no tags print their integer member; every other tag prints the double
    // through jet::Value's text form.
    if (c.tag == Tag::Int32 || c.tag == Tag::Int64 || c.tag == Tag::True || c.tag == Tag::False)
        return std::to_string(c.i);
    return jet::Value::real(c.d).toText();
}

bool compare(const Cell& cell, Op op, const Literal& lit) {
    // A null literal only tests nullness with = and <>. A null cell matches nothing else, not even
    // <> against a value.
    if (lit.kind == Literal::Null) {
        if (op == Op::Eq)
            return cell.isNull();
        if (op == Op::Ne)
            return !cell.isNull();
        return false;
    }
    if (cell.isNull())
        return false;
    // LIKE matches text cells on their bytes and other cells on their number text, through
    // jet::jetLike.
    if (op == Op::Like) {
        if (cell.isText())
            return jet::jetLike(cell.bytes, lit.text);
        return jet::jetLike(numberText(cell), lit.text);
    }
    if (op == Op::Contains) {  // lit.text is folded when the filter is read
        if (cell.isText())
            return jet::foldCase(cell.bytes).find(lit.text) != std::string::npos;
        return jet::foldCase(numberText(cell)).find(lit.text) != std::string::npos;
    }
    switch (lit.kind) {
        // Yes/no literals never match text cells. Both sides reduce to 0 or 1, so any nonzero
        // number equals true.
        case Literal::Bool:
            if (cell.isText())
                return false;
            return holds(op, order(cell.number() != 0 ? 1 : 0, lit.number != 0 ? 1 : 0));
        case Literal::Number: {
            // A text cell that parseNumber reads compares numerically with the literal. Other
            // texts compare with the literal's written form, ignoring case.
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
            // Without a time in the literal the cell is floored, so a value at 14:30 on 5.2.2023
            // equals #2/5/2023#. A literal with a time compares exactly.
            if (!lit.hasTime)
                v = std::floor(v);  // a date alone compares whole days
            return holds(op, order(v, lit.number));
        }
        case Literal::Text: {
            if (cell.isText())
                return holds(op, compareTextNoCase(cell.bytes, lit.text));
            double v = 0;
            // Against a date cell the text must read as a date, else the row fails; the cell's
            // time is dropped.
            if (cell.tag == Tag::Date) {
                if (textDate(lit.text, v))
                    return holds(op, order(std::floor(cell.d), v));
                return false;
            }
            if (parseNumber(lit.text, v)) {
                // Against a yes/no cell a nonzero number becomes -1 and zero stays 0 before
                // comparing with the cell's number.
                if (cell.tag == Tag::True || cell.tag == Tag::False)
                    v = v != 0 ? -1 : 0;
                return holds(op, order(cell.number(), v));
            }
            if (cell.tag == Tag::True || cell.tag == Tag::False) {
                // A yes/no column shows "+" and "-", so its filter cell says '+' and '-'.
                bool want = sameNameNoCase(lit.text, "true") || sameNameNoCase(lit.text, "yes") ||
                            lit.text == "+";
                if (!want && !sameNameNoCase(lit.text, "false") &&
                    !sameNameNoCase(lit.text, "no") && lit.text != "-")
                    return false;
                // Ordering the cell and the wanted value as 0 and 1 lets = and <> pick the yes or
                // no rows.
                return holds(op, order(cell.tag == Tag::True, want));
            }
            // Any other non-text cell compares its number text with the literal text, ignoring
            // case.
            return holds(op, compareTextNoCase(numberText(cell), lit.text));
        }
        case Literal::Null:
            break;
    }
    return false;
}

}  // namespace

// Node of the compiled filter. Not uses only `a`, Compare uses column, op and literal, and And and
// Or own both children.
struct FilterNode {
    // Never: a column filter that could not be read lets no row through.
    enum Kind { And, Or, Not, Compare, Never } kind = Compare;
    std::unique_ptr<FilterNode> a, b;
    int column = -1;
    Op op = Op::Eq;
    Literal literal;

    // `cellOf(column)` gives the value the comparisons test.
    template <class CellOf>
    bool eval(const CellOf& cellOf) const {
        // And and Or stop at the side that decides the result. The template lets RowFilter read
        // store cells and ValueFilter hand back its one cell for any column.
        switch (kind) {
            case And:
                return a->eval(cellOf) && b->eval(cellOf);
            case Or:
                return a->eval(cellOf) || b->eval(cellOf);
            case Not:
                return !a->eval(cellOf);
            case Compare:
                return compare(cellOf(column), op, literal);
            case Never:
                return false;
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
    // A column of 0 or more switches both the lexer and the parser to the column grammar. The
    // first token is read at once, so every rule starts on the current token.
    Parser(std::string_view text, const std::vector<FieldDef>& fields, int column)
        : lex_(text, column >= 0), fields_(fields), column_(column) {
        advance();
    }

    NodePtr parse() {
        NodePtr n = orExpr();
        // Text left after a full expression, such as a stray ')', is an error.
        if (tok_.kind != Tok::End)
            lex_.fail("unexpected \"" + tokenText() + "\"", tok_.at);
        return n;
    }

private:
    void advance() { tok_ = lex_.next(); }
    // Only identifier tokens match, so a quoted 'and' is a value rather than a keyword; case is
    // ignored.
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

    // or binds looser than and, so a = 1 or b = 2 and c = 3 reads as a = 1 or (b = 2 and c = 3);
    // both fold to the left.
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
            // not applies to the next not-expression, bracket or single comparison.
            return join(FilterNode::Not, notExpr(), nullptr);
        }
        if (tok_.kind == Tok::LParen) {
            advance();
            // The bracket depth tells rawTerm to stop an unquoted value at ')'.
            ++depth_;
            NodePtr n = orExpr();
            if (tok_.kind != Tok::RParen)
                lex_.fail("\")\" expected", tok_.at);
            --depth_;
            advance();
            return n;
        }
        int column = column_;
        // The dataset grammar needs a known field name before each comparison, and names match
        // without case.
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
        bool bareOp = false;
        // "is null" and "is not null" become = and <> against the null literal.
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
            // The lexer yields only these operators, so the last branch stands for >=.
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
        } else {
            // A column filter may leave out the operator; the value read next then decides the
            // operator.
            bareOp = true;
        }
        const std::size_t at = tok_.at;
        // In the column grammar an unquoted value is re-read whole from its start, so "= New York"
        // compares with "New York" and not with "New". Quoted values and the dataset grammar go
        // through literal().
        if (column_ >= 0 &&
            (tok_.kind == Tok::Ident || tok_.kind == Tok::Number || tok_.kind == Tok::Date)) {
            n->literal = typedValue(lex_.rawTerm(at, depth_ > 0), at);
            advance();
            if (bareOp && n->literal.kind == Literal::Text) {
                // Example: the column filter smith matches "Smithson" as well as "SMITH", since
                // the value is folded here and the cell in compare().
                n->op = Op::Contains;  // typed text is looked for anywhere in the value
                n->literal.text = jet::foldCase(n->literal.text);
            }
        } else {
            n->literal = literal();
        }
        // The error points at the start of the value.
        if (n->literal.kind == Literal::Null && n->op != Op::Eq && n->op != Op::Ne)
            lex_.fail("NULL compares only with = and <>", at);
        // LIKE takes a number as its pattern by its written text, so LIKE 12 uses the pattern
        // "12"; any other kind is rejected.
        if (n->op == Op::Like && n->literal.kind != Literal::Text) {
            if (n->literal.kind != Literal::Number)
                lex_.fail("LIKE needs a text", tok_.at);
            n->literal.kind = Literal::Text;
        }
        return n;
    }

    // Reads one value token of the dataset grammar, or a quoted value of either grammar. In the
    // dataset grammar a bare word other than null, true or false fails here.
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

    // A value typed without quotes in a column filter: NULL, yes/no, a date, a number or
    // else a text. A text shaped as a date names a day that must exist.
    Literal typedValue(std::string_view word, std::size_t at) const {
        // The checks run in order: null, true or false, the shape of a date, a number, and finally
        // text. A text shaped as a date that names no day, like 31.2.2024, is an error rather than
        // text, and compileColumnFilter turns it into a filter that passes no row.
        Literal l;
        if (word.empty())
            lex_.fail("value expected", at);
        if (sameNameNoCase(word, "null")) {
            l.kind = Literal::Null;
        } else if (sameNameNoCase(word, "true") || sameNameNoCase(word, "false")) {
            l.kind = Literal::Bool;
            l.number = sameNameNoCase(word, "true") ? 1 : 0;
        } else if (looksLikeDate(word)) {
            if (!parseDateText(word, l.number, l.hasTime))
                lex_.fail("bad date " + std::string(word), at);
            l.kind = Literal::Date;
        } else if ((std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' ||
                    word[0] == '+' || word[0] == '.') &&
                   parseNumber(word, l.number)) {
            l.kind = Literal::Number;
            l.text = std::string(word);
        } else {
            l.kind = Literal::Text;
            l.text = std::string(word);
        }
        return l;
    }

    // Returns the first field whose name matches without case, or -1 when none does.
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
    int depth_ = 0;  // brackets open
};

// True for an empty or all-blank text, which adds no filter part.
bool blank(std::string_view s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

std::unique_ptr<FilterNode> compileColumnFilter(std::string_view text, int column,
                                                std::string* error) {
    // The column grammar never looks up field names, so an empty static list serves, and it
    // outlives every Parser that refers to it.
    static const std::vector<FieldDef> kNoFields;
    try {
        return Parser(text, kNoFields, column).parse();
    } catch (const Error& e) {
        if (error)
            *error = e.what();
        auto n = std::make_unique<FilterNode>();
        n->kind = FilterNode::Never;
        return n;
    }
}

RowFilter::RowFilter(const std::vector<FieldDef>& fields, std::string_view datasetFilter,
                     const std::vector<std::pair<int, std::string>>& columnFilters) {
    // A dataset filter that cannot be read throws data::Error out of the constructor, while an
    // unreadable column filter becomes a part that rejects every row.
    if (!blank(datasetFilter))
        parts_.push_back(Parser(datasetFilter, fields, -1).parse());
    for (const auto& [column, text] : columnFilters)
        if (!blank(text))
            parts_.push_back(compileColumnFilter(text, column, nullptr));
}

RowFilter::~RowFilter() = default;

// A row passes only when every part accepts it; with no parts every row passes.
bool RowFilter::accepts(const RowStore& store, int rowId) const {
    const auto cellOf = [&](int column) { return store.cell(rowId, column); };
    for (const auto& p : parts_)
        if (!p->eval(cellOf))
            return false;
    return true;
}

ValueFilter::ValueFilter(std::string_view text) {
    // A blank text leaves node_ empty, so accepts() passes everything. Column 0 selects the column
    // grammar, and accepts() hands back its one cell for any column.
    if (!blank(text))
        node_ = compileColumnFilter(text, 0, &error_);
}

ValueFilter::~ValueFilter() = default;
ValueFilter::ValueFilter(ValueFilter&&) noexcept = default;
ValueFilter& ValueFilter::operator=(ValueFilter&&) noexcept = default;

bool ValueFilter::accepts(const Cell& cell) const {
    if (!node_)
        return true;
    return node_->eval([&](int) { return cell; });
}

// Quotes a value for a column filter by doubling each single quote: O'Brien becomes 'O''Brien',
// which the column-mode lexer reads back as O'Brien.
std::string filterValueText(std::string_view value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

}  // namespace data
