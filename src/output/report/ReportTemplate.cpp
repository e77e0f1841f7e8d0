/*
 * Compiles a report text with bracketed expressions into a list of pieces once, then evaluates
 * that list against an EvalContext for each printing. The Template constructor finds each balanced
 * bracket with closingBracket and hands its inside to Parser, a recursive-descent reader that
 * builds an Expr tree and resolves field and sum names to integer references through the
 * RefResolver. If a bracket does not parse, it stays in the output as literal text. Expr::eval
 * walks the tree and asks the context for field values, sums, page numbers, variables and function
 * results. Number and text Values mix by fixed rules: text that reads as a number counts as a
 * number.
 */
#include "output/report/ReportTemplate.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "output/report/ReportEngine.h"

namespace report::detail {

// ---------------------------------------------------------------- values

QString plainNumberText(double value) {
    // Because -0 == 0 is true, negative zero also prints as "0". Other values keep 15 significant
    // digits, so 0.1 + 0.2 prints as "0.3" and not as its last-digit noise.
    if (value == 0)
        return QStringLiteral("0");  // also -0
    return QString::number(value, 'g', 15);
}

// Every numeric metatype becomes a number. A null or invalid variant becomes empty text. Any other
// type (bool, for example) becomes the text that QVariant::toString gives.
Value valueOfField(const QVariant& field) {
    if (!field.isValid() || field.isNull())
        return Value::ofText({});
    switch (field.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Double:
        case QMetaType::Float:
            return Value::ofNumber(field.toDouble());
        case QMetaType::QString:
            return Value::ofText(*static_cast<const QString*>(field.constData()));
        case QMetaType::QDate:
            return Value::ofText(field.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        case QMetaType::QDateTime: {
            const QDateTime dt = field.toDateTime();
            // A date-time at exactly midnight prints as a bare date, so date-only values stored as
            // date-times carry no " 00:00:00".
            if (dt.time() == QTime(0, 0))
                return Value::ofText(dt.date().toString(QStringLiteral("dd.MM.yyyy")));
            return Value::ofText(dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        }
        default:
            return Value::ofText(field.toString());
    }
}

// The C locale fixes "." as the decimal point whatever the user's locale is. Surrounding spaces
// are trimmed first, so " 12.5 " reads as 12.5. `out` changes only when the read succeeds.
bool readNumber(const QString& text, double& out) {
    if (text.isEmpty())
        return false;  // a null field: nothing to read
    static const QLocale c = QLocale::c();
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double v = c.toDouble(trimmed, &ok);
    if (ok)
        out = v;
    return ok && !trimmed.isEmpty();
}

static QString textOf(const Value& v) {
    return v.isNumber ? plainNumberText(v.number) : v.text;
}

// ---------------------------------------------------------------- expressions

struct Expr {
    // The op decides which members count: number for Number; name for Text, Variable and Call; ref
    // for Field, Sum and PageSum; a for Negate and for a Call's optional argument; a and b for the
    // four binary operations.
    enum class Op {
        Number,
        Text,
        Field,
        Sum,
        PageSum,
        Page,
        TotalPages,
        Date,
        Variable,
        Call,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide
    };
    Op op = Op::Number;
    double number = 0;
    QString name;  // text, variable or function
    int ref = -1;  // field or aggregate
    std::unique_ptr<Expr> a, b;

    Value eval(const EvalContext& c) const;
};

// Numeric text counts as a number, so a field that holds the text "2" takes part in arithmetic.
static bool asNumber(const Value& v, double& out) {
    if (v.isNumber) {
        out = v.number;
        return true;
    }
    return readNumber(v.text, out);
}

Value Expr::eval(const EvalContext& c) const {
    switch (op) {
        case Op::Number:
            return Value::ofNumber(number);
        case Op::Text:
            return Value::ofText(name);
        case Op::Field:
            return valueOfField(c.field(ref));
        case Op::Sum:
            return Value::ofNumber(c.sum(ref, false));
        case Op::PageSum:
            return Value::ofNumber(c.sum(ref, true));
        case Op::Page:
            return Value::ofNumber(c.page());
        case Op::TotalPages:
            return Value::ofNumber(c.totalPages());
        case Op::Date:
            return Value::ofText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        case Op::Variable:
            return Value::ofText(c.variable(name));
        case Op::Call:
            return Value::ofText(c.call(name, a ? textOf(a->eval(c)) : QString()));
        // A negated text that is not a number gets a minus sign in front: -"abc" gives "-abc".
        case Op::Negate: {
            const Value v = a->eval(c);
            double x = 0;
            if (asNumber(v, x))
                return Value::ofNumber(-x);
            return Value::ofText(QStringLiteral("-") + v.text);
        }
        default:
            break;
    }
    // Both operands are evaluated before the kind is chosen. "2" + "3" gives the number 5, "Total:
    // " + 5 gives "Total: 5", and "a" - 1 gives empty text.
    const Value l = a->eval(c);
    const Value r = b->eval(c);
    double x = 0, y = 0;
    const bool numbers = asNumber(l, x) && asNumber(r, y);
    if (!numbers) {
        // Text joins with "+"; any other operation on a text gives nothing.
        if (op == Op::Add)
            return Value::ofText(textOf(l) + textOf(r));
        return Value::ofText({});
    }
    switch (op) {
        case Op::Add:
            return Value::ofNumber(x + y);
        case Op::Subtract:
            return Value::ofNumber(x - y);
        case Op::Multiply:
            return Value::ofNumber(x * y);
        default:
            // Dividing by zero gives empty text, not infinity or NaN.
            if (y == 0)
                return Value::ofText({});
            return Value::ofNumber(x / y);
    }
}

namespace {

// A recursive-descent reader of one bracketed expression. Any error makes the whole
// bracket literal text.
class Parser {
public:
    Parser(const QString& s, const RefResolver& r) : s_(s), r_(r) {}

    // Returns null when any part fails or when text is left over, as in "1 2". `usesTotalPages` is
    // written only on success.
    std::unique_ptr<Expr> parseAll(bool& usesTotalPages) {
        auto e = parseExpr();
        skipSpace();
        if (!e || pos_ != s_.size())
            return nullptr;
        usesTotalPages = usesTotalPages_;
        return e;
    }

private:
    const QString& s_;
    const RefResolver& r_;
    qsizetype pos_ = 0;
    bool usesTotalPages_ = false;

    void skipSpace() {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    bool eat(QChar ch) {
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == ch) {
            ++pos_;
            return true;
        }
        return false;
    }
    QChar peek() {
        skipSpace();
        return pos_ < s_.size() ? s_[pos_] : QChar();
    }

    static std::unique_ptr<Expr> binary(Expr::Op op, std::unique_ptr<Expr> a,
                                        std::unique_ptr<Expr> b) {
        auto e = std::make_unique<Expr>();
        e->op = op;
        e->a = std::move(a);
        e->b = std::move(b);
        return e;
    }

    // The lowest precedence level handles + and -, left-associative, so 8-2-1 is (8-2)-1 = 5.
    std::unique_ptr<Expr> parseExpr() {
        auto left = parseTerm();
        while (left) {
            if (eat('+'))
                left = binary(Expr::Op::Add, std::move(left), parseTerm());
            else if (eat('-'))
                left = binary(Expr::Op::Subtract, std::move(left), parseTerm());
            else
                break;
            // A sign with no operand after it, as in "1+", has a null right side and fails the
            // whole expression.
            if (!left->b)
                return nullptr;
        }
        return left;
    }

    std::unique_ptr<Expr> parseTerm() {
        auto left = parseUnary();
        while (left) {
            if (eat('*'))
                left = binary(Expr::Op::Multiply, std::move(left), parseUnary());
            else if (eat('/'))
                left = binary(Expr::Op::Divide, std::move(left), parseUnary());
            else
                break;
            if (!left->b)
                return nullptr;
        }
        return left;
    }

    // The recursion lets signs repeat: "--3" is 3.
    std::unique_ptr<Expr> parseUnary() {
        if (eat('-')) {
            auto inner = parseUnary();
            if (!inner)
                return nullptr;
            auto e = std::make_unique<Expr>();
            e->op = Expr::Op::Negate;
            e->a = std::move(inner);
            return e;
        }
        return parsePrimary();
    }

    // There is no escape: the quoted text runs to the next '"', so it can never contain one.
    bool readQuoted(QString& out) {
        if (!eat('"'))
            return false;
        const qsizetype end = s_.indexOf(QLatin1Char('"'), pos_);
        if (end < 0)
            return false;
        out = s_.mid(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

    QString readIdentifier() {
        skipSpace();
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == '_'))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // Source."Field", Source.Field or either between < and >.
    bool readFieldRef(QString& table, QString& field) {
        const bool angled = eat('<');
        table = readIdentifier();
        // A leading digit is refused so that an angled number such as "<3.5>" is not read as table
        // "3".
        if (table.isEmpty() || table[0].isDigit() || !eat('.'))
            return false;
        if (peek() == '"') {
            if (!readQuoted(field))
                return false;
        } else {
            field = readIdentifier();
        }
        if (field.isEmpty())
            return false;
        return !angled || eat('>');
    }

    // Cases are tried in order: parenthesis, quoted text, number, angled field, then an
    // identifier. The identifier is followed by '#', '.', '(' or nothing.
    std::unique_ptr<Expr> parsePrimary() {
        auto e = std::make_unique<Expr>();
        const QChar c = peek();
        if (c.isNull())
            return nullptr;
        if (c == '(') {
            eat('(');
            auto inner = parseExpr();
            if (!inner || !eat(')'))
                return nullptr;
            return inner;
        }
        if (c == '"') {
            e->op = Expr::Op::Text;
            if (!readQuoted(e->name))
                return nullptr;
            return e;
        }
        // Digits and dots are taken greedily, so "1.2.3" fails to convert and makes the bracket
        // literal.
        if (c.isDigit() || c == '.') {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == '.'))
                ++pos_;
            bool ok = false;
            e->number = QLocale::c().toDouble(s_.mid(start, pos_ - start), &ok);
            if (!ok)
                return nullptr;
            e->op = Expr::Op::Number;
            return e;
        }
        if (c == '<') {
            QString table, field;
            if (!readFieldRef(table, field))
                return nullptr;
            e->op = Expr::Op::Field;
            e->ref = r_.field(table, field);
            return e;
        }
        const qsizetype start = pos_;
        const QString name = readIdentifier();
        if (name.isEmpty())
            return nullptr;
        // The '#' and '.' checks read the very next character without skipping spaces, so "Page #"
        // is not a page number.
        if (pos_ < s_.size() && s_[pos_] == '#') {
            ++pos_;
            if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0)
                e->op = Expr::Op::Page;
            else if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
                e->op = Expr::Op::TotalPages;
                usesTotalPages_ = true;
            } else
                return nullptr;
            return e;
        }
        if (pos_ < s_.size() && s_[pos_] == '.') {
            // The position rewinds so that readFieldRef reads the table name again along with the
            // field.
            pos_ = start;
            QString table, field;
            if (!readFieldRef(table, field))
                return nullptr;
            e->op = Expr::Op::Field;
            e->ref = r_.field(table, field);
            return e;
        }
        // The '(' test comes before the Date test, so "Date()" is a Call named Date, while a bare
        // "Date" is today's date. Sum and PageSum accept only a field reference. Other functions
        // take zero arguments or one expression.
        if (eat('(')) {
            const bool isSum = name.compare(QLatin1String("Sum"), Qt::CaseInsensitive) == 0;
            const bool isPageSum = name.compare(QLatin1String("PageSum"), Qt::CaseInsensitive) == 0;
            if (isSum || isPageSum) {
                QString table, field;
                if (!readFieldRef(table, field) || !eat(')'))
                    return nullptr;
                e->op = isSum ? Expr::Op::Sum : Expr::Op::PageSum;
                e->ref = r_.aggregate(table, field);
                return e;
            }
            e->op = Expr::Op::Call;
            e->name = name;
            if (!eat(')')) {
                e->a = parseExpr();
                if (!e->a || !eat(')'))
                    return nullptr;
            }
            return e;
        }
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            e->op = Expr::Op::Date;
            return e;
        }
        // Any other bare identifier is a variable, looked up by the context at evaluation time.
        e->op = Expr::Op::Variable;
        e->name = name;
        return e;
    }
};

