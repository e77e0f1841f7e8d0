#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace browse {

// A date box's text as a date: "d.m.yyyy" (one or two digits for day and month);
// the empty mask "  .  .    ", anything else or an impossible day (29.2.2023) is none.
std::optional<QDate> readDateBox(const QString& text);

// The date dialog's filter of a date column: " >= d.m.yyyy", " <= d.m.yyyy",
// " = d.m.yyyy" for one day, " >= a and <= b" with the earlier date first, and the
// empty text (no filter) when neither date is given.
QString dateFilterExpression(const std::optional<QDate>& first, const std::optional<QDate>& second);

// The report period of the reports sheet.
enum class PeriodKind { FromTo, LastDays, All };

struct PeriodCondition {
    QString condition;    // an SQL fragment to follow "NDate": " Between #3/1/2006# and ..."
    QString description;  // the period for printing
};

// The Jet literal of a date, "#m/d/yyyy#".
QString jetDateLiteral(const QDate& date);

// The condition and its description. `periodFormat` (TNS_DATEFILTER_PERIOD) takes the
// two boxes' texts into its two "%s", `lastFormat` (TNS_DATEFILTER_LAST) the number of
// days into its "%d". A number of days of 0 or less, or the whole period, gives both
// texts empty.
PeriodCondition periodCondition(PeriodKind kind, const QString& fromText, const QString& toText,
                                int lastDays, const QString& periodFormat,
                                const QString& lastFormat);

}  // namespace browse
