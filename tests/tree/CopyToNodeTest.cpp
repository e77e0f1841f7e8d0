// The copy button of the tree's panel and the copy-or-move dialog.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>

#include "TreeFixture.h"
#include "tree/CopyOrMoveForm.h"
#include "tree/CopyToNode.h"

namespace {

using treetest::TreeFixture;

// Two tree nodes are used: a, the smallest existing ID, and b, a new child of a. CopyToNode's
// hooks read and write the fixture's fields, so each test steers the shown sheet, current object,
// marks and access code by assignment and counts focus, reopen and message-box calls.
class CopyToNodeTest : public TreeFixture {
protected:
    void SetUp() override {
        TreeFixture::SetUp();
        a = int(connection->scalar("select min(ID) from ObjectTree;").toInt());
        // No ID is given, so the database assigns it; the key is then read back as the maximum.
        connection->execute("insert into ObjectTree (Title, OwnerID) values ('b', :A);",
                            {{"A", jet::Value::integer(a)}});
        b = int(connection->scalar("select max(ID) from ObjectTree;").toInt());
        // The dialog is built first because CopyToNode is given a reference to it.
        dialog = std::make_unique<tree::TCopyOrMoveForm>(texts);
        copy = std::make_unique<tree::CopyToNode>(*runner, texts, *dialog);
        auto& h = copy->hooks;
        h.shownSheet = [this] { return shown; };
        h.currentObject = [this] { return current; };
        h.marks = [this] { return marks; };
        // Clearing the test's own marks lets tests check whether an operation forgot them.
        h.clearMarks = [this] {
            marks.table.clear();
            marks.object = 0;
        };
        h.accessCode = [this] { return code; };
        h.defaultCurrency = [] { return 4; };
        h.focusGrid = [this] { ++focused; };
        h.reopenView = [this] { ++reopened; };
        // Each box is stored with a kind prefix (I, E or W), so a test compares kind and text in
        // one list.
        h.info = [this](const QString& t) { boxes << "I:" + t; };
        h.error = [this](const QString& t) { boxes << "E:" + t; };
        h.warning = [this](const QString& t) { boxes << "W:" + t; };
    }
    void TearDown() override {
        // The copier goes before the dialog it refers to, and both go before the fixture tears
        // down the connection.
        copy.reset();
        dialog.reset();
        TreeFixture::TearDown();
    }
    // A supply on object `a`; returns its key.
    int supply(const std::string& name) {
        connection->execute("insert into Posts (Name_Post, ICurrency) values (:N, 2);",
                            {{"N", jet::Value::text(name)}});
        // The supply takes the newest posting's key inside the same statement, so both inserts
        // must stay in this order.
        connection->execute(
            "insert into Supply (IObject, IPost) select :A, max(ID_Post) from Posts;",
            {{"A", jet::Value::integer(a)}});
        return int(connection->scalar("select max(ID_Supply) from Supply;").toInt());
    }
    // Counts the rows of a table that belong to one object; the table name is pasted into the SQL
    // text, so only fixed names are passed.
    std::int64_t on(int object, const char* table) {
        return connection
            ->scalar(std::string("select count(*) from ") + table +
                     " where IObject = " + std::to_string(object) + ";")
            .toInt();
    }
    QString t(const char* key) const { return texts.text(QString::fromLatin1(key)); }

