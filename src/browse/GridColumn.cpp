#include "browse/GridColumn.h"

#include <QAbstractItemModel>

#include "browse/GridHeader.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

// The column's title look, display label and lookup; the rest of the column lives with
// the grid (ZarnDBGrid.cpp).

void GridColumn::setTitleFont(const std::optional<QFont>& font) {
    titleFont_ = font;
    grid_->headerLayoutChanged();
}

void GridColumn::setTitleColor(const QColor& color) {
    titleColor_ = color;
    grid_->headerLayoutChanged();
}

QString GridColumn::displayLabel() const {
    if (field_ >= 0 && grid_->source()) {
        QString label = grid_->source()->displayLabel(field_);
        if (!label.isEmpty())
            return label;
    }
    return fieldName_;
}

void GridColumn::setLookup(const std::optional<ColumnLookup>& lookup) {
    lookup_ = lookup;
    grid_->viewport()->update();
    grid_->frozenView()->viewport()->update();
}

namespace {

bool sameKey(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return false;
    // Numbers compare by value (a whole number key finds its decimal twin).
    return a == b;
}

}  // namespace

QString GridColumn::lookupText(const QVariant& key) const {
    if (!lookup_ || !lookup_->list || key.isNull())
        return {};
    const QAbstractItemModel* m = lookup_->list;
    for (int r = 0, n = m->rowCount(); r < n; ++r) {
        if (sameKey(m->index(r, lookup_->keyColumn).data(Qt::EditRole), key))
            return m->index(r, lookup_->textColumn).data(Qt::DisplayRole).toString();
    }
    return {};
}

}  // namespace browse
