/*
 * Supplies a grid's rows from an item model. GridSource gives field names, name lookup, values and
 * bookmark-to-row mapping over whatever model() returns. ModelGridSource wraps a source model in a
 * Rows table that holds the list of source rows shown. That list is rebuilt, first filtered and
 * then stable-sorted, when the source's rows, columns or layout change, or when the sort or
 * filters are set. Reads and edits pass through Rows to the source by that list. Bookmarks come
 * from the source row, not the shown position.
 */
#include "browse/GridSource.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <numeric>

#include "browse/DisplayFormat.h"

namespace browse {

GridSource::~GridSource() = default;

int GridSource::fieldCount() const {
    return model() ? model()->columnCount() : 0;
}

QString GridSource::fieldName(int field) const {
    return model() ? model()->headerData(field, Qt::Horizontal, Qt::DisplayRole).toString()
                   : QString();
}

int GridSource::fieldIndex(const QString& name) const {
    // Names match without regard to case; the first match wins, and -1 means no field has that
    // name.
    for (int i = 0, n = fieldCount(); i < n; ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::vector<int> GridSource::rowsOf(const std::vector<Bookmark>& bookmarks) const {
    std::vector<int> rows;
    rows.reserve(bookmarks.size());
    // Up to 8 bookmarks are each looked up through rowOf. More bookmarks build one hash of every
    // row's key first. For example, 100 bookmarks over 1000 rows take one pass and 100 hash
    // lookups instead of 100 lookups of their own.
    if (bookmarks.size() <= 8) {
        for (const Bookmark& b : bookmarks)
            rows.push_back(rowOf(b));
        return rows;
    }
    // Bookmarks are plain values or lists of them; their text form keys a map of the rows.
    auto keyOf = [](const Bookmark& b) {
        // Each part ends with QChar(1), so the list ["a", "b"] gives "a\1b\1" and never meets
        // ["ab"], which gives "ab\1".
        if (b.typeId() != QMetaType::QVariantList)
            return b.toString() + QChar(1);
        QString k;
        for (const QVariant& v : b.toList())
            k += v.toString() + QChar(1);
        return k;
    };
    QHash<QString, int> index;
    const int n = model() ? model()->rowCount() : 0;
    index.reserve(n);
    for (int r = 0; r < n; ++r)
        index.insert(keyOf(bookmark(r)), r);
    for (const Bookmark& b : bookmarks)
        rows.push_back(index.value(keyOf(b), -1));
    return rows;
}

QVariant GridSource::value(int row, int field) const {
    QAbstractItemModel* m = model();
    // The edit-role value is the raw one. Without a model the result is an invalid QVariant.
    return m ? m->data(m->index(row, field), Qt::EditRole) : QVariant();
}

// The shown rows: a list of model rows in the shown order.
class ModelGridSource::Rows : public QAbstractTableModel {
public:
    Rows(ModelGridSource* owner) : QAbstractTableModel(owner), owner_(owner) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: only the root has rows, one for each entry of map.
        return parent.isValid() ? 0 : int(map.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // Columns pass straight through, so a field index is the same here and in the source.
        return parent.isValid() ? 0 : owner_->source_->columnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(map.size()))
            return {};
        QAbstractItemModel* s = owner_->source_;
        // Only the row is translated through map; the column and role go to the source unchanged.
        return s->data(s->index(map[index.row()], index.column()), role);
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.row() >= int(map.size()))
            return false;
        QAbstractItemModel* s = owner_->source_;
        return s->setData(s->index(map[index.row()], index.column()), value, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || index.row() >= int(map.size()))
            return Qt::NoItemFlags;
        QAbstractItemModel* s = owner_->source_;
        return s->flags(s->index(map[index.row()], index.column()));
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal)
            return owner_->source_->headerData(section, o, role);
        // Vertical headers come from the base class, so they number the shown rows rather than the
        // source rows.
        return QAbstractTableModel::headerData(section, o, role);
    }
    void reset(std::vector<int> rows) {
        // Swapping the map inside a reset makes views drop every index they held into the old row
        // order.
        beginResetModel();
        map = std::move(rows);
        endResetModel();
    }
    void sourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                       const QList<int>& roles) {
        // Changed source rows are not mapped back to shown rows. The whole column range is
        // repainted for every shown row instead. This neither refilters nor resorts; only the
        // signals connected to rebuild do that.
        if (map.empty())
            return;
        emit dataChanged(index(0, topLeft.column()),
                         index(int(map.size()) - 1, bottomRight.column()), roles);
    }

    std::vector<int> map;