    int a = 0, b = 0;
    std::unique_ptr<tree::TCopyOrMoveForm> dialog;
    std::unique_ptr<tree::CopyToNode> copy;
    QString shown = QStringLiteral("TabSheetSupply");
    std::int64_t current = 0;
    tree::CopyToNode::Marks marks;
    QString code = QStringLiteral("READ");
    int focused = 0, reopened = 0;
    QStringList boxes;
};

TEST_F(CopyToNodeTest, DialogStartsOnCopyAndEnterOutsideTheButtonsCancels) {
    EXPECT_TRUE(dialog->windowTitle().isEmpty());
    EXPECT_EQ(dialog->rbCopy->text(), t("TNS_COPY"));
    EXPECT_EQ(dialog->rbMove->text(), t("TNS_MOVE"));
    EXPECT_EQ(dialog->btnClose->text(), t("TNS_BUTTON_CANCEL"));
    // Index 0 means the copy choice is checked at the start.
    EXPECT_EQ(dialog->itemIndex(), 0);

    // Enter with the focus on the choice: the dialog itself gets it and cancels
    QTimer::singleShot(0, [this] {
        dialog->rbMove->click();
        QTest::keyClick(dialog->rbMove, Qt::Key_Return);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    // the choice stays for the next use; Enter on OK presses OK
    QTimer::singleShot(0, [this] {
        EXPECT_TRUE(dialog->rbMove->isChecked());
        dialog->btnOk->setFocus();
        QTest::keyClick(dialog->btnOk, Qt::Key_Return);
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_TRUE(dialog->moveChosen());
}

TEST_F(CopyToNodeTest, ActionFollowsTheShownSheetAndTheMarks) {
    // One supply marked in SupplyView on object a, with b current: copying is allowed and the
    // action shows "<".
    marks = {{supply("s")}, QStringLiteral("SupplyView"), a};
    current = b;
    copy->CopyToNodeUpdate();
    EXPECT_TRUE(copy->action()->isEnabled());
    EXPECT_EQ(copy->action()->text(), QStringLiteral("<"));
    // The same marks with the payments sheet shown make the action unavailable.
    shown = QStringLiteral("TabSheetPay");
    copy->CopyToNodeUpdate();
    EXPECT_FALSE(copy->action()->isEnabled());
    // works to assignments only on the object they were marked on
    marks = {{1}, QStringLiteral("WorkView"), a};
    shown = QStringLiteral("TabSheetPersonWork");
    copy->CopyToNodeUpdate();
    EXPECT_FALSE(copy->action()->isEnabled());
    current = a;
    copy->CopyToNodeUpdate();
    EXPECT_TRUE(copy->action()->isEnabled());
}

// Cancelling the dialog inserts nothing on b, keeps the marks, focuses the grid once and shows no
// box.
TEST_F(CopyToNodeTest, CancelCopiesNothingAndKeepsTheMarks) {
    marks = {{supply("s1"), supply("s2")}, QStringLiteral("SupplyView"), a};
    current = b;
    QTimer::singleShot(0, [this] { dialog->btnClose->click(); });
    copy->CopyToNodeExecute();
    EXPECT_EQ(on(b, "Supply"), 0);
    EXPECT_EQ(marks.table, QStringLiteral("SupplyView"));
    EXPECT_EQ(marks.object, a);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(reopened, 0);
    EXPECT_TRUE(boxes.isEmpty());
}

// Moving two supplies from a to b leaves none on a, reopens the view once, clears the marks and
// disables the action.
TEST_F(CopyToNodeTest, MoveThroughTheDialogThenReopensOnceAndForgetsTheMarks) {
    marks = {{supply("s1"), supply("s2")}, QStringLiteral("SupplyView"), a};
    current = b;
    QTimer::singleShot(0, [this] {
        dialog->rbMove->click();
        dialog->btnOk->click();
    });
    copy->CopyToNodeExecute();
    EXPECT_EQ(on(b, "Supply"), 2);
    EXPECT_EQ(on(a, "Supply"), 0);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(marks.table.isEmpty());
    EXPECT_EQ(marks.object, 0);
    EXPECT_FALSE(copy->action()->isEnabled());
    EXPECT_EQ(boxes, QStringList{"I:" + t("TNS_QUERY_COMPLETED")});
}

TEST_F(CopyToNodeTest, ConsumptionIsMadeWithoutAskingAndMissingRightsStopEverything) {
    marks = {{supply("s1")}, QStringLiteral("SupplyView"), a};
    current = a;
    shown = QStringLiteral("TabSheetRasMat");
    int asked = 0;
    // The hook returns true and counts each call, so asked still being 0 at the end shows that no
    // question was asked.
    copy->hooks.ask = [&](tree::TCopyOrMoveForm&) { return ++asked > 0; };
    // With RA the consumption is refused with a no-access error and the marks stay.
    code = QStringLiteral("RA");  // may add but not edit
    copy->CopyToNodeExecute();
    EXPECT_EQ(on(a, "RasMat"), 0);
    EXPECT_EQ(boxes, QStringList{"E:" + t("TNS_NO_ACCESS")});
    EXPECT_EQ(marks.table, QStringLiteral("SupplyView"));
    boxes.clear();
    code = QStringLiteral("A");  // no reading: refused without a box, as the rights handler does
    copy->CopyToNodeExecute();
    EXPECT_TRUE(boxes.isEmpty());
    code = QStringLiteral("READ");
    // With READ one consumption is added on a without asking, and the supply is still there, so it
    // was copied rather than moved.
    copy->CopyToNodeExecute();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(on(a, "RasMat"), 1);
    EXPECT_EQ(on(a, "Supply"), 1);
}

}  // namespace
