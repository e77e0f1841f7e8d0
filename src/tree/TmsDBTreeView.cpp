/*
 * Keeps a QTreeWidget in step with a dataset whose rows carry ID, OwnerID, Type, State and Title.
 * Open builds one node per row and hangs each node under its owner. From then on, selecting a node
 * moves the dataset onto that node's row. Expanding, renaming, inserting, deleting and dragging
 * change the tree first and then write the matching field, each inside guarded, so dataset
 * exceptions become error boxes. The flags loading_, deleting_ and synchronising_ are shared by
 * the signal handlers: while set, the handlers ignore the item signals raised by the tree's own
 * rebuilding, removal or moving.
 */
#include "tree/TmsDBTreeView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <exception>
#include <vector>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "tree/TreeMessages.h"

namespace tree {

namespace {

// onItemChanged cuts a typed title to this many characters before writing it; a 130-character
// title is stored as its first 100.
constexpr int kTitleWidth = 100;

// Runs a user action of the tree; a database error ends it with an error box,
// a refusal (data::Abort) ends it silently. Nothing escapes into Qt's event loop.
template <class F>
void guarded(TreeMessages* messages, F&& action) {
    // The data::Abort handler comes first, so a refusal never reaches the error branch below.
    try {
        action();
    } catch (const data::Abort&) {
    } catch (const std::exception& e) {
        // With no messages object set, the error is dropped without any box.
        if (messages)
            messages->error(QString::fromUtf8(e.what()));
    }
}

// A missing column (fieldIndex below 0) and a null cell both read as 0. A row with a null OwnerID
// therefore gets owner 0 and the root image in setNodeImage.
std::int32_t intAt(const data::Dataset& ds, int row, int column) {
    if (column < 0 || ds.isNullAt(row, column))
        return 0;
    return static_cast<std::int32_t>(ds.valueAt(row, column).toInt());
}

// Children come before their parent: for root A with child B, whose child is C, the order is C, B,
// A. removeNode relies on this to delete the deepest rows first.
void collectPostOrder(TmsTreeNode* node, QList<TmsTreeNode*>& out) {
    for (int i = 0; i < node->childCount(); ++i)
        collectPostOrder(node->childNode(i), out);
    out.append(node);
}

// Each parent comes before its children: A, B, C for the same chain. nodeList and the expansion
// snapshot in dropNode use this order.
void collectPreOrder(TmsTreeNode* node, QList<TmsTreeNode*>& out) {
    out.append(node);
    for (int i = 0; i < node->childCount(); ++i)
        collectPreOrder(node->childNode(i), out);
}

}  // namespace

// With sorting on, siblings are ordered by TmsTreeNode::operator<: lower Type first (folders, 0,
// before objects, 1), then case-folded titles.
TmsDBTreeView::TmsDBTreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Renaming starts by F2, by the owner's menu or by a slow second click (below),
    // never by the first click on a node that happens to be selected already.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The timer fires once. Its handler checks focus and state again, because an edit or a drag
    // may have started during the wait.
    renameTimer_.setSingleShot(true);
    connect(&renameTimer_, &QTimer::timeout, this, [this] {
        if (hasFocus() && state() == QAbstractItemView::NoState)
            editSelectedTitle();
    });
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Qt starts the drag, but dropEvent handles the drop itself and then tells Qt to move nothing.
    setDragDropMode(QAbstractItemView::InternalMove);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    resize(150, 100);
    setMinimumSize(0, 0);

    // Every handler below checks loading_, deleting_ or active_ first, so changes the tree makes
    // to itself are not written back.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { onExpandedOrCollapsed(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { onExpandedOrCollapsed(item, false); });
    connect(this, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { onItemChanged(item); });
}

TmsDBTreeView::~TmsDBTreeView() {
    // Removing the nodes must not touch the dataset any more. The nodes go with
    // QTreeWidget's part of the object, after this one: its signals must no longer
    // reach this object's handlers.
    active_ = false;
    loading_ = true;
    disconnect(this, nullptr, this, nullptr);
}

// Returns null once the dataset object is destroyed, because dataSet_ is a QPointer.
data::Dataset* TmsDBTreeView::DataSet() const {
    return dataSet_.data();
}

