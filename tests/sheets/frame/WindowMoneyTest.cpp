// The money side of the window: the posting editor under the works grid, the rates
// dialog, the conversion of a sheet's postings and the amount-in-words file.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "app/Sheets.h"
#include "browse/DBEdit.h"
#include "browse/EditButtons.h"
#include "data/Dataset.h"
#include "data/ZarnADODataSet.h"
#include "jet/Connection.h"
#include "output/words/InWord.h"
#include "sheets/dialogs/CurrencyForm.h"
#include "sheets/dialogs/PostEditor.h"
#include "tree/ObjectTree.h"

namespace {

QByteArray programLanguage() {
    QFile f(QStringLiteral(FRAME_TEST_LANG_FILE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the edit's whole text as a user would: it takes focus, selects all, then types, so the
// new text overwrites the old one instead of being appended, and the edit's own key handling runs
// on each character.
void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A started, logged-in main window over a program folder holding the supplied database, with the
// boxes it shows recorded in boxes.sink. The form is declared after the folder and the recorder,
// so it is destroyed before them once the destructor has closed it.
struct MoneyWindow {
    ProgramFolder folder{ProgramFolder::Database::Supplied, programLanguage()};
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    app::Sheet* works = nullptr;
    data::Dataset* view = nullptr;

    // A non-empty words file is written as Ruble.lng before the form is made, so startUp meets it.
    // The result of startUp is kept in started instead of being asserted, so a test can check that
    // startup survives a bad file.
    explicit MoneyWindow(const QByteArray& wordsFile = {}) {
        if (!wordsFile.isEmpty())
            folder.write(QStringLiteral("Ruble.lng"), wordsFile);
        form = folder.makeForm();
        started = form->startUp();
        EXPECT_TRUE(form->Login());
    }
    ~MoneyWindow() { form->close(); }
    // Set in the constructor body; its false initializer runs first, because member initializers
    // run before the body wherever the member is declared.
    bool started = false;

    // The works sheet with one new work of the current object; its posting key.
    std::int64_t showWorksWithNewWork() {
        // Boxes from startup are dropped, so later checks see only what this step and the test
        // cause.
        boxes.sink.boxes.clear();
        // The works section is shown through its title in the program's language, then its tab is
        // made current.
        form->ShowSection(form->texts().text(QStringLiteral("TNS_WORKS")));
        form->FormPanel->setCurrentIndex(form->pageIndexOf("TabSheetWork"));
        works = form->activeSheet();
        EXPECT_NE(works, nullptr);
        // Zero makes the callers' ASSERT_GT on the key fail instead of dereferencing a null sheet.
        if (!works)
            return 0;
        view = works->view();
        // Inserts a new work; processEvents lets the window handle what the click queued before
        // the posting key is read from the view.
        form->buttons.at("btnInsert")->click();
        QCoreApplication::processEvents();
        return view->field("ID_Post").asInteger();
    }
    // Shows a sheet as the user does: its section, then its tab.
    void show(const char* sheet) {
        // Every section is scanned, and any whose sheet list names the sheet is shown; a sheet in
        // no section only gets the tab change.
        for (const app::Section& s : app::sections())
            for (const char* n : s.sheets)
                if (QLatin1String(n) == QLatin1String(sheet))
                    form->ShowSection(form->texts().text(QString::fromLatin1(s.key)));
        form->FormPanel->setCurrentIndex(form->pageIndexOf(sheet));
        QCoreApplication::processEvents();
    }
    jet::Connection& db() { return *form->database()->connection(); }
    QString posting(std::int64_t id) {
        // Sum, cost and currency are joined with '|' in one query, giving text such as
        // "360|120|…"; "~" stands for a null result.
        const jet::Value v = db().scalar(
            "select Summa & '|' & Cost & '|' & ICurrency from Posts where ID_Post = :ID",
            {{"ID", jet::Value::integer(id)}});
        return QString::fromStdString(v.isNull() ? std::string("~") : v.toText());
    }
};

TEST(WindowMoney, TheEditorStandsUnderTheWorksGridOnTheNewWorksPostingAndStoresTheSum) {
    MoneyWindow w;
    const std::int64_t id = w.showWorksWithNewWork();
    ASSERT_GT(id, 0);
    sheets::PostEditor* editor = w.form->postEditor();
    ASSERT_NE(editor, nullptr);
    // The editor is the form's PanelPost widget, placed in the works sheet's post slot and bound
    // to dsPost over the works view.
    EXPECT_EQ(static_cast<QWidget*>(editor), w.form->PanelPost);
    EXPECT_EQ(editor->objectName(), "PanelPost");
    EXPECT_EQ(editor->parentWidget(), w.works->postSlot());
    EXPECT_TRUE(editor->isVisibleTo(w.form->sheet("TabSheetWork")));
    EXPECT_EQ(editor->postDataset(), w.form->dsPost());
    EXPECT_EQ(editor->masterView(), w.view);
    EXPECT_EQ(w.form->dsPost()->field("ID_Post").asInteger(), id);

    // Amount 3 and cost 120, so the sum button is expected to give 3 × 120 = 360.
    typeInto(editor->editAmount->lineEdit(), QStringLiteral("3"));
    typeInto(editor->editCost->lineEdit(), QStringLiteral("120"));
    // The sum button computes from what was just typed; leaving the editor posts.
    editor->editSumma->editButtons()->click(sheets::PostEditor::kSumButton);
    // The sum is already in dsPost before the editor is left, and only leaveEditor writes it to
    // the table.
    EXPECT_DOUBLE_EQ(w.form->dsPost()->field("Summa").asFloat(), 360);
    EXPECT_TRUE(editor->leaveEditor());
    // Only the sum and cost are checked; the currency after the second bar is not fixed here.
    EXPECT_TRUE(w.posting(id).startsWith(QStringLiteral("360|120|")))
        << w.posting(id).toStdString();
    EXPECT_DOUBLE_EQ(w.view->field("Summa").asFloat(), 360);
    // The whole entry must pass without any box.
    EXPECT_TRUE(w.boxes.sink.boxes.empty());

    // The payment actions know which sheet is shown.
    ASSERT_TRUE(editor->paySheetShown);
    // On the works sheet the editor reports no payment sheet; each of the two payment sheets then
    // turns it true.
    EXPECT_FALSE(editor->paySheetShown());
    for (const char* pay : {"TabSheetPay", "TabSheetIncoming"}) {
        w.show(pay);
        ASSERT_EQ(w.form->activePage(), w.form->pageIndexOf(pay)) << pay;
        EXPECT_TRUE(editor->paySheetShown()) << pay;
    }
    // Back on works the flag is false again and the editor is still in the works sheet's post
    // slot.
    w.show("TabSheetWork");
    EXPECT_FALSE(editor->paySheetShown());
    EXPECT_EQ(editor->parentWidget(), w.works->postSlot());
}

TEST(WindowMoney, ThePersonChoiceListsOnlyThePersonsOfTheCurrentObject) {
    MoneyWindow w;
    ASSERT_TRUE(w.started);
    const std::int64_t object = w.form->dsObjectTree()->field("ID").asInteger();
    ASSERT_GT(object, 0);
    // Adds a list entry, takes its key as the largest ID_PersonList, then binds it to an object
    // through Persons.
    auto person = [&](const char* name, std::int64_t onObject) {
        w.db().execute("insert into PersonList (FIO) values (:FIO)",
                       {{"FIO", jet::Value::text(name)}});
        const std::int64_t listed =
            w.db().scalar("select max(ID_PersonList) from PersonList").toInt();
        w.db().execute("insert into Persons (IPersonList, IObject) values (:L, :O)",
                       {{"L", jet::Value::integer(listed)}, {"O", jet::Value::integer(onObject)}});
    };
    person("Иванов", object);
    // An ID 1000 above the current object stands for another object, so this person must not be
    // listed.
    person("Петров", object + 1000);
    // Lookups are reloaded so dsPerson2 sees the rows inserted straight into the database.
    w.form->RefreshLookups();
    data::Dataset* persons = w.form->dsPerson2();
    ASSERT_NE(persons, nullptr);
    EXPECT_EQ(persons->recordCount(), 1);
    EXPECT_EQ(persons->field("FIO").asText(), "Иванов");
    w.showWorksWithNewWork();
    ASSERT_NE(w.form->postEditor(), nullptr);
    // The editor's person choice uses that same filtered dataset, not a copy.
    EXPECT_EQ(w.form->postEditor()->personList(), persons);
}

TEST(WindowMoney, TheAutoSumSwitchIsKeptInTheLayoutFile) {
    QString layout;
    {
        MoneyWindow w;
        w.showWorksWithNewWork();
        ASSERT_NE(w.form->postEditor(), nullptr);
        w.form->postEditor()->cbAutoSumma->setChecked(true);
        ASSERT_TRUE(w.form->saveLayout());
        // The layout file is read from the folder by the last path segment of its name.
        layout = QString::fromUtf8(w.folder.read(w.folder.files().layoutFile().section('/', -1)));
    }
    // The key names the checkbox through its parents, from FormPanel down to ScrollBoxPostForm.
    EXPECT_TRUE(layout.contains(
        QStringLiteral("FormPanel.TabSheetWork.PanelPost.ScrollBoxPostForm.cbAutoSumma.<P>.State="
                       "cbChecked")))
        << layout.toStdString();
}

TEST(WindowMoney, CourseOpensTheRatesDialogAndANewRateReachesTheSessionAndTheLayoutFile) {
    MoneyWindow w;
    w.showWorksWithNewWork();
    QAction* course = w.form->actions.at("Course");
    ASSERT_TRUE(course->isEnabled());
    int opened = 0;
    // The hook stands in for the modal run: it counts openings, fills in the rates and returns
    // Accepted only if apply succeeds.
    w.form->execDialog = [&](QDialog& d) {
        ++opened;
        auto* f = qobject_cast<sheets::TCurrencyForm*>(&d);
        EXPECT_EQ(f, w.form->CurrencyForm);
        if (!f)
            return int(QDialog::Rejected);
        f->prepare();
        f->editDoll->setText(QStringLiteral("31.5"));
        // The euro rate is typed with a comma and the dollar rate with a point, and both are
        // expected to read as 42.25 and 31.5.
        f->editEuro->setText(QStringLiteral("42,25"));
        // Checking the euro box is what the expected default currency of 3 goes with.
        f->cbEuro->setChecked(true);
        return f->apply() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    course->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(w.form->session().RateUSD, 31.5);
    EXPECT_DOUBLE_EQ(w.form->session().RateEUR, 42.25);
    EXPECT_EQ(w.form->session().DefaultCurrency, 3);
    ASSERT_TRUE(w.form->saveLayout());
    const auto stored =
        app::LayoutStore::parse(w.folder.read(w.folder.files().layoutFile().section('/', -1)));
    ASSERT_TRUE(stored.has_value());
    // Rates are kept as the captions of labUSD and labEUR; only the euro label's Tag is positive,
    // matching the checked euro box.
    EXPECT_EQ(stored->at("labUSD.<P>.Caption").toDouble(), 31.5);
    EXPECT_EQ(stored->at("labEUR.<P>.Caption").toDouble(), 42.25);
    EXPECT_GT(stored->at("labEUR.<P>.Tag").toInt(), 0);
    EXPECT_EQ(stored->at("labUSD.<P>.Tag").toInt(), 0);

    // The editor's rates button opens the same dialog.
    w.form->postEditor()->btnCourse->click();
    EXPECT_EQ(opened, 2);
}

// One conversion run: the action to trigger, whether the object's rates are set, the answer to the
// question, the posting expected afterwards, and whether a warning is expected.
struct ConvertCase {
    const char* name;
    const char* action;
    bool ratesSet;
    app::BoxAnswer answer;
    const char* expected;  // Summa|Cost|ICurrency of the work's posting afterwards
    bool warned;
};

// Lets gtest print a case by its name alone.
void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowConvert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(WindowConvert, ConvertsTheSheetsPostingsOnlyWhenAnsweredAndRatesAreSet) {
    const ConvertCase& c = GetParam();
    MoneyWindow w;
    const std::int64_t id = w.showWorksWithNewWork();
    ASSERT_GT(id, 0);
    const std::int64_t object = w.form->objectTree()->currentObjectId();
    // The posting starts as sum 100, cost 10, currency 2.
    w.db().execute("update Posts set Summa = 100, Cost = 10, ICurrency = 2 where ID_Post = :ID",
                   {{"ID", jet::Value::integer(id)}});
    // With rates, dollar 30 and euro 40; the expected postings fit 100 × 30 = 3000 in units and
    // 3000 / 40 = 75 in euro (cost 300 and 7.5). Without them, only the dollar rate is nulled and
    // the euro rate stays at 40.
    if (c.ratesSet)
        w.db().execute(
            "update ObjectTree set SpecCourseUSD = 30, SpecCourseEURO = 40 where ID = :ID",
            {{"ID", jet::Value::integer(object)}});
    else
        w.db().execute(
            "update ObjectTree set SpecCourseUSD = null, SpecCourseEURO = 40 where ID = :ID",
            {{"ID", jet::Value::integer(object)}});
    QCoreApplication::processEvents();
    QAction* convert = w.form->actions.at(c.action);
    ASSERT_TRUE(convert->isEnabled());
    w.boxes.sink.boxes.clear();
    // The one queued answer goes to the yes/no question the action asks.
    w.boxes.sink.answers = {c.answer};
    convert->trigger();

    EXPECT_EQ(w.posting(id), c.expected);
    // The first box is the question, and its text includes the action's text.
    ASSERT_GE(w.boxes.sink.boxes.size(), 1u);
    EXPECT_EQ(w.boxes.sink.boxes[0].kind, app::BoxKind::WarningYesNo);
    EXPECT_TRUE(w.boxes.sink.boxes[0].text.contains(convert->text()));
    // Only the missing-rate case warns, and its warning is the last box shown.
    EXPECT_EQ(w.boxes.count(app::BoxKind::Warning), c.warned ? 1 : 0);
    EXPECT_EQ(w.boxes.count(app::BoxKind::Error), 0);
    if (c.warned) {
        EXPECT_EQ(w.boxes.sink.boxes.back().text,
                  w.form->texts().text(QStringLiteral("TNS_SPECCOURSE_OUT_OF_RANGE")));
    }
    // The sheet's view shows what the postings hold.
    if (QString(c.expected).startsWith(QStringLiteral("3000"))) {
        EXPECT_DOUBLE_EQ(w.view->field("Summa").asFloat(), 3000);
    }
}

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(
    Answers, WindowConvert,
    ::testing::Values(
        ConvertCase{"YesToUnits", "ConvertToUE", true, app::BoxAnswer::Yes, "3000|300|4", false},
        ConvertCase{"YesToEuro", "ConvertToEuro", true, app::BoxAnswer::Yes, "75|7.5|3", false},
        ConvertCase{"No", "ConvertToUE", true, app::BoxAnswer::No, "100|10|2", false},
        ConvertCase{"RateMissing", "ConvertToEuro", false, app::BoxAnswer::Yes, "100|10|2", true}),
    [](const ::testing::TestParamInfo<ConvertCase>& i) { return std::string(i.param.name); });

TEST(WindowMoney, ABadAmountInWordsFileShowsTheErrorAndTheProgramStillStarts) {
    // The length is given, so the array holds exactly these bytes.
    MoneyWindow w(QByteArray("\x01\x02 this is no word table\n=\n", 27));
    EXPECT_TRUE(w.started);
    // Exactly one error box is shown, and startup still succeeds.
    EXPECT_EQ(w.boxes.count(app::BoxKind::Error), 1);
    ASSERT_NE(w.form->InWord, nullptr);
    // The built-in table still writes amounts.
    EXPECT_TRUE(w.form->InWord->InWords(123).contains(QStringLiteral("двадцать")))
        << w.form->InWord->InWords(123).toStdString();
}

TEST(WindowMoney, TheSuppliedAmountInWordsFileLoadsWithoutABox) {
    QFile f(QStringLiteral(FRAME_TEST_WORDS_FILE));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The supplied words file is written as Ruble.lng before startup.
    MoneyWindow w(f.readAll());
    EXPECT_TRUE(w.started);
    EXPECT_EQ(w.boxes.count(app::BoxKind::Error), 0);
    // The loaded table reports the folder's amount-in-words file as its name.
    EXPECT_EQ(w.form->InWord->fileName(), w.folder.files().amountInWordsFile());
}

}  // namespace

namespace {

TEST(WindowMoney, AfterACopyWithTheDatabaseClosedANewEditorIsOnTheNewConnection) {
    MoneyWindow w;
    w.showWorksWithNewWork();
    // Auto-sum is set before the copy, so the new editor is checked for keeping it.
    w.form->postEditor()->cbAutoSumma->setChecked(true);
    // The database is copied to copy.mdb while closed. The editor fetched afterwards is then
    // checked against PanelPost, the post slot, dsPost and the works view.
    ASSERT_TRUE(w.form->copyWithDatabaseClosed(w.folder.files().database(),
                                               w.folder.path(QStringLiteral("copy.mdb"))));
    sheets::PostEditor* editor = w.form->postEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(static_cast<QWidget*>(editor), w.form->PanelPost);
    EXPECT_EQ(editor->parentWidget(), w.works->postSlot());
    EXPECT_EQ(editor->postDataset(), w.form->dsPost());
    EXPECT_EQ(editor->masterView(), w.works->view());
    EXPECT_TRUE(editor->cbAutoSumma->isChecked());
    ASSERT_NE(w.form->CurrencyForm, nullptr);
    // The new editor writes through the new connection.
    const std::int64_t id = w.view->field("ID_Post").asInteger();
    // 2 × 5 gives the expected sum of 10 and the prefix "10|5|".
    typeInto(editor->editAmount->lineEdit(), QStringLiteral("2"));
    typeInto(editor->editCost->lineEdit(), QStringLiteral("5"));
    editor->editSumma->editButtons()->click(sheets::PostEditor::kSumButton);
    EXPECT_TRUE(editor->leaveEditor());
    EXPECT_TRUE(w.posting(id).startsWith(QStringLiteral("10|5|"))) << w.posting(id).toStdString();
}

}  // namespace
