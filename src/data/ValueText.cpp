/*
 * Converts values between the row store's cells, jet values, Qt variants and text. Cells and jet
 * values take parallel paths: cellVariant and valueVariant give QVariants, cellText and valueText
 * plain text, displayText adds number formats, and variantValue goes back from a QVariant. Text a
 * user types goes through parseForField, and coerce uses fit to shape any value to a field's type
 * before rounding money. Dates travel as jet serial numbers and become QDate or QDateTime by way
 * of jet::DateTime.
 */
#include "data/ValueText.h"

#include <cmath>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "data/Compare.h"
#include "data/Errors.h"

namespace data {

namespace {

QDateTime serialToDateTime(double serial) {
    jet::DateTime t = jet::DateTime::fromSerial(serial);
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

QString dateText(double serial) {
    jet::DateTime t = jet::DateTime::fromSerial(serial);
    QString s = QDate(t.year, t.month, t.day).toString(QStringLiteral("dd.MM.yyyy"));
    // The time is appended only when hasTime says the serial has one, so a date without a time
    // shows as "dd.MM.yyyy" alone.
    if (t.hasTime())
        s += QTime(t.hour, t.minute, t.second).toString(QStringLiteral(" hh:mm:ss"));
    return s;
}

jet::DateTime toJet(const QDateTime& dt) {
    jet::DateTime t;
    t.year = dt.date().year();
    t.month = dt.date().month();
    t.day = dt.date().day();
    t.hour = dt.time().hour();
    t.minute = dt.time().minute();
    t.second = dt.time().second();
    return t;
}

QString shortest(double v) {
    // Doubles are written by jet::Value::toText, so the text shown for a number matches the jet
    // layer's form.
    return QString::fromStdString(jet::Value::real(v).toText());
}

bool parseDate(const QString& text, jet::DateTime& out) {
    const QString t = text.trimmed();
    // Formats are tried in order and the first that reads the whole trimmed text wins: dotted
    // day-first forms with time, then without, then two-digit years, then ISO forms.
    for (const char* f : {"d.M.yyyy H:m:s", "d.M.yyyy H:m", "d.M.yyyy", "d.M.yy",
                          "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"}) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            // Qt reads two-digit years into 1900 to 1999; years below 1930 move a century on, so
            // "1.2.29" is 2029 and "1.2.30" stays 1930.
            if (QString::fromLatin1(f) == QLatin1String("d.M.yy") && dt.date().year() < 1930)
                dt = dt.addYears(100);
            out = toJet(dt);
            return true;
        }
    }
    return false;
}

}  // namespace

QString formatNumber(double value, const QString& format) {
    if (format.isEmpty())
        return shortest(value);
    // The format splits at the first '.': a ',' before it turns grouping on, the '0's before it
    // set the fewest integer digits, the '0's after it the decimals always shown and the '#'s the
    // further decimals allowed.
    const qsizetype dot = format.indexOf(u'.');
    const QString intPart = dot < 0 ? format : format.left(dot);
    const QString fracPart = dot < 0 ? QString() : format.mid(dot + 1);
    const bool group = intPart.contains(u',');
    const int minInt = int(intPart.count(u'0'));
    const int minDec = int(fracPart.count(u'0'));
    const int maxDec = minDec + int(fracPart.count(u'#'));
    // The absolute value is rounded to the most decimals; the sign is added only at the end.
    QString s = QString::number(std::fabs(value), 'f', maxDec);
    // Trailing zeros beyond minDec are cut. With "0.##", 2.50 becomes "2.5", and 3.00 becomes "3"
    // once the lone point is dropped.
    if (maxDec > minDec) {
        qsizetype cut = s.size();
        const qsizetype point = s.indexOf(u'.');
        while (cut > point + 1 + minDec && s[cut - 1] == u'0')
            --cut;
        if (cut == point + 1)
            --cut;  // no decimals left: drop the point
        s.truncate(cut);
    }
    qsizetype point = s.indexOf(u'.');
    QString whole = point < 0 ? s : s.left(point);
    const QString rest = point < 0 ? QString() : s.mid(point);
    // With no '0' in the integer part, a lone zero before decimals is dropped: "#.00" shows 0.5 as
    // ".50".
    if (whole == QLatin1String("0") && minInt == 0 && !rest.isEmpty())
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (group) {
        // Commas go in every three digits from the right and never before the first digit:
        // "1234567" becomes "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString out = whole + rest;
    // The minus sign is left off when every digit is zero, so -0.001 with "0.00" shows "0.00", not
    // "-0.00".
    bool zero = true;
    for (QChar c : out)
        if (c.isDigit() && c != u'0')
            zero = false;
    if (value < 0 && !zero)
        out.prepend(u'-');
    return out;
}

QVariant cellVariant(const Cell& cell) {
    switch (cell.tag) {
        case Tag::Null:
            return QVariant();
        case Tag::False:
            return QVariant(false);
        case Tag::True:
            return QVariant(true);
        // Int32 cells give an int variant and Int64 cells a qlonglong; valueVariant has one
        // integer type and always gives qlonglong.
        case Tag::Int32:
            return QVariant(int(cell.i));
        case Tag::Int64:
            return QVariant(qlonglong(cell.i));
        case Tag::Double:
            return QVariant(cell.d);
        case Tag::Date: {
            QDateTime dt = serialToDateTime(cell.d);
            // A date at exactly midnight comes out as a QDate and any other as a QDateTime, so
            // date-only values carry no time.
            if (dt.time() == QTime(0, 0))
                return QVariant(dt.date());
            return QVariant(dt);
        }
        case Tag::Text:
            return QVariant(QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size())));
        case Tag::Blob:
            // Blob cells give a QByteArray with a copy of the raw bytes from the store.
            return QVariant(QByteArray(cell.bytes.data(), qsizetype(cell.bytes.size())));
    }
    return QVariant();
}

