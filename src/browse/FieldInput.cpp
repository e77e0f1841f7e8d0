/*
 * Converts field values into the text of edit boxes and typed text back into numbers and dates,
 * and checks keystrokes in number and date boxes. Both validators reuse the final parsers. Text
 * that fits the partial pattern but does not parse yet is Intermediate, and text that parses is
 * Acceptable. So a box accepts only empty text or text that parseTypedNumber or parseTypedDate
 * will read.
 */
#include "browse/FieldInput.h"

#include <QRegularExpression>

#include "data/Field.h"

namespace browse {

namespace {

const QString kShortDate = QStringLiteral("dd.MM.yyyy");

}  // namespace

QString shownFieldText(const data::Field& field, InputKind kind) {
    if (field.isNull())
        return {};
    switch (kind) {
        case InputKind::Date:
            return field.asDate().toString(kShortDate);
        case InputKind::Number:
            return field.displayText();
        case InputKind::Text:
            break;
    }
    return field.asString();
}

QString editFieldText(const data::Field& field, InputKind kind) {
    if (field.isNull())
        return {};
    if (kind == InputKind::Date)
        return field.asDate().toString(kShortDate);
    // Numbers read plain: the shortest exact text with '.'.
    return field.asString();
}

std::optional<double> parseTypedNumber(const QString& text) {
    QString t = text.trimmed();
    // A ',' becomes '.' before the pattern check, so "3,5" reads as 3.5.
    t.replace(u',', u'.');
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<QDate> parseTypedDate(const QString& text) {
    const QString t = text.trimmed();
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years pivot at 30: "5.3.29" gives 2029 and "5.3.30" gives 1930.
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    // QDate takes year, month, day, so the second group is the month and the first the day;
    // "31.2.2024" makes an invalid date and yields none.
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QValidator::State NumberValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    input.replace(u',', u'.');
    static const QRegularExpression partialFloat(QStringLiteral("^-?\\d*\\.?\\d*$"));
    static const QRegularExpression partialWhole(QStringLiteral("^-?\\d*$"));
    const QString t = input.trimmed();
    if (!(whole_ ? partialWhole : partialFloat).match(t).hasMatch())
        return Invalid;
    // Empty text is Acceptable so a box can be cleared, while a lone "-" fits the pattern but does
    // not parse.
    if (t.isEmpty() || parseTypedNumber(t))
        return Acceptable;
    return Intermediate;  // "-" or "."
}

QValidator::State DateValidator::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    static const QRegularExpression partial(
        QStringLiteral("^\\d{0,2}(\\.\\d{0,2}(\\.\\d{0,4})?)?$"));
    const QString t = input.trimmed();
    if (!partial.match(t).hasMatch())
        return Invalid;
    // "12.3.202" fits the partial shape but no full shape, and "31.2.2024" fits but is no valid
    // date; both stay Intermediate.
    if (t.isEmpty() || parseTypedDate(t))
        return Acceptable;
    return Intermediate;
}

}  // namespace browse
