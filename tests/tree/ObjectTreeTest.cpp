// The main window's handling of the objects table: deleting with the
// confirmations, the records of the deleted objects, the clean-up, the paths
// and the actions.
#include <QAction>

#include "TreeFixture.h"

using namespace treetest;
using tree::TmsTreeNode;

namespace {

// Rows are ID, owner, type, state and title: folder 10 holds objects 11 and 12 and folder 13 with
// object 14; folder 20 and object 30 sit in the root 1.
const std::vector<Row> kTree = {
    {1, 0, 0, 1, "Объекты"}, {10, 1, 0, 1, "Дома"},      {11, 10, 1, 0, "дом 5"},
    {12, 10, 1, 0, "Дом 2"}, {13, 10, 0, 0, "Коттеджи"}, {14, 13, 1, 0, "Коттедж А"},
    {20, 1, 0, 0, "бани"},   {30, 1, 1, 0, "Гараж"},
};

// The rows are replaced before each test, but start() is left to each test, so records can be
// added before the tree loads.
class ObjectTreeTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        setRows(kTree);
    }
    QString t(const char* key) const { return texts.text(QString::fromLatin1(key)); }
};

TEST_F(ObjectTreeTest, DeletingAFolderRemovesItsObjectsWithAllTheirRecords) {
    // Object 11 gets two works, 12 a defect and 14 a work, all under folder 10; object 30's work
    // is outside it.
    addWork(11, "Штукатурка");
    addWork(11, "Покраска");
    addDefect(12, "Трещина");
    addWork(14, "Кровля");
    addWork(30, "Ворота");  // another object keeps its records
    start();

    tree->selectNode(node(10));
    // The deletion runs through the action, with the fixture's message object answering the
    // questions.
    handler->DelNode()->trigger();

    // Two questions, then one notice per deleted row that still had records.
    EXPECT_EQ(messages.texts('Q'),
              (QStringList{t("TNS_MESSAGE_DELETE_KIT"), t("TNS_MESSAGE_DELETE_KIT_DOWN")}));
    EXPECT_EQ(messages.texts('W'), (QStringList{QString::fromUtf8("Объект: Коттедж А\rРабот: 1\r"),
                                                QString::fromUtf8("Объект: Дом 2\rНедоделок: 1\r"),
                                                QString::fromUtf8("Объект: дом 5\rРабот: 2\r")}));
    EXPECT_TRUE(messages.texts('E').isEmpty());

    // Folder 10 and everything under it (11, 12, 13, 14) is gone; only 1, 20 and 30 remain.
    EXPECT_EQ(rows("select ID from ObjectTree order by ID;"),
              (std::vector<std::string>{"1", "20", "30"}));
    EXPECT_EQ(scalar("select count(*) from Works where IObject in (10, 11, 12, 13, 14);"), 0);
    EXPECT_EQ(scalar("select count(*) from Defects;"), 0);
    // The clean-up took the postings that no longer belong to anything.
    EXPECT_EQ(rows("select Name_Post from Posts order by Name_Post;"),
              std::vector<std::string>{"Ворота"});
    EXPECT_EQ(scalar("select count(*) from Works where IObject = 30;"), 1);

    // Three nodes are left, matching the three rows, and the dataset's current ID follows the new
    // selection.
    EXPECT_EQ(tree->nodeCount(), 3);
    EXPECT_EQ(node(10), nullptr);
    EXPECT_EQ(node(14), nullptr);
    ASSERT_NE(tree->selectedNode(), nullptr);
    EXPECT_EQ(ds->field("ID").asInteger(), tree->selectedNode()->ID);
}

// Object 30 has no records, so only the first question is asked and no warning follows.
TEST_F(ObjectTreeTest, AnObjectWithoutRecordsIsAskedForOnce) {
    start();
    tree->selectNode(node(30));
    handler->DelNode()->trigger();
    EXPECT_EQ(messages.texts('Q'), QStringList{t("TNS_MESSAGE_DELETE_KIT")});
    EXPECT_TRUE(messages.texts('W').isEmpty());
    EXPECT_EQ(scalar("select count(*) from ObjectTree where ID = 30;"), 0);
    EXPECT_EQ(node(30), nullptr);
}