void TmsDBTreeView::setDataSet(data::Dataset* dataset) {
    dataSet_ = dataset;
}

// Icons are applied again to every existing node. A node whose image index lies outside the list
// keeps its current icon.
void TmsDBTreeView::setImages(const QList<QIcon>& images) {
    images_ = images;
    for (TmsTreeNode* n : nodeList())
        setNodeImage(n);
}

// Without a messages object, a BoxTreeMessages on this widget shows the text.
void TmsDBTreeView::warn(const QString& text) {
    if (messages_) {
        messages_->warning(text);
    } else {
        BoxTreeMessages(this).warning(text);
    }
}

// --- Open, close, building ---------------------------------------------------------

void TmsDBTreeView::Open() {
    // Does nothing without a dataset or when the tree is already open; a closed dataset only warns
    // and leaves active_ false.
    if (!dataSet_ || active_)
        return;
    if (!dataSet_->isActive()) {
        warn(QStringLiteral("Cannot open data, because the DataSet is closed!"));
        return;
    }
    if (OnBeforeOpen)
        OnBeforeOpen(this);
    active_ = true;
    build();
    // Selecting the root after build, with loading_ cleared, lets onCurrentItemChanged move the
    // dataset to the root's row when the current item changes.
    selectNode(rootNode());
}

// Clearing runs with loading_ set, so the handlers ignore the signals of the removed items.
// currentType_ of -1 means no selected row is known.
void TmsDBTreeView::Close() {
    if (!active_)
        return;
    active_ = false;
    // Reset so a later closeEditor cannot take back a node of the closed tree.
    pendingNewId_ = 0;
    renameTimer_.stop();
    loading_ = true;
    clear();
    loading_ = false;
    currentType_ = -1;
    if (OnAfterClose)
        OnAfterClose(this);
}

// If the tree is not open, Close does nothing and Open simply builds it.
void TmsDBTreeView::Reload() {
    Close();
    Open();
}

// Expects a non-null dataset (Open checks it). Sorting stays off while nodes are attached, so
// parenting does not reorder the rows and nodes[r] still matches row r.
void TmsDBTreeView::build() {
    data::Dataset& ds = *dataSet_;
    loading_ = true;
    setSortingEnabled(false);
    ds.disableControls();
    clear();

    const int cId = ds.fieldIndex("ID");
    const int cOwner = ds.fieldIndex("OwnerID");
    const int cType = ds.fieldIndex("Type");
    const int cState = ds.fieldIndex("State");
    const int cTitle = ds.fieldIndex("Title");

    // One node per row, all at the top level first.
    const int rows = ds.rowCount();
    std::vector<TmsTreeNode*> nodes;
    nodes.reserve(std::size_t(rows));
    QHash<std::int32_t, TmsTreeNode*> byId;
    for (int r = 0; r < rows; ++r) {
        const QString title = cTitle >= 0 ? ds.displayTextAt(r, cTitle) : QString();
        auto* node =
            new TmsTreeNode(intAt(ds, r, cId), intAt(ds, r, cType), intAt(ds, r, cOwner), title);
        setNodeImage(node);
        nodes.push_back(node);
        // With duplicate IDs, the first row is the one that owners refer to; later duplicates
        // still become nodes.
        if (!byId.contains(node->ID))
            byId.insert(node->ID, node);
    }
    // Each node under its owner. A node whose owner is missing stays at the top
    // level, and so does one that would close a circle of owners.
    std::vector<TmsTreeNode*> top;
    // Example: A(ID 1, owner 0), B(ID 2, owner 3), C(ID 3, owner 2). A has no owner row and stays
    // at the top. B goes under C. For C, the walk up from owner B reaches C itself, so C stays at
    // the top with B below it.
    for (TmsTreeNode* node : nodes) {
        TmsTreeNode* owner = byId.value(node->OwnerID, nullptr);
        bool attach = owner && owner != node;
        for (QTreeWidgetItem* p = owner; attach && p; p = p->parent()) {
            if (p == node)
                attach = false;
        }
        if (attach) {
            owner->addChild(node);
        }
    }
    for (TmsTreeNode* node : nodes) {
        if (!node->parent())
            top.push_back(node);
    }
    for (TmsTreeNode* node : top)
        addTopLevelItem(node);

    // Folders stored as expanded are expanded again (not their parents).
    for (int r = 0; r < rows; ++r) {
        // Only folders (Type 0) with State 1 reopen. loading_ is still set, so itemExpanded does
        // not write State back.
        if (intAt(ds, r, cType) == 0 && intAt(ds, r, cState) == 1) {
            nodes[std::size_t(r)]->setExpanded(true);
        }
    }
    // rootNode() is topLevelItem(0), so after this sort it is the first top-level node by Type and
    // title.
    sortItems(0, Qt::AscendingOrder);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    setSortingEnabled(true);
    // Leaves the dataset on its first row; the selection made in Open moves it on.
    ds.first();
    ds.enableControls();
    loading_ = false;
}

