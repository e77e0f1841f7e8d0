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

// |value| with `decimals` decimals, rounded half away from zero as the number reads in
// fifteen significant digits: 216.135 (stored as 216.13499...) gives "216.14", as on a
// calculator, not "216.13".
QString fixedText(double value, int decimals) {
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(1, 1);  // the point: 15 digits, the first before the point
    const int exponent = e.mid(ePos + 1).toInt();
    // Digits before the point: exponent + 1 (none or fewer when the number is small).
    const int keep = exponent + 1 + decimals;  // significant digits that stay
    QString kept;
    if (keep >= digits.size()) {
        kept = digits + QString(keep - digits.size(), QLatin1Char('0'));
    } else if (keep >= 0) {
        kept = digits.left(keep);
        if (digits[keep] >= QLatin1Char('5')) {
            // Carry the rounding up through the kept digits.
            int i = static_cast<int>(kept.size()) - 1;
            for (; i >= 0; --i) {
                if (kept[i] == QLatin1Char('9')) {
                    kept[i] = QLatin1Char('0');
                } else {
                    kept[i] = QChar(kept[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                kept.prepend(QLatin1Char('1'));
        }
    }
    // kept holds the number times 10^decimals; pad to have at least one whole digit.
    while (kept.size() < decimals + 1)
        kept.prepend(QLatin1Char('0'));
    const qsizetype wholeDigits = kept.size() - decimals;
    QString out = kept.left(wholeDigits);
    while (out.size() > 1 && out.startsWith(QLatin1Char('0')))
        out.remove(0, 1);
    if (decimals > 0)
        out += QLatin1Char('.') + kept.mid(wholeDigits);
    return out;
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

    QString text = fixedText(value, maxDecimals);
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
        const QString flags = m.captured(1);
        if (m.captured(4).compare(QLatin1String("f"), Qt::CaseInsensitive) == 0) {
            const int decimals = m.captured(3).isEmpty() ? 6 : m.captured(3).toInt();
            const QString digits = fixedText(value, decimals);
            const QString sign = value < 0 && hasNonZeroDigit(digits) ? QStringLiteral("-")
                                 : flags.contains(QLatin1Char('+'))   ? QStringLiteral("+")
                                 : flags.contains(QLatin1Char(' '))   ? QStringLiteral(" ")
                                                                      : QString();
            const int width = m.captured(2).toInt();
            const qsizetype pad = std::max<qsizetype>(0, width - sign.size() - digits.size());
            if (flags.contains(QLatin1Char('-')))
                return sign + digits + QString(pad, QLatin1Char(' '));
            if (flags.contains(QLatin1Char('0')))
                return sign + QString(pad, QLatin1Char('0')) + digits;
            return QString(pad, QLatin1Char(' ')) + sign + digits;
        }
        QString text = QString::asprintf(qPrintable(format), value);
        if (text.startsWith(QLatin1Char('-')) && !hasNonZeroDigit(text))
            text.remove(0, 1);  // no "-0e+00"
        return text;
    }
    return formatPicture(value, format);
}

}  // namespace report