// One refusal case: the role to log in as, the node to delete, the scripted answers, and what must
// be shown. Questions and errors are language keys translated in the test; warnings are literal
// texts.
struct Refusal {
    const char* name;
    int role;
    int node;
    std::deque<bool> answers;
    QStringList questions;  // keys
    QStringList errors;     // keys
    QStringList warnings;   // texts
};

// Lets googletest print a case by its name instead of as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class DeleteRefusals : public ObjectTreeTest, public ::testing::WithParamInterface<Refusal> {};

// Every refusal must leave the table rows, the single work and the node count exactly as they
// were.
TEST_P(DeleteRefusals, LeaveTreeAndTableAlone) {
    const Refusal& c = GetParam();
    addWork(11, "Штукатурка");
    role = c.role;
    start();
    const auto before = rows("select ID, OwnerID, Title from ObjectTree order by ID;");
    const int nodes = tree->nodeCount();
    // The answers are set after start(), so they only feed the questions asked by the deletion.
    messages.answers = c.answers;

    tree->selectNode(node(c.node));
    tree->DeleteSelectedNode();

    QStringList questions, errors;
    for (const QString& k : c.questions)
        questions << texts.text(k);
    for (const QString& k : c.errors)
        errors << texts.text(k);
    EXPECT_EQ(messages.texts('Q'), questions) << c.name;
    EXPECT_EQ(messages.texts('E'), errors) << c.name;
    EXPECT_EQ(messages.texts('W'), c.warnings) << c.name;
    EXPECT_EQ(rows("select ID, OwnerID, Title from ObjectTree order by ID;"), before) << c.name;
    EXPECT_EQ(scalar("select count(*) from Works;"), 1) << c.name;
    EXPECT_EQ(tree->nodeCount(), nodes) << c.name;
}

// Roles 3 and -1 get the access error before any question; role 0 answering No asks once; role
// 1000 on folder 10 answers Yes then No; the root is refused with a literal warning. Cases are
// named by index because their names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteRefusals,
    ::testing::Values(
        Refusal{"an ordinary role", 3, 11, {}, {}, {"TNS_ACCESS_DEL_OBJECT"}, {}},
        Refusal{"nobody logged in", -1, 11, {}, {}, {"TNS_ACCESS_DEL_OBJECT"}, {}},
        Refusal{"No to the question", 0, 11, {false}, {"TNS_MESSAGE_DELETE_KIT"}, {}, {}},
        Refusal{"No to the second question",
                1000,
                10,
                {true, false},
                {"TNS_MESSAGE_DELETE_KIT", "TNS_MESSAGE_DELETE_KIT_DOWN"},
                {},
                {}},
        Refusal{"the root", 0, 1, {}, {}, {}, {"The root folder cannot be deleted!"}}),
    [](const auto& info) { return std::to_string(info.index); });

// Role 3 may add, rename and move nodes, but deleting object 30 is refused and the row stays.
TEST_F(ObjectTreeTest, AnOrdinaryUserMayAddRenameAndMoveButNotDelete) {
    role = 3;
    start();
    tree->selectNode(node(20));
    tree->InsertNode(1);
    TmsTreeNode* added = tree->selectedNode();
    ASSERT_NE(added, nullptr);
    added->setText(0, "Парилка");
    // The path joins the titles below the root with '/', so the new object under folder 20 becomes
    // "бани/Парилка".
    EXPECT_EQ(pathOf(added->ID), "бани/Парилка");
    EXPECT_TRUE(tree->dropNode(node(30), node(20)));
    EXPECT_EQ(pathOf(30), "бани/Гараж");

    tree->selectNode(node(30));
    tree->DeleteSelectedNode();
    EXPECT_EQ(messages.texts('E'), QStringList{t("TNS_ACCESS_DEL_OBJECT")});
    EXPECT_NE(node(30), nullptr);
    EXPECT_EQ(scalar("select count(*) from ObjectTree where ID = 30;"), 1);
}

// Role 1000 deletes object 30 with no records; tree node and table row both go.
TEST_F(ObjectTreeTest, TheAdministratorMayDelete) {
    role = 1000;
    start();
    tree->selectNode(node(30));
    tree->DeleteSelectedNode();
    EXPECT_EQ(node(30), nullptr);
    EXPECT_EQ(scalar("select count(*) from ObjectTree where ID = 30;"), 0);
}

