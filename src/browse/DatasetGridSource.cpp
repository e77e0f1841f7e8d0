/*
 * Serves a grid from a data::Dataset: names, labels and kinds come from the dataset's field
 * definitions, the rows from a DatasetModel built over it, and sort and filter requests become the
 * dataset's own sort text and column filters. The grid's current row and the dataset's cursor move
 * together through the model, whose currentRowChanged is passed on as currentRowMoved. A bookmark
 * is the list of a row's key-field values, and rowOf() finds it again by scanning the rows. The
 * dataset is held through a QPointer, so the methods that read it return empty results once it has
 * been deleted.
 */
#include "browse/DatasetGridSource.h"

#include <QDebug>

#include "browse/SortExpression.h"

namespace browse {

DatasetGridSource::DatasetGridSource(data::Dataset* dataset, QObject* parent)
    : GridSource(parent), dataset_(dataset), model_(new data::DatasetModel(dataset, this)) {
    connect(model_, &data::DatasetModel::currentRowChanged, this, &GridSource::currentRowMoved);
}

QAbstractItemModel* DatasetGridSource::model() const {
    return model_;
}

QString DatasetGridSource::fieldName(int field) const {
    // A bad index or a deleted dataset gives an empty name, which setSort and setFilters pass on
    // unchanged.
    if (!dataset_ || field < 0 || field >= dataset_->fieldCount())
        return {};
    return QString::fromStdString(dataset_->fieldDef(field).name);
}

QString DatasetGridSource::displayLabel(int field) const {
    if (!dataset_ || field < 0 || field >= dataset_->fieldCount())
        return {};
    return dataset_->displayLabel(field);
}

FieldKind DatasetGridSource::fieldKind(int field) const {
    if (!dataset_ || field < 0 || field >= dataset_->fieldCount())
        return FieldKind::Other;
    const data::FieldDef& f = dataset_->fieldDef(field);
    // The checks run in this order and the first match wins; a type that matches none is Other.
    if (f.isText())
        return FieldKind::Text;
    if (f.isNumeric())
        return FieldKind::Number;
    if (f.isDate())
        return FieldKind::Date;
    if (f.isBool())
        return FieldKind::Bool;
    return FieldKind::Other;
}

void DatasetGridSource::setSort(const std::vector<SortKey>& keys) {
    if (!dataset_)
        return;
    std::vector<SortMark> marks;
    // Each key becomes a mark of its field name and direction; sortExpression joins the marks into
    // the text the dataset sorts by.
    for (const SortKey& k : keys)
        marks.push_back(SortMark{fieldName(k.field), k.descending});
    dataset_->setSort(sortExpression(marks).trimmed().toStdString());
}

void DatasetGridSource::setFilters(const std::vector<ColumnFilter>& filters) {
    if (!dataset_)
        return;
    // Controls stay disabled while the old filters are cleared and the new ones set, so bound
    // controls are not told of each step in between.
    dataset_->disableControls();
    dataset_->clearColumnFilters();
    for (const ColumnFilter& f : filters) {
        // Each filter is tried on its own, so one bad expression does not stop the filters after
        // it.
        try {
            dataset_->setColumnFilter(fieldName(f.field).toStdString(),
                                      f.expression.text().toStdString());
        } catch (const std::exception& e) {
            // An expression the dataset cannot read filters nothing.
            qWarning() << "Column filter not applied:" << f.expression.text() << e.what();
        }
    }
    dataset_->enableControls();
}

Bookmark DatasetGridSource::bookmark(int row) const {
    if (!dataset_ || row < 0 || row >= dataset_->rowCount())
        return {};
    QVariantList key;
    // The values follow the order of the key fields: with the single key field Id, a row whose Id
    // is 17 gives the bookmark [17].
    for (int k : dataset_->keyFieldIndexes())
        key << dataset_->variantAt(row, k);
    return key;
}

int DatasetGridSource::rowOf(const Bookmark& bookmark) const {
    if (!dataset_ || !bookmark.isValid())
        return -1;
    const QVariantList key = bookmark.toList();
    const std::vector<int> fields = dataset_->keyFieldIndexes();
    // A bookmark taken under a different set of key fields matches no row.
    if (int(fields.size()) != key.size())
        return -1;
    // Rows are scanned from the top and the first row whose key values all compare equal wins, so
    // the cost grows with the row count times the key length.
    for (int row = 0, n = dataset_->rowCount(); row < n; ++row) {
        bool same = true;
        for (int i = 0; i < key.size() && same; ++i)
            same = dataset_->variantAt(row, fields[i]) == key[i];
        if (same)
            return row;
    }
    return -1;
}

void DatasetGridSource::setCurrentRow(int row) {
    // Nothing is set when the row is already current, so no extra move reaches the dataset.
    if (model_->currentRow() != row)
        model_->setCurrentRow(row);
}

int DatasetGridSource::sourceRow() const {
    // A closed dataset has no source row and gives -1.
    return dataset_ && dataset_->isActive() ? dataset_->currentRow() : -1;
}

bool DatasetGridSource::deleteRow(int row, QString* error) {
    if (!dataset_ || row < 0 || row >= dataset_->rowCount())
        return false;
    try {
        // The dataset deletes its current row, so the cursor is moved first; it stays on that row
        // even if the delete fails.
        setCurrentRow(row);
        return dataset_->deleteRecord();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

std::optional<ValueListSource> DatasetGridSource::valueListSource() const {
    // Without a connection no value list can be queried; otherwise the list reuses the dataset's
    // own command text and parameters.
    if (!dataset_ || !dataset_->connection())
        return std::nullopt;
    return ValueListSource{dataset_->connection(), QString::fromStdString(dataset_->commandText()),
                           dataset_->params()};
}

}  // namespace browse
