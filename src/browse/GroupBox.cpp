/*
 * Fills a tree widget with the group values of the grid's grouping columns and turns a chosen node
 * into column filters. build marks the titles of grouped columns, reads the nodes through
 * readGroupTree and adds them recursively, storing each node's level, a null flag and its value in
 * item roles. filterBy walks from a node up to the root and sets one filter per level from those
 * roles. The grid is held in a QPointer, so a node chosen after the grid is gone does nothing.
 */
#include "browse/GroupBox.h"

#include <QTreeWidget>

#include "browse/ErrorBoundary.h"
#include "browse/ZarnDBGrid.h"
#include "browse/core/GroupTree.h"

namespace browse {

namespace {

// The level indexes `fields`; the null flag keeps a null group value apart from a stored one, and
// filterBy reads it before the value.
constexpr int kLevelRole = Qt::UserRole;
constexpr int kNullRole = Qt::UserRole + 1;
constexpr int kValueRole = Qt::UserRole + 2;

}  // namespace

GroupBox::GroupBox(QTreeWidget* tree, QObject* parent) : QObject(parent), tree_(tree) {
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { guarded([&] { filterBy(item); }); });
    // The focus test keeps current-item changes the user did not make, such as those while the
    // tree is cleared and refilled, from filtering the grid.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A key that moves the current node filters as a click does.
        if (item && tree_->hasFocus())
            guarded([&] { filterBy(item); });
    });
}

// Without a lookup the key itself is the caption.
QString GroupBox::text(const QString& key) const {
    return textLookup ? textLookup(key) : key;
}

void GroupBox::build(TZarnDBGrid* grid, jet::Connection* connection, const StatementParts& parts) {
    // The tree is cleared before the grid test, so a null grid leaves an empty tree.
    tree_->clear();
    grid_ = grid;
    if (!grid)
        return;
    const QString groupText = text(QStringLiteral("TNS_GROUP"));
    for (int i = 0; i < grid->columnCount(); ++i) {
        GridColumn* c = grid->column(i);
        // The 1-based place of the column in `fields`, or 0 when it is not grouped: with fields
        // ["A", "B"], column B gets 2.
        const int position = int(fields.indexOf(c->fieldName())) + 1;
        if (position > 0) {
            c->setTitle(groupedTitle(c->title(), groupText, position));
            QFont f = grid->font();
            f.setUnderline(true);
            c->setTitleFont(f);
            c->setTitleColor(Qt::blue);
        } else {
            // Columns no longer grouped lose the font and colour an earlier build gave their
            // titles.
            c->setTitle(ungroupedTitle(c->title(), groupText));
            c->setTitleFont(std::nullopt);
            c->setTitleColor(QColor());
        }
    }
    // The viewport is updated so the changed titles are repainted.
    grid->viewport()->update();
    if (!fields.isEmpty() && connection) {
        const GroupNodeTexts texts{text(QStringLiteral("TNS_NULL")),
                                   text(QStringLiteral("TNS_EMPTY")),
                                   text(QStringLiteral("TNS_AMOUNT"))};
        const std::vector<GroupNode> nodes =
            readGroupTree(*connection, parts.viewName, fields, parts.baseCondition);
        // A std::function lets the lambda call itself for the children; its by-reference captures
        // stay valid because it only runs inside this block.
        std::function<void(const std::vector<GroupNode>&, QTreeWidgetItem*)> add =
            [&](const std::vector<GroupNode>& list, QTreeWidgetItem* parent) {
                for (const GroupNode& n : list) {
                    const GridColumn* c = grid->columnByField(fields.at(n.level));
                    // The field name stands in when the grid has no column for the field.
                    const QString label = c ? c->displayLabel() : fields.at(n.level);
                    // Nodes without a parent become top-level items of the tree.
                    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
                    item->setText(0, groupNodeText(label, n.value, n.count, texts));
                    item->setData(0, kLevelRole, n.level);
                    item->setData(0, kNullRole, !n.value.isValid());
                    item->setData(0, kValueRole, n.value);
                    add(n.children, item);
                }
            };
        add(nodes, nullptr);
    }
    if (!grid->source())
        return;
    // Filters are cleared and reapplied only when some column has one, so an unfiltered grid is
    // not filtered again.
    bool any = false;
    for (int i = 0; i < grid->columnCount(); ++i)
        any = any || !grid->column(i)->filterExpression().isEmpty();
    if (any) {
        grid->clearFilters();
        grid->applyFilter();
    }
}

void GroupBox::filterBy(QTreeWidgetItem* item) {
    TZarnDBGrid* grid = grid_;
    if (!item || !grid)
        return;
    // All filters go first, so only the chosen path filters: a node of level 1 with value X under
    // a node of level 0 with value Y filters fields[0] to Y and fields[1] to X.
    grid->clearFilters();
    for (QTreeWidgetItem* n = item; n; n = n->parent()) {
        const int level = n->data(0, kLevelRole).toInt();
        // A stored level outside the present `fields` is skipped.
        if (level < 0 || level >= fields.size())
            continue;
        GridColumn* c = grid->columnByField(fields.at(level));
        if (!c)
            continue;
        // A null node passes an invalid QVariant to groupNodeFilter.
        const QVariant value = n->data(0, kNullRole).toBool() ? QVariant() : n->data(0, kValueRole);
        grid->setFilterExpression(c, groupNodeFilter(value));
    }
    grid->applyFilter();
}

}  // namespace browse
