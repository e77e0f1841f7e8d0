#pragma once

// The text templates of the report's text objects, compiled once per lay-out: literal
// pieces and expressions in square brackets (see the comment of TextObject). An
// expression is a field, a sum, the page number or count, the date, a variable, a
// function call or arithmetic (+ - * / and parentheses) over them and over numbers.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "output/report/NumberFormat.h"

namespace report::detail {

// A value met while evaluating: a number or a text (a null field is an empty text).
struct Value {
    bool isNumber = false;
    double number = 0;
    QString text;

    static Value ofNumber(double v) { return {true, v, {}}; }
    static Value ofText(QString t) { return {false, 0, std::move(t)}; }
};

// The text of a number without a format: up to fifteen significant digits.
QString plainNumberText(double value);
// The text of a field's value: dates "dd.MM.yyyy", numbers as numbers.
Value valueOfField(const QVariant& field);
// A text read as a number ("." decimal point); false when it is not one as a whole.
bool readNumber(const QString& text, double& out);

// What an expression asks of the engine while it is evaluated.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // The current row's cell (an invalid QVariant when there is none); it stays while
    // the template is evaluated.
    virtual const QVariant& field(int fieldRef) const = 0;
    virtual double sum(int aggregateRef, bool pageOnly) const = 0;
    virtual int page() const = 0;
    virtual int totalPages() const = 0;
    virtual QString variable(const QString& name) const = 0;
    virtual QString call(const QString& function, const QString& argument) const = 0;
};

// Turns a (table, field) pair into the engine's reference; the engine resolves it to a
// column once, so evaluating a row costs no lookups by name.
struct RefResolver {
    std::function<int(const QString& table, const QString& field)> field;
    std::function<int(const QString& table, const QString& field)> aggregate;
};

struct Expr;

class Template {
public:
    Template() = default;
    Template(const QString& text, const RefResolver& resolver);
    Template(Template&&) noexcept;
    Template& operator=(Template&&) noexcept;
    ~Template();

    // The text as printed; `number` is set when the template is one expression alone
    // that gives a number. Numbers are written with `format` when it is not empty.
    QString evaluate(const EvalContext& context, const NumberFormat& format,
                     std::optional<double>& number) const;

    // [TotalPages#] anywhere; and inside a function or arithmetic (not alone in its
    // brackets). While the page count is unknown (EvalContext::totalPages() < 0) a
    // bracket holding it alone prints kTotalPagesMark, to be replaced once it is known.
    bool usesTotalPages() const { return usesTotalPages_; }
    bool totalPagesNested() const { return totalPagesNested_; }
    bool isConstant() const { return pieces_.size() <= 1 && (pieces_.empty() || !pieces_[0].expr); }

private:
    struct Piece {
        QString literal;
        std::unique_ptr<Expr> expr;  // set: the piece is an expression
    };
    std::vector<Piece> pieces_;
    bool usesTotalPages_ = false;
    bool totalPagesNested_ = false;
};

inline constexpr QChar kTotalPagesMark = QChar(0xE000);

}  // namespace report::detail
