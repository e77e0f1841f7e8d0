// Display formats of numbers: printf forms ("%2.2f") and picture forms ("0.##", "#.00",
// "#,##0.00"). The decimal point is always ".".
#include <QRegularExpression>
#include <cmath>

#include "output/report/ReportEngine.h"
#include "output/report/ReportTemplate.h"

namespace report {

namespace {

bool hasNonZeroDigit(const QString& text) {
    for (const QChar c : text)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

bool isPlaceholder(QChar c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

// A picture: literal prefix, digits ("0" always written, "#" only when needed), an
// optional point with its decimals, "," anywhere before the point for thousands, and a
// literal suffix.
QString formatPicture(double value, const QString& picture) {
    qsizetype first = 0;
    while (first < picture.size() && !isPlaceholder(picture[first]))
        ++first;
    qsizetype last = picture.size();
    while (last > first && !isPlaceholder(picture[last - 1]))
        --last;
    const QString prefix = picture.left(first);
    const QString suffix = picture.mid(last);
    const QString digits = picture.mid(first, last - first);

    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    const int minWhole = static_cast<int>(whole.count(QLatin1Char('0')));
    const bool thousands = whole.contains(QLatin1Char(','));
    const int minDecimals = static_cast<int>(fraction.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + static_cast<int>(fraction.count(QLatin1Char('#')));

    QString text = QString::number(std::fabs(value), 'f', maxDecimals);
    const bool negative = value < 0 && hasNonZeroDigit(text);
    qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? text : text.left(dot);
    QString fracPart = dot < 0 ? QString() : text.mid(dot + 1);
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(QLatin1Char('0'));
    if (thousands) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char('.') + fracPart;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + (negative ? QStringLiteral("-") : QString()) + out + suffix;
}

}  // namespace

QString formatNumber(double value, const QString& format) {
    if (format.isEmpty() || !std::isfinite(value))
        return detail::plainNumberText(value);
    if (format.startsWith(QLatin1Char('%'))) {
        static const QRegularExpression printfForm(
            QStringLiteral("^%([-+ 0#]{0,4})(\\d{0,2})(?:\\.(\\d{1,2}))?([fFeEgGd])$"));
        const auto m = printfForm.match(format);
        if (!m.hasMatch())
            return detail::plainNumberText(value);
        if (m.captured(4) == QLatin1String("d")) {
            const QString intForm =
                QStringLiteral("%") + m.captured(1) + m.captured(2) + QStringLiteral("lld");
            return QString::asprintf(qPrintable(intForm), std::llround(value));
        }
        QString text = QString::asprintf(qPrintable(format), value);
        if (text.startsWith(QLatin1Char('-')) && !hasNonZeroDigit(text))
            text.remove(0, 1);  // no "-0.00"
        return text;
    }
    return formatPicture(value, format);
}

}  // namespace report
