// Payments and incoming money: new rows, the copy, the delete with the posting, editing
// a row of another object, the selection kept for copying, the jump to the person and
// back.
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include "MoneyFixture.h"
#include "app/CatalogJump.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "sheets/money/MoneyForm.h"
#include "sheets/money/PaySheet.h"

namespace moneytest {
namespace {

// Two PaySheets of the same class, told apart only by the name they are made under: "TabSheetPay"
// lists outgoing payments and "TabSheetIncoming" incoming money.
class PaySheetTest : public MoneyFixture {
protected:
    void SetUp() override {
        MoneyFixture::SetUp();
        pays = make<sheets::PaySheet>("TabSheetPay");
        incoming = make<sheets::PaySheet>("TabSheetIncoming");
    }
    // "Name_Post|ICurrency|Commited|Incoming|IObject|IPerson|Summa|Year-Month-Day" of a row.
    std::string payRow(std::int64_t id) {
        // Joins the pay to its posting; in these strings a true flag reads -1 and false 0, and "~"
        // stands in the slots the tests expect to be empty.
        const auto r = rows(
            "select Posts.Name_Post, Posts.ICurrency, Posts.Commited, Pays.Incoming, "
            "Pays.IObject, Pays.IPerson, Posts.Summa, Format(Posts.NDate, 'yyyy-mm-dd') from "
            "Pays inner join Posts on Pays.IPost = Posts.ID_Post where ID_Pay = :ID;",
            {{"ID", jet::Value::integer(id)}});
        // A pay that no longer exists compares as "none", which the delete test checks.
        return r.empty() ? std::string("none") : r[0];
    }
    // Qt's "yyyy-MM-dd" gives the same text as the Format 'yyyy-mm-dd' used in payRow.
    static std::string today() { return QDate::currentDate().toString("yyyy-MM-dd").toStdString(); }
    // Takes the newest pay to be the one with the largest ID.
    std::int64_t lastPay() { return scalar("select max(ID_Pay) from Pays;"); }

