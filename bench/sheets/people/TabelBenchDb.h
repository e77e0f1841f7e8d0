#pragma once

// A database of timesheet rows for the timesheet benchmark and its screenshot, and the
// sheet context over it: 20 people of one object, a row a person a day reaching back
// from the last day of November 2026.

#include <QDate>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "../BenchSheetContext.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/Sheet.h"
#include "app/SheetContext.h"
#include "app/SheetState.h"
#include "app/Texts.h"
#include "data/ZarnADODataSet.h"
#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "tree/ObjectTree.h"

namespace tabelbench {

constexpr int kPeople = 20;
// The month shown: its first day is the last day the rows reach back from.
inline const QDate kLastDay(2026, 11, 30);

inline std::string databasePath(int rows) {
    const char* p = std::getenv("MARVOLIN_BENCH_TABEL_DB");
    return std::string(p && *p ? p : "/tmp/marvolin_tabel_bench") + "-" + std::to_string(rows) +
           ".db";
}

inline jet::Value dateValue(const QDate& d) {
    return jet::Value::date({d.year(), d.month(), d.day()});
}

struct Bench : benchsheets::BenchSheetContext {
    int rows = 0;

    // 20 people of object 1; row i is person i % 20 on the day i / 20 days before the
    // last day. Day 7 of the shown month is left empty for the moves to an empty day.
    void fill() {
        db->begin();
        for (int p = 0; p < kPeople; ++p) {
            db->execute("insert into PersonList (FIO) values (:F)",
                        {{"F", jet::Value::text("Работник " + std::to_string(100 + p))}});
            db->execute("insert into Posts (Name_Post, ICurrency) values ('rate', 4)");
            db->execute(
                "insert into Persons (IObject, IPersonList, IPost) values (1, (select "
                "max(ID_PersonList) from PersonList), (select max(ID_Post) from Posts))");
        }
        const std::int64_t first = db->scalar("select min(ID_Person) from Persons").toInt();
        jet::Statement s =
            db->prepare("insert into Tabel (IPerson, NDate, Hours) values (:P, :D, :H)");
        for (int i = 0; i < rows; ++i) {
            const QDate d = kLastDay.addDays(-(i / kPeople));
            s.bind(
                {{"P", jet::Value::integer(first + i % kPeople)},
                 {"D", dateValue(d)},
                 {"H", d.month() == 11 && d.year() == 2026 && d.day() == 7 ? jet::Value()
                                                                           : jet::Value::real(8)}});
            s.execute();
            s.reset();
        }
        db->execute("delete from Tabel where Hours is null and IPerson is not null");
        db->commit();
    }

    explicit Bench(int n, const QString& langFile) : rows(n) {
        auto language = std::make_unique<app::LanguageFile>();
        language->load(langFile);
        text = std::make_unique<app::Texts>(std::move(language));
        boxes = std::make_unique<app::Messages>(*text);
        app::Messages::setSink(&sink);
        const std::string path = databasePath(rows);
        const int expected = rows - kPeople;  // day 7 of the shown month is empty
        if (std::filesystem::exists(path)) {
            try {
                db = jet::Connection::open(path);
                if (db->scalar("select count(*) from Tabel where IPerson is not null").toInt() !=
                    expected)
                    db.reset();
            } catch (const std::exception&) {
                db.reset();
            }
            if (!db)
                std::filesystem::remove(path);
        }
        if (!db) {
            db::createSuppliedDatabase(path);
            db = jet::Connection::open(path);
            sql = std::make_unique<db::SqlRunner>(*db);
            db::UpgradeContext upgrade;
            upgrade.languageName = text->languageName();
            db::checkVersionAndUpgrade(*sql, *text, upgrade);
            db->execute("delete from ObjectTree");
            db->execute(
                "insert into ObjectTree (ID, OwnerID, Type, State, Title) values (1, 0, 2, 0, "
                "'Дом')");
            fill();
        }
        if (!sql)
            sql = std::make_unique<db::SqlRunner>(*db);
        tree = std::make_unique<data::TZarnADODataSet>();
        tree::ObjectTree::configureDataset(*tree, db.get());
        tree->open();
        tree->locate("ID", jet::Value::integer(1));
    }
    ~Bench() {
        tree.reset();
        db->execute("delete from Tabel where IPerson is not null and Hours is null");
        app::Messages::setSink(nullptr);
    }
};

}  // namespace tabelbench
