// The posting editor: the sum button, the automatic sum on leaving, the price,
// sum and quantities dialogs, units, Up/Down, the idle rules and payments made
// from a posting.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "EditorFixture.h"
#include "browse/DBComboBox.h"
#include "browse/DBEdit.h"
#include "browse/EditButtons.h"
#include "browse/ZarnDBGrid.h"
#include "sheets/dialogs/AmountForm.h"
#include "sheets/dialogs/LookupForms.h"

namespace {

using editortest::EditorTest;

// Typing replaces the box's text as the user does.
void typeInto(QLineEdit* edit, const QString& text) {
    // Selecting everything first makes the typed keys replace the old text.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}
using moneytest::W;

// The sum is quantity × price plus the markup: 3 × 100 × 1.1 = 330.
TEST_F(EditorTest, SumButtonStoresTheSumAndTheViewFollows) {
    base.addWork(base.kObject, W().amount(1).cost(1));
    const auto id = base.addWork(base.kObject, W().amount(3).cost(100).discount(0).markup(10));
    open();
    ASSERT_TRUE(view.locate("ID_Post", jet::Value::integer(id)));
    editor->editSumma->editButtons()->click(sheets::PostEditor::kSumButton);
    EXPECT_EQ(stored(id, "Summa, Discount, Markup"), "330|~|10");
    EXPECT_EQ(post.state(), data::State::Browse);
    // Posting reopened the master on the same row: it shows the new sum.
    EXPECT_EQ(view.recNo(), 2);
    EXPECT_DOUBLE_EQ(view.field("Summa").asFloat(), 330);
    EXPECT_TRUE(sink.boxes.empty());
}

// A discount of 150 is out of range. The error box shows, yet the sum is still computed: 3 × 100 ×
// (1 − 1.5) = −150.
TEST_F(EditorTest, SumButtonOutOfRangeShowsTheErrorAndComputes) {
    const auto id = base.addWork(base.kObject, W().amount(3).cost(100).discount(150));
    open();
    editor->countSum();
    EXPECT_TRUE(boxShown(app::BoxKind::Error, "TNS_DISCOUNT_OUT_OF_RANGE"));
    EXPECT_EQ(stored(id, "Summa"), "-150");
}

// One change made while editing, plus whether auto sum is ticked, the answers the sink gives,
// whether the recount question must appear, and which Summa is then stored.
struct AutoSumCase {
    const char* name;
    bool ticked;
    std::function<void(data::Dataset&)> change;
    std::vector<app::BoxAnswer> answers;
    bool asked;
    const char* summa;
};

void PrintTo(const AutoSumCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorAutoSum : public EditorTest, public ::testing::WithParamInterface<AutoSumCase> {};

TEST_P(EditorAutoSum, AsksOnlyWhenPriceOrAmountChanged) {
    const AutoSumCase& c = GetParam();
    // Discount 10 and markup 20 are set. Yet the expected sums (3 × 50 = 150, 4 × 100 = 400) show
    // that the recount on leaving uses only quantity × price.
    const auto id =
        base.addWork(base.kObject, W().amount(3).cost(100).summa(1).discount(10).markup(20));
    open();
    editor->cbAutoSumma->setChecked(c.ticked);
    ASSERT_TRUE(post.edit());
    c.change(post);
    sink.answers = c.answers;
    // leaveEditor returns true and posts in every case, whether or not it asked.
    EXPECT_TRUE(editor->leaveEditor());
    EXPECT_EQ(boxShown(app::BoxKind::WarningYesNo, "TNS_RECOUNT_SUMMA"), c.asked);
    EXPECT_EQ(post.state(), data::State::Browse);
    EXPECT_EQ(stored(id, "Summa"), c.summa);
}

// Only a changed price or quantity with the box ticked triggers the question. A comment, the same
// price again, or an unticked box keeps Summa at 1, and so does answering No.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorAutoSum,
    ::testing::Values(AutoSumCase{"CommentOnly",
                                  true,
                                  [](data::Dataset& d) { d.field("Comments").setAsString("x"); },
                                  {},
                                  false,
                                  "1"},
                      AutoSumCase{"PriceYes",
                                  true,
                                  [](data::Dataset& d) { d.field("Cost").setAsFloat(50); },
                                  {app::BoxAnswer::Yes},
                                  true,
                                  "150"},
                      AutoSumCase{"AmountYes",
                                  true,
                                  [](data::Dataset& d) { d.field("Amount").setAsFloat(4); },
                                  {app::BoxAnswer::Yes},
                                  true,
                                  "400"},
                      AutoSumCase{"PriceNo",
                                  true,
                                  [](data::Dataset& d) { d.field("Cost").setAsFloat(50); },
                                  {app::BoxAnswer::No},
                                  true,
                                  "1"},
                      AutoSumCase{"SameTextAgain",
                                  true,
                                  [](data::Dataset& d) { d.field("Cost").setAsFloat(100); },
                                  {},
                                  false,
                                  "1"},
                      AutoSumCase{"NotTicked",
                                  false,
                                  [](data::Dataset& d) { d.field("Cost").setAsFloat(50); },
                                  {},
                                  false,
                                  "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no quantity there is no question: the new price 5 is stored and the sum stays 1.
TEST_F(EditorTest, NoAutoSumWithoutAmount) {
    const auto id = base.addWork(base.kObject, W().cost(100).summa(1));
    open();
    editor->cbAutoSumma->setChecked(true);
    ASSERT_TRUE(post.edit());
    post.field("Cost").setAsFloat(5);
    EXPECT_TRUE(editor->leaveEditor());
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_EQ(stored(id, "Summa, Cost"), "1|5");
}

TEST_F(EditorTest, PriceChoiceSetsPriceAndCurrency) {
    // Three postings share the name plaster, one of them the current posting, and their prices are
    // in different currencies.
    base.addWork(base.kObject, W().name("plaster").cost(12.5).currency(3).unit("m2"));
    base.addWork(base.kObject, W().name("paint").cost(99).currency(3));
    base.addWork(base.kObject, W().name("plaster").cost(300).currency(4).unit("m2"));
    const auto id = base.addWork(base.kObject, W().name("plaster").cost(1).currency(2));
    open();
    ASSERT_TRUE(view.locate("ID_Post", jet::Value::integer(id)));
    int rowsShown = -1;
    QString caption;
    answerDialog = [&](QDialog& d) {
        // The lookup form's dataset holds the postings with the current posting's name, which also
        // gives the caption.
        auto& form = static_cast<sheets::TLookupCostForm&>(d);
        caption = form.windowTitle();
        rowsShown = form.dataset()->recordCount();
        EXPECT_EQ(form.Grid->columnCount(), 6);
        // Chooses the row with price 300, which is in currency 4.
        form.dataset()->locate("Cost", jet::Value::real(300));
        return int(QDialog::Accepted);
    };
    editor->chooseCost();
    EXPECT_EQ(dialogsShown, QStringList{"LookupCostForm"});
    EXPECT_EQ(caption, "plaster");
    EXPECT_EQ(rowsShown, 3);  // the postings of that name, this one too
    // Choosing puts the posting in Edit with the row's price and currency. Nothing is posted until
    // post() is called.
    EXPECT_EQ(post.state(), data::State::Edit);
    EXPECT_DOUBLE_EQ(post.field("Cost").asFloat(), 300);
    EXPECT_EQ(post.field("ICurrency").asInteger(), 4);
    ASSERT_TRUE(post.post());
    EXPECT_EQ(stored(id, "Cost, ICurrency"), "300|4");

    // Closed without choosing: nothing changes.
    answerDialog = [](QDialog&) { return int(QDialog::Rejected); };
    // A rejected dialog leaves the posting in Browse.
    editor->chooseCost();
    EXPECT_EQ(post.state(), data::State::Browse);
    EXPECT_EQ(stored(id, "Cost, ICurrency"), "300|4");
    // Without a view of postings there is no choice.
    editor->setPostViewName(QString());
    editor->chooseCost();
    // With an empty view name the dialog is skipped, so only the two earlier dialogs were shown.
    EXPECT_EQ(dialogsShown.size(), 2);
}

TEST_F(EditorTest, SumChoiceWithPerCurrencyFooters) {
    const auto person = base.addPerson(base.kObject, "Ivanov");
    // Each payment is a posting whose Works row is removed and replaced by an outgoing Pays row
    // for the person.
    auto pay = [&](double summa, int currency) {
        const auto p = base.addWork(base.kObject, W().name("pay").summa(summa).currency(currency));
        base.db->execute("delete from Works where IPost = :P", {{"P", jet::Value::integer(p)}});
        base.db->execute(
            "insert into Pays (IObject, IPerson, IPost, Incoming) values (2, :R, :P, false)",
            {{"R", jet::Value::integer(person)}, {"P", jet::Value::integer(p)}});
        return p;
    };
    const auto first = pay(100, 2);
    pay(50, 3);
    pay(30.5, 2);
    // The master now lists payments.
    open("select * from PayView where ID_Object = :ID_Object order by ID_Pay;");
    editor->setPersonPostViewName(QStringLiteral("PersonPost"));
    ASSERT_TRUE(view.locate("ID_Post", jet::Value::integer(first)));
    QStringList footers;
    answerDialog = [&](QDialog& d) {
        auto& form = static_cast<sheets::TLookupSummaForm&>(d);
        const int summa = form.Grid->indexOf(form.Grid->columnByField("Summa"));
        const int name = form.Grid->indexOf(form.Grid->columnByField("Name_Currency"));
        // Reads the three footer rows, one per currency, as currency name and total.
        for (int row = 0; row < 3; ++row) {
            footers << form.Grid->footerCellText(name, row) + "=" +
                           form.Grid->footerCellText(summa, row);
        }
        EXPECT_EQ(form.Grid->footerColor(), QColor(192, 220, 192));
        // The row of −50 is the euro payment.
        form.dataset()->locate("Summa", jet::Value::real(-50));
        return int(QDialog::Accepted);
    };
    editor->chooseSumma();
    // Outgoing payments count as negative: dollars total 100 + 30.5 = 130.50 and euros 50. There
    // are none in units, so that total is empty.
    EXPECT_EQ(footers, (QStringList{"TNS_DOLL=-130.50", "TNS_EURO=-50.00", "TNS_UE="}));
    EXPECT_DOUBLE_EQ(post.field("Summa").asFloat(), -50);
    // The chosen row also supplies its currency.
    EXPECT_EQ(post.field("ICurrency").asInteger(), 3);
}

TEST_F(EditorTest, QuantitiesDialogKeepsOrCancels) {
    const auto id = base.addWork(base.kObject, W().amount(3));
    open();
    answerDialog = [](QDialog& d) {
        auto& form = static_cast<sheets::TAmountForm&>(d);
        // Committing the box writes 12 to the dialog's data, yet the dialog is then rejected.
        typeInto(form.editSmetaAmount->lineEdit(), "12");
        EXPECT_TRUE(form.editSmetaAmount->commit());
        return int(QDialog::Rejected);
    };
    editor->editAmounts();
    EXPECT_EQ(post.state(), data::State::Browse);
    // Rejecting drops that change: the posting never left Browse and Required stays null.
    EXPECT_TRUE(post.field("Required").isNull());
    answerDialog = [](QDialog& d) {
        auto& form = static_cast<sheets::TAmountForm&>(d);
        // A comma is accepted as the decimal separator and stored as 7.5.
        typeInto(form.editPlanAmount->lineEdit(), "7,5");
        form.btnOk->click();
        return d.result();
    };
    editor->editAmounts();
    EXPECT_EQ(post.state(), data::State::Edit);  // posted when the editor is left
    // Leaving the editor posts the plan, while the quantity keeps its value of 3.
    EXPECT_TRUE(editor->leaveEditor());
    EXPECT_EQ(stored(id, "Amount, Plan"), "3|7.5");
}

TEST_F(EditorTest, EnterInTheQuantitiesDialogPressesClose) {
    base.addWork(base.kObject, W().amount(3));
    open();
    sheets::TAmountForm& form = *editor->AmountForm;
    form.open();
    // Return sent to the dialog closes it as rejected, not accepted.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(EditorTest, UnitsFromTheViewOfPostings) {
    base.addWork(base.kObject, W().unit("pcs"));
    base.addWork(base.kObject, W().unit("m2"));
    base.addWork(base.kObject, W().unit("pcs"));
    open();
    // The units are the distinct values from the posting view, sorted, each listed once.
    editor->fillUnits();
    EXPECT_EQ(editor->editUnit->items(), (QStringList{"m2", "pcs"}));
    editor->setPostViewName(QString());
    editor->fillUnits();
    // Without a posting view there are no units to offer.
    EXPECT_TRUE(editor->editUnit->items().isEmpty());
}

TEST_F(EditorTest, UpAndDownInPriceMoveTheView) {
    for (double c : {1.0, 2.0, 3.0}) {
        base.addWork(base.kObject, W().cost(c));
    }
    open();
    // Sends a key press straight to a widget, whatever has the focus.
    auto press = [&](QWidget* w, Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // Down in the price box moves the view one row, and the posting follows its master.
    press(editor->editCost->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(view.recNo(), 2);
    EXPECT_DOUBLE_EQ(post.field("Cost").asFloat(), 2);
    press(editor->editDiscount->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(view.recNo(), 3);
    press(editor->editMarkup->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(view.recNo(), 2);
    // A price typed and not left is written before the move.
    typeInto(editor->editCost->lineEdit(), "9");
    press(editor->editCost->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(view.recNo(), 1);
    EXPECT_EQ(base.one("select Cost from Posts where Cost = 9"), "9");
}

TEST_F(EditorTest, IdleRules) {
    base.addWork(base.kObject, W().name("a"));
    open();
    editor->updateEnabled();
    EXPECT_TRUE(editor->editCost->editButton(sheets::PostEditor::kCostButton)->isEnabled());
    EXPECT_FALSE(editor->editSumma->editButton(sheets::PostEditor::kSummaButton)->isEnabled());
    EXPECT_TRUE(editor->AccountPlus->isEnabled());
    EXPECT_FALSE(editor->PhotoView->isEnabled());
    // Without a posting view and with the payment sheet shown, the price choice and both payment
    // actions turn off.
    editor->setPostViewName(QString());
    editor->paySheetShown = [] { return true; };
    editor->updateEnabled();
    EXPECT_FALSE(editor->editCost->editButton(sheets::PostEditor::kCostButton)->isEnabled());
    EXPECT_FALSE(editor->AccountPlus->isEnabled());
    EXPECT_FALSE(editor->AccountMinus->isEnabled());

    // A master without Amount, Cost and Unit (the payments) disables those boxes.
    view.close();
    post.close();
    open("select * from PayView where ID_Object = :ID_Object;");
    editor->updateEnabled();
    EXPECT_FALSE(editor->editAmount->isEnabled());
    EXPECT_FALSE(editor->editCost->isEnabled());
    EXPECT_FALSE(editor->editUnit->isEnabled());

    // Without a parent, the editor is not shown after updateEnabled. The parent is restored so the
    // window owns and deletes it again.
    editor->setParent(nullptr);
    editor->updateEnabled();
    EXPECT_FALSE(editor->isVisible());
    editor->setParent(&window);
}

TEST_F(EditorTest, EnteringReopensTheMasterKeepingTheRow) {
    base.addWork(base.kObject, W().cost(1));
    const auto second = base.addWork(base.kObject, W().cost(2));
    open();
    // This is the second row. The database change below is not seen by the open view.
    view.setRecNo(2);
    // Changed behind the view's back: entering shows it.
    base.db->execute("update Posts set Cost = 22 where ID_Post = :P",
                     {{"P", jet::Value::integer(second)}});
    // Entering reopens the master on the same row, so both the view and the posting show 22.
    editor->enterEditor();
    EXPECT_EQ(view.recNo(), 2);
    EXPECT_DOUBLE_EQ(view.field("Cost").asFloat(), 22);
    EXPECT_DOUBLE_EQ(post.field("Cost").asFloat(), 22);
}

TEST_F(EditorTest, IncomingFromAWorkAsksForThePerson) {
    const auto person = base.addPerson(base.kObject, "Petrov");
    const auto id = base.addWork(base.kObject, W().name("roof").summa(700).currency(3));
    open();
    ASSERT_TRUE(view.locate("ID_Post", jet::Value::integer(id)));
    // No to the question: nothing.
    sink.answers = {app::BoxAnswer::No};
    editor->AccountPlus->trigger();
    EXPECT_TRUE(boxShown(app::BoxKind::WarningYesNo, "TNS_ACCOUNTPLUS"));
    EXPECT_TRUE(dialogsShown.isEmpty());
    // Yes, then the person dialog closed: nothing.
    sink.answers = {app::BoxAnswer::Yes};
    editor->AccountPlus->trigger();
    EXPECT_EQ(dialogsShown, QStringList{"LookupPersonForm"});
    EXPECT_EQ(base.one("select count(*) from Pays"), "0");
    // Yes and a person chosen.
    sink.answers = {app::BoxAnswer::Yes};
    bool okOffered = false;
    answerDialog = [&](QDialog& d) {
        auto& form = static_cast<sheets::TLookupPersonForm&>(d);
        // Ok is enabled because the person list has a row.
        okOffered = form.btnOk->isEnabled();
        form.dataset()->locate("FIO", jet::Value::text("Petrov"));
        return int(QDialog::Accepted);
    };
    editor->AccountPlus->trigger();
    EXPECT_TRUE(okOffered);
    // The payment is incoming (−1) from the chosen person. Its posting copies the work's name, sum
    // and currency and is committed.
    EXPECT_EQ(base.rows("select Pays.IObject, Pays.IPerson, Pays.Incoming, Posts.Name_Post, "
                        "Posts.Summa, Posts.ICurrency, Posts.Commited from Pays inner join Posts "
                        "on Pays.IPost = Posts.ID_Post"),
              std::vector<std::string>{"2|" + std::to_string(person) + "|-1|roof|700|3|-1"});
}

TEST_F(EditorTest, PaymentFromARowThatNamesItsPerson) {
    const auto person = base.addPerson(base.kObject, "Sidorov");
    // Rows of PersonView name their person, so no person dialog is needed.
    open("select * from PersonView where ID_Object = :ID_Object;");
    ASSERT_EQ(view.recordCount(), 1);
    sink.answers = {app::BoxAnswer::Yes};
    editor->AccountMinus->trigger();
    EXPECT_TRUE(dialogsShown.isEmpty());
    // The outgoing payment is made for that row's person, with Incoming 0.
    EXPECT_EQ(base.one("select IPerson & '|' & Incoming from Pays"), std::to_string(person) + "|0");
}

// No person was added, so the list is empty and Ok stays off. Clicking it does not accept, and
// with no dataset at all it stays off.
TEST_F(EditorTest, PersonPickOffersOkOnlyWithARow) {
    sheets::TLookupPersonForm& form = *editor->LookupPersonForm;
    open();
    form.setDataset(&persons);
    EXPECT_EQ(persons.recordCount(), 0);
    EXPECT_FALSE(form.btnOk->isEnabled());
    form.btnOk->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    form.setDataset(nullptr);
    EXPECT_FALSE(form.btnOk->isEnabled());
}

}  // namespace