    sheets::PaySheet* pays = nullptr;
    sheets::PaySheet* incoming = nullptr;
};

// One outgoing pay of 100 in currency 2 exists; the default currency is then set to 3, so new rows
// must take 3, not the currency of the existing row.
TEST_F(PaySheetTest, NewPaymentsAndIncomingAreSavedAtOnceInTheDefaultCurrency) {
    const std::int64_t p = addPerson(1, "Иванов");
    addPay(1, p, 100, 2, false);
    context.session_.DefaultCurrency = 3;
    // The expected name is the sheet's text for the key, a space, then today's date in the
    // locale's short format.
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    struct Case {
        sheets::PaySheet* sheet;
        const char* nameKey;
        const char* incoming;
    };
    // Each case runs the same checks on one sheet; the last field is the Incoming flag expected on
    // the new row.
    for (const Case& c : {Case{pays, "TNS_NEWPAY", "0"}, Case{incoming, "TNS_NEWINCOMING", "-1"}}) {
        show(c.sheet);
        const int before = c.sheet->view()->recordCount();
        c.sheet->Insert();
        const std::int64_t id = lastPay();
        const std::string name = (texts->text(c.nameKey) + " " + date).toStdString();
        // The new row is committed, on object 1, with no person and no sum yet, dated today.
        EXPECT_EQ(payRow(id), name + "|3|-1|" + c.incoming + "|1|~|~|" + today());
        EXPECT_EQ(c.sheet->view()->recordCount(), before + 1);
        EXPECT_EQ(c.sheet->view()->field("ID_Pay").asInteger(), id);
        // Insert saves at once: the edit dataset is back in Browse, and the focus waits in the
        // person box.
        EXPECT_EQ(c.sheet->editDataset()->state(), data::State::Browse);
        EXPECT_EQ(window->focusWidget(), c.sheet->editFIO->lineEdit());
    }
    // Each sheet lists its own kind.
    show(pays);
    // The pays sheet holds the pay of 100 plus its new row; the incoming sheet holds only its one
    // new row.
    EXPECT_EQ(pays->view()->recordCount(), 2);
    show(incoming);
    EXPECT_EQ(incoming->view()->recordCount(), 1);
}

// Same() makes a new pay for the same person and object, with the source's currency and comment,
// but with no sum, not committed and dated today; the source row stays as it was.
TEST_F(PaySheetTest, TheCopyOfA500PaymentKeepsThePersonWithoutTheSum) {
    const std::int64_t p = addPerson(1, "Иванов");
    const std::int64_t source = addPay(1, p, 500, 2, false);
    show(pays);
    ASSERT_TRUE(pays->canSame());
    pays->Same();
    const std::int64_t copy = lastPay();
    ASSERT_NE(copy, source);
    EXPECT_EQ(payRow(copy), "pay|2|0|0|1|" + std::to_string(p) + "|~|" + today());
    EXPECT_EQ(payRow(source), "pay|2|-1|0|1|" + std::to_string(p) + "|500|2024-03-01");
    EXPECT_EQ(rows("select Comments from Posts inner join Pays on Pays.IPost = Posts.ID_Post "
                   "where ID_Pay = :ID;",
                   {{"ID", jet::Value::integer(copy)}}),
              std::vector<std::string>{"note"});
    // The copy becomes the current row of the view.
    EXPECT_EQ(pays->view()->field("ID_Pay").asInteger(), copy);
    // Not while the row is being edited.
    ASSERT_TRUE(pays->editDataset()->edit());
    // Copying is refused while the edit dataset is in edit; cancel ends that edit.
    EXPECT_FALSE(pays->canSame());
    pays->editDataset()->cancel();
}

// Two pays of 70 and 300; deleting the 300 removes both its Pays row and its posting, and the debt
// view of object 1 then shows only the 70, as a negative sum.
TEST_F(PaySheetTest, DeletingAPaymentDeletesItsPostingAndItsDebt) {
    const std::int64_t p = addPerson(1, "Иванов");
    const std::int64_t keep = addPay(1, p, 70, 2, false);
    const std::int64_t gone = addPay(1, p, 300, 2, false);
    const std::int64_t post =
        scalar("select IPost from Pays where ID_Pay = :ID;", {{"ID", jet::Value::integer(gone)}});
    show(pays);
    // Delete acts on the current row, so the row to go is located first.
    ASSERT_TRUE(pays->view()->locate("ID_Pay", jet::Value::integer(gone)));
    pays->Delete();
    EXPECT_EQ(payRow(gone), "none");
    EXPECT_EQ(scalar("select count(*) from Posts where ID_Post = :P;",
                     {{"P", jet::Value::integer(post)}}),
              0);
    // The other pay is still there, checked by its name prefix.
    EXPECT_EQ(payRow(keep).substr(0, 4), "pay|");
    EXPECT_EQ(rows("select Summa from DebtView where ID_Object = 1;"),
              std::vector<std::string>{"-70"});
}

// The pay belongs to object 2 while the tree stands on object 1; posting an edit must keep IObject
// at 2 and not take the tree's object.
TEST_F(PaySheetTest, EditingARowOfAnotherObjectKeepsItsObject) {
    const std::int64_t p = addPerson(2, "Петров");
    const std::int64_t id = addPay(2, p, 40, 2, false);
    show(pays);
    // All objects shown (the grid header's switch): the anchor line lets every row in.
    pays->viewDataset()->close();
    pays->viewDataset()->setMaster(nullptr);
    pays->viewDataset()->setCommandText("select  *  from PayView\r\nwhere\r\n1=1\r\n;");
    pays->viewDataset()->open();
    // The locate works only because the object filter and the master were removed above.
    ASSERT_TRUE(pays->view()->locate("ID_Pay", jet::Value::integer(id)));
    ASSERT_EQ(tree->field("ID").asInteger(), 1);
    ASSERT_TRUE(pays->editDataset()->edit());
    pays->editDataset()->field("IPerson").setAsInteger(p);
    ASSERT_TRUE(pays->editDataset()->post());
    EXPECT_EQ(
        scalar("select IObject from Pays where ID_Pay = :ID;", {{"ID", jet::Value::integer(id)}}),
        2);
}

// The grid's current row is put on the second pay and a click lands on grid row 1, column 1; the
// release stores the selected keys with the table name and object for a later copy.
TEST_F(PaySheetTest, TheMouseReleaseKeepsTheRowsForCopying) {
    const std::int64_t p = addPerson(1, "Иванов");
    addPay(1, p, 1, 2, false);
    const std::int64_t second = addPay(1, p, 2, 2, false);
    show(pays);
    ASSERT_TRUE(pays->view()->locate("ID_Pay", jet::Value::integer(second)));
    pays->grid()->setCurrentRow(pays->view()->currentRow());
    QTest::mouseClick(pays->grid()->viewport(), Qt::LeftButton, {},
                      pays->grid()->visualRect(pays->grid()->model()->index(1, 1)).center());
    EXPECT_EQ(context.state_.SelectedKeys, std::vector<int>{int(second)});
    EXPECT_EQ(context.state_.SelectedTable, "Pays");
    EXPECT_EQ(context.state_.SelectedObject, 1);
}

// The pay starts on the second of three persons; the jump opens the persons sheet on that person,
// and the return writes back whichever person is current there, here the third.
TEST_F(PaySheetTest, ThePersonBoxJumpsToThePersonAndBack) {
    addPerson(1, "Антонов");
    const std::int64_t p = addPerson(1, "Иванов");
    const std::int64_t chosen = addPerson(1, "Сидоров");
    const std::int64_t id = addPay(1, p, 10, 2, false);
    // The section set here is expected back as the entry's SourceSection.
    context.section = "Учёт";
    show(pays);
    ASSERT_TRUE(pays->view()->locate("ID_Pay", jet::Value::integer(id)));
    ASSERT_EQ(pays->editFIO->text(), "Иванов");

    // The box's first edit button starts the jump.
    pays->editFIO->editButton(0)->click();

    EXPECT_EQ(context.active, persons);
    EXPECT_EQ(context.shownSections.back(), texts->text("TNS_PERSONAL"));
    EXPECT_TRUE(context.returnButtons);
    // The persons dataset stands on the pay's own person, not on the first in the list.
    EXPECT_EQ(persons->ds.field("ID_Person").asInteger(), p);
    const app::TEllipsButtonEntry& e = context.state_.ReturnEntry;
    EXPECT_EQ(e.SourceControl, pays->editFIO);
    EXPECT_EQ(e.SourceKeyField, "ID_Person");
    EXPECT_EQ(e.CatalogKeyField, "ID_Person");
    EXPECT_EQ(e.SourceSection, "Учёт");

    ASSERT_TRUE(persons->ds.locate("ID_Person", jet::Value::integer(chosen)));
    // The return takes the current row of the persons dataset, so it is located on the chosen
    // person first.
    app::backToEntry(context, persons->table);
    EXPECT_EQ(context.active, pays);
    EXPECT_FALSE(context.returnButtons);
    EXPECT_EQ(
        scalar("select IPerson from Pays where ID_Pay = :ID;", {{"ID", jet::Value::integer(id)}}),
        chosen);
    EXPECT_EQ(pays->editFIO->text(), "Сидоров");
}

// The pay has person 0, so no one is chosen; a name typed that is not in the list makes a new
// register entry and a person on object 1, and the pay points at it.
TEST_F(PaySheetTest, ANameTypedIntoThePersonBoxMakesThePersonOnTheObject) {
    addPerson(1, "Иванов");
    const std::int64_t id = addPay(1, 0, 10, 2, false);
    show(pays);
    // Focus changes reach the boxes in an active window only.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(pays->view()->locate("ID_Pay", jet::Value::integer(id)));
    QLineEdit* typed = pays->editFIO->lineEdit();
    typed->setFocus(Qt::OtherFocusReason);
    typed->selectAll();
    // The quote, semicolon and dashes check that the name is stored exactly as typed.
    const QString name = "Smith \"Jr\"; --";
    QTest::keyClicks(typed, name);
    // Moving the focus to the comments box makes the person box lose it; formExit is called before
    // the database is read.
    pays->editComments->lineEdit()->setFocus(Qt::OtherFocusReason);
    pays->formExit();

    // The new person is taken to be the one with the largest ID.
    const std::int64_t person = scalar("select max(ID_Person) from Persons;");
    EXPECT_EQ(rows("select PersonList.FIO, Persons.IObject from Persons inner join PersonList "
                   "on Persons.IPersonList = PersonList.ID_PersonList where ID_Person = :P;",
                   {{"P", jet::Value::integer(person)}}),
              std::vector<std::string>{name.toStdString() + "|1"});
    EXPECT_EQ(
        scalar("select IPerson from Pays where ID_Pay = :ID;", {{"ID", jet::Value::integer(id)}}),
        person);
    EXPECT_EQ(pays->editFIO->text(), name);
    // The box's list knows the new person.
    EXPECT_TRUE(pays->personList()->dataset()->locate("ID_Person", jet::Value::integer(person)));
}

}  // namespace
}  // namespace moneytest