// The closing bracket of the expression opening at `open`, quotes skipped; -1 if none.
qsizetype closingBracket(const QString& text, qsizetype open) {
    bool quoted = false;
    int depth = 0;
    // Nested brackets are counted, and quotes switch the count off, so in [Call("a]b")] the quoted
    // ']' does not close the bracket.
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (ch == '[')
            ++depth;
        else if (ch == ']' && --depth == 0)
            return i;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- the template

Template::Template(const QString& text, const RefResolver& resolver) {
    // Literal text, including brackets that fail to parse, builds up here until an expression is
    // parsed. Adjacent literal text therefore becomes a single piece. Example: "Page [Page#] of
    // [TotalPages#]" gives four pieces: "Page ", Page#, " of ", TotalPages#.
    QString literal;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            literal += QStringView(text).mid(pos);
            break;
        }
        literal += QStringView(text).mid(pos, open - pos);
        const qsizetype close = closingBracket(text, open);
        // A '[' that is never closed makes the rest of the text literal.
        if (close < 0) {
            literal += QStringView(text).mid(open);
            break;
        }
        const QString inner = text.mid(open + 1, close - open - 1);
        bool totalPages = false;
        auto expr = Parser(inner, resolver).parseAll(totalPages);
        if (expr) {
            if (!literal.isEmpty())
                pieces_.push_back({std::move(literal), nullptr});
            literal.clear();
            // TotalPages used inside arithmetic or a call, as in [TotalPages# - 1], cannot be
            // replaced by the mark, so the template records it as nested.
            if (totalPages && expr->op != Expr::Op::TotalPages)
                totalPagesNested_ = true;
            pieces_.push_back({{}, std::move(expr)});
            usesTotalPages_ = usesTotalPages_ || totalPages;
        } else {
            literal += QStringView(text).mid(open, close - open + 1);
        }
        pos = close + 1;
    }
    if (!literal.isEmpty())
        pieces_.push_back({std::move(literal), nullptr});
}

