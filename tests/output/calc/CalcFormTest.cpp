// The calculator window: OK and Cancel of editText, the evaluation and its error
// boxes, the line breaks it hands back, the layout it sets up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/Messages.h"
#include "app/Texts.h"
#include "output/calc/Evaluator.h"
#include "output/ui/calc/CalcForm.h"

namespace {

using output::ui::TCalcForm;

// Runs `inside` on the modal calculator once editText shows it.
bool editWith(QString& text, std::function<void(TCalcForm&)> inside) {
    // singleShot with a zero delay only queues the lambda, so it runs once editText has shown the
    // form and entered its modal event loop; by then activeModalWidget is the calculator. The
    // ASSERT_NE leaves only this lambda, not the test.
    QTimer::singleShot(0, [inside] {
        auto* form = qobject_cast<TCalcForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        inside(*form);
        // When `inside` has already closed the form, nothing more is done; otherwise close() ends
        // the modal loop, so editText returns and the test cannot hang on an open window.
        if (form->isVisible()) {
            form->close();  // the close box
        }
    });
    // editText blocks until the form is closed. Its return value and the text it may rewrite in
    // place are what each test checks.
    return TCalcForm::editText(nullptr, text);
}

class CalcFormTest : public ::testing::Test {
protected:
    // setSink installs the recording sink and returns the one before it, which TearDown puts back.
    // Every box shown during a test lands in sink_.boxes.
    void SetUp() override { previous_ = app::Messages::setSink(&sink_); }
    void TearDown() override { app::Messages::setSink(previous_); }
    app::RecordingSink sink_;
    app::MessageSink* previous_ = nullptr;
};

// btnOk is the calculate key (caption TNS_CALCULATE) and btnClose is OK (caption TNS_BUTTON_OK).
// Calculating leaves the window open, and OK hands the memo back with the result line appended.
TEST_F(CalcFormTest, CalculateStaysOpenAndOkHandsTheTextBack) {
    QString text = QStringLiteral("okA=2;\r\nokA*3;");
    bool stillOpen = false;
    const bool ok = editWith(text, [&](TCalcForm& f) {
        f.btnOk->click();
        stillOpen = f.isVisible();
        f.btnClose->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(stillOpen);
    // "okA=2;" assigns, and "okA*3;" gives 2 * 3 = 6, which is written after a CR LF as the last
    // line.
    EXPECT_EQ(text, QStringLiteral("okA=2;\r\nokA*3;\r\nРезультат = 6"));
    EXPECT_TRUE(sink_.boxes.empty());
    // The names table outlives the window's showing.
    EXPECT_EQ(TCalcForm::evaluator().value(QStringLiteral("oka")), 2.0);
}

// The memo shows the text with its bare LF as given. After OK every line break in the returned
// text is CR LF, including the one before the result.
TEST_F(CalcFormTest, TypedLinesComeBackWithCrLf) {
    QString text = QStringLiteral("old\nline");
    const bool ok = editWith(text, [](TCalcForm& f) {
        EXPECT_EQ(f.Memo->toPlainText(), QStringLiteral("old\nline"));
        f.Memo->setPlainText(QStringLiteral("// sum\n2+3;"));
        f.btnOk->click();
        f.btnClose->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, QStringLiteral("// sum\r\n2+3;\r\nРезультат = 5"));
}

// Both close() and reject() count as cancel: editText returns false and the caller's text stays as
// it was, even though the memo was evaluated.
TEST_F(CalcFormTest, AnyOtherCloseIsCancelAndLeavesTheText) {
    const QString before = QStringLiteral("1+1;");
    for (auto close : std::vector<std::function<void(TCalcForm&)>>{
             [](TCalcForm& f) { f.close(); }, [](TCalcForm& f) { f.reject(); }}) {
        QString text = before;
        const bool ok = editWith(text, [&](TCalcForm& f) {
            f.btnOk->click();  // evaluated in the memo, then thrown away
            close(f);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(text, before);
    }
}

// Each error is its own Plain box, and evaluation carries on past it. "6/0;" reports division by
// zero, and the unknown name is reported and then read as 1, so the last result is 1.
TEST_F(CalcFormTest, EachErrorIsOneBoxAndEvaluationGoesOn) {
    QString text = QStringLiteral("6/0;\r\nnoSuchName;");
    editWith(text, [](TCalcForm& f) {
        f.btnOk->click();
        f.btnClose->click();
    });
    ASSERT_EQ(sink_.boxes.size(), 2u);
    EXPECT_EQ(sink_.boxes[0].text, QStringLiteral("ошибка: деление на ноль"));
    // The name follows the message directly, with no space.
    EXPECT_EQ(sink_.boxes[1].text, QStringLiteral("ошибка: Имя не найденоnoSuchName"));
    EXPECT_EQ(sink_.boxes[0].kind, app::BoxKind::Plain);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nРезультат = 1")));
}

// "1,5" is rejected as a number. That gives one Error box containing the run, leaves the memo
// without a result line, and keeps the earlier keptB=4 in the shared names table. OK still hands
// the unchanged memo back.
TEST_F(CalcFormTest, RejectedNumberShowsAnErrorAndLeavesTheMemo) {
    QString text = QStringLiteral("keptB=4;\r\n1,5*2;");
    QString memo;
    editWith(text, [&](TCalcForm& f) {
        f.btnOk->click();
        memo = f.text();
        f.btnClose->click();
    });
    EXPECT_EQ(memo, QStringLiteral("keptB=4;\r\n1,5*2;"));
    EXPECT_EQ(text, memo);
    ASSERT_EQ(sink_.boxes.size(), 1u);
    EXPECT_EQ(sink_.boxes[0].kind, app::BoxKind::Error);
    EXPECT_TRUE(sink_.boxes[0].text.contains(QStringLiteral("1,5")));
    EXPECT_EQ(TCalcForm::evaluator().value(QStringLiteral("keptb")), 4.0);
}

// An empty memo gets no result line, so the text stays empty.
TEST_F(CalcFormTest, EmptyMemoStaysEmpty) {
    QString text;
    editWith(text, [](TCalcForm& f) {
        f.btnOk->click();
        f.btnClose->click();
    });
    EXPECT_EQ(text, QString());
}

// Keys answers every key as "<key>", so each caption shows which text key it came from. Writing is
// refused.
TEST(CalcFormLayout, MemoAboveTheButtonPanelButtonsAtItsRightEnd) {
    class Keys : public app::TextSource {
    public:
        QString languageName() const override { return QStringLiteral("Test"); }
        std::optional<QString> value(const QString& key) const override { return "<" + key + ">"; }
        bool write(const QString&, const QString&) override { return false; }
    };
    app::Texts texts(std::make_unique<Keys>());
    app::Messages messages(texts);
    TCalcForm f(texts, messages);
    // Constructing the form makes it the one instance returned by instance().
    EXPECT_EQ(TCalcForm::instance(), &f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("<TNS_EXTCALC>"));
    EXPECT_EQ(f.btnOk->text(), QStringLiteral("<TNS_CALCULATE>"));
    EXPECT_EQ(f.btnClose->text(), QStringLiteral("<TNS_BUTTON_OK>"));
    EXPECT_EQ(f.Memo->size(), QSize(345, 169));
    EXPECT_EQ(f.PanelButton->x(), f.PanelCalc->x());
    // geometry().bottom() is the last row inside PanelCalc, so PanelButton starts on the row right
    // after it.
    EXPECT_EQ(f.PanelButton->y(), f.PanelCalc->geometry().bottom() + 1);
    EXPECT_EQ(f.PanelButton->width(), f.PanelCalc->width());
    for (QPushButton* b : {f.btnOk, f.btnClose}) {
        EXPECT_EQ(b->size(), QSize(88, 22));
        // Both buttons are centred vertically: with a panel 40 high, y = (40 - 22) / 2 = 9.
        EXPECT_EQ(b->y(), (f.PanelButton->height() - 22) / 2);
    }
    // right() is the last column of btnOk, hence the - 1. This leaves a gap of exactly 20 pixels
    // before btnClose.
    EXPECT_EQ(f.btnClose->x() - f.btnOk->geometry().right() - 1, 20);
    // btnClose lies within the last 88 + 20 pixels of the panel, so both buttons sit at its right
    // end.
    EXPECT_GT(f.btnClose->x(), f.PanelButton->width() - 88 - 20);
    EXPECT_EQ(f.size(), QSize(345, f.PanelButton->geometry().bottom() + 1));
}

}  // namespace