// With the root as the only row, the delete action is disabled and the root is selected; adding a
// folder under it enables deletion.
TEST_F(ObjectTreeTest, ARootAloneCannotBeDeletedAndIsSelected) {
    setRows({{1, 0, 0, 1, "Объекты"}});
    start();
    EXPECT_FALSE(handler->DelNode()->isEnabled());
    ASSERT_NE(tree->selectedNode(), nullptr);
    EXPECT_EQ(tree->selectedNode()->ID, 1);
    EXPECT_EQ(ds->field("ID").asInteger(), 1);

    handler->AddNode()->trigger();  // a new folder under the root
    EXPECT_EQ(tree->nodeCount(), 2);
    EXPECT_TRUE(handler->DelNode()->isEnabled());
    EXPECT_EQ(tree->selectedNode()->Type, 0);
    EXPECT_EQ(tree->selectedNode()->parentNode(), tree->rootNode());
}

// The stale paths are overwritten; the root gets an empty path, shown as "1|".
TEST_F(ObjectTreeTest, RebuildPathsWritesEveryNodesPath) {
    connection->execute("update ObjectTree set Path = 'stale';");
    start();
    handler->RebuildPaths();
    EXPECT_EQ(rows("select ID, Path from ObjectTree order by ID;"),
              (std::vector<std::string>{"1|", "10|Дома", "11|Дома/дом 5", "12|Дома/Дом 2",
                                        "13|Дома/Коттеджи", "14|Дома/Коттеджи/Коттедж А", "20|бани",
                                        "30|Гараж"}));
}

// Three 90-character titles below the root would give 90 * 3 + 2 = 272 characters, so the stored
// path is cut to 250.
TEST_F(ObjectTreeTest, PathsAreCutToTheirWidth) {
    const std::string longTitle(90, 'x');
    setRows({{1, 0, 0, 1, "R"},
             {2, 1, 0, 1, longTitle.c_str()},
             {3, 2, 0, 1, longTitle.c_str()},
             {4, 3, 1, 0, longTitle.c_str()}});
    start();
    handler->RebuildPaths();
    const std::string path = pathOf(4);
    EXPECT_EQ(path.size(), 250u);
    EXPECT_EQ(path.substr(0, 91), longTitle + "/");
}

// Rows are changed directly after the tree has loaded; reload must drop node 30, show node 40 and
// select the node at index 1.
TEST_F(ObjectTreeTest, ReloadAfterTheFileWasReplacedShowsTheNewTable) {
    start();
    // Another copy of the database came back: the table has changed underneath.
    connection->execute("delete from ObjectTree where ID = 30;");
    connection->execute(
        "insert into ObjectTree (ID, OwnerID, Type, State, Title) values "
        "(40, 1, 1, 0, 'Склад');");
    handler->reload();
    EXPECT_EQ(node(30), nullptr);
    ASSERT_NE(node(40), nullptr);
    EXPECT_EQ(tree->selectedNode(), tree->nodeAt(1));
    EXPECT_EQ(ds->field("ID").asInteger(), tree->nodeAt(1)->ID);
}

// The handler is rebuilt after the dataset's own afterPost handler is set: renaming still calls
// that handler once, and destroying the handler puts it back on the dataset.
TEST_F(ObjectTreeTest, HandlersTheWindowSetOnTheDatasetStillRun) {
    handler.reset();
    int posts = 0;
    ds->events.afterPost = [&](data::Dataset&) { ++posts; };
    handler = std::make_unique<tree::ObjectTree>(*runner, texts, messages, *ds, *tree);
    handler->hooks.currentRole = [this] { return role; };
    start();
    node(30)->setText(0, "Навес");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(pathOf(30), "Навес");

    handler.reset();  // gives the dataset its own handler back
    ASSERT_TRUE(bool(ds->events.afterPost));
    ds->events.afterPost(*ds);
    EXPECT_EQ(posts, 2);
}

// Selecting a node raises the tree's change event exactly once through the treeChanged hook.
TEST_F(ObjectTreeTest, TheTreesChangeEventReachesTheWindow) {
    int changes = 0;
    handler->hooks.treeChanged = [&] { ++changes; };
    start();
    const int before = changes;
    tree->selectNode(node(14));
    EXPECT_EQ(changes, before + 1);
}

}  // namespace