Template::Template(Template&&) noexcept = default;
Template& Template::operator=(Template&&) noexcept = default;
Template::~Template() = default;

QString Template::evaluate(const EvalContext& context, const NumberFormat& format,
                           std::optional<double>& number) const {
    // `number` is reset first, so it keeps no value from an earlier row when this row gives text.
    number.reset();
    // Only a TotalPages that stands alone in its bracket is deferred. A nested one is evaluated
    // with whatever totalPages() returns.
    const auto pendingCount = [&context](const Expr& e) {
        return e.op == Expr::Op::TotalPages && context.totalPages() < 0;
    };
    // A template that is one expression alone can report its numeric value through `number` for
    // the caller's own use.
    if (pieces_.size() == 1 && pieces_[0].expr) {
        if (pendingCount(*pieces_[0].expr))
            return QString(kTotalPagesMark);
        Value v = pieces_[0].expr->eval(context);
        // A text that reads as a number is one when a format asks for a number.
        if (!v.isNumber && (format.isEmpty() || !readNumber(v.text, v.number)))
            return v.text;
        number = v.number;
        return format.applyRemembered(v.number);
    }
    QString out;
    for (const Piece& p : pieces_) {
        if (!p.expr) {
            out += p.literal;
            continue;
        }
        if (pendingCount(*p.expr)) {
            out += kTotalPagesMark;
            continue;
        }
        const Value v = p.expr->eval(context);
        if (!v.isNumber)
            out += v.text;
        else
            out += format.applyRemembered(v.number);
    }
    return out;
}

}  // namespace report::detail