// OwnerID 0 is checked before Type, so any node with owner 0 gets the root image, folder or not.
void TmsDBTreeView::setNodeImage(TmsTreeNode* node) {
    node->ImageIndex = node->OwnerID == 0 ? IconIndexes.Root_ImageIndex
                       : node->Type == 0  ? IconIndexes.Folder_ImageIndex
                                          : IconIndexes.Record_ImageIndex;
    if (node->ImageIndex >= 0 && node->ImageIndex < images_.size()) {
        node->setIcon(0, images_[node->ImageIndex]);
    }
}

// --- Nodes ----------------------------------------------------------------------------

TmsTreeNode* TmsDBTreeView::rootNode() const {
    // Null when the tree is empty.
    return topLevelItemCount() > 0 ? static_cast<TmsTreeNode*>(topLevelItem(0)) : nullptr;
}

// The cast assumes the current item is a TmsTreeNode; build and InsertNode create only those.
TmsTreeNode* TmsDBTreeView::selectedNode() const {
    return static_cast<TmsTreeNode*>(currentItem());
}

QList<TmsTreeNode*> TmsDBTreeView::nodeList() const {
    QList<TmsTreeNode*> out;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        collectPreOrder(static_cast<TmsTreeNode*>(topLevelItem(i)), out);
    }
    return out;
}

// nodeAt, nodeCount and findNode each rebuild the whole pre-order list, so each call is linear in
// the number of nodes.
TmsTreeNode* TmsDBTreeView::nodeAt(int listIndex) const {
    const QList<TmsTreeNode*> nodes = nodeList();
    return listIndex >= 0 && listIndex < nodes.size() ? nodes[listIndex] : nullptr;
}

int TmsDBTreeView::nodeCount() const {
    return int(nodeList().size());
}

TmsTreeNode* TmsDBTreeView::findNode(std::int32_t id) const {
    for (TmsTreeNode* n : nodeList()) {
        if (n->ID == id)
            return n;
    }
    return nullptr;
}

void TmsDBTreeView::selectNode(TmsTreeNode* node) {
    if (node)
        setCurrentItem(node);
}

// --- Following the selection ------------------------------------------------------------

bool TmsDBTreeView::moveDatasetTo(std::int32_t id) {
    // Expects a non-null dataset. A table without an ID column fails at once.
    data::Dataset& ds = *dataSet_;
    const int cId = ds.fieldIndex("ID");
    if (cId < 0 || !ds.isActive())
        return false;
    const int row = ds.currentRow();
    // The current row counts as a hit only in browse mode; a row being edited or inserted still
    // goes through locate.
    if (row >= 0 && ds.state() == data::State::Browse && intAt(ds, row, cId) == id)
        return true;
    return ds.locate("ID", jet::Value::integer(id));
}

// selectedSince_ restarts on every change, even while loading, so slowSecondClick measures from
// the latest selection.
void TmsDBTreeView::onCurrentItemChanged(QTreeWidgetItem* current) {
    selectedSince_.start();
    renameTimer_.stop();
    if (loading_ || !active_)
        return;
    if (OnChange)
        OnChange(this);
    // While dropNode places a node, synchronising_ is false: only OnChange fires, and writeField
    // moves the dataset itself.
    if (!synchronising_ || !current)
        return;
    auto* node = static_cast<TmsTreeNode*>(current);
    guarded(messages_, [&] {
        if (dataSet_ && dataSet_->isActive() && moveDatasetTo(node->ID)) {
            const int cType = dataSet_->fieldIndex("Type");
            currentType_ = intAt(*dataSet_, dataSet_->currentRow(), cType);
        }
    });
    // OnSelectNode and nodeSelected fire even when locate failed; currentType_ then keeps its old
    // value.
    if (OnSelectNode)
        OnSelectNode(this, node);
    emit nodeSelected(node->ID);
}

