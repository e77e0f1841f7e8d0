// The data-aware tree control over dsObjectTree: building, order, selection,
// expansion, adding, renaming, moving and the keyboard.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "TreeFixture.h"

using namespace treetest;
using tree::TmsTreeNode;

namespace {

// Root 1; folders 10 (open), 13 (closed, in 10), 20 (closed), 21 (open, in the
// closed 20); objects 11, 12 (in 10), 14 (in 13), 30 (in the root).
const std::vector<Row> kTree = {
    {1, 0, 0, 1, "Объекты"}, {10, 1, 0, 1, "Дома"},      {11, 10, 1, 0, "дом 5"},
    {12, 10, 1, 0, "Дом 2"}, {13, 10, 0, 0, "Коттеджи"}, {14, 13, 1, 0, "Коттедж А"},
    {20, 1, 0, 0, "бани"},   {21, 20, 0, 1, "Старые"},   {30, 1, 1, 0, "Гараж"},
};

// Fixture for the tests below: SetUp loads kTree and builds the tree, so every id listed in kTree
// resolves through node(id) when a test begins.
class TreeView : public TreeFixture {
protected:
    // setRows has to come after the base SetUp, which makes the database, and before start(),
    // because start() builds the nodes from whatever the ObjectTree table holds.
    void SetUp() override {
        TreeFixture::SetUp();
        setRows(kTree);
        start();
    }
    // Reads ID from the dataset's current record; the tests compare it with the selected node to
    // show that selecting moves the dataset cursor.
    std::int64_t currentId() { return ds->field("ID").asInteger(); }
};

TEST_F(TreeView, BuildsEveryRowUnderItsOwnerInTheSortOrder) {
    ASSERT_TRUE(tree->Active());
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->rootNode()->ID, 1);
    // Folders first, then objects; titles without regard to case.
    EXPECT_EQ(childTitles(node(1)), (QStringList{"бани", "Дома", "Гараж"}));
    EXPECT_EQ(childTitles(node(10)), (QStringList{"Коттеджи", "Дом 2", "дом 5"}));
    EXPECT_EQ(childTitles(node(13)), QStringList{"Коттедж А"});
    QList<int> order;
    for (TmsTreeNode* n : tree->nodeList())
        order << n->ID;
    // nodeList walks depth first in display order: root 1, folder 20 ("бани" sorts before "Дома"
    // since б < д) with its child 21, then 10 with 13 and 14, then its objects 12 ("Дом 2") and 11
    // ("дом 5"), and last the object 30.
    EXPECT_EQ(order, (QList<int>{1, 20, 21, 10, 13, 14, 12, 11, 30}));
    // Node records.
    EXPECT_EQ(node(14)->OwnerID, 13);
    EXPECT_EQ(node(14)->Type, 1);
    // Image indexes as checked here: 0 for the root, 1 for a folder, 2 for an object.
    EXPECT_EQ(node(1)->ImageIndex, 0);
    EXPECT_EQ(node(10)->ImageIndex, 1);
    EXPECT_EQ(node(14)->ImageIndex, 2);
}

TEST_F(TreeView, ExpansionFollowsTheStoredState) {
    EXPECT_TRUE(node(1)->isExpanded());
    EXPECT_TRUE(node(10)->isExpanded());
    EXPECT_FALSE(node(13)->isExpanded());
    EXPECT_FALSE(node(20)->isExpanded());
    // Open itself, but shown closed until its closed parent is opened.
    EXPECT_TRUE(node(21)->isExpanded());
    EXPECT_FALSE(node(20)->isExpanded());
    // Building wrote nothing.
    EXPECT_EQ(rows("select ID from ObjectTree where State = 1 order by ID;"),
              (std::vector<std::string>{"1", "10", "21"}));
}

// Folder 20 ("бани") is the first child of the root in sort order, so start() selects it and makes
// it the dataset's and handler's current object.
TEST_F(TreeView, StartSelectsTheFirstNodeBelowTheRoot) {
    ASSERT_NE(tree->selectedNode(), nullptr);
    EXPECT_EQ(tree->selectedNode()->ID, 20);
    EXPECT_EQ(currentId(), 20);
    EXPECT_EQ(handler->currentObjectId(), 20);
}

