// The timesheet sheet on a database file, offscreen: the day under the cursor, the
// change of a day's person, the month delete, the pivot's double click, the colours.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>

#include "PeopleFixture.h"
#include "app/Messages.h"
#include "browse/DBEdit.h"
#include "browse/DBLookupComboBox.h"
#include "browse/GridColumn.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "sheets/people/TabelSheet.h"

namespace peopletest {
namespace {

class TabelSheetTest : public PeopleFixture {
protected:
    sheets::TabelSheet* open(const QDate& month) {
        tabel = make<sheets::TabelSheet>("TabSheetTabel");
        if (!tabel)
            return nullptr;
        window->show();
        tabel->editTabelDate->setDate(month);
        context.showSheet(tabel);
        return tabel;
    }
    // The current cell of the month grid, as a click would make it.
    void focusCell(const char* fio, int dayColumn) {
        ASSERT_TRUE(tabel->viewDataset()->locate("FIO", jet::Value::text(fio)));
        tabel->grid()->setCurrentColumn(
            tabel->grid()->columnByField(QStringLiteral("ext%1").arg(dayColumn)));
        tabel->followCursor();
    }
    data::TZarnADODataSet& dsTabel() { return *tabel->editData(); }
    std::int64_t dayRows(const QDate& d) {
        return scalar("select count(*) from Tabel where NDate = :D;",
                      {{"D", jet::Value::date({d.year(), d.month(), d.day()})}});
    }
    sheets::TabelSheet* tabel = nullptr;
};

TEST_F(TabelSheetTest, FocusingADayMakesItsRowOnceAndTheSelectorFollows) {
    const std::int64_t a = person(1, "Иванов");
    day(a, QDate(2026, 3, 2), 8);
    ASSERT_TRUE(open(QDate(2026, 3, 20)));
    ASSERT_EQ(tabel->viewDataset()->recordCount(), 1);
    const std::int64_t before = tabelRows(a);
    focusCell("Иванов", 5);
    EXPECT_EQ(tabelRows(a), before + 1);
    EXPECT_EQ(dayRows(QDate(2026, 3, 5)), 1);
    EXPECT_EQ(tabel->selectorDate(), QDate(2026, 3, 5));
    // The selector writes the day as the grids and date boxes do.
    EXPECT_EQ(tabel->editTabelDate->text(), "05.03.2026");
    EXPECT_EQ(dsTabel().field("IPerson").asInteger(), a);
    EXPECT_EQ(dsTabel().field("NDate").asDate(), QDate(2026, 3, 5));
    EXPECT_FALSE(tabel->editTabelHours->isReadOnly());
    // Back to a day with a row, and to day 5 again: nothing more is made.
    focusCell("Иванов", 2);
    EXPECT_EQ(dsTabel().field("Hours").asFloat(), 8);
    focusCell("Иванов", 5);
    EXPECT_EQ(tabelRows(a), before + 1);
    EXPECT_EQ(dsTabel().field("NDate").asDate(), QDate(2026, 3, 5));
    // The rate of the person shows beside the day.
    EXPECT_EQ(tabel->editTabelName_Post->text(), "rate");
    EXPECT_EQ(tabel->editTabelCost->text(), "12.5");
}

TEST_F(TabelSheetTest, ADayTheMonthDoesNotHaveMakesNothing) {
    const std::int64_t a = person(1, "Иванов");
    day(a, QDate(2026, 2, 2), 8);
    ASSERT_TRUE(open(QDate(2026, 2, 10)));
    const std::int64_t all = scalar("select count(*) from Tabel;");
    for (int d : {29, 30, 31})
        focusCell("Иванов", d);
    EXPECT_EQ(scalar("select count(*) from Tabel;"), all);
    EXPECT_TRUE(tabel->onPlaceholder());
    EXPECT_TRUE(tabel->editTabelHours->isReadOnly());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(tabel->selectorDate().month(), 2);
}

TEST_F(TabelSheetTest, AnEmptyMonthLeavesTheFormOnThePlaceholderAndDeleteDoesNothing) {
    const std::int64_t a = person(1, "Иванов");
    day(a, QDate(2026, 2, 2), 8);
    ASSERT_TRUE(open(QDate(2025, 7, 1)));
    EXPECT_TRUE(tabel->viewDataset()->isEmpty());
    EXPECT_TRUE(tabel->onPlaceholder());
    EXPECT_TRUE(tabel->editTabelComments->isReadOnly());
    const std::int64_t all = scalar("select count(*) from Tabel;");
    tabel->Delete();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(scalar("select count(*) from Tabel;"), all);
}

// A person chosen on the placeholder gets a row of their own; the placeholder stays.
TEST_F(TabelSheetTest, APersonChosenOnThePlaceholderGetsANewRow) {
    const std::int64_t a = person(1, "Иванов");
    ASSERT_TRUE(open(QDate(2025, 7, 14)));
    ASSERT_TRUE(tabel->onPlaceholder());
    ASSERT_TRUE(tabel->editTabelPerson->selectKey(QVariant::fromValue<qlonglong>(a)));
    QMetaObject::invokeMethod(tabel->editTabelPerson, "keyValueChanged",
                              Q_ARG(QVariant, QVariant::fromValue<qlonglong>(a)));
    EXPECT_EQ(scalar("select count(*) from Tabel where IPerson is null and NDate is null;"), 1);
    EXPECT_EQ(dayRows(QDate(2025, 7, 14)), 1);
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 1);
    EXPECT_EQ(dsTabel().field("IPerson").asInteger(), a);
}

// Changing a day's person: to a person without timesheet rows a new row is made with the
// day and the comment (not the hours); to a person with rows the row itself moves.
TEST_F(TabelSheetTest, ChangingADaysPersonBothWays) {
    const std::int64_t a = person(1, "Иванов");
    const std::int64_t b = person(1, "Петров");
    const std::int64_t fresh = person(1, "Сидоров");
    day(a, QDate(2026, 3, 3), 8, "plaster");
    day(b, QDate(2026, 3, 1), 1);
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    focusCell("Иванов", 3);
    const std::int64_t row = dsTabel().field("ID_Tabel").asInteger();

    ASSERT_TRUE(tabel->editTabelPerson->selectKey(QVariant::fromValue<qlonglong>(fresh)));
    QMetaObject::invokeMethod(tabel->editTabelPerson, "keyValueChanged",
                              Q_ARG(QVariant, QVariant::fromValue<qlonglong>(fresh)));
    EXPECT_EQ(rows("select IPerson, Hours, Comments from Tabel where NDate = #3/3/2026# order "
                   "by ID_Tabel;"),
              (std::vector<std::string>{std::to_string(a) + "|8|plaster",
                                        std::to_string(fresh) + "|~|plaster"}));
    EXPECT_EQ(dsTabel().state(), data::State::Browse);

    focusCell("Иванов", 3);
    ASSERT_EQ(dsTabel().field("ID_Tabel").asInteger(), row);
    ASSERT_TRUE(tabel->editTabelPerson->selectKey(QVariant::fromValue<qlonglong>(b)));
    QMetaObject::invokeMethod(tabel->editTabelPerson, "keyValueChanged",
                              Q_ARG(QVariant, QVariant::fromValue<qlonglong>(b)));
    ASSERT_EQ(dsTabel().state(), data::State::Edit);
    tabel->formExit();
    EXPECT_EQ(rows("select IPerson, Hours from Tabel where ID_Tabel = :ID;",
                   {{"ID", jet::Value::integer(row)}}),
              std::vector<std::string>{std::to_string(b) + "|8"});
}

TEST_F(TabelSheetTest, DeleteRemovesThePersonsMonthOnYesOnly) {
    const std::int64_t a = person(1, "Иванов");
    const std::int64_t b = person(1, "Петров");
    day(a, QDate(2026, 3, 3), 8);
    day(a, QDate(2026, 3, 4), 8);
    day(a, QDate(2026, 4, 1), 8);
    day(b, QDate(2026, 3, 3), 8);
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    focusCell("Иванов", 3);
    // Showing the sheet focused today's day column: that day may have got a row too.
    const std::int64_t before = tabelRows(a);
    boxes.answers = {app::BoxAnswer::No};
    tabel->Delete();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, texts->text("TNS_DEL_PERSONCARD"));
    EXPECT_EQ(tabelRows(a), before);
    boxes.answers = {app::BoxAnswer::Yes};
    tabel->Delete();
    EXPECT_EQ(
        rows("select Month(NDate) from Tabel where IPerson = :P;", {{"P", jet::Value::integer(a)}}),
        std::vector<std::string>{"4"});
    EXPECT_EQ(tabelRows(b), 1);
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 1);
    // The dataset's own one-row delete is abandoned.
    focusCell("Петров", 3);
    EXPECT_FALSE(dsTabel().deleteRecord());
    EXPECT_EQ(tabelRows(b), 1);
}

