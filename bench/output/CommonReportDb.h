#pragma once

// What the common report's benchmarks share: a GUI application for the lay-out, a
// database whose object has a given number of active works, the report's request over
// it (works and summary sections) and the texts.

#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

#include "db/SqlRunner.h"
#include "db/Supplied.h"
#include "db/Texts.h"
#include "db/Upgrade.h"
#include "jet/Connection.h"
#include "jet/Transaction.h"
#include "output/report/data/DMReport.h"
#include "output/report/data/layouts/Layouts.h"

namespace reportbench {

inline void ensureGui() {
    if (!QGuiApplication::instance()) {
        static int argc = 1;
        static char name[] = "report_bench";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// A database whose object 2 ("Объект 1") has `rows` active works in the three
// currencies, and a few inactive ones.
struct BenchDb {
    explicit BenchDb(int rows) {
        path = dir.filePath("b.mdb").toStdString();
        db::createSuppliedDatabase(path);
        connection = jet::Connection::open(path);
        db::SqlRunner runner(*connection);
        db::KeyTexts texts;
        db::checkVersionAndUpgrade(runner, texts, db::UpgradeContext{});
        jet::Transaction t(*connection);
        for (int i = 0; i < rows + rows / 10; ++i) {
            const bool active = i < rows;
            connection->execute(
                "insert into Posts (ID_Post, Name_Post, Unit, ICurrency, Amount, Cost, Summa, "
                "Active, Commited, NDate) values (:I, :N, \"м2\", :C, 2, 5.5, 11, :A, true, "
                "#1/15/2024#);",
                {{"I", jet::Value::integer(i + 1)},
                 {"N", jet::Value::text("Работа " + std::to_string(i))},
                 {"C", jet::Value::integer(2 + i % 3)},
                 {"A", jet::Value::boolean(active)}});
            connection->execute("insert into Works (IObject, IPost) values (2, :P);",
                                {{"P", jet::Value::integer(i + 1)}});
        }
        t.commit();
    }
    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> connection;
};

// One database per row count for the whole run.
inline BenchDb& database(int rows) {
    static std::map<int, std::unique_ptr<BenchDb>> made;
    auto& slot = made[rows];
    if (!slot)
        slot = std::make_unique<BenchDb>(rows);
    return *slot;
}

inline report::CommonReportRequest request() {
    report::CommonReportRequest r;
    r.sections[report::SecWork] = true;
    r.sections[report::SecSummary] = true;
    r.objectPath = QStringLiteral("Объект 1");
    r.dateCondition = QStringLiteral(" Between #1/1/2024# and #12/31/2024#");
    return r;
}

inline const report::TextOf keys = [](const QString& key) { return key; };
inline const db::KeyTexts kTexts;

}  // namespace reportbench
