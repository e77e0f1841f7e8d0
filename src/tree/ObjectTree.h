#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QPoint;

namespace data {
class Dataset;
}
namespace db {
class SqlRunner;
class Texts;
}  // namespace db
namespace jet {
class Connection;
}

namespace tree {

class TmsDBTreeView;
class TmsTreeNode;
class TreeMessages;

// The statement of dsObjectTree.
extern const char* const kObjectTreeStatement;

// The main window's handling of the objects table: dsObjectTree's events, the
// tree's confirmations, the deletion of a deleted object's records, the upkeep
// of the column Path, and the actions AddNode and DelNode. The current row of
// dsObjectTree is the current object of every sheet.
class ObjectTree : public QObject {
    Q_OBJECT
public:
    // What the rest of the window adds.
    struct Hooks {
        // CurrentRole: 0 no administrator defined, 1000 and above the
        // administrator, an ordinary role otherwise, -1 nobody logged in.
        std::function<int()> currentRole;
        // After the paths were rebuilt and dsObjectTree reopened (the common
        // report's sums follow when their sheet is shown).
        std::function<void()> afterPathsRebuilt;
        // After the current object changed (the grouping tree, the plan).
        std::function<void()> afterObjectChanged;
        // The platform's change event of the tree (the current grid takes the focus).
        std::function<void()> treeChanged;
    };

    // Takes over the events afterPost, beforeDelete and afterScroll of the
    // dataset (handlers already set there still run first) and the events of the tree.
    ObjectTree(db::SqlRunner& runner, const db::Texts& texts, TreeMessages& messages,
               data::Dataset& dsObjectTree, TmsDBTreeView& complectTree, QObject* parent = nullptr);
    ~ObjectTree() override;

    Hooks hooks;

    // Statement, key, written table and display formats of dsObjectTree.
    static void configureDataset(data::Dataset& dataset, jet::Connection* connection);

    data::Dataset& dsObjectTree() const { return ds_; }
    TmsDBTreeView& ComplectTree() const { return tree_; }
    QAction* AddNode() const { return addNode_; }  // a new folder (Ctrl+Insert)
    // A new object beside the selected one or in the selected folder (Insert).
    QAction* AddObject() const { return addObject_; }
    QAction* RenameNode() const { return renameNode_; }  // F2
    // Enabled while the tree has more than one node.
    QAction* DelNode() const { return delNode_; }
    // The tree's context menu: the four commands above, for the node under the mouse.
    QMenu* contextMenu() const { return menu_.get(); }
    // Selects the node at a point of the tree's viewport (if any) and shows the menu.
    void showContextMenu(const QPoint& at);

    // Start-up: opens dsObjectTree when closed, builds the tree and selects
    // the node with list index 1 (the root when the tree holds only the root).
    void start();
    // After the database file was copied back or away: Close, Open and the
    // node with list index 1 again.
    void reload();

    // Writes every node's path (titles below the root joined by "/").
    void RebuildPaths();
    // The lines of the records an object still has ("TNS_OBJECT_..._DEL" each
    // with its count, then "\r"); empty when it has none.
    QString DescribeObjectRecords(std::int64_t id) const;
    // Deletes every record of the object and runs the clean-up procedures.
    void DeleteObjectRecords(std::int64_t id);

    // The path of a node: the titles from the first level below the root down
    // to the node, joined by "/", at most 250 characters; empty for the root.
    static QString pathOf(const TmsTreeNode* node);

    std::int64_t currentObjectId() const;

    // The tree's events.
    void ComplectTreeBeforeAddNode(TmsDBTreeView* sender, int _type, bool& Confirm);
    void ComplectTreeBeforeDelNode(TmsDBTreeView* sender, int _type, bool& Confirm);
    void ComplectTreeAfterClose(TmsDBTreeView* sender);
    void ComplectTreeChange(TmsDBTreeView* sender);

    void updateActions();

signals:
    void currentObjectChanged(qint64 id);

private:
    void dsObjectTreeAfterPost();
    void dsObjectTreeBeforeDelete();
    void dsObjectTreeAfterScroll();
    QString text(const char* key) const;

    db::SqlRunner& runner_;
    const db::Texts& texts_;
    TreeMessages& messages_;
    data::Dataset& ds_;
    TmsDBTreeView& tree_;
    QAction* addNode_;
    QAction* addObject_;
    QAction* renameNode_;
    QAction* delNode_;
    std::unique_ptr<QMenu> menu_;
    // The dataset's handlers as they were before, given back on destruction.
    std::function<void(data::Dataset&)> previousAfterPost_;
    std::function<void(data::Dataset&)> previousBeforeDelete_;
    std::function<void(data::Dataset&)> previousAfterScroll_;
};

}  // namespace tree
