// Creating a person, a registered person or a status from a typed name: the
// statements without a window, then a lookup box that creates on leaving it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>

#include "FrameFixture.h"
#include "browse/DBLookupComboBox.h"
#include "data/DataSource.h"
#include "data/Helpers.h"
#include "sheets/people/PersonCreationBox.h"
#include "sheets/rules/Currency.h"
#include "sheets/rules/PersonCreation.h"

namespace {

using frametest::FrameFixture;

// Adds row counting and a direct insert of a person to the frame fixture; the tests compare the
// counts before and after a call to show that an empty or refused call writes nothing.
class PersonCreation : public FrameFixture {
protected:
    // The table name is pasted into the statement, so only the fixed table names of this file are
    // passed.
    std::int64_t count(const char* table) {
        return scalar(std::string("select count(*) from ") + table + ";");
    }
    // Rows of the register, postings and persons on objects, as one figure each.
    std::vector<std::int64_t> counts() {
        // The figures keep this order, PersonList, Posts, Persons, PersonStatus, and the tests
        // read them by position, so after[2] is the Persons count and after[3] the status count.
        return {count("PersonList"), count("Posts"), count("Persons"), count("PersonStatus")};
    }
    // Writes the register entry, a posting named 'rate' in currency 4 and the person on the object
    // by plain inserts, so the box tests start from persons that the creation code did not make;
    // returns the new ID_Person.
    std::int64_t addPerson(int object, const std::string& fio) {
        connection->execute("insert into PersonList (FIO) values (:F);",
                            {{"F", jet::Value::text(fio)}});
        // Each new key is read back as the largest one, which holds only while nothing else
        // inserts between the insert and the read.
        const std::int64_t list = scalar("select max(ID_PersonList) from PersonList;");
        connection->execute("insert into Posts (Name_Post, ICurrency) values ('rate', 4);");
        const std::int64_t p = scalar("select max(ID_Post) from Posts;");
        connection->execute(
            "insert into Persons (IObject, IPersonList, IPost) values (:O, :L, :P);",
            {{"O", jet::Value::integer(object)},
             {"L", jet::Value::integer(list)},
             {"P", jet::Value::integer(p)}});
        return scalar("select max(ID_Person) from Persons;");
    }
};

// text is UTF-8 as typed; creates says whether createPersonOnObject must return a new id or 0.
struct TypedCase {
    const char* text;
    bool creates;
};

// Lets gtest show each case by its text rather than by the struct's bytes.
void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class PersonCreationTyped : public PersonCreation,
                            public ::testing::WithParamInterface<TypedCase> {};

// A person on the object: register entry, confirmed active rate posting in the
// default currency dated today, and the person on the given object; the name is
// stored exactly as typed, whatever quotes and dashes it holds.
TEST_P(PersonCreationTyped, PersonOnObjectStoresTheNameAsTyped) {
    const TypedCase& c = GetParam();
    const auto before = counts();
    const QString text = QString::fromUtf8(c.text);
    // Object 2, the euro currency and the posting name "rate 1" are passed; the expected row below
    // checks each of them.
    const std::int64_t id =
        sheets::createPersonOnObject(*runner, text, 2, sheets::kEuro, QStringLiteral("rate 1"));
    // Empty or blank text must return 0 and leave all four tables as they were.
    if (!c.creates) {
        EXPECT_EQ(id, 0);
        EXPECT_EQ(counts(), before);
        return;
    }
    // Stops here on failure so that the row checks below never run with id 0.
    ASSERT_GT(id, 0);
    EXPECT_EQ(id, scalar("select max(ID_Person) from Persons;"));
    const auto after = counts();
    // One new row in each of the register, the postings and the persons; the status table is not
    // checked here.
    EXPECT_EQ(after[0], before[0] + 1);
    EXPECT_EQ(after[1], before[1] + 1);
    EXPECT_EQ(after[2], before[2] + 1);
    // rows joins the columns with '|': -1 is how Jet returns true for Commited, Active and the
    // date test, 3 is what the currency column holds for sheets::kEuro, and 2 is the object.
    EXPECT_EQ(rows("select L.FIO, P.Name_Post, P.Commited, P.Active, P.ICurrency, S.IObject, "
                   "P.NDate = Date() from (Persons S inner join PersonList L on "
                   "S.IPersonList = L.ID_PersonList) inner join Posts P on S.IPost = P.ID_Post "
                   "where S.ID_Person = :ID;",
                   {{"ID", jet::Value::integer(id)}}),
              std::vector<std::string>{std::string(c.text) + "|rate 1|-1|-1|3|2|-1"})
        << "as typed, confirmed, active, euro, object 2, today";
}

// Besides the empty and blank texts, a Cyrillic name and two names holding quotes, a semicolon and
// comment dashes must each be stored character for character.
INSTANTIATE_TEST_SUITE_P(Cases, PersonCreationTyped,
                         ::testing::Values(TypedCase{"", false}, TypedCase{"   ", false},
                                           TypedCase{"Сидоров С.С.", true},
                                           TypedCase{"O\"Brien; --", true},
                                           TypedCase{"x\"); delete from Persons; --", true}));

TEST_F(PersonCreation, NoObjectCreatesNothing) {
    const auto before = counts();
    // Object 0 returns 0 and writes nothing, even with a valid currency and posting name.
    EXPECT_EQ(sheets::createPersonOnObject(*runner, QStringLiteral("Иванов"), 0, 4, "r"), 0);
    EXPECT_EQ(counts(), before);
}

// A refusal of the last statement takes back the register entry and the posting.
TEST_F(PersonCreation, RefusedPersonLeavesNeitherEntryNorPosting) {
    const auto before = counts();
    int asked = 0;
    // Every letter except 'A' is allowed; for 'A', ++asked gives 1 and 2 (allowed), then 3
    // (refused), so the third 'A' check fails.
    runner->setAccessCheck([&asked](char letter) { return letter != 'A' || ++asked < 3; });
    EXPECT_EQ(sheets::createPersonOnObject(*runner, QStringLiteral("Иванов"), 1, 4, "r"), 0);
    // asked of 3 shows that exactly three 'A' checks were made; the unchanged counts show that the
    // first two writes were undone.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(counts(), before);
}

TEST_F(PersonCreation, RegisterEntryAndStatusAlone) {
    const auto before = counts();
    // A double quote inside the name is stored unchanged.
    const std::int64_t list = sheets::createRegisteredPerson(*runner, QStringLiteral("A\"B"));
    EXPECT_EQ(list, scalar("select max(ID_PersonList) from PersonList;"));
    EXPECT_EQ(rows("select FIO from PersonList where ID_PersonList = :ID;",
                   {{"ID", jet::Value::integer(list)}}),
              std::vector<std::string>{"A\"B"});
    const std::int64_t status = sheets::createPersonStatus(*runner, QStringLiteral("Прораб"));
    EXPECT_EQ(rows("select Name_PersonStatus from PersonStatus where ID_PersonStatus = :ID;",
                   {{"ID", jet::Value::integer(status)}}),
              std::vector<std::string>{"Прораб"});
    const auto after = counts();
    // Only the register and the status table grow, by one each; no posting and no person on an
    // object is made.
    EXPECT_EQ(after,
              (std::vector<std::int64_t>{before[0] + 1, before[1], before[2], before[3] + 1}));
    // A null name for a status and a single space for a register entry both return 0 and write
    // nothing.
    EXPECT_EQ(sheets::createPersonStatus(*runner, QString()), 0);
    EXPECT_EQ(sheets::createRegisteredPerson(*runner, QStringLiteral(" ")), 0);
    EXPECT_EQ(counts(), after);
}

TEST_F(PersonCreation, RateNameIsNewPayAndTheShortDate) {
    const QString name = sheets::newPayName(*texts, QDate(2026, 3, 9));
    // The name must start with the TNS_NEWPAY text and a space and end with the date in the
    // default locale's short format; the middle is not checked.
    EXPECT_TRUE(name.startsWith(texts->text(QStringLiteral("TNS_NEWPAY")) + QLatin1Char(' ')));
    EXPECT_TRUE(name.endsWith(QLocale().toString(QDate(2026, 3, 9), QLocale::ShortFormat)));
}

// A timesheet row's person box over the current object's persons, as the sheets
// attach it: leaving it with a typed text.
class PersonCreationBox : public PersonCreation {
protected:
    void SetUp() override {
        PersonCreation::SetUp();
        // Petrov is on object 1, whose persons the list shows; the other person is on object 2, so
        // it is not in the list.
        petrov = addPerson(1, "Петров П.П.");
        addPerson(2, "Баннов Б.Б.");
        // persons is a detail of the object tree, matching the tree's ID against ID_Object, so it
        // holds only the current object's persons.
        persons = std::make_unique<data::TZarnADODataSet>();
        persons->setConnection(connection.get());
        persons->setCommandText("select  *  from PersonView\r\nwhere\r\n1=1\r\n\r\n");
        persons->setMaster(tree.get());
        persons->setMasterFields("ID");
        persons->setDetailFields("ID_Object");
        persons->open();
        // This reopen, kept at the current position, is registered with the context so a creation
        // can refresh the list; the tests read context.refreshes to see whether it happened.
        context.addLookup([this] { data::ReopenKeepPosition(*persons); });
        tabel = std::make_unique<data::TZarnADODataSet>();
        tabel->setConnection(connection.get());
        // The dataset starts on the row with neither a person nor a date, and the box's key is
        // written into its IPerson.
        tabel->setCommandText("select * from Tabel where IPerson is null and NDate is null;");
        tabel->setUpdateTable("Tabel");
        context.guard(*tabel);
        tabel->open();
        // Both sources are parented to the window and go with it.
        listSource = new data::DataSource(persons.get(), window.get());
        editSource = new data::DataSource(tabel.get(), window.get());
        box = new browse::DBLookupComboBox(page);
        box->setTextEditable(true);
        box->setListSource(listSource, QStringLiteral("ID_Person"), QStringLiteral("FIO"));
        box->bind(editSource, QStringLiteral("IPerson"));
        // No creation kind is given, unlike the status box, which passes TypedCreation::Status.
        sheets::attachPersonCreation(box, context);
    }
    void TearDown() override {
        // The window goes first, so the sources parented to it are gone before the datasets they
        // point at.
        window.reset();
        tabel.reset();
        persons.reset();
        PersonCreation::TearDown();
    }
    void typeAndLeave(const QString& text) {
        box->lineEdit()->setText(text);
        // In Qt, setText clears the modified flag, so it is set again to look like typing;
        // editingFinished is emitted by hand because no focus change occurs.
        box->lineEdit()->setModified(true);
        emit box->lineEdit()->editingFinished();
    }

