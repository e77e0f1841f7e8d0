#pragma once

// A database of the current schema for the plan editor's tests (the supplied
// database brought up to date, made once per test program and copied for
// each test), and the texts of a small English language.
#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "db/SqlRunner.h"
#include "db/Texts.h"
#include "jet/Connection.h"

namespace plantest {

class PlanDb {
public:
    PlanDb();
    std::unique_ptr<jet::Connection> db;
    std::unique_ptr<db::SqlRunner> runner;
    std::string path;

    static constexpr int kObject = 2;  // the object of the supplied database

    int addObject(const std::string& title);
    // The first column of the first row as text ("" for null or no row).
    std::string scalar(const std::string& sql, const jet::Params& params = {});
    std::int64_t count(const std::string& table, const std::string& where = "1=1");

private:
    QTemporaryDir dir_;
};

class SmallTexts : public db::Texts {
public:
    QHash<QString, QString> texts{{"TNS_ELEMENT", "Element"},
                                  {"TNS_CONTOUR", "Outline"},
                                  {"TNS_WINDOW", "Window"},
                                  {"TNS_DOOR", "Door \"main\""}};
    QString text(const QString& key) const override { return texts.value(key, key); }
};

}  // namespace plantest
