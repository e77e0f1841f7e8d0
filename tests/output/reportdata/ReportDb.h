#pragma once

// A small database of the current schema for the report tests: the supplied database
// brought up to date, a few objects with paths, and helpers that add postings (with
// their date), works, assignments, supplies, payments, persons, timesheet days,
// defects and explication elements.
#include <QDate>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>

#include "jet/Connection.h"

namespace reporttest {

struct Posting {
    std::string name;
    int currency = 2;
    double summa = 0;
    QDate date{2024, 1, 15};
    bool active = true;
    double amount = 1;
    std::string unit = "m2";
};

class ReportDb {
public:
    ReportDb();

    // A node of the object tree with its path.
    void addObject(int id, int owner, const std::string& title, const std::string& path);
    std::int64_t addPost(const Posting& p);
    std::int64_t addWork(int object, const Posting& p);
    std::int64_t addPerson(int object, const std::string& fio);
    std::int64_t addAssignment(std::int64_t work, std::int64_t person, const Posting& p);
    std::int64_t addSupply(int object, const std::string& material, const Posting& p);
    std::int64_t addPay(int object, std::int64_t person, const Posting& p, bool incoming);
    void addTabelDay(std::int64_t person, QDate day, double hours);
    void addDefect(int object, const std::string& name, QDate day);
    std::int64_t addExplication(int object, const std::string& name, const Posting& p);
    void addParameter(std::int64_t element, const std::string& parameter,
                      const std::string& dimension, double value);
    std::int64_t scalar(const std::string& sql, const jet::Params& params = {});

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> db;
};

jet::Value dateValue(QDate d);

}  // namespace reporttest
