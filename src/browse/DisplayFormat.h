#pragma once

#include <QString>
#include <QVariant>

namespace browse {

// Number patterns of the grid columns and footers, in the familiar form "0.##",
// "0.00", "#,##0.00", "#.00": '0' is a digit always written, '#' a digit written
// only when it carries meaning, '.' the decimal point, ',' anywhere before the point
// asks for thousands groups, text in quotes and any other character is copied.
// Only the first section of a "positive;negative;zero" pattern is used; a negative
// number gets a leading '-'. An empty pattern gives the shortest exact text.
QString formatNumber(double value, const QString& pattern);

// The text a cell shows for a value: numbers through the pattern, dates as
// "dd.MM.yyyy" (with the time when it has one), booleans as "+" and "-",
// a null value as the empty text.
QString displayText(const QVariant& value, const QString& numberPattern);

// True for the value types that sum in a footer and align right.
bool isNumeric(const QVariant& value);

}  // namespace browse
