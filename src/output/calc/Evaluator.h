#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace output::calc {

// An entry of the names table: a variable and its value.
struct TName {
    QString Name;
    double Value = 0;
};

// A number that cannot be read ("1,5", "1.2.3"): the evaluation ends, the text is
// not changed and the assignments made before it keep their values.
class NumberRejected : public std::runtime_error {
public:
    explicit NumberRejected(const QString& run)
        : std::runtime_error("not a number: " + run.toStdString()), run_(run) {}
    // The run of digits, "," and "." as it stands in the text.
    const QString& run() const { return run_; }

private:
    QString run_;
};

// The error texts the evaluator reports; the caller shows each as "ошибка: " + text.
namespace errors {
inline const QString badToken = QStringLiteral("плохая лексема");
inline const QString divisionByZero = QStringLiteral("деление на ноль");
inline const QString noBracket = QStringLiteral("нет скобки");
inline const QString noPrimary = QStringLiteral("нет prim");
inline const QString nameNotFound = QStringLiteral("Имя не найдено");  // followed by the name
}  // namespace errors

// The evaluator of calculation texts: lines of expressions with named variables,
// separated by ";", "//" comments to the end of the line. The names table lives as
// long as the evaluator and serves every evaluation; "PI" is set to 3.141592 before
// each one. Errors are reported through the sink and the evaluation goes on; only a
// number that cannot be read ends it (NumberRejected). One evaluation at a time.
class Evaluator {
public:
    using ErrorSink = std::function<void(const QString& text)>;

    // Sets where errors go (nothing: they are dropped).
    void setErrorSink(ErrorSink sink) { sink_ = std::move(sink); }

    // Evaluates the text and appends CR LF, "Результат = " and the value of the last
    // expression. An empty text stays as it is. Throws NumberRejected, leaving the
    // text unchanged.
    void EvaluateText(QString& text);
    // The value of the last expression of the text (0 when it holds none); nothing
    // for an empty text. Throws NumberRejected.
    std::optional<double> evaluate(const QString& text);

    // The names table, looked up without regard to case.
    std::optional<double> value(const QString& name) const;
    void setValue(const QString& name, double value);
    int nameCount() const { return int(names_.size()); }
    // Frees every entry.
    void clearNames() { names_.clear(); }

private:
    enum class Token { Name, Number, End, EndExpr, Plus, Minus, Mul, Div, Assign, LParen, RParen };

    void readToken();
    double expression();
    double term();
    double primary();
    void error(const QString& text);
    TName* find(const QString& name);

    QHash<QString, TName> names_;  // keyed by the name in lower case
    ErrorSink sink_;
    // The evaluation state.
    QString text_;
    qsizetype pos_ = 0;
    Token token_ = Token::End;
    double number_ = 0;
    QString name_;
};

}  // namespace output::calc
