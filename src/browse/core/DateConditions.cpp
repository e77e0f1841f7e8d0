/*
 * Turns the text of date boxes into dates and builds two kinds of date condition from them: the
 * dotted "d.m.yyyy" filter text of a date column, and the Jet-literal SQL fragment with a
 * printable description for a report period. readDateBox is the shared parser.
 * dateFilterExpression and the FromTo branch of periodCondition choose among the same cases (first
 * date only, second only, both equal, both different) and differ only in how a date is written.
 * The empty date mask fails the pattern and counts as no date.
 */
#include "browse/core/DateConditions.h"

#include <QRegularExpression>

namespace browse {

std::optional<QDate> readDateBox(const QString& text) {
    // Blanks are allowed around every part, and the year must have exactly four digits. The
    // pattern is static, so it is compiled once for all calls.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,2})\\s*\\.\\s*(\\d{1,2})\\s*\\.\\s*(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate takes year, month and day, while the captures run day, month, year. An out-of-range
    // day such as "31.4.2024" makes an invalid date and so gives none.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

QString dotted(const QDate& d) {
    // Nothing is zero-padded, so 5 March 2006 gives "5.3.2006", a form readDateBox reads back.
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

}  // namespace

QString dateFilterExpression(const std::optional<QDate>& first,
                             const std::optional<QDate>& second) {
    if (first && !second)
        return QStringLiteral(" >= ") + dotted(*first);
    if (!first && second)
        return QStringLiteral(" <= ") + dotted(*second);
    if (!first && !second)
        return QString();
    // With two dates, equal ones give a one-day filter; otherwise they are ordered, so swapped
    // boxes still make a range: 10.3.2006 and 1.3.2006 give " >= 1.3.2006 and <= 10.3.2006".
    if (*first == *second)
        return QStringLiteral(" = ") + dotted(*first);
    const QDate a = std::min(*first, *second);
    const QDate b = std::max(*first, *second);
    return QStringLiteral(" >= ") + dotted(a) + QStringLiteral(" and <= ") + dotted(b);
}

QString jetDateLiteral(const QDate& d) {
    // Month comes first: 1 March 2006 gives "#3/1/2006#".
    return QStringLiteral("#%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
}

PeriodCondition periodCondition(PeriodKind kind, const QString& fromText, const QString& toText,
                                int lastDays, const QString& periodFormat,
                                const QString& lastFormat) {
    PeriodCondition out;
    if (kind == PeriodKind::FromTo) {
        QString description = periodFormat;
        const int first = description.indexOf(QStringLiteral("%s"));
        if (first >= 0)
            description.replace(first, 2, fromText);
        // The second "%s" is searched for after the inserted fromText, so a "%s" inside that text
        // is not taken as the second slot.
        const int second =
            description.indexOf(QStringLiteral("%s"), first < 0 ? 0 : first + int(fromText.size()));
        if (second >= 0)
            description.replace(second, 2, toText);
        out.description = description;
        const std::optional<QDate> a = readDateBox(fromText);
        const std::optional<QDate> b = readDateBox(toText);
        // When neither box reads as a date, the condition stays empty but the description is still
        // set.
        if (a && !b)
            out.condition = QStringLiteral(" >= ") + jetDateLiteral(*a);
        else if (!a && b)
            out.condition = QStringLiteral(" <= ") + jetDateLiteral(*b);
        else if (a && b && *a == *b)
            out.condition = QStringLiteral(" = ") + jetDateLiteral(*a);
        else if (a && b)
            out.condition = QStringLiteral(" Between ") + jetDateLiteral(std::min(*a, *b)) +
                            QStringLiteral(" and ") + jetDateLiteral(std::max(*a, *b));
    } else if (kind == PeriodKind::LastDays && lastDays > 0) {
        // With lastDays 7 this gives ">= DateAdd("d",-7,Date())", with no leading blank, unlike
        // the FromTo forms. PeriodKind::All and lastDays of 0 or less leave both texts empty.
        out.condition = QStringLiteral(">= DateAdd(\"d\",-%1,Date())").arg(lastDays);
        QString description = lastFormat;
        description.replace(QStringLiteral("%d"), QString::number(lastDays));
        out.description = description;
    }
    return out;
}

}  // namespace browse
