#pragma once

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <QVariant>
#include <vector>

namespace browse {

// The expression of one column's filter cell, applied to the value of that column
// in every row. The forms:
//   'text'            equal to the text (case does not matter)
//   ='' / =NULL       empty text / no value; <>NULL any value
//   = < > <= >= <>    followed by a quoted text, a number, a date (1.3.2006,
//                     2006-03-01 or #3/1/2006#) or NULL
//   like 'ab*'        with * or % for any text and ? or _ for one character
//   text or 12.5      typed without quotes: a number equals, a text is found
//                     anywhere in the value
// Terms join with "and" and "or" ("and" binds first):  >= 1.3.2006 and <= 31.3.2006
// A date without a time compares with the day of the value, so "<= 31.3.2006" keeps
// the whole of that day. A null value passes only "=NULL" and "<>" tests of NULL.
class FilterExpression {
public:
    FilterExpression() = default;
    static FilterExpression parse(const QString& text);

    const QString& text() const { return text_; }
    bool isEmpty() const { return groups_.empty() && error_.isEmpty(); }
    // False when the text could not be read; such a filter lets no row through.
    bool isValid() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    bool matches(const QVariant& value) const;

private:
    enum class Op { Default, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };
    enum class Kind { Null, Text, Number, Date };
    struct Term {
        Op op = Op::Default;
        Kind kind = Kind::Text;
        bool quoted = false;
        QString text;
        double number = 0;
        QDateTime date;
        bool dateHasTime = false;
        QRegularExpression like;
    };
    bool matchTerm(const Term& term, const QVariant& value) const;

    QString text_;
    QString error_;
    std::vector<std::vector<Term>> groups_;  // or-groups of and-terms
};

// Reads a date as the filters and the date dialog write it: "d.m.yyyy",
// "yyyy-mm-dd" (each with an optional " hh:mm[:ss]") or the Jet literal "#m/d/yyyy#".
bool parseFilterDate(const QString& text, QDateTime& out, bool& hasTime);

}  // namespace browse
