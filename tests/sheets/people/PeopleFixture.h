/*
 * Sets up the people-sheet fixture on top of the frame fixture. person() and day() write rows
 * straight through the connection, and person() returns the new key by reading max(ID). make()
 * builds one sheet through the sheet table's factory on the fixture page, which is the same way
 * the window builds it. The fixture owns that sheet in `sheet` and releases it in TearDown before
 * the frame fixture tears down.
 */
#pragma once

// The people sheets over the frame tests' database: persons on the two objects and
// their days, and a sheet made through the sheet table as the window makes it.
#include <QDate>
#include <memory>
#include <optional>

#include "FrameFixture.h"
#include "app/Sheet.h"
#include "app/Sheets.h"

namespace peopletest {

class PeopleFixture : public frametest::FrameFixture {
protected:
    // The sheet goes before the base teardown removes what it was built on.
    void TearDown() override {
        sheet.reset();
        FrameFixture::TearDown();
    }
    // A registered person put on an object with a rate posting; returns ID_Person.
    std::int64_t person(int object, const std::string& fio,
                        std::optional<std::int64_t> status = std::nullopt) {
        // Without a status the column gets a null value.
        connection->execute("insert into PersonList (FIO, IPersonStatus) values (:F, :S);",
                            {{"F", jet::Value::text(fio)},
                             {"S", status ? jet::Value::integer(*status) : jet::Value()}});
        const std::int64_t list = scalar("select max(ID_PersonList) from PersonList;");
        // Each person gets its own committed, active rate posting of 12.5 in currency 4, which the
        // delete test expects to go with the person.
        connection->execute(
            "insert into Posts (Name_Post, Cost, ICurrency, Active, Commited) values ('rate', "
            "12.5, 4, true, true);");
        const std::int64_t p = scalar("select max(ID_Post) from Posts;");
        connection->execute(
            "insert into Persons (IObject, IPersonList, IPost) values (:O, :L, :P);",
            {{"O", jet::Value::integer(object)},
             {"L", jet::Value::integer(list)},
             {"P", jet::Value::integer(p)}});
        return scalar("select max(ID_Person) from Persons;");
    }
    // A missing hours value or comment is written as null; only year, month and day of the date
    // are filled in.
    void day(std::int64_t person, const QDate& d, std::optional<double> hours,
             const char* comments = nullptr) {
        jet::DateTime t;
        t.year = d.year();
        t.month = d.month();
        t.day = d.day();
        connection->execute(
            "insert into Tabel (IPerson, NDate, Hours, Comments) values (:P, :D, :H, :C);",
            {{"P", jet::Value::integer(person)},
             {"D", jet::Value::date(t)},
             {"H", hours ? jet::Value::real(*hours) : jet::Value()},
             {"C", comments ? jet::Value::text(comments) : jet::Value()}});
    }
    // Counts the person's timesheet rows.
    std::int64_t tabelRows(std::int64_t person) {
        return scalar("select count(*) from Tabel where IPerson = :P;",
                      {{"P", jet::Value::integer(person)}});
    }
    // Only one sheet at a time: the page is renamed after each sheet, and a second call replaces,
    // and so destroys, the sheet made before.
    template <class S>
    S* make(const char* sheetName) {
        page->setObjectName(QString::fromLatin1(sheetName));
        const app::SheetInfo* info = app::sheetInfo(sheetName);
        EXPECT_NE(info, nullptr);
        EXPECT_NE(info->factory, nullptr);
        sheet = info->factory(context, page);
        // Gives null when the factory made a sheet of another class, which the tests assert
        // against.
        return dynamic_cast<S*>(sheet.get());
    }
    std::unique_ptr<app::Sheet> sheet;
};

}  // namespace peopletest