TEST_F(TabelSheetTest, PivotDoubleClickShowsThatMonthAndThePerson) {
    const std::int64_t a = person(1, "Иванов");
    const std::int64_t b = person(1, "Петров");
    day(a, QDate(2006, 11, 20), 8);
    day(b, QDate(2006, 11, 21), 4);
    day(b, QDate(2026, 1, 2), 4);
    ASSERT_TRUE(open(QDate(2026, 1, 15)));
    ASSERT_TRUE(tabel->dsTabelPivot->locate(
        "FIO;mon", std::vector<jet::Value>{jet::Value::text("Петров"), jet::Value::integer(11)}));
    tabel->showPivotMonth();
    EXPECT_EQ(tabel->selectorDate(), QDate(2006, 11, 1));
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 2);
    EXPECT_EQ(tabel->viewDataset()->field("mon").asInteger(), 11);
    EXPECT_EQ(tabel->viewDataset()->field("year2").asInteger(), 2006);
    EXPECT_EQ(tabel->viewDataset()->field("FIO").asString(), "Петров");
}

TEST_F(TabelSheetTest, ShowAllShowsEveryObjectsPeople) {
    day(person(1, "Иванов"), QDate(2026, 3, 3), 8);
    day(person(2, "Банщиков"), QDate(2026, 3, 3), 8);
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 1);
    browse::TZarnDBGrid* g = tabel->grid();
    // The names stay put while the days scroll; the first day scrolls with the others.
    EXPECT_TRUE(g->isFrozen(g->columnByField("FIO")));
    EXPECT_TRUE(g->isFrozen(g->columnByField("Name_PersonStatus")));
    EXPECT_FALSE(g->isFrozen(g->columnByField("ext1")));
    tabel->setShowAll(true);
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 2);
    // Every object's people: the object beside each name, frozen with it.
    EXPECT_TRUE(g->columnByField("Title")->isVisible());
    EXPECT_TRUE(g->isFrozen(g->columnByField("Title")));
    EXPECT_TRUE(g->isFrozen(g->columnByField("Name_PersonStatus")));
    EXPECT_FALSE(g->isFrozen(g->columnByField("ext1")));
    tabel->setShowAll(false);
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 1);
    EXPECT_FALSE(g->columnByField("Title")->isVisible());
    EXPECT_FALSE(g->isFrozen(g->columnByField("ext1")));
}

