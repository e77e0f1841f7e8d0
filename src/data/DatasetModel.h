#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include "data/Dataset.h"

namespace data {

// A table model over a dataset: one row per row of the dataset (filter and
// sort applied), one column per field. Values are read from the dataset's
// memory; the statement is never run for painting. The model follows the
// dataset's signals (open, close, reset, insert, delete, changed rows, the
// edit buffer) and reports the dataset's cursor as currentRowChanged; a view
// moves the dataset with setCurrentRow.
//
// Roles: DisplayRole is the display text (display format applied), EditRole and
// ValueRole the value as QVariant (invalid for null), TextAlignmentRole right
// for numbers; header: the fields' display labels, FieldNameRole the name.
// setData edits the dataset's row (moving to it, entering edit state).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { ValueRole = Qt::UserRole + 1, FieldNameRole, IsNullRole };

    explicit DatasetModel(QObject* parent = nullptr);
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);

    int currentRow() const;
    bool setCurrentRow(int row);
    int fieldColumn(std::string_view name) const;  // -1 when absent

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);
    void stateChanged(data::State state);

private:
    void connectDataset();
    void onReset();
    void onInserted(int row);
    void onRemoved(int row);
    void onChanged(int row);

    QPointer<Dataset> dataset_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace data
