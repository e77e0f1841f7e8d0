// The rates dialog: what it shows, applying the rates, the default currency and
// the names, the fault of a rate that is no number, and the two arrow buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <map>

#include "MoneyDb.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Texts.h"
#include "browse/DBEdit.h"
#include "data/Dataset.h"
#include "db/SqlRunner.h"
#include "sheets/dialogs/CurrencyForm.h"

namespace {

// Keeps every layout write by its path, so a test can compare the whole map. A second write to the
// same path overwrites the first.
struct RecordedLayout : sheets::RateLayout {
    void writeLayoutValue(const QString& path, const QString& value) override {
        values[path] = value;
    }
    std::map<QString, QString> values;
};

class CurrencyFormTest : public ::testing::Test {
protected:
    // Writes a small language file into the temporary folder. It holds the three currency names
    // and the error text with two %s. Apply rewrites this file, and one test reads it back.
    CurrencyFormTest() {
        langPath = dir.filePath("Lang.ini");
        QFile f(langPath);
        f.open(QIODevice::WriteOnly);
        f.write(
            "[English]\nTNS_DOLL=Dollar\nTNS_EURO=Euro\nTNS_UE=c.u.\n"
            "TNS_RATE_NOT_NUMBER=%s: the rate '%s' is not a number.\n");
        f.close();
        auto file = std::make_unique<app::LanguageFile>();
        file->load(langPath);
        texts = std::make_unique<app::Texts>(std::move(file));
        messages = std::make_unique<app::Messages>(*texts);
    }
    // Messages go to the recording sink, and the previous sink is kept for TearDown. The object
    // gets special rates 30 and 40, and the tree dataset is placed on it, because the form reads
    // the current object's row. prepare fills the form from the session and that row.
    void SetUp() override {
        previous = app::Messages::setSink(&sink);
        base.setRates(base.kObject, 30, 40);
        objectTree.setConnection(base.db.get());
        objectTree.setCommandText("select * from ObjectTree order by ID;");
        ASSERT_TRUE(objectTree.open());
        ASSERT_TRUE(objectTree.locate("ID", jet::Value::integer(base.kObject)));
        session.RateUSD = 27.4;
        session.RateEUR = 35.4;
        session.DefaultCurrency = 4;
        form = std::make_unique<sheets::TCurrencyForm>(*texts, *messages, session, runner);
        form->setRateLayout(&layout);
        form->setObjectTree(&objectTree);
        form->prepare();
    }
    void TearDown() override { app::Messages::setSink(previous); }