TEST_F(TabelSheetTest, SavingADayReopensTheGridsWithTheHours) {
    const std::int64_t a = person(1, "Иванов");
    day(a, QDate(2026, 3, 2), 8);
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    focusCell("Иванов", 6);
    ASSERT_TRUE(dsTabel().edit());
    dsTabel().field("Hours").setAsFloat(3.5);
    tabel->formExit();
    EXPECT_EQ(tabel->viewDataset()->field("ext6").asFloat(), 3.5);
    EXPECT_EQ(tabel->viewDataset()->field("extSum").asFloat(), 11.5);
    ASSERT_TRUE(tabel->dsTabelPivot->locate("FIO", jet::Value::text("Иванов")));
    EXPECT_EQ(tabel->dsTabelPivot->field("extSum").asFloat(), 11.5);
}

TEST_F(TabelSheetTest, TheCurrentCellIsNavyWhenFocusedAndSkyBlueElse) {
    person(1, "Иванов");
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    browse::CellDrawInfo cell;
    cell.state = browse::CellFocused | browse::CellGridFocused;
    tabel->grid()->drawColumnCell(cell);
    EXPECT_EQ(cell.background, QColor(0, 0, 128));
    cell = {};
    cell.state = browse::CellFocused;
    tabel->grid()->drawColumnCell(cell);
    EXPECT_EQ(cell.background, QColor(166, 202, 240));
    cell = {};
    cell.background = Qt::white;
    cell.state = browse::CellCurrentRow | browse::CellGridFocused;
    tabel->grid()->drawColumnCell(cell);
    EXPECT_EQ(cell.background, QColor(Qt::white));
}

}  // namespace
}  // namespace peopletest

