// The sheets' own commands in the window: the debts and new-month buttons, the show-all
// box on the timesheet, the ellipsis jumps of the lookup boxes to their catalogues and
// back, and the copy button after rows are marked with the mouse.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QTabWidget>
#include <QToolButton>

#include "ProgramFolder.h"
#include "app/ProgramDatabase.h"
#include "app/Sheet.h"
#include "app/Sheets.h"
#include "browse/DBLookupComboBox.h"
#include "browse/DatasetGridSource.h"
#include "browse/GridTopPanel.h"
#include "browse/ZarnDBGrid.h"
#include "data/Dataset.h"
#include "data/ZarnADODataSet.h"
#include "jet/Connection.h"
#include "sheets/people/PersonDebts.h"
#include "sheets/people/PersonListSheet.h"
#include "sheets/people/PersonObjectSheet.h"
#include "sheets/people/TabelSheet.h"
#include "tree/CopyToNode.h"

namespace {

QByteArray programLanguage() {
    QFile f(QStringLiteral(FRAME_TEST_LANG_FILE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only year, month and day are set; the other fields keep jet::DateTime's defaults.
jet::Value dateOf(const QDate& d) {
    jet::DateTime t;
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    return jet::Value::date(t);
}

// A logged-in, shown main window on the supplied database. Showing it lets the checks on
// visibility and focus hold.
struct CommandsWindow {
    ProgramFolder folder{ProgramFolder::Database::Supplied, programLanguage()};
    BoxRecorder boxes;
    std::unique_ptr<app::TMainForm> form;
    std::int64_t object = 0;
    std::int64_t otherObject = 0;

    CommandsWindow() {
        form = folder.makeForm();
        EXPECT_TRUE(form->startUp());
        EXPECT_TRUE(form->Login());
        form->show();
        // Startup boxes are dropped, so shownBoxes reports only later ones.
        boxes.sink.boxes.clear();
        object = form->dsObjectTree()->field("ID").asInteger();
        // The other object is the largest object key other than the current one.
        otherObject = db().scalar("select max(ID) from ObjectTree where ID <> :O",
                                  {{"O", jet::Value::integer(object)}})
                          .toInt();
    }
    ~CommandsWindow() { form->close(); }

    jet::Connection& db() { return *form->database()->connection(); }
    // The largest key of a table, taken as the key of the row just inserted. The table and key
    // names are pasted into the SQL text.
    std::int64_t last(const char* table, const char* key) {
        return db().scalar(std::string("select max(") + key + ") from " + table).toInt();
    }
    // Any scalar query read as an integer; the box-jump test also reads single keys with it.
    std::int64_t count(const std::string& sql, jet::Params p = {}) {
        return db().scalar(sql, p).toInt();
    }
    // A registered person on an object; its key on the object.
    std::int64_t person(std::int64_t onObject, const char* fio, jet::Value status = {}) {
        db().execute("insert into PersonList (FIO, IPersonStatus) values (:F, :S)",
                     {{"F", jet::Value::text(fio)}, {"S", status}});
        db().execute("insert into Persons (IPersonList, IObject) values (:L, :O)",
                     {{"L", jet::Value::integer(last("PersonList", "ID_PersonList"))},
                      {"O", jet::Value::integer(onObject)}});
        return last("Persons", "ID_Person");
    }
    // One timesheet day of 8 hours for the person on the given date.
    void day(std::int64_t person, const QDate& d) {
        db().execute("insert into Tabel (IPerson, NDate, Hours) values (:P, :D, 8)",
                     {{"P", jet::Value::integer(person)}, {"D", dateOf(d)}});
    }
    // Shows a sheet as the user does: its section, then its tab.
    app::Sheet* show(const char* sheet) {
        for (const app::Section& s : app::sections())
            for (const char* n : s.sheets)
                if (QLatin1String(n) == QLatin1String(sheet))
                    form->ShowSection(form->texts().text(QString::fromLatin1(s.key)));
        form->FormPanel->setCurrentIndex(form->pageIndexOf(sheet));
        QCoreApplication::processEvents();
        // Null when the tab did not become current, so callers' ASSERT_NE stops the test.
        return form->activePage() == form->pageIndexOf(sheet) ? form->activeSheet() : nullptr;
    }
    QToolButton* button(const char* name) { return form->buttons.at(QString::fromLatin1(name)); }
    // The boxes shown so far, for a failure's message.
    std::string shownBoxes() const {
        // Each box is shown as "title: text", and the boxes are joined with " | ".
        QStringList out;
        for (const auto& b : boxes.sink.boxes)
            out << b.title + QStringLiteral(": ") + b.text;
        return out.join(QStringLiteral(" | ")).toStdString();
    }
};

// Each of the three sheet types has its own debts object; any other sheet gives null.
sheets::PersonDebts* debtsOf(app::Sheet* s) {
    if (auto* p = dynamic_cast<sheets::PersonListSheet*>(s))
        return p->debts;
    if (auto* p = dynamic_cast<sheets::PersonObjectSheet*>(s))
        return p->debts;
    if (auto* p = dynamic_cast<sheets::TabelSheet*>(s))
        return p->debts;
    return nullptr;
}

// The debts button opens the shown person's account on the register, on the persons of
// the object and on the timesheet.
TEST(WindowSheetCommands, TheDebtsButtonShowsTheCurrentPersonsAccount) {
    CommandsWindow w;
    const std::int64_t p = w.person(w.object, "Сидоров");
    // A day today gives the person a row on the timesheet as well.
    w.day(p, QDate::currentDate());
    for (const char* sheet : {"TabSheetPersonList", "TabSheetPersonObject", "TabSheetTabel"}) {
        SCOPED_TRACE(sheet);
        app::Sheet* s = w.show(sheet);
        ASSERT_NE(s, nullptr);
        sheets::PersonDebts* debts = debtsOf(s);
        ASSERT_NE(debts, nullptr);
        // Locating makes Сидоров the current row, whose account the button must open.
        ASSERT_TRUE(s->view()->locate("FIO", QVariantList{QStringLiteral("Сидоров")}));
        QStringList shown;
        // The hook records the dialog's title and rejects it; the title is expected to be the
        // person's name.
        debts->execDialog = [&](QDialog& d) {
            shown << d.windowTitle();
            return int(QDialog::Rejected);
        };
        EXPECT_TRUE(w.button("btnDebts")->isVisibleTo(w.form.get()));
        EXPECT_TRUE(w.button("btnDebts")->isEnabled());
        w.button("btnDebts")->click();
        EXPECT_EQ(shown, QStringList{QStringLiteral("Сидоров")}) << w.shownBoxes();
    }
}

// The new-month button gives last month's people a row today; twice gives nothing more.
TEST(WindowSheetCommands, TheNewMonthButtonCopiesLastMonthsPeopleOnTheTimesheet) {
    CommandsWindow w;
    const QDate today = QDate::currentDate();
    // The first day of the previous month: in month 3 it is day 1 of month 2, and the row goes on
    // day 3 of that month.
    const QDate before = QDate(today.year(), today.month(), 1).addMonths(-1);
    w.day(w.person(w.object, "Сидоров"), before.addDays(2));
    app::Sheet* s = w.show("TabSheetTabel");
    ASSERT_NE(s, nullptr);
    auto* tabel = dynamic_cast<sheets::TabelSheet*>(s);
    ASSERT_NE(tabel, nullptr);
    tabel->showMonth(today);
    // Today's month starts empty, since the only row is last month's.
    ASSERT_TRUE(s->view()->isEmpty());
    const std::string todays = "select count(*) from Tabel where NDate = :D";
    ASSERT_TRUE(w.button("btnNewMonth")->isVisibleTo(w.form.get()));
    // One click adds one row dated today for last month's person; a second click must add none.
    w.button("btnNewMonth")->click();
    EXPECT_EQ(w.count(todays, {{"D", dateOf(today)}}), 1) << w.shownBoxes();
    EXPECT_EQ(s->view()->recordCount(), 1);
    w.button("btnNewMonth")->click();
    EXPECT_EQ(w.count(todays, {{"D", dateOf(today)}}), 1);
    // Another sheet has no new month: the button is hidden there.
    ASSERT_NE(w.show("TabSheetPersonObject"), nullptr);
    EXPECT_FALSE(w.button("btnNewMonth")->isVisibleTo(w.form.get()));
}

// The grid header's show-all box reaches the timesheet, which rebuilds its month with
// every object's people; the box shows the sheet's state when the sheet comes back.
TEST(WindowSheetCommands, ShowAllOnTheTimesheetListsEveryObjectsPeople) {
    CommandsWindow w;
    ASSERT_GT(w.otherObject, 0);
    const QDate today = QDate::currentDate();
    // One person on each object, both with a day today.
    w.day(w.person(w.object, "Сидоров"), today);
    w.day(w.person(w.otherObject, "Банщиков"), today);
    app::Sheet* s = w.show("TabSheetTabel");
    ASSERT_NE(s, nullptr);
    auto* tabel = dynamic_cast<sheets::TabelSheet*>(s);
    ASSERT_NE(tabel, nullptr);
    tabel->showMonth(today);
    // Without show-all, only the current object's person is listed.
    ASSERT_EQ(s->view()->recordCount(), 1);
    QCheckBox* all = w.form->gridTop()->cbShowAll;
    ASSERT_FALSE(all->isChecked());
    all->click();
    EXPECT_TRUE(tabel->showAll());
    EXPECT_EQ(s->view()->recordCount(), 2);
    EXPECT_TRUE(w.boxes.sink.boxes.empty()) << w.shownBoxes();

    ASSERT_NE(w.show("TabSheetPersonObject"), nullptr);
    // On return the same sheet object comes back, and the shared checkbox must show its show-all
    // state.
    ASSERT_EQ(w.show("TabSheetTabel"), s);
    EXPECT_TRUE(all->isChecked());
    all->click();
    EXPECT_FALSE(tabel->showAll());
    EXPECT_EQ(s->view()->recordCount(), 1);
}

// One jump per library: the ellipsis of a box shows its catalogue on the box's key;
// the choice made there comes back into the record.
struct JumpCase {
    // Sheet holding the box.
    const char* source;
    // Object name of the lookup box.
    const char* box;
    // Catalogue sheet the ellipsis opens.
    const char* catalog;
    // Key field the catalogue must be positioned on.
    const char* key;
};

class WindowBoxJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(WindowBoxJump, TheEllipsisShowsTheCatalogueOnTheKeyAndTheChoiceComesBack) {
    const JumpCase c = GetParam();
    CommandsWindow w;
    std::int64_t mine = 0, other = 0;
    const QString source = QString::fromLatin1(c.source);
    // For the register, two statuses are read by name; otherwise two makers are added, and a
    // material or a device type refers to the first one.
    if (source == "TabSheetPersonList") {
        mine = w.count(
            "select ID_PersonStatus from PersonStatus where Name_PersonStatus = "
            "'Прораб'");
        other = w.count(
            "select ID_PersonStatus from PersonStatus where Name_PersonStatus = "
            "'Заказчик'");
        w.person(w.object, "Сидоров", jet::Value::integer(mine));
    } else {
        w.db().execute("insert into Makers (Name_Maker) values ('Knauf')");
        mine = w.last("Makers", "ID_Maker");
        w.db().execute("insert into Makers (Name_Maker) values ('Ceresit')");
        other = w.last("Makers", "ID_Maker");
        if (source == "TabSheetMaterial")
            w.db().execute("insert into Materials (Name_Material, IMaker) values ('Плитка', :M)",
                           {{"M", jet::Value::integer(mine)}});
        else
            w.db().execute("insert into DevType (Type, Mark, IMaker) values ('Дрель', 'D1', :M)",
                           {{"M", jet::Value::integer(mine)}});
        // Lookups are reloaded so the maker box sees the new makers.
        w.form->RefreshLookups();
    }
    ASSERT_GT(mine, 0);
    ASSERT_GT(other, 0);
    app::Sheet* from = w.show(c.source);
    ASSERT_NE(from, nullptr);
    auto* box = w.form->findChild<browse::DBLookupComboBox*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    // The box starts on the first key.
    ASSERT_EQ(box->keyValue().toLongLong(), mine);
    ASSERT_NE(box->editButton(0), nullptr);

    // The ellipsis makes the catalogue the current tab, positioned on the box's key, with both
    // back buttons shown.
    box->editButton(0)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.form->activePage(), w.form->pageIndexOf(c.catalog));
    app::Sheet* catalog = w.form->activeSheet();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->view()->field(c.key).asInteger(), mine);
    EXPECT_TRUE(w.button("btnBackToEntry")->isVisibleTo(w.form.get()));
    EXPECT_TRUE(w.button("btnBackTo")->isVisibleTo(w.form.get()));

    // Back without a choice: the source again, the key unchanged.
    w.button("btnBackTo")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.form->activeSheet(), from);
    EXPECT_EQ(box->keyValue().toLongLong(), mine);
    EXPECT_FALSE(w.button("btnBackTo")->isVisibleTo(w.form.get()));

    // Again, another row chosen in the catalogue's grid.
    box->editButton(0)->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.form->activeSheet(), catalog);
    // The other key is made current in the catalogue.
    ASSERT_TRUE(catalog->view()->locate(c.key, QVariantList{QVariant::fromValue(other)}));
    // Back-to-entry is pressed only once the focused widget belongs to the catalogue's grid, as
    // checked by gridOf.
    w.form->activateWindow();
    catalog->grid()->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(browse::TZarnDBGrid::gridOf(QApplication::focusWidget()), catalog->grid());
    w.button("btnBackToEntry")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.form->activeSheet(), from);
    // The choice replaces the box's key with the other one, and no box is shown.
    EXPECT_EQ(box->keyValue().toLongLong(), other);
    EXPECT_TRUE(w.boxes.sink.boxes.empty()) << w.shownBoxes();
}

// Each instance is named after its box.
INSTANTIATE_TEST_SUITE_P(
    Libraries, WindowBoxJump,
    ::testing::Values(JumpCase{"TabSheetPersonList", "editPersonStatus", "TabSheetPersonStatus",
                               "ID_PersonStatus"},
                      JumpCase{"TabSheetMaterial", "editMaterialMaker", "TabSheetMaker",
                               "ID_Maker"},
                      JumpCase{"TabSheetDevType", "editDevTypeMaker", "TabSheetMaker", "ID_Maker"}),
    [](const ::testing::TestParamInfo<JumpCase>& i) { return std::string(i.param.box); });

}  // namespace
