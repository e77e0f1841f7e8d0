/*
 * Writes a double as calculator text: NAN, INF and zero as fixed words, other values rounded to 15
 * significant digits and written plainly or in exponent form.
 */
#include "output/calc/ResultFormat.h"

#include <cmath>

namespace output::calc {

QString formatResult(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    if (value == 0) {
        return QStringLiteral("0");  // also for -0
    }
    // Rounded to 15 significant digits: "d.dddddddddddddde[+-]XX".
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    const int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0')) {
        digits.chop(1);
    }
    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (exponent >= 15 || exponent < -5) {
        out += digits.left(1);
        if (digits.size() > 1) {
            out += u'.' + digits.mid(1);
        }
        out += u'E' + QString::number(exponent);
        return out;
    }
    if (exponent >= 0) {
        const qsizetype intDigits = exponent + 1;
        if (digits.size() <= intDigits) {
            out += digits + QString(intDigits - digits.size(), u'0');
        } else {
            // With digits "12345" and exponent 3, the four integer digits give "1234.5".
            out += digits.left(intDigits) + u'.' + digits.mid(intDigits);
        }
        return out;
    }
    // 0.00123 has exponent -3 and digits "123", so two zeros after "0." give "0.00123".
    out += QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    return out;
}

}  // namespace output::calc