// Locate the row, edit, set the field, post. A refused post is cancelled, so the dataset returns
// to browse mode. An exception cancels any open edit and is rethrown to the caller's guarded.
bool TmsDBTreeView::writeField(std::int32_t id, const char* field, const QVariant& value) {
    if (!dataSet_ || !dataSet_->isActive())
        return false;
    data::Dataset& ds = *dataSet_;
    if (!moveDatasetTo(id))
        return false;
    if (!ds.edit())
        return false;
    try {
        ds.field(field).setVariant(value);
        if (!ds.post()) {
            ds.cancel();
            return false;
        }
    } catch (...) {
        if (ds.state() != data::State::Browse)
            ds.cancel();
        throw;
    }
    return true;
}

// --- Expanding, renaming ------------------------------------------------------------------

void TmsDBTreeView::onExpandedOrCollapsed(QTreeWidgetItem* item, bool expanded) {
    // Only folders store State. Selecting the folder first moves the dataset to its row, as a
    // click would.
    if (loading_ || deleting_ || !active_ || !dataSet_)
        return;
    auto* node = static_cast<TmsTreeNode*>(item);
    if (!node->isFolder())
        return;
    if (currentItem() != node)
        selectNode(node);
    guarded(messages_, [&] {
        const int state = expanded ? 1 : 0;
        if (!moveDatasetTo(node->ID))
            return;
        const int cState = dataSet_->fieldIndex("State");
        // The isNullAt test matters because intAt reads null as 0. Without it, a null State would
        // look like a stored collapse and 0 would never be written.
        if (cState >= 0 && !dataSet_->isNullAt(dataSet_->currentRow(), cState) &&
            intAt(*dataSet_, dataSet_->currentRow(), cState) == state) {
            return;  // already stored so
        }
        writeField(node->ID, "State", state);
    });
}

void TmsDBTreeView::onItemChanged(QTreeWidgetItem* item) {
    // itemChanged fires for any change of item data; comparing the text with storedTitle separates
    // a rename from other changes.
    if (loading_ || deleting_ || !active_ || item->type() != TmsTreeNode::kItemType)
        return;
    auto* node = static_cast<TmsTreeNode*>(item);
    if (node->text(0) == node->storedTitle)
        return;  // not the title (an icon, a flag)
    QString title = node->text(0);
    if (title.size() > kTitleWidth) {
        title.truncate(kTitleWidth);
        // Blocking signals keeps the shortened setText from entering this handler again.
        const QSignalBlocker block(this);
        node->setText(0, title);
    }
    const QString before = node->storedTitle;
    node->storedTitle = title;
    // Sorted again so the renamed node moves to its place among its siblings.
    sortItems(0, Qt::AscendingOrder);
    guarded(messages_, [&] {
        // The title is restored only when writeField returns false. If it throws, guarded reports
        // the error and the new title stays shown.
        if (!writeField(node->ID, "Title", title)) {
            // Refused: the tree shows what the table holds.
            const QSignalBlocker block(this);
            node->storedTitle = before;
            node->setText(0, before);
            sortItems(0, Qt::AscendingOrder);
        }
    });
}

void TmsDBTreeView::editSelectedTitle() {
    renameTimer_.stop();
    if (TmsTreeNode* node = selectedNode())
        editItem(node, 0);
}

// --- Adding ---------------------------------------------------------------------------------

