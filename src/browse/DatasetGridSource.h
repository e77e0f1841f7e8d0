#pragma once

#include <QPointer>

#include "browse/GridSource.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"

namespace browse {

// The grid over a dataset of the data layer: the dataset sorts and filters its rows on
// the client, the grid's current row is the dataset's cursor, and a row's bookmark is
// the list of its key values (the dataset's key fields), which finds the row again
// after any sort, filter or reopen without moving the cursor.
class DatasetGridSource : public GridSource {
    Q_OBJECT
public:
    explicit DatasetGridSource(data::Dataset* dataset, QObject* parent = nullptr);

    data::Dataset* dataset() const { return dataset_; }
    data::DatasetModel* datasetModel() const { return model_; }

    QAbstractItemModel* model() const override;
    QString fieldName(int field) const override;
    QString displayLabel(int field) const override;
    FieldKind fieldKind(int field) const override;
    void setSort(const std::vector<SortKey>& keys) override;
    void setFilters(const std::vector<ColumnFilter>& filters) override;
    Bookmark bookmark(int row) const override;
    int rowOf(const Bookmark& bookmark) const override;
    void setCurrentRow(int row) override;
    int sourceRow() const override;
    bool deleteRow(int row, QString* error = nullptr) override;
    std::optional<ValueListSource> valueListSource() const override;

private:
    QPointer<data::Dataset> dataset_;
    data::DatasetModel* model_;
};

}  // namespace browse