TEST_F(TreeView, SelectingANodeMakesItTheCurrentObject) {
    // The spy records each emission; last().at(0) is the object id passed by the most recent
    // emission.
    QSignalSpy changed(handler.get(), &tree::ObjectTree::currentObjectChanged);
    tree->selectNode(node(14));
    EXPECT_EQ(currentId(), 14);
    EXPECT_EQ(tree->CurrentType(), 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_EQ(changed.last().at(0).toLongLong(), 14);

    tree->selectNode(node(13));
    EXPECT_EQ(currentId(), 13);
    EXPECT_EQ(tree->CurrentType(), 0);
}

// Opening 20 and closing 10 each select the folder they act on and write its State (1 open, 0
// closed); reload() rebuilds from the table and so reads those states back.
TEST_F(TreeView, ExpandingAndCollapsingAFolderSelectsItAndStoresItsState) {
    node(20)->setExpanded(true);
    EXPECT_EQ(tree->selectedNode()->ID, 20);
    node(10)->setExpanded(false);
    EXPECT_EQ(tree->selectedNode()->ID, 10);
    EXPECT_EQ(currentId(), 10);
    EXPECT_EQ(rows("select ID, State from ObjectTree where ID in (10, 20) order by ID;"),
              (std::vector<std::string>{"10|0", "20|1"}));

    // A new run shows the folders as they were left.
    handler->reload();
    EXPECT_TRUE(node(20)->isExpanded());
    EXPECT_FALSE(node(10)->isExpanded());
    EXPECT_TRUE(node(21)->isExpanded());
}

// With object 12 selected, InsertNode(1) adds an object beside 12, under its parent 10. The stored
// row "10|1|0|" ends in an empty title, not "~", so Title is stored as empty text rather than
// null.
TEST_F(TreeView, InsertOnAnObjectAddsBesideIt) {
    tree->selectNode(node(12));
    tree->InsertNode(1);
    TmsTreeNode* added = tree->selectedNode();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->ID, 12);
    EXPECT_EQ(added->parentNode(), node(10));
    EXPECT_EQ(currentId(), added->ID);
    EXPECT_EQ(rows("select OwnerID, Type, State, Title from ObjectTree where ID = :ID;",
                   {{"ID", jet::Value::integer(added->ID)}}),
              std::vector<std::string>{"10|1|0|"});

    // The title typed then is stored, with the node's path, in its sorted place.
    added->setText(0, "Дом 3");
    // An object's path joins the titles below the root with "/"; the root's own title is not part
    // of it.
    EXPECT_EQ(rows("select Title, Path from ObjectTree where ID = :ID;",
                   {{"ID", jet::Value::integer(added->ID)}}),
              std::vector<std::string>{"Дом 3|Дома/Дом 3"});
    EXPECT_EQ(childTitles(node(10)), (QStringList{"Коттеджи", "Дом 2", "Дом 3", "дом 5"}));
    // kTree has nine rows, so one insert gives ten nodes.
    EXPECT_EQ(tree->nodeCount(), 10);
}

// With folder 13 selected, InsertNode(0) adds the folder inside 13, opens 13 and stores State 1
// for it.
TEST_F(TreeView, InsertOnAFolderAddsUnderItAndOpensIt) {
    tree->selectNode(node(13));
    tree->InsertNode(0);
    TmsTreeNode* added = tree->selectedNode();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->parentNode(), node(13));
    EXPECT_EQ(added->Type, 0);
    EXPECT_EQ(added->ImageIndex, 1);
    EXPECT_TRUE(node(13)->isExpanded());
    EXPECT_EQ(scalar("select State from ObjectTree where ID = 13;"), 1);
    // Folders come before objects even with an empty title.
    EXPECT_EQ(node(13)->child(0), added);
    // The new folder's empty title is appended after "Дома/Коттеджи/", which is why the path ends
    // in a slash.
    EXPECT_EQ(pathOf(added->ID), "Дома/Коттеджи/");
}

// Renaming folder 10 rewrites Path for 10 and for every row below it, down to 14 two levels deep,
// while 20 on another branch stays as it was. The quotes are stored as typed.
TEST_F(TreeView, RenamingAFolderRewritesThePathsBelowIt) {
    node(10)->setText(0, "Дома \"у реки\"");
    EXPECT_EQ(rows("select Title from ObjectTree where ID = 10;"),
              std::vector<std::string>{"Дома \"у реки\""});
    EXPECT_EQ(pathOf(10), "Дома \"у реки\"");
    EXPECT_EQ(pathOf(11), "Дома \"у реки\"/дом 5");
    EXPECT_EQ(pathOf(14), "Дома \"у реки\"/Коттеджи/Коттедж А");
    EXPECT_EQ(pathOf(20), "бани");
    // The views show the path as the object's title.
    addWork(14, "Кладка");
    EXPECT_EQ(rows("select Title from WorkView where ID_Object = 14;"),
              std::vector<std::string>{"Дома \"у реки\"/Коттеджи/Коттедж А"});
    // The tree is sorted again.
    EXPECT_EQ(childTitles(node(1)), (QStringList{"бани", "Дома \"у реки\"", "Гараж"}));
}

