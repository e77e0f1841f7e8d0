#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "browse/core/StatementParts.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace jet {
class Connection;
}

namespace browse {

class TZarnDBGrid;

// The group box's tree: the distinct values of the grouping columns of the shown
// grid with their counts; a click (or a key) on a node filters the grid to the node
// and its ancestors.
class GroupBox : public QObject {
    Q_OBJECT
public:
    GroupBox(QTreeWidget* tree, QObject* parent = nullptr);

    // The grouping columns, in order, each at most once.
    QStringList fields;
    std::function<QString(const QString&)> textLookup;

    // Rebuilds the tree for the grid over the view named in `parts` (nothing but an
    // empty tree without a grid, a connection or grouping columns). Sets the grouping
    // titles, then clears the grid's column filters. A query that cannot run throws
    // jet::Error; the titles are then already set and the tree is empty.
    void build(TZarnDBGrid* grid, jet::Connection* connection, const StatementParts& parts);
    // Filters the grid by a node and its ancestors.
    void filterBy(QTreeWidgetItem* item);
    QTreeWidget* tree() const { return tree_; }

private:
    QString text(const QString& key) const;
    QTreeWidget* tree_;
    QPointer<TZarnDBGrid> grid_;
};

}  // namespace browse
