#pragma once

#include <cstdint>
#include <string>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "jet/Column.h"
#include "jet/Value.h"

namespace data {

class Dataset;

// A money value as the program keeps it: four decimals, halves to the even digit.
double roundCurrency(double value);

// What a dataset knows about one of its columns. The type and width are the
// declared ones when the statement reads a table column, else what the SQL
// layer reports for the expression.
struct FieldDef {
    std::string name;
    std::string table;  // base table when known
    jet::ColumnType type = jet::ColumnType::Unknown;
    int size = 0;  // width of text fields
    int precision = 0;
    int scale = 0;
    bool key = false;            // part of the primary key of the table written back
    bool autoIncrement = false;  // filled by the database on insert
    bool lookup = false;         // a lookup field (Dataset::addLookupField), not written back

    bool isText() const;     // Text, Memo
    bool isNumeric() const;  // Counter, Integer, SmallInt, Decimal, Double
    bool isFloat() const;    // Decimal, Double
    bool isDate() const;     // DateTime
    bool isBool() const;     // Bool
};

// A field of the current row of a dataset: a light handle (dataset, column)
// that may be copied freely. It reads the current row, or the edit buffer while
// the dataset is in edit or insert state; the setters need one of those states.
// Conversions follow the SQL layer: a null reads as 0, "" or false.
class Field {
public:
    Field(Dataset* dataset, int index) : dataset_(dataset), index_(index) {}

    Dataset* dataset() const { return dataset_; }
    int index() const { return index_; }
    const FieldDef& def() const;
    const std::string& name() const { return def().name; }
    QString fieldName() const { return QString::fromStdString(def().name); }
    jet::ColumnType type() const { return def().type; }
    int size() const { return def().size; }

    bool isNull() const;
    jet::Value value() const;
    QVariant variant() const;  // null -> invalid QVariant; dates -> QDateTime (QDate without time)
    QString asString() const;  // numbers without trailing zeros, dates as dd.MM.yyyy[ hh:mm:ss]
    std::string asText() const;
    double asFloat() const;
    std::int64_t asInteger() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    // Money as the program keeps it: four decimals, halves to the even digit.
    double asCurrency() const;
    // The value the row had before the current edit: the stored value in edit
    // state, null in insert state, the value itself in browse state.
    jet::Value oldValue() const;

    // Setters convert to the field's type: text to a number or date for such
    // fields ("" gives null there), text longer than the width is cut to it.
    void setValue(const jet::Value& value);
    void setVariant(const QVariant& value);
    void setAsString(const QString& text);
    void setAsFloat(double value);
    void setAsInteger(std::int64_t value);
    void setAsBoolean(bool value);
    void setAsDateTime(const QDateTime& value);
    void setAsDate(const QDate& value);
    void setAsCurrency(double value);  // rounded as asCurrency reads
    void clear();                      // sets null

    // Presentation, kept by name across reopens of the dataset.
    QString displayLabel() const;  // the field name when none was given
    void setDisplayLabel(const QString& label);
    QString displayFormat() const;  // "0.##", "0.00", "#,##0.00", ... empty: plain
    void setDisplayFormat(const QString& format);
    bool isVisible() const;
    void setVisible(bool visible);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    QString displayText() const;  // the value as shown: display format applied, "" for null

private:
    Dataset* dataset_;
    int index_;
};

}  // namespace data