    std::int64_t petrov = 0;
    std::unique_ptr<data::TZarnADODataSet> persons, tabel;
    data::DataSource* listSource = nullptr;
    data::DataSource* editSource = nullptr;
    browse::DBLookupComboBox* box = nullptr;
};

TEST_F(PersonCreationBox, EmptyTextCreatesNothing) {
    const auto before = counts();
    typeAndLeave(QString());
    EXPECT_EQ(counts(), before);
    // No refresh is counted and IPerson stays null when the text is empty.
    EXPECT_EQ(context.refreshes, 0);
    EXPECT_TRUE(tabel->field("IPerson").isNull());
}

TEST_F(PersonCreationBox, ListedNameIsChosenNotCreated) {
    const auto before = counts();
    // Lower-case text still matches the listed "Петров П.П.", so the existing person is chosen.
    typeAndLeave(QStringLiteral("петров п.п."));
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(context.refreshes, 0);
    EXPECT_EQ(tabel->field("IPerson").asInteger(), petrov);
}

// A name of another object's person is not in this object's list: a new person is
// made on the current object, the list refreshed, the row takes the new person.
TEST_F(PersonCreationBox, NewNameWithQuotesCreatesAndSelectsThePerson) {
    const auto before = counts();
    typeAndLeave(QStringLiteral("O\"Brien; --"));
    const std::int64_t made = scalar("select max(ID_Person) from Persons;");
    EXPECT_EQ(counts()[2], before[2] + 1);
    EXPECT_EQ(context.refreshes, 1);
    EXPECT_EQ(tabel->field("IPerson").asInteger(), made);
    EXPECT_EQ(box->text(), QStringLiteral("O\"Brien; --"));
    // The new person is on the current object 1, and the posting is named as newPayName names it
    // for today.
    EXPECT_EQ(
        rows("select FIO, ID_Object, Name_Post from PersonView where ID_Person = :ID;",
             {{"ID", jet::Value::integer(made)}}),
        std::vector<std::string>{"O\"Brien; --|1|" +
                                 sheets::newPayName(*texts, QDate::currentDate()).toStdString()});
    // The name belongs to a person on object 2, so typing it here makes a second person of that
    // name.
    typeAndLeave(QStringLiteral("Баннов Б.Б."));
    EXPECT_EQ(scalar("select count(*) from PersonView where FIO = 'Баннов Б.Б.';"), 2)
        << "the other object's person is put on this object as a new person";
}

TEST_F(PersonCreationBox, StatusBoxCreatesAStatusOnly) {
    auto statuses = std::make_unique<data::TZarnADODataSet>();
    statuses->setConnection(connection.get());
    statuses->setCommandText("select * from PersonStatus order by Name_PersonStatus;");
    statuses->open();
    // The sources live on the stack, so statusBox is deleted below, before they go out of scope.
    data::DataSource statusSource(statuses.get());
    auto registered = std::make_unique<data::TZarnADODataSet>();
    registered->setConnection(connection.get());
    registered->setCommandText("select * from PersonList;");
    registered->setUpdateTable("PersonList");
    context.guard(*registered);
    registered->open();
    data::DataSource registeredSource(registered.get());
    auto* statusBox = new browse::DBLookupComboBox(page);
    statusBox->setTextEditable(true);
    statusBox->setListSource(&statusSource, QStringLiteral("ID_PersonStatus"),
                             QStringLiteral("Name_PersonStatus"));
    // The status key is written into IPersonStatus of the register dataset, not into a timesheet
    // row.
    statusBox->bind(&registeredSource, QStringLiteral("IPersonStatus"));
    sheets::attachPersonCreation(statusBox, context, sheets::TypedCreation::Status);
    const auto before = counts();
    statusBox->lineEdit()->setText(QStringLiteral("Сторож"));
    statusBox->lineEdit()->setModified(true);
    emit statusBox->lineEdit()->editingFinished();
    // Only the status table grows; no register entry, posting or person is made, and nothing is
    // refreshed.
    EXPECT_EQ(counts(),
              (std::vector<std::int64_t>{before[0], before[1], before[2], before[3] + 1}));
    EXPECT_EQ(context.refreshes, 0);
    EXPECT_EQ(statusBox->keyValue().toLongLong(),
              scalar("select max(ID_PersonStatus) from PersonStatus;"));
    EXPECT_EQ(statusBox->text(), QStringLiteral("Сторож"));
    // The bound field takes the same key as the box, the newest status.
    EXPECT_EQ(registered->field("IPersonStatus").asInteger(), statusBox->keyValue().toLongLong());
    delete statusBox;
}

}  // namespace
