/*
 * Presents a Dataset as a flat Qt table model. Row and column counts are cached and changed only
 * between the begin and end calls that the dataset's row signals trigger, so attached views never
 * see a count ahead of its notification. Cell roles read through the dataset. Edits move the
 * dataset's current row, enter edit state and write through a Field. Destruction of the dataset
 * empties the model.
 */
#include "data/DatasetModel.h"

#include "data/ValueText.h"

namespace data {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent) : QAbstractTableModel(parent) {
    setDataset(dataset);
}

// The reset brackets the switch of dataset so views drop the old rows and columns before the new
// counts are read.
void DatasetModel::setDataset(Dataset* dataset) {
    beginResetModel();
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    connectDataset();
    rows_ = dataset_ ? dataset_->rowCount() : 0;
    columns_ = dataset_ ? dataset_->fieldCount() : 0;
    endResetModel();
    emit currentRowChanged(currentRow());
}

void DatasetModel::connectDataset() {
    if (!dataset_)
        return;
    connect(dataset_, &Dataset::rowsReset, this, &DatasetModel::onReset);
    connect(dataset_, &Dataset::rowInserted, this, &DatasetModel::onInserted);
    connect(dataset_, &Dataset::rowRemoved, this, &DatasetModel::onRemoved);
    connect(dataset_, &Dataset::rowChanged, this, &DatasetModel::onChanged);
    connect(dataset_, &Dataset::currentChanged, this, &DatasetModel::currentRowChanged);
    connect(dataset_, &Dataset::stateChanged, this, &DatasetModel::stateChanged);
    // A label or visibility change repaints the header only, and only when there are columns.
    connect(dataset_, &Dataset::fieldsLookChanged, this, [this] {
        if (columns_ > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    });
    connect(dataset_, &QObject::destroyed, this, [this] {
        beginResetModel();
        rows_ = columns_ = 0;
        endResetModel();
    });
}

void DatasetModel::onReset() {
    beginResetModel();
    rows_ = dataset_ ? dataset_->rowCount() : 0;
    columns_ = dataset_ ? dataset_->fieldCount() : 0;
    endResetModel();
}

void DatasetModel::onInserted(int row) {
    // The count is re-read after beginInsertRows, so the view still sees the old count during the
    // begin call.
    beginInsertRows({}, row, row);
    rows_ = dataset_->rowCount();
    endInsertRows();
}

void DatasetModel::onRemoved(int row) {
    beginRemoveRows({}, row, row);
    rows_ = dataset_->rowCount();
    endRemoveRows();
}

void DatasetModel::onChanged(int row) {
    // Ignores rows outside the cached count and models with no columns, since index() would be
    // invalid.
    if (row < 0 || row >= rows_ || columns_ == 0)
        return;
    emit dataChanged(index(row, 0), index(row, columns_ - 1));
}

int DatasetModel::currentRow() const {
    return dataset_ ? dataset_->currentRow() : -1;
}

bool DatasetModel::setCurrentRow(int row) {
    return dataset_ && dataset_->setCurrentRow(row);
}

int DatasetModel::fieldColumn(std::string_view name) const {
    return dataset_ ? dataset_->fieldIndex(name) : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    // Indexes beyond the cached counts are rejected even if the dataset has already grown.
    if (!dataset_ || !index.isValid() || index.row() >= rows_ || index.column() >= columns_)
        return {};
    const int row = index.row(), column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            return dataset_->displayTextAt(row, column);
        case Qt::EditRole:
        case ValueRole:
            return dataset_->variantAt(row, column);
        case IsNullRole:
            return dataset_->isNullAt(row, column);
        case FieldNameRole:
            return QString::fromStdString(dataset_->fieldDef(column).name);
        case Qt::TextAlignmentRole: {
            const FieldDef& d = dataset_->fieldDef(column);
            // Numbers align right and everything else left.
            bool number = d.isNumeric();
            if (d.type == jet::ColumnType::Unknown) {  // an expression: as its value
                const int t = dataset_->variantAt(row, column).typeId();
                number = t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double;
            }
            if (number)
                return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
            return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        }
        default:
            return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!dataset_)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns_)
            return {};
        if (role == Qt::DisplayRole)
            return dataset_->displayLabel(section);
        if (role == FieldNameRole)
            return QString::fromStdString(dataset_->fieldDef(section).name);
        return {};
    }
    // Vertical headers are 1-based row numbers.
    if (role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!dataset_ || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Editable only when the field is not read-only and the dataset allows changes.
    if (!dataset_->isFieldReadOnly(index.column()) && dataset_->canModify())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!dataset_ || !index.isValid() || role != Qt::EditRole)
        return false;
    // The edited row must become current first; a refused move fails the edit.
    if (index.row() != dataset_->currentRow() && !dataset_->setCurrentRow(index.row()))
        return false;
    if (!dataset_->edit())
        return false;
    Field f = dataset_->field(index.column());
    // Strings go through setAsString so they are parsed as field text; other variants are set as
    // values.
    if (value.metaType().id() == QMetaType::QString)
        f.setAsString(value.toString());
    else
        f.setVariant(value);
    return true;
}

}  // namespace data
