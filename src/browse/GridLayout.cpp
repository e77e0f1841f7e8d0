// The grid's column layout kept by path in a layout store: widths, visibility, order
// and frozen columns.
#include <QHeaderView>
#include <algorithm>
#include <map>

#include "browse/GridLayoutStore.h"
#include "browse/ZarnDBGrid.h"

namespace browse {

namespace {

// Each key is appended to the grid's path. A grid at "Form.Grid" keeps its widths under
// "Form.Grid.<P>.Columns.<ForAllItems>.Width". layoutPaths, storeLayout and restoreLayout all use
// these same four keys.
const QString kWidths = QStringLiteral(".<P>.Columns.<ForAllItems>.Width");
const QString kVisible = QStringLiteral(".<P>.Columns.<ForAllItems>.Visible");
const QString kOrder = QStringLiteral(".<P>.Columns.ColumnsIndex");
const QString kFrozen = QStringLiteral(".<P>.FrozenCols");

// "Field=value,Field=value" into a map by field name (case-insensitive keys).
std::map<QString, QString> readPairs(const QString& text) {
    std::map<QString, QString> out;
    // Items without '=' or starting with '=' are skipped, and a later duplicate name replaces an
    // earlier one. For example, "Name=80,,=5,sum=9,Sum=120" gives {name: 80, sum: 120}.
    for (const QString& item : text.split(',', Qt::SkipEmptyParts)) {
        int eq = item.indexOf('=');
        if (eq <= 0)
            continue;
        out[item.left(eq).trimmed().toLower()] = item.mid(eq + 1).trimmed();
    }
    return out;
}

}  // namespace

// Only the parts whose bit is set are listed, always in the order widths, visibility, order,
// frozen.
QStringList TZarnDBGrid::layoutPaths(const QString& gridPath, int parts) {
    QStringList out;
    if (parts & LayoutWidths)
        out << gridPath + kWidths;
    if (parts & LayoutVisibility)
        out << gridPath + kVisible;
    if (parts & LayoutOrder)
        out << gridPath + kOrder;
    if (parts & LayoutFrozen)
        out << gridPath + kFrozen;
    return out;
}

void TZarnDBGrid::storeLayout(GridLayoutStore& store, const QString& gridPath, int parts) const {
    QStringList widths, visible, order;
    // The three lists are built from the shown order whatever parts asks for, so every stored list
    // follows the columns as they stand now.
    for (GridColumn* c : columnsInOrder()) {
        widths << c->fieldName() + '=' + QString::number(c->width());
        visible << c->fieldName() + '=' + (c->visible_ ? "1" : "0");
        order << c->fieldName();
    }
    if (parts & LayoutWidths)
        store.setValue(gridPath + kWidths, widths.join(','));
    if (parts & LayoutVisibility)
        store.setValue(gridPath + kVisible, visible.join(','));
    if (parts & LayoutOrder)
        store.setValue(gridPath + kOrder, order.join(','));
    if (parts & LayoutFrozen)
        store.setValue(gridPath + kFrozen, QString::number(frozenCols_));
}

void TZarnDBGrid::restoreLayout(const GridLayoutStore& store, const QString& gridPath, int parts) {
    if (parts & LayoutWidths) {
        if (auto v = store.value(gridPath + kWidths)) {
            auto pairs = readPairs(*v);
            for (auto& c : columns_) {
                auto it = pairs.find(c->fieldName_.toLower());
                bool ok = false;
                int w = it == pairs.end() ? 0 : it->second.toInt(&ok);
                // A missing, unparsable, zero or negative width leaves the column as it is. Widths
                // from 1 to 7 are raised to 8, so "Sum=5" gives a width of 8.
                if (ok && w > 0)
                    c->width_ = std::max(w, 8);
            }
        }
    }
    if (parts & LayoutVisibility) {
        if (auto v = store.value(gridPath + kVisible)) {
            auto pairs = readPairs(*v);
            for (auto& c : columns_) {
                auto it = pairs.find(c->fieldName_.toLower());
                // Any stored text other than "0" makes the column visible: "1", "yes" and an empty
                // value after '=' all show it.
                if (it != pairs.end())
                    c->visible_ = it->second != "0";
            }
        }
    }
    if (parts & LayoutOrder) {
        if (auto v = store.value(gridPath + kOrder)) {
            // Stored columns first in their stored order; the others keep theirs after them.
            std::vector<GridColumn*> order;
            // Unknown names and repeated names are dropped, so each column appears once.
            for (const QString& name : v->split(',', Qt::SkipEmptyParts)) {
                GridColumn* c = columnByField(name.trimmed());
                if (c && std::find(order.begin(), order.end(), c) == order.end())
                    order.push_back(c);
            }
            for (GridColumn* c : columnsInOrder())
                if (std::find(order.begin(), order.end(), c) == order.end())
                    order.push_back(c);
            // The order is only recorded here. bindColumns below runs after every requested part
            // has been read.
            pendingOrder_ = order;
        }
    }
    if (parts & LayoutFrozen) {
        if (auto v = store.value(gridPath + kFrozen)) {
            bool ok = false;
            int n = v->toInt(&ok);
            if (ok)
                frozenCols_ = std::max(0, n);
        }
    }
    // This runs even when none of the requested values were found in the store.
    bindColumns();
}

}  // namespace browse