// A 120-character title is cut to 100, both in the node's text and in the stored Title.
TEST_F(TreeView, TitlesAreCutToTheirWidth) {
    node(30)->setText(0, QString(120, QChar(u'ж')));
    EXPECT_EQ(node(30)->text(0).size(), 100);
    EXPECT_EQ(QString::fromStdString(rows("select Title from ObjectTree where ID = 30;")[0]),
              QString(100, QChar(u'ж')));
}

// Object 14 moves from folder 13 to folder 20: the node is reparented and selected, OwnerID and
// Path are rewritten, and 20's children are sorted again with folder "Старые" ahead of the object.
TEST_F(TreeView, DroppingOnAFolderMovesTheNodeUnderIt) {
    ASSERT_TRUE(tree->acceptsDrop(node(14), node(20)));
    EXPECT_TRUE(tree->dropNode(node(14), node(20)));
    EXPECT_EQ(node(14)->parentNode(), node(20));
    EXPECT_EQ(tree->selectedNode(), node(14));
    EXPECT_EQ(scalar("select OwnerID from ObjectTree where ID = 14;"), 20);
    EXPECT_EQ(pathOf(14), "бани/Коттедж А");
    EXPECT_EQ(childTitles(node(20)), (QStringList{"Старые", "Коттедж А"}));
    EXPECT_TRUE(node(13)->childCount() == 0);
}

// Dropping onto object 30 moves the node under 30's parent, the root. Folder 13 takes 14 along,
// and 14's path is recomputed as "Коттеджи/Коттедж А". Among the root's children the folders come
// before the object Гараж.
TEST_F(TreeView, DroppingOnAnObjectMovesTheNodeUnderThatObjectsParent) {
    // Folder 13 (with its object 14) onto the object 30 in the root.
    EXPECT_TRUE(tree->dropNode(node(13), node(30)));
    EXPECT_EQ(node(13)->parentNode(), node(1));
    EXPECT_EQ(node(14)->parentNode(), node(13));
    EXPECT_EQ(scalar("select OwnerID from ObjectTree where ID = 13;"), 1);
    EXPECT_EQ(pathOf(14), "Коттеджи/Коттедж А");
    EXPECT_EQ(childTitles(node(1)), (QStringList{"бани", "Дома", "Коттеджи", "Гараж"}));
}

// One refused drop: a label for failure output and the ids of the dragged node and the target.
struct RefusedDrop {
    const char* name;
    int dragged;
    int over;
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const RefusedDrop& c, std::ostream* os) {
    *os << c.name;
}

class RefusedDrops : public TreeView, public ::testing::WithParamInterface<RefusedDrop> {};

// Takes a snapshot of the table rows and the node order; a refused drop must return false and
// leave both exactly as they were.
TEST_P(RefusedDrops, ChangeNothing) {
    const RefusedDrop& c = GetParam();
    const auto before = rows("select ID, OwnerID, Path from ObjectTree order by ID;");
    QList<int> order;
    for (TmsTreeNode* n : tree->nodeList())
        order << n->ID;

    EXPECT_FALSE(tree->dropNode(node(c.dragged), node(c.over))) << c.name;

    QList<int> after;
    for (TmsTreeNode* n : tree->nodeList())
        after << n->ID;
    EXPECT_EQ(after, order) << c.name;
    EXPECT_EQ(rows("select ID, OwnerID, Path from ObjectTree order by ID;"), before) << c.name;
}

// Tests are named by case index, because the labels contain spaces and gtest accepts only letters,
// digits and underscores in test names.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedDrops,
                         ::testing::Values(RefusedDrop{"onto itself", 13, 13},
                                           RefusedDrop{"onto its own child", 10, 13},
                                           RefusedDrop{"onto a node deep below it", 10, 14},
                                           RefusedDrop{"the root onto a folder", 1, 20},
                                           RefusedDrop{"onto an object inside itself", 10, 11},
                                           RefusedDrop{"into the folder it is already in", 12, 10}),
                         [](const auto& info) { return std::to_string(info.index); });

// A null target, an item from outside this tree and a folder's own descendant are refused.
// Dropping 14 on its current parent 13 is accepted here, even though dropNode refuses the same
// kind of move (12 onto 10) above.
TEST_F(TreeView, OnlyNodesOfThisTreeAreAcceptedAsDropTargets) {
    EXPECT_FALSE(tree->acceptsDrop(node(14), nullptr));
    QTreeWidgetItem stranger(QStringList{"x"});
    EXPECT_FALSE(tree->acceptsDrop(node(14), &stranger));
    EXPECT_FALSE(tree->acceptsDrop(node(13), node(14)));
    EXPECT_TRUE(tree->acceptsDrop(node(14), node(13)));  // its own parent: allowed, no change
}

