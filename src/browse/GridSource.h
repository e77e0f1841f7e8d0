#pragma once

#include <QAbstractTableModel>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "browse/FilterExpression.h"
#include "jet/Connection.h"

namespace browse {

enum class FieldKind { Text, Number, Date, Bool, Other };

// One column of the client sort, by field index, in order of precedence.
struct SortKey {
    int field = -1;
    bool descending = false;
};

// The filter of one field, as the grid's filter row holds it.
struct ColumnFilter {
    int field = -1;
    FilterExpression expression;
};

// A row's lasting identity: stays valid while the rows are sorted and filtered.
using Bookmark = QVariant;

// The statement under a sheet's rows with its parameters: what a filter cell's
// drop-down list is built over.
struct ValueListSource {
    jet::Connection* connection = nullptr;
    QString statement;
    jet::Params params;
};

// What the grid needs from the rows it shows beyond a plain item model: the fields,
// the client sort and filter, bookmarks and the statement behind the rows. The model
// holds the rows as they are shown (sorted and filtered) with one column per field;
// its Qt::EditRole gives the raw value of a cell and setData(EditRole) edits and posts
// it. Sorting and filtering reset the model.
class GridSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~GridSource() override;

    virtual QAbstractItemModel* model() const = 0;
    virtual int fieldCount() const;
    virtual QString fieldName(int field) const;
    // The caption a field goes by in the program's lists (the table properties, the
    // group tree); the field name when none was given.
    virtual QString displayLabel(int field) const { return fieldName(field); }
    virtual FieldKind fieldKind(int field) const = 0;
    // Case-insensitive; -1 when absent.
    int fieldIndex(const QString& name) const;

    virtual void setSort(const std::vector<SortKey>& keys) = 0;
    virtual void setFilters(const std::vector<ColumnFilter>& filters) = 0;

    virtual Bookmark bookmark(int row) const = 0;
    // -1 when the row is not shown (filtered out or deleted).
    virtual int rowOf(const Bookmark& bookmark) const = 0;
    // The rows of many bookmarks at once (one pass over the rows), -1 for those not shown.
    virtual std::vector<int> rowsOf(const std::vector<Bookmark>& bookmarks) const;

    // The grid's current row moved (the dataset's cursor follows it).
    virtual void setCurrentRow(int row) { (void)row; }
    // The row the rows' own cursor stands on; -1 when they keep none.
    virtual int sourceRow() const { return -1; }

    virtual std::optional<ValueListSource> valueListSource() const { return std::nullopt; }

    // Deletes the record of a shown row (a dataset deletes it from the database); false
    // with the reason when the rows cannot delete it or refused.
    virtual bool deleteRow(int row, QString* error = nullptr);

    // The raw value of a cell of the shown rows.
    QVariant value(int row, int field) const;

signals:
    // The rows' own cursor moved (the program moved the dataset); the grid follows.
    void currentRowMoved(int row);
};

// The rows of any item model, sorted and filtered here. Field names are the model's
// horizontal header texts; bookmarks are the values of a key field when one is set,
// else the model's row numbers.
class ModelGridSource : public GridSource {
    Q_OBJECT
public:
    explicit ModelGridSource(QAbstractItemModel* fields, QObject* parent = nullptr);
    ~ModelGridSource() override;

    QAbstractItemModel* model() const override;
    QAbstractItemModel* sourceModel() const { return source_; }
    FieldKind fieldKind(int field) const override;
    void setFieldKind(int field, FieldKind kind);
    QString displayLabel(int field) const override;
    void setDisplayLabel(int field, const QString& label);
    void setKeyField(int field) { keyField_ = field; }

    void setSort(const std::vector<SortKey>& keys) override;
    void setFilters(const std::vector<ColumnFilter>& filters) override;
    Bookmark bookmark(int row) const override;
    int rowOf(const Bookmark& bookmark) const override;
    std::optional<ValueListSource> valueListSource() const override { return valueList_; }
    void setValueListSource(std::optional<ValueListSource> source) {
        valueList_ = std::move(source);
    }

    // The model row behind a shown row.
    int sourceRow(int row) const;
    bool deleteRow(int row, QString* error = nullptr) override;

private:
    class Rows;
    void rebuild();

    QAbstractItemModel* source_;
    Rows* rows_;
    std::vector<SortKey> sort_;
    std::vector<ColumnFilter> filters_;
    std::vector<std::optional<FieldKind>> kinds_;
    std::vector<QString> labels_;
    int keyField_ = -1;
    std::optional<ValueListSource> valueList_;
};

}  // namespace browse