QVariant valueVariant(const jet::Value& value) {
    switch (value.type()) {
        case jet::Value::Type::Null:
            return QVariant();
        case jet::Value::Type::Bool:
            return QVariant(value.toBool());
        case jet::Value::Type::Int:
            return QVariant(qlonglong(value.toInt()));
        case jet::Value::Type::Double:
            return QVariant(value.toDouble());
        case jet::Value::Type::Date: {
            QDateTime dt = serialToDateTime(value.toDouble());
            if (dt.time() == QTime(0, 0))
                return QVariant(dt.date());
            return QVariant(dt);
        }
        case jet::Value::Type::Text:
            return QVariant(QString::fromStdString(value.toText()));
        case jet::Value::Type::Blob:
            return QVariant(QByteArray::fromStdString(value.toText()));
    }
    return QVariant();
}

jet::Value variantValue(const QVariant& v) {
    // Both an invalid variant and a null one of any type give a null value.
    if (!v.isValid() || v.isNull())
        return jet::Value();
    switch (v.metaType().id()) {
        case QMetaType::Bool:
            return jet::Value::boolean(v.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            // Every listed integer type, signed or unsigned, is read through toLongLong.
            return jet::Value::integer(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return jet::Value::real(v.toDouble());
        case QMetaType::QDate:
            // A QDate becomes a date at midnight, which cellVariant and valueVariant turn back
            // into a QDate.
            return jet::Value::date(toJet(QDateTime(v.toDate(), QTime(0, 0))));
        case QMetaType::QDateTime:
            return jet::Value::date(toJet(v.toDateTime()));
        case QMetaType::QByteArray:
            return jet::Value::blob(v.toByteArray().toStdString());
        default:
            // Types not listed, QString among them, become text through toString.
            return jet::Value::text(v.toString().toStdString());
    }
}

QString cellText(const Cell& cell) {
    switch (cell.tag) {
        case Tag::Null:
            return QString();
        case Tag::False:
            // Yes/no values read "True" or "False" rather than a number, the same as valueText.
            return QStringLiteral("False");
        case Tag::True:
            return QStringLiteral("True");
        case Tag::Int32:
        case Tag::Int64:
            return QString::number(cell.i);
        case Tag::Double:
            return shortest(cell.d);
        case Tag::Date:
            return dateText(cell.d);
        case Tag::Text:
        case Tag::Blob:
            return QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size()));
    }
    return QString();
}

QString valueText(const jet::Value& value) {
    switch (value.type()) {
        case jet::Value::Type::Null:
            return QString();
        case jet::Value::Type::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case jet::Value::Type::Int:
            return QString::number(value.toInt());
        case jet::Value::Type::Double:
            return shortest(value.toDouble());
        case jet::Value::Type::Date:
            return dateText(value.toDouble());
        case jet::Value::Type::Text:
        case jet::Value::Type::Blob:
            return QString::fromStdString(value.toText());
    }
    return QString();
}