// The tree is shown and exposed first so that focus and key clicks reach it. The keys exercised
// are Insert for an object, Ctrl+Insert for a folder, F2 to rename and Delete, which asks first.
TEST_F(TreeView, KeysAddObjectsAndFoldersAndStartRenaming) {
    tree->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tree.get()));
    tree->selectNode(node(20));
    tree->setFocus();

    QTest::keyClick(tree.get(), Qt::Key_Insert);
    TmsTreeNode* object = tree->selectedNode();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Type, 1);
    EXPECT_EQ(object->parentNode(), node(20));
    // The new node's title is being edited: type it and confirm.
    ASSERT_TRUE(tree->isEditingTitle());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8("Баня"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits through a queued call
    EXPECT_FALSE(tree->isEditingTitle());
    EXPECT_EQ(rows("select Title, Path from ObjectTree where ID = :ID;",
                   {{"ID", jet::Value::integer(object->ID)}}),
              std::vector<std::string>{"Баня|бани/Баня"});

    tree->selectNode(node(20));
    QTest::keyClick(tree.get(), Qt::Key_Insert, Qt::ControlModifier);
    TmsTreeNode* folder = tree->selectedNode();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->Type, 0);
    EXPECT_EQ(folder->parentNode(), node(20));
    // Escape cancels the title editor of the new folder; processEvents lets the queued editor call
    // finish before the next step.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    tree->selectNode(node(30));
    QTest::keyClick(tree.get(), Qt::Key_F2);
    EXPECT_TRUE(tree->isEditingTitle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    // Delete asks first; answered No, nothing goes.
    messages.answers = {false};
    tree->selectNode(node(30));
    QTest::keyClick(tree.get(), Qt::Key_Delete);
    // Exactly one question was asked, with the text stored under that key in IniTexts.
    EXPECT_EQ(messages.texts('Q'), QStringList{texts.text("TNS_MESSAGE_DELETE_KIT")});
    EXPECT_NE(node(30), nullptr);
}

// Without a dataset, Open shows no box at all. Over a closed dataset it warns once, stays inactive
// and builds no items.
TEST(TreeViewAlone, OpeningOverAClosedDatasetWarnsAndStaysClosed) {
    data::Dataset closed;
    tree::TmsDBTreeView view;
    RecordingMessages messages;
    view.setMessages(&messages);
    view.Open();  // no dataset: nothing at all
    EXPECT_TRUE(messages.boxes.empty());
    view.setDataSet(&closed);
    view.Open();
    EXPECT_FALSE(view.Active());
    EXPECT_EQ(view.topLevelItemCount(), 0);
    EXPECT_EQ(messages.texts('W'), QStringList{"Cannot open data, because the DataSet is closed!"});
}

// The view drops its pointer when the dataset is destroyed, so DataSet() returns null afterwards
// and Open does nothing.
TEST(TreeViewAlone, ForgetsADestroyedDataset) {
    tree::TmsDBTreeView view;
    {
        data::Dataset gone;
        view.setDataSet(&gone);
        EXPECT_EQ(view.DataSet(), &gone);
    }
    EXPECT_EQ(view.DataSet(), nullptr);
    view.Open();  // does nothing without a dataset
    EXPECT_FALSE(view.Active());
}

}  // namespace

namespace {

// less is the expected result of lessThan(typeA, a, typeB, b).
struct OrderCase {
    int typeA;
    const char* a;
    int typeB;
    const char* b;
    bool less;
};

// Worked cases: "дом 2" against "Дом 10" compares '2' with '1' after the case-insensitive "дом ",
// so it is not less. "Ель" against "Ёлка" compares "ель" with "елка", and л comes before ь. For
// titles equal but for case, "A" sorts before "a".
TEST(TreeOrder, FoldersFirstThenTitlesWithoutRegardToCase) {
    const OrderCase cases[] = {
        {0, "Я", 1, "А", true},  // a folder before any object
        {1, "А", 0, "Я", false},
        {1, "баня", 1, "Дом", true},  // case does not count
        {1, "Дом", 1, "баня", false},
        {1, "дом 2", 1, "Дом 10", false},  // plain text order, not numeric
        {1, "Ёлки", 1, "Жилой", true},     // Ё stands with Е, before Ж
        {1, "ёж", 1, "Яма", true},
        {1, "Ель", 1, "Ёлка", false},  // sorts as "елка", before "ель"
        {0, "a", 0, "A", false},       // equal but for case: a stable, fixed order
        {0, "A", 0, "a", true},
    };
    // On failure the pair is printed so the failing case can be found.
    for (const OrderCase& c : cases) {
        EXPECT_EQ(tree::TmsTreeNode::lessThan(c.typeA, QString::fromUtf8(c.a), c.typeB,
                                              QString::fromUtf8(c.b)),
                  c.less)
            << c.a << " < " << c.b;
    }
}

}  // namespace