void TmsDBTreeView::InsertNode(int type) {
    // Type 0 adds a folder and 1 an object (Ctrl+Insert and Insert in keyPressEvent).
    // OnBeforeAddNode may clear confirm to refuse.
    if (!active_ || !dataSet_)
        return;
    bool confirm = true;
    if (OnBeforeAddNode)
        OnBeforeAddNode(this, type, confirm);
    if (!confirm)
        return;

    // Parent choice: a selected folder; for a selected object, its parent, or the root when it
    // sits at the top level; with nothing selected, the root.
    TmsTreeNode* parent = selectedNode();
    if (!parent) {
        parent = rootNode();
    } else if (!parent->isFolder()) {
        parent = parent->parentNode() ? parent->parentNode() : rootNode();
    }
    if (!parent)
        return;

    // Remembered so a cancelled addition can reselect it; 0 when nothing was selected.
    const TmsTreeNode* before = selectedNode();
    const std::int32_t previousId = before ? before->ID : 0;
    guarded(messages_, [&] {
        data::Dataset& ds = *dataSet_;
        ds.checkBrowseMode();
        if (!ds.append())
            return;
        try {
            ds.field("OwnerID").setAsInteger(parent->ID);
            ds.field("Type").setAsInteger(type);
            ds.field("State").setAsInteger(0);
            ds.field("Title").setAsString(QString());
            if (!ds.post()) {
                ds.cancel();
                return;
            }
        } catch (...) {
            if (ds.state() != data::State::Browse)
                ds.cancel();
            throw;
        }
        // Read after post, so it is whatever ID the posted row holds.
        const auto id = static_cast<std::int32_t>(ds.field("ID").asInteger());

        // Created with an empty title equal to storedTitle, so a title typed in the editor reaches
        // onItemChanged as a rename and is written.
        auto* node = new TmsTreeNode(id, type, parent->ID, QString());
        setNodeImage(node);
        parent->addChild(node);
        parent->setExpanded(true);
        selectNode(node);
        emit nodeAdded(id);
        editItem(node, 0);
        // Only a title box that opened can take the addition back (a tree that is not
        // shown opens none).
        if (state() == QAbstractItemView::EditingState) {
            pendingNewId_ = id;
            pendingPreviousId_ = previousId;
        }
    });
}

void TmsDBTreeView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The base call commits the editor first, so onItemChanged has handled the typed title before
    // the empty check below reads it.
    QTreeWidget::closeEditor(editor, hint);
    if (pendingNewId_ == 0)
        return;
    // The naming of a node just added has ended. Escape, or a title left empty,
    // takes the addition back: a nameless node is never left in the tree.
    TmsTreeNode* node = findNode(pendingNewId_);
    const std::int32_t previousId = pendingPreviousId_;
    // Cleared before cancelAddition, so no later closeEditor finds this node pending again.
    pendingNewId_ = 0;
    if (node &&
        (hint == QAbstractItemDelegate::RevertModelCache || node->text(0).trimmed().isEmpty())) {
        cancelAddition(node, previousId);
    }
}

void TmsDBTreeView::cancelAddition(TmsTreeNode* node, std::int32_t previousId) {
    // Unset: removeNode deletes the row through the dataset. Set: the owner removes the row, and
    // the tree only deletes the node, with signals blocked and deleting_ set.
    if (!OnCancelAddNode) {
        removeNode(node);
    } else {
        guarded(messages_, [&] { OnCancelAddNode(this, node); });
        const QSignalBlocker block(this);
        deleting_ = true;
        delete node;
        deleting_ = false;
    }
    {
        // Reselection runs with signals blocked. If the earlier node is gone, the current item is
        // whatever Qt chose after the deletion.
        const QSignalBlocker block(this);
        if (TmsTreeNode* previous = findNode(previousId))
            setCurrentItem(previous);
    }
    // The dataset follows the node selected again.
    onCurrentItemChanged(currentItem());
}

// --- Deleting ---------------------------------------------------------------------------------

void TmsDBTreeView::DeleteSelectedNode() {
    if (!active_)
        return;
    TmsTreeNode* node = selectedNode();
    if (!node)
        return;
    // Only the first top-level node is refused; other top-level nodes can be deleted.
    if (node == rootNode()) {
        warn(QStringLiteral("The root folder cannot be deleted!"));
        return;
    }
    bool confirm = true;
    if (OnBeforeDelNode)
        OnBeforeDelNode(this, node->Type, confirm);
    if (!confirm)
        return;
    removeNode(node);
}