QString displayText(const Cell& cell, const QString& format) {
    // Formats apply only to integer and double cells, so yes/no and date cells keep their plain
    // text even when the field has a format.
    if (!format.isEmpty() &&
        (cell.tag == Tag::Int32 || cell.tag == Tag::Int64 || cell.tag == Tag::Double))
        return formatNumber(cell.number(), format);
    return cellText(cell);
}

jet::Value parseForField(const FieldDef& field, const QString& text) {
    // Text fields keep the text untrimmed and unchecked, only cut to the field's size in UTF-16
    // units; an empty text stays an empty text, not null.
    if (field.isText()) {
        QString t = text;
        if (field.size > 0 && t.size() > field.size)
            t.truncate(field.size);
        return jet::Value::text(t.toStdString());
    }
    const QString t = text.trimmed();
    // For every other kind of field, white space alone means null.
    if (t.isEmpty())
        return jet::Value();
    if (field.isNumeric()) {
        double d = 0;
        if (!parseNumber(t.toStdString(), d))
            throw Error("\"" + text.toStdString() + "\" is not a number for " + field.name);
        // Whole-number fields take a number only when it has no fraction: a value read as 12.0
        // gives 12, while 12.5 throws.
        if (!field.isFloat()) {
            if (d != std::trunc(d))
                throw Error("\"" + text.toStdString() + "\" is not a whole number for " +
                            field.name);
            return jet::Value::integer(std::int64_t(d));
        }
        return jet::Value::real(d);
    }
    if (field.isDate()) {
        jet::DateTime dt;
        if (!parseDate(t, dt))
            throw Error("\"" + text.toStdString() + "\" is not a date for " + field.name);
        return jet::Value::date(dt);
    }
    if (field.isBool()) {
        // The words are matched after lowering: "-1" and "1" read as yes, "-" and "0" as no.
        const QString l = t.toLower();
        if (l == QLatin1String("true") || l == QLatin1String("yes") || l == QLatin1String("+") ||
            l == QLatin1String("-1") || l == QLatin1String("1"))
            return jet::Value::boolean(true);
        if (l == QLatin1String("false") || l == QLatin1String("no") || l == QLatin1String("-") ||
            l == QLatin1String("0"))
            return jet::Value::boolean(false);
        throw Error("\"" + text.toStdString() + "\" is not yes or no for " + field.name);
    }
    // Fields of no kind tested above keep the untrimmed text.
    return jet::Value::text(text.toStdString());
}

namespace {

jet::Value fit(const FieldDef& field, const jet::Value& value) {
    if (value.isNull())
        return value;
    // Text given to a typed field that is neither unknown nor blob is parsed as if a user had
    // typed it, so its errors throw from here.
    if (value.type() == jet::Value::Type::Text && !field.isText() &&
        field.type != jet::ColumnType::Unknown && field.type != jet::ColumnType::Blob)
        return parseForField(field, QString::fromStdString(value.toText()));
    if (field.isText()) {
        // A value that is not text is first written as its plain text and then parsed, which also
        // cuts it to the field's width.
        if (value.type() != jet::Value::Type::Text)
            return parseForField(field, valueText(value));
        std::string s = value.toText();
        if (field.size > 0) {
            QString q = QString::fromStdString(s);
            if (q.size() > field.size)
                return jet::Value::text(q.left(field.size).toStdString());
        }
        return value;
    }
    if (field.isBool() && value.type() != jet::Value::Type::Bool)
        return jet::Value::boolean(value.toBool());
    if (field.isDate() && value.type() != jet::Value::Type::Date)
        return jet::Value::date(jet::DateTime::fromSerial(value.toDouble()));
    if (field.isNumeric() && !field.isFloat() && value.type() == jet::Value::Type::Double)
        return jet::Value::integer(value.toInt());
    if (field.isFloat() && value.type() == jet::Value::Type::Int)
        return jet::Value::real(value.toDouble());
    // Values already of the field's kind pass unchanged.
    return value;
}

}  // namespace

jet::Value coerce(const FieldDef& field, const jet::Value& value) {
    // Rounding comes after fit, so a text typed into a money column is parsed first and then
    // rounded.
    jet::Value v = fit(field, value);
    // A decimal column of at most four places holds money: four decimals are kept.
    if (field.type == jet::ColumnType::Decimal && field.scale > 0 && field.scale <= 4 &&
        v.type() == jet::Value::Type::Double)
        return jet::Value::real(roundCurrency(v.toDouble()));
    return v;
}

}  // namespace data
