/*
 * Tests for the check box, combo box and lookup combo box bound to fields of the fixture's
 * postings dataset through its data source. Each test builds a fresh Form, so the three seeded
 * rows and the currency rows start unchanged every time. A control shows the current row's value
 * and writes a user's choice into the field, which puts the dataset into Edit (or Insert when it
 * is empty). A refusal leaves the field and the dataset's state as they were; the refusal can come
 * from OnCheckAccess denying "E", from the box's own read-only setting or from a read-only field.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include "DBControlFixture.h"
#include "browse/DBCheckBox.h"
#include "browse/DBComboBox.h"
#include "browse/DBLookupComboBox.h"
#include "browse/FieldDataLink.h"
#include "data/Errors.h"

using namespace browse;
using dbcontrols::Form;

// The seeded rows hold Commited true, false and null, so the null third row also shows unchecked.
TEST(DBCheckBox, ShowsTheFieldAndAClickWritesIt) {
    Form f;
    auto* box = f.add<DBCheckBox>();
    box->bind(&f.source, "Commited");
    EXPECT_TRUE(box->isChecked());
    f.posts.next();
    EXPECT_FALSE(box->isChecked());
    f.posts.next();  // null
    EXPECT_FALSE(box->isChecked());
    f.posts.first();
    // On row 1 the click turns true into false and starts the edit; the field takes the value at
    // once, with no focus change needed.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(f.posts.state(), data::State::Edit);
    EXPECT_FALSE(f.posts.field("Commited").asBoolean());
    ASSERT_TRUE(f.posts.post());
    EXPECT_FALSE(f.stored("Commited", 1).toBool());
    // Refused by the rights, by the box's own setting, by a read-only field.
    f.posts.OnCheckAccess = [](data::Dataset*, const QString& letter, bool& allow) {
        allow = letter != "E";
    };
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(f.posts.state(), data::State::Browse);
    f.posts.OnCheckAccess = nullptr;
    box->setReadOnly(true);
    box->click();
    EXPECT_FALSE(box->isChecked());
    box->setReadOnly(false);
    f.posts.setFieldReadOnly("Commited", true);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(f.posts.state(), data::State::Browse);
    f.posts.setFieldReadOnly("Commited", false);
    // With every refusal lifted, the click goes through and the field is true again.
    box->click();
    EXPECT_TRUE(f.posts.field("Commited").asBoolean());
    // Closed: unchecked and disabled; bulk work shows at its end.
    f.posts.cancel();
    f.posts.close();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    // Bulk mode set before open keeps the box disabled through the open, until enableControls
    // shows the new state in one step.
    f.posts.disableControls();
    f.posts.open();
    EXPECT_FALSE(box->isEnabled());
    f.posts.enableControls();
    EXPECT_TRUE(box->isEnabled());
}

TEST(DBComboBox, TypedTextAndChosenItemsAreWritten) {
    Form f;
    auto* box = f.add<DBComboBox>();
    box->bind(&f.source, "Unit");
    QSignalSpy entered(box, &DBComboBox::entered);
    // The window must be active for setFocus and the key clicks below to reach the box.
    ASSERT_TRUE(f.show());
    box->setItems({"kg", "m2", "pcs"});
    EXPECT_EQ(box->text(), "pcs");  // filling the list keeps the field's text
    f.posts.next();
    EXPECT_EQ(box->text(), "m2");
    // A chosen item is written at once.
    box->comboBox()->setFocus();
    // The entered signal fires once, when the inner combo box gets the focus.
    EXPECT_EQ(entered.count(), 1);
    box->comboBox()->setCurrentIndex(0);
    // The signal is emitted by hand, the way a user's pick from the list would send it.
    emit box->comboBox()->activated(0);
    EXPECT_EQ(f.posts.state(), data::State::Edit);
    EXPECT_EQ(f.posts.field("Unit").asString(), "kg");
    // Typed text: on Enter; Escape brings the field's text back.
    box->comboBox()->lineEdit()->selectAll();
    // The single typed letter replaces the selected "kg"; Escape then restores the field's current
    // value "kg", not the earlier "m2".
    QTest::keyClicks(box->comboBox(), "t");  // the keys reach the combo box
    QTest::keyClick(box->comboBox(), Qt::Key_Escape);
    EXPECT_EQ(box->text(), "kg");
    box->comboBox()->lineEdit()->selectAll();
    QTest::keyClicks(box->comboBox(), "ton");
    QTest::keyClick(box->comboBox(), Qt::Key_Return);
    EXPECT_EQ(f.posts.field("Unit").asString(), "ton");
    // Text written to the field is never added to the item list.
    EXPECT_EQ(box->items(), (QStringList{"kg", "m2", "pcs"}));  // nothing added to the list
    // Leaving the box writes too.
    box->comboBox()->lineEdit()->selectAll();
    QTest::keyClicks(box->comboBox(), "tons");
    f.other->setFocus();
    EXPECT_EQ(f.posts.field("Unit").asString(), "tons");
    ASSERT_TRUE(f.posts.post());
    // The edit was made on row 2 after next(), so row 2 is the one read back.
    EXPECT_EQ(f.stored("Unit", 2).toText(), "tons");
    // A read-only box takes no item.
    box->setReadOnly(true);
    EXPECT_TRUE(box->isReadOnly());
    // Activating item 2 ("pcs") on a read-only box changes neither the text nor the state.
    emit box->comboBox()->activated(2);
    EXPECT_EQ(box->text(), "tons");
    EXPECT_EQ(f.posts.state(), data::State::Browse);
}

namespace {

// A Form plus a second dataset over the Currency table, used as the lookup list. The box stores
// ID_Currency in ICurrency and shows Name_Currency. The seed order gives rouble, dollar and euro
// the keys 1, 2 and 3.
struct CurrencyForm {
    Form f;
    data::TZarnADODataSet currency;
    data::DataSource currencySource{&currency};
    DBLookupComboBox* box = f.add<DBLookupComboBox>();

    CurrencyForm() {
        currency.setConnection(f.base.db.get());
        currency.setCommandText("select * from [Currency] order by ID_Currency;");
        currency.open();
        // The display label is what the drop-down's column title shows in the second lookup test.
        currency.setDisplayLabel("Name_Currency", "Currency");
        box->bind(&f.source, "ICurrency");
        box->setListSource(&currencySource, "ID_Currency", "Name_Currency");
    }
    // Picks the list row showing the text in the drop-down.
    void choose(const QString& text) {
        box->dropDown();
        QTableView* view = box->dropDownView();
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            const QModelIndex i = view->model()->index(r, currency.fieldIndex("Name_Currency"));
            if (i.data().toString() == text)
                view->setCurrentIndex(i);
        }
        box->closeUp(true);
    }
};

}  // namespace

TEST(DBLookupComboBox, ShowsTheListTextOfTheKeyAndWritesTheChosenKey) {
    CurrencyForm c;
    ASSERT_TRUE(c.f.show());
    // Row 1 holds key 2, shown as "dollar"; row 2 holds 3, "euro"; row 3's null key shows nothing.
    EXPECT_EQ(c.box->text(), "dollar");
    c.f.posts.next();
    EXPECT_EQ(c.box->text(), "euro");
    c.f.posts.next();
    EXPECT_EQ(c.box->text(), "");  // no key
    c.f.posts.first();
    QSignalSpy closed(c.box, &LookupComboBox::closedUp);
    // Picking "rouble" writes key 1 and emits closedUp once.
    c.choose("rouble");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(c.f.posts.state(), data::State::Edit);
    EXPECT_EQ(c.f.posts.field("ICurrency").asInteger(), 1);
    EXPECT_EQ(c.box->text(), "rouble");
    ASSERT_TRUE(c.f.posts.post());
    EXPECT_EQ(c.f.stored("ICurrency", 1).toInt(), 1);
    // A typed text that a row shows picks it.
    c.box->setTextEditable(true);
    c.box->lineEdit()->setFocus();
    c.box->lineEdit()->selectAll();
    // The typed "Euro" picks the "euro" row and writes its key 3, so the typed text is matched
    // without regard to case.
    QTest::keyClicks(c.box->lineEdit(), "Euro");
    QTest::keyClick(c.box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(c.f.posts.field("ICurrency").asInteger(), 3);
    // Cancel brings back the posted key 1, and the text follows.
    c.f.posts.cancel();
    EXPECT_EQ(c.box->text(), "rouble");
    // The list follows its dataset's changes.
    c.f.base.db->execute("update Currency set Name_Currency = 'RUB' where ID_Currency = 1");
    c.currency.close();
    c.currency.open();
    EXPECT_EQ(c.box->text(), "RUB");
}

TEST(DBLookupComboBox, DropDownColumnsHaveTitlesAndARefusedEditKeepsTheKey) {
    CurrencyForm c;
    // The name column comes first, the key column is also shown, and the true argument turns the
    // column titles on.
    c.box->setDropDownFields({"Name_Currency", "ID_Currency"}, true);
    ASSERT_TRUE(c.f.show());
    QTableView* view = c.box->dropDownView();
    EXPECT_FALSE(view->isColumnHidden(c.currency.fieldIndex("ID_Currency")));
    // Rate is not among the drop-down fields, so its column is hidden.
    EXPECT_TRUE(view->isColumnHidden(c.currency.fieldIndex("Rate")));
    EXPECT_FALSE(view->horizontalHeader()->isHidden());
    EXPECT_EQ(view->model()->headerData(c.currency.fieldIndex("Name_Currency"), Qt::Horizontal),
              "Currency");
    c.f.posts.OnCheckAccess = [](data::Dataset*, const QString& letter, bool& allow) {
        allow = letter != "E";
    };
    // The edit is refused, so the box keeps showing "dollar" for row 1's key 2 and the dataset
    // stays in Browse.
    c.choose("euro");
    EXPECT_EQ(c.box->text(), "dollar");
    EXPECT_EQ(c.box->keyValue().toInt(), 2);
    EXPECT_EQ(c.f.posts.state(), data::State::Browse);
    // Read-only: the list does not open. Closed: empty and disabled.
    c.f.posts.OnCheckAccess = nullptr;
    // While the box is read-only, dropDown does not open the list.
    c.box->setBoxReadOnly(true);
    c.box->dropDown();
    EXPECT_FALSE(c.box->isDroppedDown());
    c.box->setBoxReadOnly(false);
    c.f.posts.close();
    EXPECT_EQ(c.box->text(), "");
    EXPECT_FALSE(c.box->lineEdit()->isEnabled());
}

// A query matching no row leaves the postings dataset empty and the box blank.
TEST(DBLookupComboBox, AKeySetByTheFormIsWrittenIntoAnEmptyDataset) {
    CurrencyForm c;
    c.f.posts.close();
    c.f.posts.setCommandText("select * from [Posts] where ID_Post = 0;");
    ASSERT_TRUE(c.f.posts.open());
    EXPECT_EQ(c.box->text(), "");
    // The return from the catalogue with the chosen key.
    EXPECT_TRUE(c.box->selectKey(3));
    EXPECT_EQ(c.f.posts.state(), data::State::Insert);
    EXPECT_EQ(c.box->text(), "euro");
    ASSERT_TRUE(c.f.posts.post());
    // The three seeded rows took the first identity values, so the inserted row is read back as
    // ID_Post 4.
    EXPECT_EQ(c.f.base.db->query("select ICurrency from Posts where ID_Post = 4")
                  .rows.at(0)
                  .at(0)
                  .toInt(),
              3);
    // Refused: the field's key stays shown.
    c.f.posts.OnCheckAccess = [](data::Dataset*, const QString& letter, bool& allow) {
        allow = letter != "E";
    };
    // After post the dataset is in Browse, so selectKey needs an edit, which is denied; it returns
    // false and the key 3 stays.
    EXPECT_FALSE(c.box->selectKey(1));
    EXPECT_EQ(c.box->text(), "euro");
    EXPECT_EQ(c.f.posts.field("ICurrency").asInteger(), 3);
}
