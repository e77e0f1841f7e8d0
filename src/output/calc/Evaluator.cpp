/*
 * Evaluates calculation texts by recursive descent: readToken cuts the text into one token at a
 * time (kept in token_, number_ and name_), and expression, term and primary read sums, products
 * and single values from those tokens. evaluate runs one expression after another and keeps the
 * last value, and EvaluateText appends that value as formatResult writes it. Variables live in a
 * case-blind names table that outlasts each evaluation. Faults go to the error sink and the
 * reading goes on with 1 in place of the bad value; only readNumber's NumberRejected ends an
 * evaluation.
 */
#include "output/calc/Evaluator.h"

#include <QLocale>

#include "output/calc/ResultFormat.h"

namespace output::calc {

namespace {

constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;

bool isLatinLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
// A comma counts as a number character so that "1,5" forms one run, which readNumber then rejects
// instead of reading two numbers.
bool isNumberChar(QChar c) {
    return isDigit(c) || c == u',' || c == u'.';
}
// After its first letter a name may hold digits, "," and ".", so "a1.b" is one name.
bool isNameChar(QChar c) {
    return isLatinLetter(c) || isNumberChar(c);
}

// A run of number characters read with "." as the decimal separator: digits with at
// most one "." and at least one digit ("1.", ".5"); anything else is rejected.
double readNumber(const QString& run) {
    int dots = 0;
    int digits = 0;
    for (QChar c : run) {
        if (c == u'.') {
            ++dots;
        } else if (isDigit(c)) {
            ++digits;
        } else {
            throw NumberRejected(run);
        }
    }
    // "1.2.3" has two dots and "." has no digit, so both are rejected.
    if (dots > 1 || digits == 0) {
        throw NumberRejected(run);
    }
    bool ok = false;
    // The C locale makes "." the decimal separator whatever the system's locale is.
    const double v = QLocale::c().toDouble(run, &ok);
    if (!ok) {
        throw NumberRejected(run);
    }
    return v;
}

// Lower case makes "Pi", "pi" and "PI" one entry; the entry keeps the spelling under which it was
// first set.
QString key(const QString& name) {
    return name.toLower();
}

}  // namespace

std::optional<double> Evaluator::value(const QString& name) const {
    const auto it = names_.constFind(key(name));
    if (it == names_.constEnd()) {
        return std::nullopt;
    }
    return it->Value;
}

void Evaluator::setValue(const QString& name, double value) {
    // An existing entry keeps its stored spelling; only its value changes.
    if (TName* entry = find(name)) {
        entry->Value = value;
    } else {
        names_.insert(key(name), TName{name, value});
    }
}

TName* Evaluator::find(const QString& name) {
    const auto it = names_.find(key(name));
    return it == names_.end() ? nullptr : &*it;
}

void Evaluator::error(const QString& text) {
    if (sink_) {
        sink_(text);
    }
}

void Evaluator::readToken() {
    // Line breaks between tokens are passed over: an expression may go on below.
    while (pos_ < text_.size() && (text_[pos_] == kCr || text_[pos_] == kLf)) {
        ++pos_;
    }
    if (pos_ >= text_.size()) {
        token_ = Token::End;
        return;
    }
    const QChar c = text_[pos_++];
    switch (c.unicode()) {
        case u';':
            // The line break after ";" goes with it.
            if (pos_ < text_.size() && (text_[pos_] == kCr || text_[pos_] == kLf)) {
                ++pos_;
            }
            token_ = Token::EndExpr;
            return;
        case u'/':
            if (pos_ < text_.size() && text_[pos_] == u'/') {
                // A comment to the end of the line, with its line break: CR LF, or a
                // lone CR or LF (an LF is taken only after a CR, never a next line's
                // first character).
                while (pos_ < text_.size() && text_[pos_] != kCr && text_[pos_] != kLf) {
                    ++pos_;
                }
                // A comment ends the current expression just as ";" does.
                if (pos_ < text_.size() && text_[pos_] == kCr) {
                    ++pos_;
                    if (pos_ < text_.size() && text_[pos_] == kLf) {
                        ++pos_;
                    }
                } else if (pos_ < text_.size()) {
                    ++pos_;
                }
                token_ = Token::EndExpr;
                return;
            }
            token_ = Token::Div;
            return;
        case u'(':
            token_ = Token::LParen;
            return;
        case u')':
            token_ = Token::RParen;
            return;
        case u'*':
            token_ = Token::Mul;
            return;
        case u'+':
            token_ = Token::Plus;
            return;
        case u'-':
            token_ = Token::Minus;
            return;
        case u'=':
            token_ = Token::Assign;
            return;
        default:
            break;
    }
    if (isNumberChar(c)) {
        // pos_ is already past the first character, so the run starts one before it.
        const qsizetype start = pos_ - 1;
        while (pos_ < text_.size() && isNumberChar(text_[pos_])) {
            ++pos_;
        }
        // A rejected run throws out of readToken and out of evaluate itself.
        number_ = readNumber(text_.mid(start, pos_ - start));
        token_ = Token::Number;
        return;
    }
    if (isLatinLetter(c)) {
        const qsizetype start = pos_ - 1;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) {
            ++pos_;
        }
        name_ = text_.mid(start, pos_ - start);
        token_ = Token::Name;
        return;
    }
    // A character outside the language; a character beyond the basic plane is one
    // character too, not two.
    if (c.isHighSurrogate() && pos_ < text_.size() && text_[pos_].isLowSurrogate()) {
        ++pos_;
    }
    // The bad character ends the current expression as if it were ";".
    error(errors::badToken);
    token_ = Token::EndExpr;
}

