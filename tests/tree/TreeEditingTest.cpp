// Naming and renaming nodes with mouse and keyboard, and the tree's context menu.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "TreeFixture.h"

using namespace treetest;
using tree::TmsTreeNode;

namespace {

// Root 1; folder 20 with object 21; object 30 in the root.
const std::vector<Row> kSmallTree = {
    {1, 0, 0, 1, "Объекты"},
    {20, 1, 0, 1, "Бани"},
    {21, 20, 1, 0, "Баня 1"},
    {30, 1, 1, 0, "Гараж"},
};

class TreeEditing : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        setRows(kSmallTree);
        start();
        tree->resize(300, 300);
        tree->show();
        tree->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tree.get()));
        tree->setFocus();
    }
    std::int64_t currentId() { return ds->field("ID").asInteger(); }
    // The text box of the title being edited (the tree's only line edit then).
    QLineEdit* editor() {
        for (QLineEdit* e : tree->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    }
    QPoint centreOf(int id) { return tree->visualItemRect(node(id)).center(); }
    void click(int id) { QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(id)); }
    // Longer than the double-click interval: the next click is a slow one.
    void pause() { QTest::qWait(QApplication::doubleClickInterval() + 150); }
};

TEST_F(TreeEditing, NamingANewNodeIsTakenBackByEscapeOrAnEmptyTitle) {
    struct Case {
        const char* name;
        Qt::KeyboardModifiers insert;  // Insert: an object; Ctrl+Insert: a folder
        QString typed;                 // empty: nothing typed
        Qt::Key end;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"object, Escape", Qt::NoModifier, QString(), Qt::Key_Escape, false},
        {"folder, Escape after typing", Qt::ControlModifier, "Сараи", Qt::Key_Escape, false},
        {"object, Enter on an empty title", Qt::NoModifier, QString(), Qt::Key_Return, false},
        {"folder, Enter on blanks", Qt::ControlModifier, "   ", Qt::Key_Return, false},
        {"object, Enter on a title", Qt::NoModifier, "Баня 2", Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nodesBefore = tree->nodeCount();
        const std::int64_t rowsBefore = scalar("select count(*) from ObjectTree;");
        tree->selectNode(node(21));
        tree->setFocus();
        QTest::keyClick(tree.get(), Qt::Key_Insert, c.insert);
        const std::int32_t added = tree->pendingNewNode();
        ASSERT_NE(added, 0);
        ASSERT_TRUE(tree->isEditingTitle());
        ASSERT_NE(editor(), nullptr);
        if (!c.typed.isEmpty())
            editor()->setText(c.typed);
        QTest::keyClick(editor(), c.end);
        QCoreApplication::processEvents();

        EXPECT_FALSE(tree->isEditingTitle());
        EXPECT_EQ(tree->pendingNewNode(), 0);
        if (c.kept) {
            ASSERT_NE(node(added), nullptr);
            EXPECT_EQ(tree->selectedNode(), node(added));
            EXPECT_EQ(pathOf(added), "Бани/Баня 2");
            continue;
        }
        // The addition is gone from the tree and the table; the node selected before
        // is the current object again.
        EXPECT_EQ(node(added), nullptr);
        EXPECT_EQ(tree->nodeCount(), nodesBefore);
        EXPECT_EQ(scalar("select count(*) from ObjectTree;"), rowsBefore);
        EXPECT_EQ(rows("select ID from ObjectTree where Title is null or Title = '' or Path like "
                       "'%/';"),
                  std::vector<std::string>{});
        EXPECT_EQ(tree->selectedNode(), node(21));
        EXPECT_EQ(currentId(), 21);
        EXPECT_TRUE(messages.boxes.empty());
    }
}

TEST_F(TreeEditing, OnlyASlowSecondClickOnTheSelectedNodeRenamesIt) {
    click(30);
    EXPECT_EQ(tree->selectedNode(), node(30));
    // A second click right after the first (the node has just been selected): no renaming.
    click(30);
    pause();
    EXPECT_FALSE(tree->isEditingTitle());

    // The tree had lost the focus: the click that brings it back does not rename.
    tree->clearFocus();
    click(30);
    ASSERT_TRUE(tree->hasFocus());
    pause();
    EXPECT_FALSE(tree->isEditingTitle());

    // A double click on the selected folder opens or closes it, without renaming.
    tree->selectNode(node(20));
    pause();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centreOf(20));
    pause();
    EXPECT_FALSE(tree->isEditingTitle());

    // A slow second click, once the node and the focus have stayed: renaming starts
    // after the double-click interval.
    tree->selectNode(node(30));
    pause();
    click(30);
    EXPECT_FALSE(tree->isEditingTitle());
    pause();
    ASSERT_TRUE(tree->isEditingTitle());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "Гараж");
    QTest::keyClick(editor(), Qt::Key_Escape);
}

TEST_F(TreeEditing, WhileRenamingInsertAndDeleteStayInTheTextBox) {
    tree->selectNode(node(1));
    QTest::keyClick(tree.get(), Qt::Key_F2);
    ASSERT_TRUE(tree->isEditingTitle());
    ASSERT_NE(editor(), nullptr);
    const int nodes = tree->nodeCount();
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Insert}) {
        QTest::keyClick(editor(), k);
    }
    QTest::keyClick(editor(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(tree->isEditingTitle());
    EXPECT_EQ(tree->nodeCount(), nodes);
    EXPECT_EQ(tree->pendingNewNode(), 0);
    EXPECT_TRUE(messages.boxes.empty());  // no delete question, no root warning
    EXPECT_EQ(editor()->text(), "");      // Delete erased the selected text in the box
    QTest::keyClick(editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows("select Title from ObjectTree where ID = 1;"),
              std::vector<std::string>{"Объекты"});
    EXPECT_EQ(node(1)->text(0), "Объекты");
}

TEST_F(TreeEditing, TheContextMenuActsOnTheNodeUnderTheMouse) {
    QMenu* menu = handler->contextMenu();
    ASSERT_NE(menu, nullptr);
    handler->showContextMenu(centreOf(30));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(tree->selectedNode(), node(30));
    QStringList shown;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            shown << a->text();
    }
    EXPECT_EQ(shown, (QStringList{texts.text("TNS_ADD_FOLDER"), texts.text("TNS_ADD_OBJECT"),
                                  texts.text("TNS_RENAME_NODE"), texts.text("TNS_DELETE_NODE")}));
    for (QAction* a :
         {handler->AddNode(), handler->AddObject(), handler->RenameNode(), handler->DelNode()}) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(a->isEnabled());
        EXPECT_FALSE(a->toolTip().startsWith("TNS_"));  // found in the language file
    }
    EXPECT_EQ(handler->AddObject()->toolTip(), texts.text("TNS_ADD_OBJECT_HINT"));
    menu->hide();

    // "Add object" on an object adds beside it, and the new object is being named.
    handler->AddObject()->trigger();
    TmsTreeNode* added = tree->selectedNode();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Type, 1);
    EXPECT_EQ(added->parentNode(), node(1));
    EXPECT_TRUE(tree->isEditingTitle());
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    // "Rename" on the folder under the mouse.
    handler->showContextMenu(centreOf(20));
    menu->hide();
    EXPECT_EQ(tree->selectedNode(), node(20));
    handler->RenameNode()->trigger();
    ASSERT_TRUE(tree->isEditingTitle());
    ASSERT_NE(editor(), nullptr);
    editor()->setText("Бани и сауны");
    QTest::keyClick(editor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(pathOf(21), "Бани и сауны/Баня 1");
}

}  // namespace