private:
    ModelGridSource* owner_;
};

ModelGridSource::ModelGridSource(QAbstractItemModel* fields, QObject* parent)
    : GridSource(parent), source_(fields), rows_(new Rows(this)) {
    // Changes to rows, columns or layout all rebuild the full map. Value changes only repaint.
    connect(source_, &QAbstractItemModel::modelReset, this, &ModelGridSource::rebuild);
    connect(source_, &QAbstractItemModel::rowsInserted, this, &ModelGridSource::rebuild);
    connect(source_, &QAbstractItemModel::rowsRemoved, this, &ModelGridSource::rebuild);
    connect(source_, &QAbstractItemModel::layoutChanged, this, &ModelGridSource::rebuild);
    connect(source_, &QAbstractItemModel::columnsInserted, this, &ModelGridSource::rebuild);
    connect(source_, &QAbstractItemModel::columnsRemoved, this, &ModelGridSource::rebuild);
    connect(source_, &QAbstractItemModel::dataChanged, rows_, &Rows::sourceChanged);
    // The first rebuild fills the map before any view asks for rows.
    rebuild();
}

ModelGridSource::~ModelGridSource() = default;

QAbstractItemModel* ModelGridSource::model() const {
    return rows_;
}

FieldKind ModelGridSource::fieldKind(int field) const {
    if (field < 0 || field >= source_->columnCount())
        return FieldKind::Other;
    // A kind set through setFieldKind wins over the guess.
    if (field < int(kinds_.size()) && kinds_[field])
        return *kinds_[field];
    // Guess from the first value that is not null.
    for (int r = 0, n = std::min(source_->rowCount(), 200); r < n; ++r) {
        QVariant v = source_->data(source_->index(r, field), Qt::EditRole);
        if (!v.isValid() || v.isNull())
            continue;
        if (isNumeric(v))
            return FieldKind::Number;
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return FieldKind::Date;
        if (v.typeId() == QMetaType::Bool)
            return FieldKind::Bool;
        if (v.typeId() == QMetaType::QString)
            return FieldKind::Text;
        return FieldKind::Other;
    }
    return FieldKind::Text;
}

void ModelGridSource::setFieldKind(int field, FieldKind kind) {
    // Negative fields are ignored. Growing the vector leaves empty slots, and those fields still
    // fall back to guessing.
    if (field < 0)
        return;
    if (int(kinds_.size()) <= field)
        kinds_.resize(field + 1);
    kinds_[field] = kind;
}

// The base source refuses every deletion.
bool GridSource::deleteRow(int, QString* error) {
    if (error)
        *error = QStringLiteral("These rows cannot be deleted.");
    return false;
}

bool ModelGridSource::deleteRow(int row, QString* error) {
    const int r = sourceRow(row);
    // The shown row is turned into a source row first. The source's rowsRemoved signal then
    // rebuilds the map.
    if (r < 0 || !source_->removeRow(r)) {
        if (error)
            *error = QStringLiteral("The row could not be deleted.");
        return false;
    }
    return true;
}

QString ModelGridSource::displayLabel(int field) const {
    // An empty label falls back to the header's name.
    if (field >= 0 && field < int(labels_.size()) && !labels_[field].isEmpty())
        return labels_[field];
    return fieldName(field);
}

void ModelGridSource::setDisplayLabel(int field, const QString& label) {
    if (field < 0)
        return;
    if (int(labels_.size()) <= field)
        labels_.resize(field + 1);
    labels_[field] = label;
}

void ModelGridSource::setSort(const std::vector<SortKey>& keys) {
    sort_ = keys;
    rebuild();
}

void ModelGridSource::setFilters(const std::vector<ColumnFilter>& filters) {
    filters_.clear();
    // Filters with an empty expression are dropped before they are stored.
    for (const ColumnFilter& f : filters)
        if (!f.expression.isEmpty())
            filters_.push_back(f);
    rebuild();
}

