/*
 * Formats cell values for display: parsePattern reads a number pattern into a Pattern of prefix,
 * suffix, digit counts and grouping, and formatNumber renders a double through it. displayText
 * chooses the form by the value's type and sends numbers to formatNumber. A pattern without any
 * '0' or '#' is not a number pattern and comes back as the text itself. Thousands are grouped with
 * spaces.
 */
#include "browse/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace browse {

namespace {

struct Pattern {
    QString prefix;
    QString suffix;
    // Counts '0' and '#' alike: "0.0#" gives minDecimals 1 and maxDecimals 2.
    int minInt = 0;       // '0' before the point
    int minDecimals = 0;  // '0' after the point
    int maxDecimals = 0;  // '0' and '#' after the point
    bool thousands = false;
    // Set once any '0' or '#' is seen in the number part; without it the pattern is copied as
    // text.
    bool valid = false;
};

// Takes two passes: the first cuts the text at the first ';' outside quotes, the second sorts each
// character into prefix, number or suffix. "#,##0.00 kg" gives thousands, minInt 1, two decimals
// both forced, and the suffix " kg".
Pattern parsePattern(const QString& full) {
    Pattern p;
    QString text = full;
    // Only the first section counts.
    bool quoted = false;
    QChar quote;
    // Quotes are tracked here too, so a ';' inside quoted text does not end the section.
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (quoted) {
            if (c == quote)
                quoted = false;
        } else if (c == '\'' || c == '"') {
            quoted = true;
            quote = c;
        } else if (c == ';') {
            text = text.left(i);
            break;
        }
    }
    bool inNumber = false, afterNumber = false, afterPoint = false;
    quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (quoted) {
            if (c == quote) {
                quoted = false;
            } else {
                (inNumber || afterNumber ? p.suffix : p.prefix) += c;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quoted = true;
            quote = c;
            // A quote ends the number part, so digits after it are copied into the suffix rather
            // than read as placeholders.
            if (inNumber)
                afterNumber = true, inNumber = false;
            continue;
        }
        bool placeholder = c == '0' || c == '#';
        // A '.' or ',' joins the number only inside it or right before a placeholder, so in "No.
        // 0" the point stays part of the prefix.
        bool numberChar =
            placeholder ||
            ((c == '.' || c == ',') &&
             (inNumber || (i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == '#'))));
        // Once the number part has ended, placeholders are plain text: in "0 x 0" the second '0'
        // goes into the suffix.
        if (numberChar && !afterNumber) {
            inNumber = true;
            p.valid = p.valid || placeholder;
            if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                if (!afterPoint)
                    p.thousands = true;
            } else if (afterPoint) {
                // A '0' after the point raises the forced decimals up to the count so far, so
                // "0.#0" forces both decimals.
                ++p.maxDecimals;
                if (c == '0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == '0') {
                ++p.minInt;
            }
            continue;
        }
        if (inNumber) {
            inNumber = false;
            afterNumber = true;
        }
        (afterNumber ? p.suffix : p.prefix) += c;
    }
    return p;
}

// Puts a space before each group of three digits counted from the right: "1234567" gives "1 234
// 567".
QString groupThousands(const QString& digits) {
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QChar(' ');
        out += digits[i];
    }
    return out;
}

}  // namespace

QString formatNumber(double value, const QString& pattern) {
    // NaN and the infinities skip the pattern and keep Qt's own text.
    if (!std::isfinite(value))
        return QString::number(value);
    Pattern p = parsePattern(pattern);
    // An empty pattern gives up to 15 significant digits; a pattern with no placeholders is
    // returned as it stands instead of any number.
    if (pattern.isEmpty() || !p.valid) {
        QString s = QString::number(value, 'g', 15);
        return pattern.isEmpty() ? s : pattern;
    }
    bool negative = value < 0;
    // Fixed text with the largest number of decimals, then trailing optional zeros dropped.
    QString fixed = QString::number(std::fabs(value), 'f', p.maxDecimals);
    QString intPart = fixed, decPart;
    int point = fixed.indexOf('.');
    if (point >= 0) {
        intPart = fixed.left(point);
        decPart = fixed.mid(point + 1);
    }
    while (decPart.size() > p.minDecimals && decPart.endsWith('0'))
        decPart.chop(1);
    // Leading zeros: "0" only when the pattern asks for an integer digit.
    while (intPart.size() > 1 && intPart.startsWith('0'))
        intPart.remove(0, 1);
    // With no forced integer digit a zero integer part is left out: 0.5 through "#.00" gives
    // ".50".
    if (intPart == "0" && p.minInt == 0)
        intPart.clear();
    while (intPart.size() < p.minInt)
        intPart.prepend('0');
    if (p.thousands)
        intPart = groupThousands(intPart);
    QString number = intPart;
    if (!decPart.isEmpty())
        number += '.' + decPart;
    // A value that rounds away completely, such as 0.001 through "#.##", still shows "0".
    if (number.isEmpty())
        number = "0";
    bool allZero = true;
    for (QChar c : number) {
        if (c.isDigit() && c != '0')
            allZero = false;
    }
    // The sign is left off when every shown digit is zero, so -0.001 through "0.00" gives "0.00"
    // and not "-0.00".
    if (negative && !allZero)
        number.prepend('-');
    return p.prefix + number + p.suffix;
}

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

QString displayText(const QVariant& value, const QString& numberPattern) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("+") : QStringLiteral("-");
        case QMetaType::QDate:
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        case QMetaType::QDateTime: {
            QDateTime dt = value.toDateTime();
            // A date-time at midnight shows only its date.
            if (dt.time() == QTime(0, 0))
                return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
            return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        }
        default:
            break;
    }
    if (isNumeric(value)) {
        // Integers with no pattern keep their own text; doubles and floats always go through
        // formatNumber, which gives up to 15 significant digits when the pattern is empty.
        if (numberPattern.isEmpty() && value.typeId() != QMetaType::Double &&
            value.typeId() != QMetaType::Float)
            return value.toString();
        return formatNumber(value.toDouble(), numberPattern);
    }
    return value.toString();
}

}  // namespace browse
