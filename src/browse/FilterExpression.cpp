/*
 * Turns a filter cell's text into the engine's data::ValueFilter and tests grid values against it.
 * Each QVariant is first converted into the data::Cell form the engine reads for stored cells.
 * parse keeps the text, any error message and the filter, and matches lets every value through
 * while no filter is held. Dates pass both ways through the engine's serial number: serialOf on
 * the way in, fromSerial in parseFilterDate on the way out.
 */
#include "browse/FilterExpression.h"

#include <string>

#include "data/DateText.h"
#include "data/Filter.h"
#include "jet/Value.h"

namespace browse {

namespace {

// Only whole seconds reach the serial; milliseconds are dropped.
double serialOf(const QDateTime& t) {
    jet::DateTime d;
    d.year = t.date().year();
    d.month = t.date().month();
    d.day = t.date().day();
    d.hour = t.time().hour();
    d.minute = t.time().minute();
    d.second = t.time().second();
    return d.toSerial();
}

// The value as the engine reads a stored cell; `text` holds the bytes of a text.
data::Cell cellOf(const QVariant& v, std::string& text) {
    data::Cell c;
    if (!v.isValid() || v.isNull())
        return c;
    switch (v.typeId()) {
        case QMetaType::Bool:
            c.tag = v.toBool() ? data::Tag::True : data::Tag::False;
            c.i = v.toBool() ? -1 : 0;
            return c;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            c.tag = data::Tag::Int64;
            c.i = v.toLongLong();
            return c;
        case QMetaType::Double:
        case QMetaType::Float:
            c.tag = data::Tag::Double;
            c.d = v.toDouble();
            return c;
        case QMetaType::QDate:
            if (!v.toDate().isValid())
                return c;
            c.tag = data::Tag::Date;
            // A bare date is taken at midnight.
            c.d = serialOf(QDateTime(v.toDate(), QTime(0, 0)));
            return c;
        case QMetaType::QDateTime:
            if (!v.toDateTime().isValid())
                return c;
            c.tag = data::Tag::Date;
            c.d = serialOf(v.toDateTime());
            return c;
        // Any other type, strings included, is tested as its text form.
        default:
            text = v.toString().toStdString();
            c.tag = data::Tag::Text;
            c.bytes = text;
            return c;
    }
}

}  // namespace

bool parseFilterDate(const QString& text, QDateTime& out, bool& hasTime) {
    double serial = 0;
    if (!data::parseDateText(text.toStdString(), serial, hasTime))
        return false;
    jet::DateTime d = jet::DateTime::fromSerial(serial);
    // hasTime comes from the engine's parser; the result is false when the parser rejects the text
    // or the serial's parts make no valid date and time.
    out = QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second));
    return out.isValid();
}

FilterExpression FilterExpression::parse(const QString& input) {
    FilterExpression f;
    f.text_ = input;
    auto filter = std::make_shared<data::ValueFilter>(input.toStdString());
    // An error and a filter can both be kept; the filter is kept only when the engine has
    // something to test.
    if (!filter->error().empty())
        f.error_ = QString::fromStdString(filter->error());
    if (!filter->empty())
        f.filter_ = std::move(filter);
    return f;
}

bool FilterExpression::matches(const QVariant& value) const {
    if (!filter_)
        return true;
    // Declared here so the text that cellOf fills outlives the accepts call.
    std::string text;
    return filter_->accepts(cellOf(value, text));
}

}  // namespace browse