Bookmark ModelGridSource::bookmark(int row) const {
    int s = sourceRow(row);
    if (s < 0)
        return {};
    // With a key field the bookmark is that field's value; otherwise it is the source row number.
    // A row outside the map gives an invalid bookmark.
    if (keyField_ >= 0)
        return source_->data(source_->index(s, keyField_), Qt::EditRole);
    return s;
}

int ModelGridSource::rowOf(const Bookmark& bookmark) const {
    if (!bookmark.isValid())
        return -1;
    const auto& map = rows_->map;
    if (keyField_ >= 0) {
        // This scans the shown rows comparing QVariants, so a row hidden by the filters gives -1.
        for (int r = 0; r < int(map.size()); ++r)
            if (source_->data(source_->index(map[r], keyField_), Qt::EditRole) == bookmark)
                return r;
        return -1;
    }
    int s = bookmark.toInt();
    auto it = std::find(map.begin(), map.end(), s);
    return it == map.end() ? -1 : int(it - map.begin());
}

int ModelGridSource::sourceRow(int row) const {
    // Rows outside the map give -1.
    return row >= 0 && row < int(rows_->map.size()) ? rows_->map[row] : -1;
}

namespace {

// A value reduced to what the client sort compares: nulls first, then numbers and
// dates by value, then texts without regard to case.
struct SortValue {
    // Ranks are compared first, so every null sorts before every number or date, and those before
    // every text.
    int rank = 0;  // 0 null, 1 number or date, 2 text
    double number = 0;
    QString text;
};

SortValue sortValue(const QVariant& v) {
    SortValue s;
    if (!v.isValid() || v.isNull())
        return s;
    switch (v.typeId()) {
        case QMetaType::QDate:
            s.rank = 1;
            // Dates become Julian day numbers and date-times add the fraction of the day: noon
            // adds 0.5. Dates and numbers therefore compare on one scale.
            s.number = double(v.toDate().toJulianDay());
            return s;
        case QMetaType::QDateTime: {
            QDateTime dt = v.toDateTime();
            s.rank = 1;
            s.number =
                double(dt.date().toJulianDay()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return s;
        }
        case QMetaType::Bool:
            s.rank = 1;
            // True becomes -1 and false 0, so ascending order puts true before false.
            s.number = v.toBool() ? -1 : 0;
            return s;
        default:
            break;
    }
    if (isNumeric(v)) {
        s.rank = 1;
        s.number = v.toDouble();
        return s;
    }
    s.rank = 2;
    s.text = v.toString();
    return s;
}

int compareSortValues(const SortValue& a, const SortValue& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.rank == 2)
        return a.text.compare(b.text, Qt::CaseInsensitive);
    return 0;
}

}  // namespace

void ModelGridSource::rebuild() {
    const int rows = source_->rowCount();
    const int columns = source_->columnCount();
    std::vector<int> map;
    map.reserve(rows);
    std::vector<const ColumnFilter*> active;
    for (const ColumnFilter& f : filters_)
        if (f.field >= 0 && f.field < columns)
            active.push_back(&f);
    for (int r = 0; r < rows; ++r) {
        bool keep = true;
        for (const ColumnFilter* f : active) {
            // A row is kept only when every active filter matches; the first failure stops the
            // test.
            if (!f->expression.matches(source_->data(source_->index(r, f->field), Qt::EditRole))) {
                keep = false;
                break;
            }
        }
        if (keep)
            map.push_back(r);
    }
    std::vector<std::pair<std::vector<SortValue>, bool>> keys;
    for (const SortKey& k : sort_) {
        if (k.field < 0 || k.field >= columns)
            continue;
        // The values are indexed by source row and sized for every source row, but filled only for
        // kept rows.
        std::vector<SortValue> values(rows);
        for (int r : map)
            values[r] = sortValue(source_->data(source_->index(r, k.field), Qt::EditRole));
        keys.emplace_back(std::move(values), k.descending);
    }
    if (!keys.empty()) {
        // Keys are tried in order, and a descending key flips its comparison. Rows equal on every
        // key keep their source order because the sort is stable.
        std::stable_sort(map.begin(), map.end(), [&](int a, int b) {
            for (const auto& [values, descending] : keys) {
                int c = compareSortValues(values[a], values[b]);
                if (c != 0)
                    return descending ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // The new order reaches views in one reset.
    rows_->reset(std::move(map));
}

}  // namespace browse
