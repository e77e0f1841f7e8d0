#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

namespace data {
class ValueFilter;
}

namespace browse {

// The expression of one column's filter cell, applied to the value of that column in
// every row of a grid over any item model. The expression is read by the program's one
// filter engine (data::ValueFilter, where its forms are listed), the same that filters
// a dataset's rows, so a text keeps the same rows whichever rows the grid shows.
class FilterExpression {
public:
    FilterExpression() = default;
    static FilterExpression parse(const QString& text);

    const QString& text() const { return text_; }
    bool isEmpty() const { return !filter_ && error_.isEmpty(); }
    // False when the text could not be read; such a filter lets no row through.
    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    bool matches(const QVariant& value) const;

private:
    QString text_;
    QString error_;
    std::shared_ptr<const data::ValueFilter> filter_;  // null when empty
};

// Reads a date as the filters and the date dialog write it: "d.m.yyyy",
// "yyyy-mm-dd" (each with an optional " hh:mm[:ss]") or the Jet literal "#m/d/yyyy#".
bool parseFilterDate(const QString& text, QDateTime& out, bool& hasTime);

}  // namespace browse
