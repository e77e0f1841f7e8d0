/*
 * Implements the type tests of FieldDef and the Field handle, which holds only a dataset pointer
 * and a column index and forwards every read and write to that dataset. Reads come from the edit
 * buffer while the current row is being edited, otherwise from the stored row. Every setter ends
 * in setBufferValue. Presentation setters pass the field name so the dataset keeps them by name,
 * while the getters ask by index.
 */
#include "data/Field.h"

#include <cmath>

#include "data/Dataset.h"
#include "data/RowStore.h"
#include "data/ValueText.h"

namespace data {

bool FieldDef::isText() const {
    return type == jet::ColumnType::Text || type == jet::ColumnType::Memo;
}

bool FieldDef::isNumeric() const {
    switch (type) {
        case jet::ColumnType::Counter:
        case jet::ColumnType::Integer:
        case jet::ColumnType::SmallInt:
        case jet::ColumnType::Decimal:
        case jet::ColumnType::Double:
            return true;
        default:
            return false;
    }
}

bool FieldDef::isFloat() const {
    return type == jet::ColumnType::Decimal || type == jet::ColumnType::Double;
}

bool FieldDef::isDate() const {
    return type == jet::ColumnType::DateTime;
}

bool FieldDef::isBool() const {
    return type == jet::ColumnType::Bool;
}

const FieldDef& Field::def() const {
    return dataset_->fieldDef(index_);
}

// The active check runs first. The current row is then read from the edit buffer when the dataset
// marks it as the row being edited, so values typed but not yet posted are what the field shows.
jet::Value Field::value() const {
    dataset_->requireActive();
    if (dataset_->editingRow(dataset_->currentRow()))
        return dataset_->bufferValue(index_);
    return dataset_->valueAt(dataset_->currentRow(), index_);
}

bool Field::isNull() const {
    return value().isNull();
}
QVariant Field::variant() const {
    return valueVariant(value());
}
QString Field::asString() const {
    return valueText(value());
}
std::string Field::asText() const {
    return asString().toStdString();
}
double Field::asFloat() const {
    return value().toDouble();
}
std::int64_t Field::asInteger() const {
    return value().toInt();
}
bool Field::asBoolean() const {
    return value().toBool();
}

// A null becomes an invalid QDateTime, and asDate then yields an invalid QDate.
QDateTime Field::asDateTime() const {
    jet::Value v = value();
    if (v.isNull())
        return {};
    jet::DateTime t = v.toDate();
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

QDate Field::asDate() const {
    return asDateTime().date();
}

// Scaling to ten-thousandths in long double before std::nearbyint keeps extra digits through the
// step. nearbyint follows the current rounding mode, which by default is to nearest with ties to
// even. Example: 1.23456 scales to 12345.6, rounds to 12346 and gives 1.2346.
double roundCurrency(double value) {
    // Scaled in extended precision and rounded to nearest, ties to even.
    const long double scaled = static_cast<long double>(value) * 10000.0L;
    return static_cast<double>(std::nearbyint(scaled) / 10000.0L);
}

double Field::asCurrency() const {
    return roundCurrency(asFloat());
}

// In edit state the value comes from the store at editRowId_, bypassing the buffer, so it is the
// value before any change; browse and other states fall back to value().
jet::Value Field::oldValue() const {
    dataset_->requireActive();
    switch (dataset_->state()) {
        case State::Insert:
            return {};
        case State::Edit:
            return dataset_->store_->value(dataset_->editRowId_, index_);
        default:
            return value();
    }
}

// Every setter below ends in this call.
void Field::setValue(const jet::Value& value) {
    dataset_->setBufferValue(index_, value);
}
void Field::setVariant(const QVariant& value) {
    setValue(variantValue(value));
}
void Field::setAsString(const QString& text) {
    setValue(parseForField(def(), text));
}
void Field::setAsFloat(double value) {
    setValue(jet::Value::real(value));
}
void Field::setAsInteger(std::int64_t value) {
    setValue(jet::Value::integer(value));
}
void Field::setAsBoolean(bool value) {
    setValue(jet::Value::boolean(value));
}
// An invalid date or date-time is written as null rather than converted.
void Field::setAsDateTime(const QDateTime& value) {
    setValue(value.isValid() ? variantValue(QVariant(value)) : jet::Value());
}
void Field::setAsDate(const QDate& value) {
    setValue(value.isValid() ? variantValue(QVariant(value)) : jet::Value());
}
void Field::setAsCurrency(double value) {
    setValue(jet::Value::real(roundCurrency(value)));
}
void Field::clear() {
    setValue(jet::Value());
}

QString Field::displayLabel() const {
    return dataset_->displayLabel(index_);
}
void Field::setDisplayLabel(const QString& label) {
    dataset_->setDisplayLabel(name(), label);
}
QString Field::displayFormat() const {
    return dataset_->displayFormat(index_);
}
void Field::setDisplayFormat(const QString& format) {
    dataset_->setDisplayFormat(name(), format);
}
bool Field::isVisible() const {
    return dataset_->isFieldVisible(index_);
}
void Field::setVisible(bool visible) {
    dataset_->setFieldVisible(name(), visible);
}
bool Field::isReadOnly() const {
    return dataset_->isFieldReadOnly(index_);
}
void Field::setReadOnly(bool readOnly) {
    dataset_->setFieldReadOnly(name(), readOnly);
}

// The display format applies only to Int and Double values; nulls, texts, dates and other types go
// to valueText unchanged.
QString Field::displayText() const {
    jet::Value v = value();
    const QString format = displayFormat();
    if (!format.isEmpty() &&
        (v.type() == jet::Value::Type::Int || v.type() == jet::Value::Type::Double))
        return formatNumber(v.toDouble(), format);
    return valueText(v);
}

}  // namespace data
