#pragma once

#include <optional>

#include <QDate>
#include <QString>
#include <QValidator>

namespace data {
class Field;
}

namespace browse {

// What an edit box takes: any text, a number, or a date.
enum class InputKind { Text, Number, Date };

// The text a box shows for the field of the current row while it is not being
// edited: numbers by the field's display format ("0.##"), dates as the short date
// "dd.MM.yyyy", null as the empty text.
QString shownFieldText(const data::Field& field, InputKind kind);
// The text a box offers for editing: numbers plain with "." as decimal point,
// dates as the short date, null empty.
QString editFieldText(const data::Field& field, InputKind kind);

// A typed number: digits with an optional leading '-' and one '.' (a ',' counts as
// '.'). Empty or not a number: none.
std::optional<double> parseTypedNumber(const QString& text);
// A typed short date "d.M.yyyy" or "d.M.yy" (years before 30 are 20xx); none when
// it is no valid date.
std::optional<QDate> parseTypedDate(const QString& text);

// Keeps a number box to digits, one leading '-' and, unless whole numbers are asked
// for, one decimal point; a typed ',' becomes '.'.
class NumberValidator : public QValidator {
public:
    NumberValidator(bool wholeNumbers, QObject* parent)
        : QValidator(parent), whole_(wholeNumbers) {}
    State validate(QString& input, int& pos) const override;

private:
    bool whole_;
};

// Keeps a date box to "dd.mm.yyyy" shaped input; acceptable when it is a valid date.
class DateValidator : public QValidator {
public:
    explicit DateValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

}  // namespace browse