double Evaluator::expression() {
    double left = term();
    // The loop makes sums left-associative: "8-3-2" gives 3.
    while (token_ == Token::Plus || token_ == Token::Minus) {
        const bool plus = token_ == Token::Plus;
        readToken();
        const double right = term();
        left = plus ? left + right : left - right;
    }
    return left;
}

double Evaluator::term() {
    double left = primary();
    while (token_ == Token::Mul || token_ == Token::Div) {
        const bool mul = token_ == Token::Mul;
        readToken();
        const double right = primary();
        if (mul) {
            left *= right;
        } else if (right != 0) {
            left /= right;
        } else {
            // The term counts 1 and ends here; the token after the divisor stays.
            error(errors::divisionByZero);
            return 1;
        }
    }
    return left;
}

double Evaluator::primary() {
    switch (token_) {
        case Token::Number: {
            const double v = number_;
            readToken();
            return v;
        }
        case Token::Name: {
            const QString name = name_;
            readToken();
            if (token_ == Token::Assign) {
                // The name is created with 0 before the right side is read, so "x = x + 1" with a
                // new x gives 1.
                if (!find(name)) {
                    setValue(name, 0);
                }
                readToken();
                const double v = expression();
                setValue(name, v);
                return v;
            }
            if (const TName* entry = find(name)) {
                return entry->Value;
            }
            error(errors::nameNotFound + name);
            // The unknown name is created with 1, so later uses find it without another error.
            setValue(name, 1);
            return 1;
        }
        case Token::Minus:
            readToken();
            // Minus binds to a single value: "-2*3" is (-2)*3 and "--2" is 2.
            return -primary();
        case Token::LParen: {
            readToken();
            const double v = expression();
            if (token_ == Token::RParen) {
                readToken();
                return v;
            }
            error(errors::noBracket);
            return 1;
        }
        case Token::End:
            // A text that ends where a value is due gives 1 with no error: "2+" gives 3.
            return 1;
        default:
            // Here the token is not consumed, for example a stray "*"; the evaluate loop reads
            // past it.
            error(errors::noPrimary);
            return 1;
    }
}

std::optional<double> Evaluator::evaluate(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // PI is reset before each evaluation, undoing any assignment to it (in any case) made before.
    setValue(QStringLiteral("PI"), 3.141592);
    text_ = text;
    pos_ = 0;
    double result = 0;
    // Each expression's value replaces the last, so a text of only comments or ";" gives 0. Once
    // the text is used up, readToken keeps returning End.
    for (;;) {
        readToken();
        if (token_ == Token::End) {
            break;
        }
        if (token_ == Token::EndExpr) {
            continue;
        }
        // The token that ends the expression is dropped.
        result = expression();
    }
    return result;
}

void Evaluator::EvaluateText(QString& text) {
    const std::optional<double> result = evaluate(text);
    if (result) {
        // A NumberRejected thrown by evaluate skips this line, so the text stays unchanged.
        text += QStringLiteral("\r\nРезультат = ") + formatResult(*result);
    }
}

}  // namespace output::calc