void TmsDBTreeView::removeNode(TmsTreeNode* node) {
    // Every row of the node and below it goes, the deepest first.
    QList<TmsTreeNode*> doomed;
    collectPostOrder(node, doomed);
    // deleting_ makes the expansion and rename handlers ignore signals from the branch being
    // removed.
    deleting_ = true;
    // With no active dataset only the tree changes. Controls are disabled and enabled again around
    // each row, not around the whole loop.
    if (dataSet_ && dataSet_->isActive()) {
        data::Dataset& ds = *dataSet_;
        for (TmsTreeNode* n : doomed) {
            ds.disableControls();
            try {
                ds.checkBrowseMode();
                if (moveDatasetTo(n->ID))
                    ds.deleteRecord();
            } catch (...) {
                // A row that cannot be deleted leaves the tree all the same;
                // the next reload shows it again.
                if (ds.state() != data::State::Browse)
                    ds.cancel();
            }
            ds.enableControls();
        }
    }
    setUpdatesEnabled(false);
    // Taken out of the tree before it is deleted: deleting it in place makes the
    // view report its removal while the node is half destroyed.
    if (QTreeWidgetItem* parent = node->parent())
        parent->removeChild(node);
    else
        takeTopLevelItem(indexOfTopLevelItem(node));
    delete node;
    setUpdatesEnabled(true);
    deleting_ = false;
    // The dataset follows whichever node is selected now.
    onCurrentItemChanged(currentItem());
}

// --- Moving -------------------------------------------------------------------------------------

bool TmsDBTreeView::acceptsDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* over) const {
    // Refused when the tree is closed, when either item is missing or foreign, or when either is
    // not a TmsTreeNode.
    if (!active_ || !dragged || !over)
        return false;
    if (dragged->treeWidget() != this || over->treeWidget() != this)
        return false;
    if (dragged->type() != TmsTreeNode::kItemType || over->type() != TmsTreeNode::kItemType) {
        return false;
    }
    // contains starts at `over` itself, so dropping a node on itself is refused too. Dragging
    // folder A over its grandchild C walks C, B, A and finds A.
    return !static_cast<const TmsTreeNode*>(dragged)->contains(over);
}

// The root cannot move. An object at the top level has no parent, so a drop on it has no target
// and is refused.
bool TmsDBTreeView::dropNode(TmsTreeNode* dragged, TmsTreeNode* over) {
    if (!acceptsDrop(dragged, over) || !dataSet_ || !dataSet_->isActive())
        return false;
    if (dragged == rootNode())
        return false;
    // Dropping onto object O inside folder F moves the node into F; if it is already in F, nothing
    // changes and false is returned.
    TmsTreeNode* target = over->isFolder() ? over : over->parentNode();
    // Dropping on an object below the dragged folder would put the folder into itself.
    if (!target || dragged->contains(target))
        return false;
    if (dragged->parentNode() == target)
        return false;  // already there

    data::Dataset& ds = *dataSet_;
    QTreeWidgetItem* oldParent = dragged->parent();
    const std::int32_t oldOwner = dragged->OwnerID;

    // Which nodes of the moved branch are open, to open them again after the move.
    QList<TmsTreeNode*> branch;
    // Taking an item out of the view and adding it back drops its open state, so the open nodes
    // are recorded first.
    collectPreOrder(dragged, branch);
    QList<TmsTreeNode*> open;
    for (TmsTreeNode* n : branch) {
        if (n->isExpanded())
            open.append(n);
    }
    // loading_ makes the handlers ignore the collapse and current-item signals raised while the
    // item is out of the tree.
    auto place = [&](QTreeWidgetItem* newParent) {
        loading_ = true;
        QTreeWidgetItem* from = dragged->parent();
        if (from) {
            from->takeChild(from->indexOfChild(dragged));
        } else {
            takeTopLevelItem(indexOfTopLevelItem(dragged));
        }
        if (newParent) {
            newParent->addChild(dragged);
        } else {
            addTopLevelItem(dragged);
        }
        for (TmsTreeNode* n : open)
            n->setExpanded(true);
        loading_ = false;
    };

    bool moved = false;
    ds.disableControls();
    try {
        synchronising_ = false;
        place(target);
        selectNode(dragged);
        synchronising_ = true;
        // Set in memory before the write, and reset to oldOwner whenever the node goes back.
        dragged->OwnerID = target->ID;
        moved = writeField(dragged->ID, "OwnerID", target->ID);
    } catch (...) {
        synchronising_ = true;
        ds.enableControls();
        dragged->OwnerID = oldOwner;
        place(oldParent);
        selectNode(dragged);
        throw;
    }
    ds.enableControls();
    if (!moved) {
        // Refused by the dataset: the node goes back where it was.
        dragged->OwnerID = oldOwner;
        place(oldParent);
        selectNode(dragged);
    }
    // addChild appends at the end, so siblings are sorted again.
    sortItems(0, Qt::AscendingOrder);
    return moved;
}

