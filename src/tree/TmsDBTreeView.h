#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "tree/TmsTreeNode.h"

namespace data {
class Dataset;
}

namespace tree {

class TreeMessages;

// Image indexes of the three kinds of node.
struct TIconIndexes {
    int Root_ImageIndex = 0;
    int Folder_ImageIndex = 1;
    int Record_ImageIndex = 2;
};

// A data-aware tree: builds its nodes from a dataset with the columns ID,
// OwnerID, Type (0 folder, 1 object), State (folders: 1 expanded) and Title,
// keeps the dataset on the selected node's row, and writes back expansion,
// renames, moves (drag and drop), additions and deletions at once.
class TmsDBTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // sender, the node's Type, and Confirm (true on entry; false refuses).
    using TNodeAction = std::function<void(TmsDBTreeView* sender, int _type, bool& Confirm)>;
    using TComponentAction = std::function<void(TmsDBTreeView* sender)>;
    using TSelectNode = std::function<void(TmsDBTreeView* sender, TmsTreeNode* node)>;

    explicit TmsDBTreeView(QWidget* parent = nullptr);
    ~TmsDBTreeView() override;

    // --- Published ------------------------------------------------------------
    data::Dataset* DataSet() const;
    // The tree forgets a dataset that is destroyed.
    void setDataSet(data::Dataset* dataset);
    TIconIndexes IconIndexes;
    TNodeAction OnBeforeAddNode;
    TNodeAction OnBeforeDelNode;
    TComponentAction OnBeforeOpen;
    TComponentAction OnAfterClose;
    TSelectNode OnSelectNode;
    // The platform's change event: fires when the selected node changes,
    // before the dataset follows it.
    TComponentAction OnChange;
    // A node just added whose naming was cancelled (Escape, or an empty title): the
    // owner removes its row. Unset, the tree deletes the row through the dataset.
    TSelectNode OnCancelAddNode;

    // Icons by image index; none attached means no pictures.
    void setImages(const QList<QIcon>& images);
    // Where the control's own warnings go (English texts); none: Qt boxes.
    void setMessages(TreeMessages* messages) { messages_ = messages; }

    // --- State and commands -----------------------------------------------------
    bool Active() const { return active_; }
    int CurrentType() const { return currentType_; }
    void Open();
    void Close();
    void Reload();
    void InsertNode(int type);
    void DeleteSelectedNode();
    // Starts editing the selected node's title (F2).
    void editSelectedTitle();
    bool isEditingTitle() const { return state() == QAbstractItemView::EditingState; }
    // The node added last while its title is still being typed; 0 when none.
    std::int32_t pendingNewNode() const { return pendingNewId_; }

    // --- Nodes ----------------------------------------------------------------
    TmsTreeNode* rootNode() const;  // the first node
    TmsTreeNode* selectedNode() const;
    TmsTreeNode* findNode(std::int32_t id) const;
    // Every node in list order: each node before its children, children in
    // display order.
    QList<TmsTreeNode*> nodeList() const;
    TmsTreeNode* nodeAt(int listIndex) const;  // nullptr when there is no such node
    int nodeCount() const;
    void selectNode(TmsTreeNode* node);

    // --- Drag and drop, at the level of nodes ---------------------------------------
    // Whether a drag of `dragged` may end on `over`: a node of this tree that
    // is neither the dragged node nor below it.
    bool acceptsDrop(const QTreeWidgetItem* dragged, const QTreeWidgetItem* over) const;
    // The accepted drop: `dragged` becomes the last child of `over`, or of
    // over's parent when `over` is an object, and its OwnerID is written.
    // Returns false (nothing changed) when the drop is refused.
    bool dropNode(TmsTreeNode* dragged, TmsTreeNode* over);

signals:
    void nodeAdded(int id);
    void nodeSelected(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    void setNodeImage(TmsTreeNode* node);
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void onExpandedOrCollapsed(QTreeWidgetItem* item, bool expanded);
    void onItemChanged(QTreeWidgetItem* item);
    bool moveDatasetTo(std::int32_t id);
    bool writeField(std::int32_t id, const char* field, const QVariant& value);
    void warn(const QString& text);
    void removeNode(TmsTreeNode* node);
    void cancelAddition(TmsTreeNode* node, std::int32_t previousId);
    bool slowSecondClick(const QPoint& at) const;

    QPointer<data::Dataset> dataSet_;
    QList<QIcon> images_;
    TreeMessages* messages_ = nullptr;
    bool active_ = false;
    bool loading_ = false;
    bool synchronising_ = true;
    bool deleting_ = false;
    int currentType_ = -1;
    // The node being named right after its addition, and the node selected before.
    std::int32_t pendingNewId_ = 0;
    std::int32_t pendingPreviousId_ = 0;
    // Renaming by a slow second click: the selected node and the focus must have
    // been there for a double-click interval before the click, and no double click
    // may follow it.
    QElapsedTimer selectedSince_;
    QElapsedTimer focusedSince_;
    bool renameOnRelease_ = false;
    QTimer renameTimer_;
};

}  // namespace tree
