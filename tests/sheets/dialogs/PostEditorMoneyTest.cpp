// The posting editor's money: the recount when the user gives a posting
// another currency, and the amount hint of the price and sum boxes.
#include <QCheckBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include "EditorFixture.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"

namespace {

using editortest::EditorTest;
using moneytest::W;

// Shows the window with a second line edit, so that focus can be given to the currency box, as a
// user change needs, and taken away again.
class EditorCurrency : public EditorTest {
protected:
    void showWindow() {
        // The extra box gives the focus somewhere to go outside the editor.
        other = new QLineEdit(&window);
        window.layout()->addWidget(other);
        window.resize(700, 300);
        window.show();
        window.activateWindow();
        // Focus changes only take effect in the active window, so later setFocus calls would do
        // nothing if this wait failed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Picks a currency in the drop-down of editCurrency as the user does.
    void choose(const QString& name) {
        browse::DBLookupComboBox* box = editor->editCurrency;
        // The box takes the focus first because the editor counts a currency change as the user's
        // only while the box has it. processEvents lets the focus change arrive.
        box->lineEdit()->setFocus();
        QApplication::processEvents();
        box->dropDown();
        QTableView* list = box->dropDownView();
        // Every cell of every row is compared with the name, so a later matching cell replaces an
        // earlier one as the current index.
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            for (int c = 0; c < list->model()->columnCount(); ++c) {
                if (list->model()->index(r, c).data().toString() == name) {
                    list->setCurrentIndex(list->model()->index(r, c));
                }
            }
        }
        // Closing the list with true applies the current row to the box, after which the tests see
        // the new key.
        box->closeUp(true);
    }
    QLineEdit* other = nullptr;
};

// One answer to the recount question and the object rates it is given with, for the parameterised
// DollarsToEuro test.
struct RecountCase {
    const char* name;
    double usd, eur;
    app::BoxAnswer answer;
    const char* expected;  // Summa|Cost|ICurrency after posting
    // Set when the euro rate is zero and exactly one out-of-range box must appear instead of a
    // recount.
    bool refusedRates;
};

// Lets GoogleTest print a case by its name rather than its bytes.
void PrintTo(const RecountCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorRecount : public EditorCurrency, public ::testing::WithParamInterface<RecountCase> {};

TEST_P(EditorRecount, DollarsToEuro) {
    const RecountCase& c = GetParam();
    // With rates of 30 and 40, a Yes turns the sum of 100 dollars into 100 × 30 / 40 = 75 euros
    // and the price of 10 into 7.5.
    base.setRates(base.kObject, c.usd, c.eur);
    const auto id = base.addWork(base.kObject, W().cost(10).summa(100).currency(2));
    open();
    showWindow();
    // The sink answers the recount question with the case's answer.
    sink.answers = {c.answer};
    choose(QStringLiteral("Евро"));
    EXPECT_TRUE(boxShown(app::BoxKind::WarningYesNoCancel, "TNS_RECOUNT_CURRENCY"));
    // Counting the refusal boxes, not just finding one, makes a second refusal fail the case.
    int refusals = 0;
    for (const auto& b : sink.boxes) {
        refusals += b.text == "TNS_SPECCOURSE_OUT_OF_RANGE";
    }
    EXPECT_EQ(refusals, c.refusedRates ? 1 : 0);
    ASSERT_TRUE(post.post());
    EXPECT_EQ(stored(id), c.expected);
    // The box's key must match the field: after Cancel both are back at 2, and otherwise both are
    // 3.
    EXPECT_EQ(editor->editCurrency->keyValue().toInt(), post.field("ICurrency").asInteger());
}

// No keeps the amounts with the new currency, and Cancel also keeps the old currency. A zero euro
// rate refuses the recount and leaves the posting as it was.
INSTANTIATE_TEST_SUITE_P(
    Answers, EditorRecount,
    ::testing::Values(RecountCase{"Yes", 30, 40, app::BoxAnswer::Yes, "75|7.5|3", false},
                      RecountCase{"No", 30, 40, app::BoxAnswer::No, "100|10|3", false},
                      RecountCase{"Cancel", 30, 40, app::BoxAnswer::Cancel, "100|10|2", false},
                      RecountCase{"YesWithoutEuroRate", 30, 0, app::BoxAnswer::Yes, "100|10|2",
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorCurrency, UnitsToDollarsAndAZeroSumStaysZero) {
    base.setRates(base.kObject, 30, 40);
    // 3000 units at a dollar rate of 30 become 3000 / 30 = 100 dollars, while a sum of 0 stays 0.
    const auto id = base.addWork(base.kObject, W().cost(3000).summa(0).currency(4));
    open();
    showWindow();
    sink.answers = {app::BoxAnswer::Yes};
    choose(QStringLiteral("Доллар"));
    ASSERT_TRUE(post.post());
    EXPECT_EQ(stored(id), "0|100|2");
}

TEST_F(EditorCurrency, ChangesNotMadeByTheUserAskNothing) {
    base.setRates(base.kObject, 30, 40);
    const auto first = base.addWork(base.kObject, W().cost(10).summa(100).currency(2));
    const auto second = base.addWork(base.kObject, W().cost(10).summa(100).currency(3));
    open();
    showWindow();
    // With the focus on the other box, none of the following changes count as the user's.
    other->setFocus();
    // Scrolling to a posting of another currency changes the box.
    ASSERT_TRUE(view.next());
    // The second posting is in currency 3, so moving to it changes the box's key without any
    // question.
    EXPECT_EQ(editor->editCurrency->keyValue().toInt(), 3);
    // A key set by the program while the box has no focus.
    ASSERT_TRUE(editor->editCurrency->selectKey(4));
    // Even told as a change of the box, a change while another control has the
    // focus is not the user's.
    emit editor->editCurrency->keyValueChanged(QVariant(4));
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_TRUE(post.post());
    // The key set by the program is stored on the second posting without a recount, and the first
    // posting keeps its values.
    EXPECT_EQ(stored(second), "100|10|4");
    EXPECT_EQ(stored(first), "100|10|2");
}

TEST_F(EditorCurrency, APostingWithoutCurrencyIsNotRecounted) {
    base.setRates(base.kObject, 30, 40);
    const auto id = base.addWork(base.kObject, W().cost(10).summa(100).noCurrency());
    open();
    showWindow();
    // Without a currency there is nothing to recount from, so no box appears and only the currency
    // is set.
    choose(QStringLiteral("Евро"));
    EXPECT_TRUE(sink.boxes.empty());
    ASSERT_TRUE(post.post());
    EXPECT_EQ(stored(id), "100|10|3");
}

// Calls amountHint directly, with no window shown, using the session rates rather than the
// object's rates.
TEST_F(EditorTest, AmountHintInThreeCurrencies) {
    base.addWork(base.kObject, W().cost(100).summa(1234567.89).currency(2));
    open();
    session.RateUSD = 27.4;
    session.RateEUR = 35.4;
    // With RateUSD 27.4 and RateEUR 35.4, a price of 100 dollars becomes 100 × 27.4 = 2740 units
    // and 2740 / 35.4 = 77.40 euros. The lines are joined with carriage returns, and the hint ends
    // with both rates.
    EXPECT_EQ(editor->amountHint(editor->editCost),
              "2740.00 TNS_UE\r100.00 TNS_DOLL\r77.40 TNS_EURO\r--------------------\r"
              "1TNS_DOLL = 27.40 руб.\r1TNS_EURO = 35.40 руб.");
    // Each box gets its own figures, so the sum box shows its own 1234567.89 dollars.
    EXPECT_TRUE(editor->amountHint(editor->editSumma).contains("1234567.89 TNS_DOLL"));
    // The discount box gets no hint.
    EXPECT_EQ(editor->amountHint(editor->editDiscount), "");
    ASSERT_TRUE(post.edit());
    post.field("ICurrency").clear();
    // With a price but no currency, the hint only reports the missing currency. With no price at
    // all, the hint is empty.
    EXPECT_EQ(editor->amountHint(editor->editCost), "TNS_NO_CURRENCY");
    post.field("Cost").clear();
    EXPECT_EQ(editor->amountHint(editor->editCost), "");
}

// The hint appears on the price box's tooltip. It is drawn on a pale yellow base and recomputed as
// the text changes.
TEST_F(EditorCurrency, HintShowsOnPaleYellowAndFollowsTyping) {
    base.addWork(base.kObject, W().cost(100).currency(4));
    open();
    showWindow();
    session.RateUSD = 25;
    session.RateEUR = 50;
    QLineEdit* edit = editor->editCost->lineEdit();
    edit->setFocus();
    // A ToolTip help event at a point inside the price box, like the one Qt sends when the mouse
    // rests there.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    // The tooltip uses newlines instead of carriage returns. With rates of 25 and 50, 100 units
    // are 4 dollars and 2 euros.
    EXPECT_TRUE(QToolTip::text().startsWith("100.00 TNS_UE\n4.00 TNS_DOLL\n2.00 TNS_EURO\n"));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 205));
    edit->setText("200");
    // QTRY_VERIFY keeps checking while events run, because the tooltip follows the typed text only
    // after the editor handles the change. 200 units at 25 give 8 dollars.
    QTRY_VERIFY(QToolTip::text().startsWith("200.00 TNS_UE\n8.00 TNS_DOLL\n"));
    QToolTip::hideText();
}

}  // namespace

namespace {

// Entering the editor reloads data changed elsewhere on the same row. Leaving it with a new price
// and auto sum ticked asks whether to recount the sum.
TEST_F(EditorCurrency, FocusEnteringAndLeavingTheEditor) {
    base.addWork(base.kObject, W().cost(1));
    const auto id = base.addWork(base.kObject, W().amount(2).cost(5).summa(1));
    open();
    showWindow();
    editor->cbAutoSumma->setChecked(true);
    // Row 2 is the posting with quantity 2. The focus then moves outside the editor, so that
    // giving it to the price box counts as entering.
    ASSERT_TRUE(view.setRecNo(2));
    other->setFocus();
    QApplication::processEvents();
    // Changed behind the editor's back: entering shows it, on the same row.
    base.db->execute("update Posts set Cost = 6 where ID_Post = :P",
                     {{"P", jet::Value::integer(id)}});
    QLineEdit* price = editor->editCost->lineEdit();
    price->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(view.recNo(), 2);
    // The price shows the value written straight to the database, which means entering reopened
    // the master.
    EXPECT_EQ(price->text(), "6");
    // Typing a price and leaving the editor asks for the sum and posts.
    price->selectAll();
    QTest::keyClicks(price, "7");
    sink.answers = {app::BoxAnswer::Yes};
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(boxShown(app::BoxKind::WarningYesNo, "TNS_RECOUNT_SUMMA"));
    EXPECT_EQ(post.state(), data::State::Browse);
    // Answering Yes gives a sum of 2 × 7 = 14, and leaving the editor posted it.
    EXPECT_EQ(stored(id, "Summa, Cost"), "14|7");
}

}  // namespace