// --- Keyboard and mouse ------------------------------------------------------------------------

void TmsDBTreeView::keyPressEvent(QKeyEvent* event) {
    // These keys are taken only when no title is being edited, so Insert, Delete and F2 still
    // reach the editor.
    if (state() != QAbstractItemView::EditingState) {
        // KeypadModifier is stripped so keypad Insert and Delete, with Num Lock off, work like the
        // main keys.
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            InsertNode(1);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Insert && mods == Qt::ControlModifier) {
            InsertNode(0);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            DeleteSelectedNode();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_F2 && mods == Qt::NoModifier) {
            editSelectedTitle();
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void TmsDBTreeView::focusInEvent(QFocusEvent* event) {
    // Focus time for slowSecondClick: the click that brings focus into the tree never starts a
    // rename.
    focusedSince_.start();
    QTreeWidget::focusInEvent(event);
}

bool TmsDBTreeView::slowSecondClick(const QPoint& at) const {
    // Example with a 400 ms interval: the node clicked has been current, and the tree focused, for
    // 1 s, so a click on it returns true. A node selected 200 ms ago returns false.
    const int interval = QApplication::doubleClickInterval();
    QTreeWidgetItem* under = itemAt(at);
    return under && under == currentItem() && visualItemRect(under).contains(at) && hasFocus() &&
           state() == QAbstractItemView::NoState && selectedSince_.isValid() &&
           selectedSince_.elapsed() >= interval && focusedSince_.isValid() &&
           focusedSince_.elapsed() >= interval;
}

void TmsDBTreeView::mousePressEvent(QMouseEvent* event) {
    // The test runs before the base press, which may change the current item and restart
    // selectedSince_.
    renameTimer_.stop();
    renameOnRelease_ = active_ && event->button() == Qt::LeftButton &&
                       event->modifiers() == Qt::NoModifier &&
                       slowSecondClick(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
}

void TmsDBTreeView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the base call, so each release uses the decision of its own press only once.
    const bool rename = renameOnRelease_;
    renameOnRelease_ = false;
    QTreeWidget::mouseReleaseEvent(event);
    // Renaming waits for the double-click interval: a double click opens a folder.
    if (rename && itemAt(event->position().toPoint()) == currentItem())
        renameTimer_.start(QApplication::doubleClickInterval());
}

// A double click cancels a pending rename, so it only opens or closes the folder.
void TmsDBTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    renameTimer_.stop();
    renameOnRelease_ = false;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TmsDBTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that started in this view, while it is open, are accepted; drags from other
    // widgets or programs are ignored.
    if (event->source() == this && active_) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TmsDBTreeView::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* over = itemAt(event->position().toPoint());
    // The dragged node is taken to be the current item, the one the drag started from.
    if (event->source() == this && acceptsDrop(currentItem(), over)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TmsDBTreeView::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* over = itemAt(event->position().toPoint());
    if (event->source() != this || !acceptsDrop(currentItem(), over)) {
        event->ignore();
        return;
    }
    auto* dragged = static_cast<TmsTreeNode*>(currentItem());
    // A refused drop leaves the tree unchanged; dropNode has already put the node back.
    guarded(messages_, [&] { dropNode(dragged, static_cast<TmsTreeNode*>(over)); });
    // The tree has placed the node itself: the view must not move or remove anything.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

}  // namespace tree
