// The register, the persons on the object and the statuses on a database file,
// offscreen: new rows, the person registered last, the refused deletes, the rate
// posting deleted with its person, the lists refreshed.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <algorithm>

#include "PeopleFixture.h"
#include "browse/DBComboBox.h"
#include "browse/DBLookupComboBox.h"
#include "browse/ZarnDBGrid.h"
#include "data/ZarnADODataSet.h"
#include "sheets/people/PersonDebts.h"
#include "sheets/people/PersonListSheet.h"
#include "sheets/people/PersonObjectSheet.h"
#include "sheets/people/PersonStatusSheet.h"
#include "sheets/rules/PersonCreation.h"

namespace peopletest {
namespace {

// pay() adds an outgoing payment of 1 in currency 4 on object 1 for the person, used to block a
// delete.
class PeopleSheets : public PeopleFixture {
protected:
    void pay(std::int64_t person) {
        connection->execute("insert into Posts (Name_Post, Summa, ICurrency) values ('p', 1, 4);");
        const std::int64_t p = scalar("select max(ID_Post) from Posts;");
        connection->execute(
            "insert into Pays (IObject, IPerson, IPost, Incoming) values (1, :P, :Post, false);",
            {{"P", jet::Value::integer(person)}, {"Post", jet::Value::integer(p)}});
    }
};

// Insert on the register makes a named row, saves it, makes it current, refreshes the lists and
// leaves the focus inside the name box.
TEST_F(PeopleSheets, ANewRegisteredPersonIsNamedSavedAndLocated) {
    person(1, "Иванов");
    auto* s = make<sheets::PersonListSheet>("TabSheetPersonList");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    // The counter is read before Insert so that any refresh it causes shows as an increase.
    const int refreshes = context.refreshes;
    s->Insert();
    const std::int64_t id = scalar("select max(ID_PersonList) from PersonList;");
    EXPECT_EQ(s->viewDataset()->field("ID_PersonList").asInteger(), id);
    EXPECT_EQ(rows("select FIO from PersonList where ID_PersonList = :ID;",
                   {{"ID", jet::Value::integer(id)}}),
              std::vector<std::string>{s->newPersonName().toStdString()});
    EXPECT_TRUE(s->newPersonName().startsWith(texts->text("TNS_NEWPERSON") + " "));
    EXPECT_GT(context.refreshes, refreshes);
    QWidget* focus = window->focusWidget();
    EXPECT_TRUE(focus && s->editPersonFIO->isAncestorOf(focus)) << "the focus is in the name box";
}

// 105 names from P1000 to P1104; the four-digit numbers keep text order and number order the same,
// so the first item offered is P1000 and the list stops at 100.
TEST_F(PeopleSheets, TheRegistersNameListOffersAtMostAHundredNames) {
    for (int i = 0; i < 105; ++i)
        person(1, "P" + std::to_string(1000 + i));
    auto* s = make<sheets::PersonListSheet>("TabSheetPersonList");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    emit s->editPersonFIO->entered();
    EXPECT_EQ(s->editPersonFIO->items().size(), 100);
    EXPECT_EQ(s->editPersonFIO->items().first(), "P1000");
}

// Registering a person, then inserting on the persons sheet proposes that person, with
// a confirmed, active rate posting named after the new pay text in the default currency.
TEST_F(PeopleSheets, ANewPersonOnTheObjectIsTheOneRegisteredLast) {
    person(1, "Иванов");
    // Новиков is registered after Иванов, so the new row on the persons sheet must propose him.
    const std::int64_t registered =
        sheets::createRegisteredPerson(*runner, QStringLiteral("Новиков"));
    auto* s = make<sheets::PersonObjectSheet>("TabSheetPersonObject");
    ASSERT_NE(s, nullptr);
    window->show();
    context.session_.DefaultCurrency = 2;
    context.showSheet(s);
    s->Insert();
    const std::int64_t id = scalar("select max(ID_Person) from Persons;");
    EXPECT_EQ(s->viewDataset()->field("ID_Person").asInteger(), id);
    EXPECT_EQ(s->viewDataset()->field("FIO").asString(), "Новиков");
    // The new person is on object 1, with the register key of Новиков and a committed, active rate
    // posting named after today's new-pay text in the default currency 2.
    EXPECT_EQ(rows("select S.IPersonList, S.IObject, P.Name_Post, P.Commited, P.Active, "
                   "P.ICurrency from Persons S inner join Posts P on S.IPost = P.ID_Post where "
                   "S.ID_Person = :ID;",
                   {{"ID", jet::Value::integer(id)}}),
              std::vector<std::string>{
                  std::to_string(registered) + "|1|" +
                  sheets::newPayName(*texts, QDate::currentDate()).toStdString() + "|-1|-1|2"});
    EXPECT_EQ(window->focusWidget(), s->editPersonObjectFIO->lineEdit());
}

// Two payments and one timesheet day: the warning lists both counts, then the cancel
// text, and the person stays.
TEST_F(PeopleSheets, APersonWithPaymentsAndDaysIsNotDeleted) {
    const std::int64_t a = person(1, "Иванов");
    pay(a);
    pay(a);
    day(a, QDate(2026, 3, 3), 8);
    auto* s = make<sheets::PersonObjectSheet>("TabSheetPersonObject");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    ASSERT_TRUE(s->viewDataset()->locate("ID_Person", jet::Value::integer(a)));
    s->Delete();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const QString text = boxes.boxes[0].text;
    // The box is a warning, and its text holds each count in place of %d.
    EXPECT_EQ(boxes.boxes[0].kind, app::BoxKind::Warning);
    EXPECT_TRUE(text.contains(texts->text("TNS_PERSON_DEL_PAY").replace("%d", "2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(texts->text("TNS_TABEL_DEL_PERSON").replace("%d", "1")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(texts->text("TNS_MESSAGE_CANCEL"))) << text.toStdString();
    EXPECT_EQ(scalar("select count(*) from Persons where ID_Person = :P;",
                     {{"P", jet::Value::integer(a)}}),
              1);
}

// With no payments and no days, no box is shown, and both the person and its rate posting are
// deleted.
TEST_F(PeopleSheets, AFreePersonGoesWithItsRatePosting) {
    const std::int64_t a = person(1, "Иванов");
    const std::int64_t post =
        scalar("select IPost from Persons where ID_Person = :P;", {{"P", jet::Value::integer(a)}});
    auto* s = make<sheets::PersonObjectSheet>("TabSheetPersonObject");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    ASSERT_TRUE(s->viewDataset()->locate("ID_Person", jet::Value::integer(a)));
    s->Delete();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(scalar("select count(*) from Persons where ID_Person = :P;",
                     {{"P", jet::Value::integer(a)}}),
              0);
    EXPECT_EQ(scalar("select count(*) from Posts where ID_Post = :P;",
                     {{"P", jet::Value::integer(post)}}),
              0);
}

// Three persons share the status; the box mentions the count 3 and the status stays.
TEST_F(PeopleSheets, AStatusInUseByThreeIsNotDeleted) {
    connection->execute("insert into PersonStatus (Name_PersonStatus) values ('Прораб');");
    const std::int64_t status = scalar("select max(ID_PersonStatus) from PersonStatus;");
    for (const char* fio : {"А", "Б", "В"})
        person(1, fio, status);
    auto* s = make<sheets::PersonStatusSheet>("TabSheetPersonStatus");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    ASSERT_TRUE(s->viewDataset()->locate("ID_PersonStatus", jet::Value::integer(status)));
    s->Delete();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.contains("3")) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(scalar("select count(*) from PersonStatus where ID_PersonStatus = :S;",
                     {{"S", jet::Value::integer(status)}}),
              1);
}

TEST_F(PeopleSheets, ASavedStatusRefreshesTheLookups) {
    auto* s = make<sheets::PersonStatusSheet>("TabSheetPersonStatus");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    // The count and the refresh counter are taken before Insert so that the post shows as one more
    // row and at least one refresh.
    const std::int64_t before = scalar("select count(*) from PersonStatus;");
    const int refreshes = context.refreshes;
    s->Insert();
    s->viewDataset()->field("Name_PersonStatus").setAsString(QStringLiteral("Сторож"));
    ASSERT_TRUE(s->viewDataset()->post());
    EXPECT_EQ(scalar("select count(*) from PersonStatus;"), before + 1);
    EXPECT_EQ(scalar("select count(*) from PersonStatus where Name_PersonStatus = 'Сторож';"), 1);
    EXPECT_GT(context.refreshes, refreshes);
}

}  // namespace
}  // namespace peopletest

namespace peopletest {
namespace {

// posting() adds a committed posting in currency 4, active unless told otherwise; money() adds a
// Pays row with a posting of its own.
class PeopleDebts : public PeopleSheets {
protected:
    std::int64_t posting(double summa, bool active = true) {
        connection->execute(
            "insert into Posts (Name_Post, Summa, ICurrency, Active, Commited) values ('x', :S, "
            "4, :A, true);",
            {{"S", jet::Value::real(summa)}, {"A", jet::Value::boolean(active)}});
        return scalar("select max(ID_Post) from Posts;");
    }
    void money(int object, std::int64_t person, double summa, bool incoming, bool active = true) {
        connection->execute(
            "insert into Pays (IObject, IPerson, IPost, Incoming) values (:O, :P, :Post, :I);",
            {{"O", jet::Value::integer(object)},
             {"P", jet::Value::integer(person)},
             {"Post", jet::Value::integer(posting(summa, active))},
             {"I", jet::Value::boolean(incoming)}});
    }
};

// The person's lines on every object: payments and devices negative, performed work
// positive; money received and inactive lines are not among them.
TEST_F(PeopleDebts, TheAccountOnAllObjects) {
    const std::int64_t here = person(1, "Иванов");
    const std::int64_t there = person(2, "Иванов");
    const std::int64_t other = person(1, "Петров");
    money(1, here, 100, false);
    money(2, there, 40, false);
    money(1, here, 7, false, false);
    money(1, here, 55, true);
    money(1, other, 1000, false);
    const std::int64_t work = addWork(1, "Стены");
    connection->execute("insert into PersonWork (IWork, IPerson, IPost) values (:W, :P, :Post);",
                        {{"W", jet::Value::integer(work)},
                         {"P", jet::Value::integer(there)},
                         {"Post", jet::Value::integer(posting(30))}});
    connection->execute(
        "insert into DeviceObject (IObject, IPerson, IPost) values (1, :P, :Post);",
        {{"P", jet::Value::integer(here)}, {"Post", jet::Value::integer(posting(20))}});

    auto* s = make<sheets::PersonListSheet>("TabSheetPersonList");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    // The locate stops on a row named Иванов; the expected lines cover both objects.
    ASSERT_TRUE(s->viewDataset()->locate("FIO", jet::Value::text("Иванов")));
    QString caption;
    std::vector<double> sums;
    // The dialog is not run: the hook reads the caption and walks the lines while the dialog
    // exists, then returns Rejected.
    s->debts->execDialog = [&](QDialog& dialog) {
        caption = dialog.windowTitle();
        data::Dataset* lines = s->debts->lines();
        // first() tells whether there is a row, and eof is checked as well before each read.
        for (bool more = lines->first(); more && !lines->eof(); more = lines->next())
            sums.push_back(lines->field("Summa").asFloat());
        return int(QDialog::Rejected);
    };
    s->Debts();
    // Sorted so that the comparison does not depend on the order of the lines.
    std::sort(sums.begin(), sums.end());
    EXPECT_EQ(caption, "Иванов");
    EXPECT_EQ(sums, (std::vector<double>{-100, -40, -20, 30}));
    // The lines are closed once the dialog is done.
    EXPECT_FALSE(s->debts->lines()->isActive()) << "closed with the dialog";
}

// Rows marked in the persons grid are kept for copying or moving: their ID_Person,
// the view's name and the object.
TEST_F(PeopleSheets, MarkedPersonsAreKeptForCopying) {
    const std::int64_t a = person(1, "А");
    person(1, "Б");
    const std::int64_t c = person(1, "В");
    auto* s = make<sheets::PersonObjectSheet>("TabSheetPersonObject");
    ASSERT_NE(s, nullptr);
    window->show();
    context.showSheet(s);
    std::vector<browse::Bookmark> marks;
    for (std::int64_t id : {a, c})
        marks.push_back(QVariantList{QVariant::fromValue<qlonglong>(id)});
    s->grid()->selectBookmarks(marks);
    emit s->grid()->cellMouseUp(0, 0, Qt::LeftButton, Qt::NoModifier);
    std::vector<int> keys = context.state().SelectedKeys;
    // Sorted because the test does not rely on the order of the marks.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{int(a), int(c)}));
    EXPECT_EQ(context.state().SelectedTable, "PersonView");
    EXPECT_EQ(context.state().SelectedObject, 1);
}

}  // namespace
}  // namespace peopletest