    QTemporaryDir dir;
    QString langPath;
    std::unique_ptr<app::Texts> texts;
    std::unique_ptr<app::Messages> messages;
    moneytest::MoneyDb base;
    // Declared after base because the runner is bound to base's database when it is built.
    db::SqlRunner runner{*base.db};
    app::Session session;
    app::RecordingSink sink;
    app::MessageSink* previous = nullptr;
    RecordedLayout layout;
    data::Dataset objectTree;
    std::unique_ptr<sheets::TCurrencyForm> form;
};

// Rates show with two decimals, and the names come from the texts. DefaultCurrency 4 checks cbRub
// and 3 checks cbEuro; a later test shows cbDoll gives 2.
TEST_F(CurrencyFormTest, ShowsTheRatesTheDefaultAndTheNames) {
    EXPECT_EQ(form->editDoll->text(), "27.40");
    EXPECT_EQ(form->editEuro->text(), "35.40");
    EXPECT_TRUE(form->cbRub->isChecked());
    EXPECT_EQ(form->ceRub->text(), "c.u.");
    EXPECT_EQ(form->ceDoll->text(), "Dollar");
    EXPECT_EQ(form->ceEuro->text(), "Euro");
    EXPECT_TRUE(form->groupSpec->title().endsWith(" : Объект 1"));
    EXPECT_EQ(form->editSpecUSD->text(), "30");
    session.DefaultCurrency = 3;
    form->prepare();
    EXPECT_TRUE(form->cbEuro->isChecked());
}

TEST_F(CurrencyFormTest, ApplyWritesRatesTagsNamesAndTheObject) {
    // A comma decimal ("28,5") and surrounding spaces are accepted. The special euro rate is typed
    // with key clicks so the box's own input handling runs.
    form->editDoll->setText("28,5");
    form->editEuro->setText(" 36.25 ");
    form->cbEuro->setChecked(true);
    form->ceDoll->setText("US \"dollar\"");
    form->editSpecEURO->lineEdit()->selectAll();
    QTest::keyClicks(form->editSpecEURO->lineEdit(), "41");
    int refreshed = 0;
    form->onNamesChanged = [&] { ++refreshed; };
    EXPECT_TRUE(form->apply());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(session.RateUSD, 28.5);
    EXPECT_DOUBLE_EQ(session.RateEUR, 36.25);
    EXPECT_EQ(session.DefaultCurrency, 3);
    // The captions hold the parsed rates. The tags mark the default: euro gives USD 0 and EUR 1.
    EXPECT_EQ(layout.values, (std::map<QString, QString>{{"labUSD.<P>.Caption", "28.5"},
                                                         {"labEUR.<P>.Caption", "36.25"},
                                                         {"labUSD.<P>.Tag", "0"},
                                                         {"labEUR.<P>.Tag", "1"}}));
    // The changed dollar name goes to currency row 2, the language file and the live texts, and
    // the callback fires once. The unchanged euro name leaves row 3 as it was.
    EXPECT_EQ(base.one("select Name_Currency from [Currency] where ID_Currency = 2"),
              "US \"dollar\"");
    EXPECT_EQ(base.one("select Name_Currency from [Currency] where ID_Currency = 3"), "Евро");
    app::LanguageFile reread;
    ASSERT_TRUE(reread.load(langPath));
    EXPECT_EQ(reread.value("TNS_DOLL"), "US \"dollar\"");
    EXPECT_EQ(reread.value("TNS_EURO"), "Euro");
    EXPECT_EQ(texts->text("TNS_DOLL"), "US \"dollar\"");
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(form->namesChanged());
    EXPECT_EQ(base.one("select SpecCourseUSD & '|' & SpecCourseEURO from ObjectTree where ID = 2"),
              "30|41");
    EXPECT_TRUE(sink.boxes.empty());
}

TEST_F(CurrencyFormTest, UnchangedNamesAreNotWritten) {
    int refreshed = 0;
    form->onNamesChanged = [&] { ++refreshed; };
    form->cbDoll->setChecked(true);
    EXPECT_TRUE(form->apply());
    EXPECT_EQ(refreshed, 0);
    // With the dollar as default the tags flip to USD 1 and EUR 0. The names are untouched, so
    // nothing is written and the callback does not fire.
    EXPECT_EQ(layout.values["labUSD.<P>.Tag"], "1");
    EXPECT_EQ(layout.values["labEUR.<P>.Tag"], "0");
    EXPECT_EQ(base.one("select Name_Currency from [Currency] where ID_Currency = 2"), "Доллар");
}

TEST_F(CurrencyFormTest, ARateThatIsNoNumberAppliesNothingAndStaysOpen) {
    form->show();
    form->editDoll->setText("28.5");
    form->editEuro->setText("35 4");
    form->cbDoll->setChecked(true);
    form->ceEuro->setText("EUR");
    EXPECT_FALSE(form->apply());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(sink.boxes.size(), 1u);
    EXPECT_EQ(sink.boxes[0].kind, app::BoxKind::Error);
    // The name in the error comes from the texts ("Euro"), not from the edited box ("EUR"), and
    // the rate is quoted as typed. Nothing is applied: the session, the layout and the database
    // are unchanged.
    EXPECT_EQ(sink.boxes[0].text, "Euro: the rate '35 4' is not a number.");
    EXPECT_DOUBLE_EQ(session.RateUSD, 27.4);
    EXPECT_EQ(session.DefaultCurrency, 4);
    EXPECT_TRUE(layout.values.empty());
    EXPECT_EQ(base.one("select Name_Currency from [Currency] where ID_Currency = 3"), "Евро");
    // Corrected, it applies.
    form->editEuro->setText("35,4");
    EXPECT_TRUE(form->apply());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(session.DefaultCurrency, 2);
}

TEST_F(CurrencyFormTest, EnterActsAsOk) {
    form->show();
    form->editDoll->setText("30");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to the dialog applies and hides it, as OK does.
    QApplication::sendEvent(form.get(), &enter);
    EXPECT_FALSE(form->isVisible());
    EXPECT_DOUBLE_EQ(session.RateUSD, 30);
}

TEST_F(CurrencyFormTest, ArrowsCopyWithoutSaving) {
    // Down copies the session rates into the object row without posting, so the database still
    // holds 30. The cancel drops the edit before Up copies the object's 30 and 40 into the rate
    // boxes, leaving the session alone.
    form->btnDown->click();
    EXPECT_DOUBLE_EQ(objectTree.field("SpecCourseUSD").asFloat(), 27.4);
    EXPECT_DOUBLE_EQ(objectTree.field("SpecCourseEURO").asFloat(), 35.4);
    EXPECT_EQ(base.one("select SpecCourseUSD from ObjectTree where ID = 2"), "30");
    objectTree.cancel();
    form->btnUp->click();
    EXPECT_EQ(form->editDoll->text(), "30.00");
    EXPECT_EQ(form->editEuro->text(), "40.00");
    EXPECT_DOUBLE_EQ(session.RateUSD, 27.4);
    // Closing applies nothing.
    form->btnClose->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_TRUE(layout.values.empty());
}

}  // namespace