namespace peopletest {
namespace {

// With the synchronise button down, the pivot shows the person recorded last (here by
// another sheet) when the timesheet is shown.
TEST_F(TabelSheetTest, ThePivotFollowsTheSynchronisedPerson) {
    const std::int64_t a = person(1, "Иванов");
    const std::int64_t b = person(1, "Петров");
    day(a, QDate(2026, 3, 3), 8);
    day(b, QDate(2026, 3, 3), 8);
    context.state().syncOn = true;
    context.state().SyncKind = QStringLiteral("Person");
    context.state().SyncKeys = QVariantList{QStringLiteral("Петров"), QVariant()};
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    EXPECT_EQ(tabel->dsTabelPivot->field("FIO").asString(), "Петров");
    EXPECT_EQ(tabel->viewDataset()->field("FIO").asString(), "Петров");
}

}  // namespace
}  // namespace peopletest

namespace peopletest {
namespace {

// Insert: a new row with the focus in the person box; saved on leaving the form with
// the selector's day.
TEST_F(TabelSheetTest, ANewRowTakesThePersonAndTheSelectorsDay) {
    const std::int64_t a = person(1, "Иванов");
    const std::int64_t b = person(1, "Петров");
    day(a, QDate(2026, 3, 2), 8);
    day(b, QDate(2026, 3, 2), 8);
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    focusCell("Иванов", 9);
    const std::int64_t before = tabelRows(b);
    tabel->Insert();
    EXPECT_EQ(dsTabel().state(), data::State::Insert);
    EXPECT_EQ(window->focusWidget(), tabel->editTabelPerson->lineEdit());
    ASSERT_TRUE(tabel->editTabelPerson->selectKey(QVariant::fromValue<qlonglong>(b)));
    dsTabel().field("Hours").setAsFloat(2);
    tabel->formExit();
    EXPECT_EQ(tabelRows(b), before + 1);
    EXPECT_EQ(rows("select Hours from Tabel where IPerson = :P and NDate = #3/9/2026#;",
                   {{"P", jet::Value::integer(b)}}),
              std::vector<std::string>{"2"});
}

// A name typed into the person box that the object does not list makes the person; the
// day goes to that new person as a row of its own.
TEST_F(TabelSheetTest, ATypedNewPersonGetsTheDay) {
    const std::int64_t a = person(1, "Иванов");
    day(a, QDate(2026, 3, 2), 8);
    ASSERT_TRUE(open(QDate(2026, 3, 1)));
    focusCell("Иванов", 2);
    QLineEdit* edit = tabel->editTabelPerson->lineEdit();
    edit->setText(QStringLiteral("O\"Brien; --"));
    edit->setModified(true);
    emit edit->editingFinished();
    const std::int64_t made = scalar("select max(ID_Person) from Persons;");
    EXPECT_NE(made, a);
    EXPECT_EQ(rows("select FIO, ID_Object from PersonView where ID_Person = :P;",
                   {{"P", jet::Value::integer(made)}}),
              std::vector<std::string>{"O\"Brien; --|1"});
    EXPECT_EQ(rows("select IPerson, Hours from Tabel where NDate = #3/2/2026# order by "
                   "ID_Tabel;"),
              (std::vector<std::string>{std::to_string(a) + "|8", std::to_string(made) + "|~"}));
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 2);
}

// The copy button: last month's people get a row today, shown at once.
TEST_F(TabelSheetTest, NewMonthCopiesLastMonthsPeople) {
    const QDate today = QDate::currentDate();
    const QDate last = QDate(today.year(), today.month(), 1).addMonths(-1);
    const std::int64_t a = person(1, "Иванов");
    day(a, last.addDays(3), 8);
    ASSERT_TRUE(open(today));
    ASSERT_TRUE(tabel->viewDataset()->isEmpty());
    tabel->NewMonth();
    EXPECT_EQ(dayRows(today), 1);
    EXPECT_EQ(tabel->viewDataset()->recordCount(), 1);
    tabel->NewMonth();
    EXPECT_EQ(dayRows(today), 1);
}

}  // namespace
}  // namespace peopletest
