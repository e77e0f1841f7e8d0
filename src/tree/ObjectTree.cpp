/*
 * Connects the objects table's dataset to the object tree view. The constructor chains its own
 * afterPost, beforeDelete and afterScroll handlers behind the dataset's existing ones, installs
 * the tree's confirmation, close and change callbacks, and builds the four commands with their
 * context menu. A posted row rebuilds the Path column and reopens the dataset. A delete first
 * warns about the object's records and removes them, and a scroll emits currentObjectChanged. The
 * destructor restores the saved handlers and clears the tree's callbacks only while the tree still
 * shows this dataset.
 */
#include "tree/ObjectTree.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <optional>

#include "data/Dataset.h"
#include "data/Errors.h"
#include "data/Helpers.h"
#include "db/Helpers.h"
#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "tree/TmsDBTreeView.h"
#include "tree/TreeMessages.h"

namespace tree {

// The ID column is read a second time as ID_Object; configureDataset makes both columns read-only.
const char* const kObjectTreeStatement =
    "select ID, ID as ID_Object, OwnerID, Type, State, Title, Path,\r\n"
    "SpecCourseUSD, SpecCourseEURO, \r\n"
    "AdditionalExpenses, EstimatedProfit, \r\n"
    "IncidentalExpenses, GeneralDiscount\r\n"
    "from ObjectTree;";

namespace {

constexpr int kPathWidth = 250;

// Chains a handler after one that was already set.
data::Dataset::Handler chain(data::Dataset::Handler before, std::function<void()> after) {
    // The earlier handler runs first and is skipped when empty, then this object's step runs.
    return [before = std::move(before), after = std::move(after)](data::Dataset& ds) {
        if (before)
            before(ds);
        after();
    };
}

}  // namespace

ObjectTree::ObjectTree(db::SqlRunner& runner, const db::Texts& texts, TreeMessages& messages,
                       data::Dataset& dsObjectTree, TmsDBTreeView& complectTree, QObject* parent)
    : QObject(parent),
      runner_(runner),
      texts_(texts),
      messages_(messages),
      ds_(dsObjectTree),
      tree_(complectTree) {
    // These copies are what the destructor puts back.
    previousAfterPost_ = ds_.events.afterPost;
    previousBeforeDelete_ = ds_.events.beforeDelete;
    previousAfterScroll_ = ds_.events.afterScroll;
    ds_.events.afterPost = chain(previousAfterPost_, [this] { dsObjectTreeAfterPost(); });
    ds_.events.beforeDelete = chain(previousBeforeDelete_, [this] { dsObjectTreeBeforeDelete(); });
    ds_.events.afterScroll = chain(previousAfterScroll_, [this] { dsObjectTreeAfterScroll(); });

    tree_.setDataSet(&ds_);
    tree_.setMessages(&messages_);
    tree_.OnBeforeAddNode = [this](TmsDBTreeView* s, int t, bool& c) {
        ComplectTreeBeforeAddNode(s, t, c);
    };
    tree_.OnBeforeDelNode = [this](TmsDBTreeView* s, int t, bool& c) {
        ComplectTreeBeforeDelNode(s, t, c);
    };
    tree_.OnAfterClose = [this](TmsDBTreeView* s) { ComplectTreeAfterClose(s); };
    tree_.OnChange = [this](TmsDBTreeView* s) { ComplectTreeChange(s); };
    connect(&tree_, &TmsDBTreeView::nodeAdded, this, [this](int) {
        // A new node gets its path at once, even when its title is never typed.
        RebuildPaths();
        updateActions();
    });
    connect(&tree_, &TmsDBTreeView::nodeSelected, this, [this](int) { updateActions(); });

    tree_.OnCancelAddNode = [this](TmsDBTreeView*, TmsTreeNode* node) {
        // A node whose naming was cancelled was never given a title and holds no
        // records: its row goes without the questions and clean-up of a delete.
        runner_.execUnchecked("delete from ObjectTree where ID = :ID;",
                              {{"ID", jet::Value::integer(node->ID)}});
        data::ReopenKeepPosition(ds_);
    };

    // Captions and hints in the interface language; the keys are shown, not bound:
    // the tree handles them itself, and a title being typed keeps them.
    auto command = [this](const char* name, const char* key, const QKeySequence& keys) {
        // The caption comes from the key and the hint from the key with "_HINT" appended, for
        // example TNS_ADD_FOLDER_HINT; the status tip repeats the hint.
        auto* a = new QAction(text(key), this);
        a->setObjectName(QString::fromLatin1(name));
        const QString hintKey = QString::fromLatin1(key) + QStringLiteral("_HINT");
        a->setToolTip(texts_.text(hintKey));
        a->setStatusTip(a->toolTip());
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    addNode_ = command("AddNode", "TNS_ADD_FOLDER", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // InsertNode(0) adds the folder and InsertNode(1) adds the object, matching AddNode and
    // AddObject.
    connect(addNode_, &QAction::triggered, this, [this] { tree_.InsertNode(0); });
    addObject_ = command("AddObject", "TNS_ADD_OBJECT", QKeySequence(Qt::Key_Insert));
    connect(addObject_, &QAction::triggered, this, [this] { tree_.InsertNode(1); });
    renameNode_ = command("RenameNode", "TNS_RENAME_NODE", QKeySequence(Qt::Key_F2));
    connect(renameNode_, &QAction::triggered, this, [this] {
        // The tree gets the focus first, so the title editor opens there.
        tree_.setFocus();
        tree_.editSelectedTitle();
    });
    delNode_ = command("DelNode", "TNS_DELETE_NODE", QKeySequence(Qt::Key_Delete));
    connect(delNode_, &QAction::triggered, this, [this] {
        tree_.DeleteSelectedNode();
        // A delete can leave only the root, which must turn DelNode off.
        updateActions();
    });

    // The menu has no Qt parent; the unique_ptr destroys it together with this object.
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QStringLiteral("ComplectTreeMenu"));
    menu_->addAction(addNode_);
    menu_->addAction(addObject_);
    menu_->addSeparator();
    menu_->addAction(renameNode_);
    menu_->addSeparator();
    menu_->addAction(delNode_);
    tree_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&tree_, &QWidget::customContextMenuRequested, this, &ObjectTree::showContextMenu);
    updateActions();
}

void ObjectTree::showContextMenu(const QPoint& at) {
    if (auto* node = static_cast<TmsTreeNode*>(tree_.itemAt(at))) {
        // A click off every node leaves the selection as it was, and the menu then acts on that
        // node.
        tree_.selectNode(node);
    }
    updateActions();
    menu_->popup(tree_.viewport()->mapToGlobal(at));
}

ObjectTree::~ObjectTree() {
    ds_.events.afterPost = previousAfterPost_;
    ds_.events.beforeDelete = previousBeforeDelete_;
    ds_.events.afterScroll = previousAfterScroll_;
    // If the tree was given another dataset in the meantime, its callbacks belong to that setup
    // and are left untouched.
    if (tree_.DataSet() == &ds_) {
        tree_.OnCancelAddNode = nullptr;
        tree_.OnBeforeAddNode = nullptr;
        tree_.OnBeforeDelNode = nullptr;
        tree_.OnAfterClose = nullptr;
        tree_.OnChange = nullptr;
        tree_.setMessages(nullptr);
    }
}

void ObjectTree::configureDataset(data::Dataset& dataset, jet::Connection* connection) {
    dataset.setConnection(connection);
    dataset.setCommandText(kObjectTreeStatement);
    dataset.setUpdateTable("ObjectTree");
    dataset.setKeyFields("ID");
    dataset.setFieldReadOnly("ID", true);
    dataset.setFieldReadOnly("ID_Object", true);
    dataset.setFloatDisplayFormat(QStringLiteral("0.##"));
}

QString ObjectTree::text(const char* key) const {
    return texts_.text(QString::fromLatin1(key));
}

// --- Start and reload -------------------------------------------------------------------

void ObjectTree::start() {
    if (!ds_.isActive())
        ds_.open();
    tree_.Open();
    // Index 1 is the first node after the root when one exists; with no such node, nothing is
    // selected here.
    if (TmsTreeNode* first = tree_.nodeAt(1)) {
        tree_.selectNode(first);
    }
    updateActions();
}

void ObjectTree::reload() {
    tree_.Close();
    start();
}

void ObjectTree::updateActions() {
    const bool active = tree_.Active();
    addNode_->setEnabled(active);
    addObject_->setEnabled(active);
    // Rename needs a selected node; delete needs more than one node, so the root alone can never
    // be removed.
    renameNode_->setEnabled(active && tree_.selectedNode() != nullptr);
    delNode_->setEnabled(active && tree_.nodeCount() > 1);
}

std::int64_t ObjectTree::currentObjectId() const {
    // A closed dataset or one without a current row gives 0.
    if (!ds_.isActive() || ds_.currentRow() < 0)
        return 0;
    return ds_.field("ID").asInteger();
}

// --- The tree's events ------------------------------------------------------------------

void ObjectTree::ComplectTreeBeforeAddNode(TmsDBTreeView*, int, bool& Confirm) {
    // Every add is allowed without a question.
    Confirm = true;
}

void ObjectTree::ComplectTreeBeforeDelNode(TmsDBTreeView* sender, int, bool& Confirm) {
    // A missing hook counts as -1 and is refused, like any ordinary role: 5 is refused, while 0
    // and 1000 pass.
    const int role = hooks.currentRole ? hooks.currentRole() : -1;
    if (!(role == 0 || role >= 1000)) {
        messages_.error(text("TNS_ACCESS_DEL_OBJECT"));
        Confirm = false;
        return;
    }
    // The first question comes before the node check, so it is asked even when the root is
    // selected and the delete is then refused without a message.
    if (!messages_.question(text("TNS_MESSAGE_DELETE_KIT"))) {
        Confirm = false;
        return;
    }
    TmsTreeNode* node = sender->selectedNode();
    if (!node || !node->parent()) {
        Confirm = false;
        return;
    }
    // A node with children needs a second yes; a leaf goes through after the first.
    Confirm = node->childCount() == 0 || messages_.question(text("TNS_MESSAGE_DELETE_KIT_DOWN"));
}

void ObjectTree::ComplectTreeAfterClose(TmsDBTreeView*) {
    // The dataset is reopened at the same row once the tree closes.
    data::ReopenKeepPosition(ds_);
}

void ObjectTree::ComplectTreeChange(TmsDBTreeView*) {
    if (hooks.treeChanged)
        hooks.treeChanged();
}

// --- dsObjectTree's events ----------------------------------------------------------------

void ObjectTree::dsObjectTreeAfterPost() {
    // Paths are written before the reopen, so the reopened rows already carry them.
    RebuildPaths();
    data::ReopenKeepPosition(ds_);
    if (hooks.afterPathsRebuilt)
        hooks.afterPathsRebuilt();
}

void ObjectTree::dsObjectTreeBeforeDelete() {
    // The ID and title are read before anything is deleted, because the warning names the object.
    const std::int64_t id = ds_.field("ID").asInteger();
    const QString title = ds_.field("Title").asString();
    try {
        const QString lines = DescribeObjectRecords(id);
        if (!lines.isEmpty()) {
            // The warning only informs; the confirmation was asked in ComplectTreeBeforeDelNode,
            // and the records are deleted right after it.
            messages_.warning(text("TNS_KIT") + QStringLiteral(": ") + title + u'\r' + lines);
        }
        DeleteObjectRecords(id);
    } catch (const db::AccessRefused&) {
        throw data::Abort{};  // refused by the rights check: the delete stops silently
    }
}

void ObjectTree::dsObjectTreeAfterScroll() {
    emit currentObjectChanged(currentObjectId());
    if (hooks.afterObjectChanged)
        hooks.afterObjectChanged();
}

// --- Records and paths -----------------------------------------------------------------------

QString ObjectTree::DescribeObjectRecords(std::int64_t id) const {
    return db::RefChecks(runner_, texts_).RefsOfObject(id);
}

void ObjectTree::DeleteObjectRecords(std::int64_t id) {
    db::deleteObjectRecords(runner_, id);
}

QString ObjectTree::pathOf(const TmsTreeNode* node) {
    QString path;
    // Example: for root, then "Site", then "Floor 1", the loop stops at the root, prepending
    // "Floor 1/" and then "Site/", which gives "Site/Floor 1/"; chop makes it "Site/Floor 1". For
    // the root the loop does not run and the result is empty.
    for (const TmsTreeNode* n = node; n && n->parentNode(); n = n->parentNode()) {
        path.prepend(n->text(0) + u'/');
    }
    path.chop(1);
    return path.left(kPathWidth);
}

void ObjectTree::RebuildPaths() {
    if (!tree_.Active())
        return;
    // Only paths that differ from the stored ones are written: the result is
    // the same as writing every node, at a fraction of the statements.
    QHash<std::int64_t, std::optional<QString>> stored;  // nullopt: Path is null
    // A single query reads every stored path, so the comparison below needs no query per node.
    const jet::Result rows = runner_.query("select ID, Path from ObjectTree;", false);
    for (const auto& row : rows.rows) {
        // A null Path is kept as nullopt, so it differs even from the root's empty path, and that
        // path is written once.
        stored.insert(row[0].toInt(),
                      row[1].isNull()
                          ? std::nullopt
                          : std::optional<QString>(QString::fromStdString(row[1].toText())));
    }
    for (const TmsTreeNode* node : tree_.nodeList()) {
        const QString path = pathOf(node);
        const auto it = stored.constFind(node->ID);
        // Nodes with no row in the table get no update statement.
        if (it == stored.constEnd())
            continue;  // not (or no longer) in the table
        if (it->has_value() && **it == path)
            continue;
        // The title goes in as a bound value: quotes in titles are stored as typed.
        runner_.execChecked("update ObjectTree set Path = :Path where ID = :ID;",
                            {{"Path", jet::Value::text(path.toStdString())},
                             {"ID", jet::Value::integer(node->ID)}});
    }
}

}  // namespace tree
