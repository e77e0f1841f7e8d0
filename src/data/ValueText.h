#pragma once

// Conversions between stored values, jet values, Qt values and the texts
// shown for them.

#include <QString>
#include <QVariant>

#include "data/Field.h"
#include "data/RowStore.h"
#include "jet/Value.h"

namespace data {

// A number by a display format: "0.##" (at most two decimals, no trailing
// zeros), "0.00" (always two), "#,##0.00" (thousands grouped), "0" ...
// Empty format: the shortest exact form.
QString formatNumber(double value, const QString& format);

QVariant cellVariant(const Cell& cell);  // null -> invalid; yes/no -> bool; date -> QDate/QDateTime
QVariant valueVariant(const jet::Value& value);
jet::Value variantValue(const QVariant& value);
// The plain text of a value: numbers shortest, dates dd.MM.yyyy[ hh:mm:ss],
// yes/no "True"/"False", null "".
QString cellText(const Cell& cell);
QString valueText(const jet::Value& value);
// The shown text: the display format for numbers (not for yes/no), else plain.
QString displayText(const Cell& cell, const QString& format);

// A value made fit for a field: text to number or date for such fields ("" to
// null), numbers to yes/no, texts cut to the field's width, numbers for a
// decimal of at most four places rounded as money (roundCurrency). Throws data::Error
// when a text cannot be read as the field's type.
jet::Value coerce(const FieldDef& field, const jet::Value& value);
// A text parsed for a field the way a user types it.
jet::Value parseForField(const FieldDef& field, const QString& text);

}  // namespace data
