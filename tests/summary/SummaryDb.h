#pragma once

// A small database of the current schema for the summary tests: the supplied database
// brought up to date, one object (2) plus another (3), and helpers that add works,
// assignments, supplies, consumptions and payments with their postings.
#include <QDate>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace summarytest {

// The GUI's fonts for painting, made once.
void ensureGuiApplication();

struct Posting {
    std::string name;
    std::string unit = "m2";
    int currency = 2;
    double amount = 0;
    double summa = 0;
    bool active = true;
    bool commited = true;
};

class SummaryDb {
public:
    SummaryDb();
    static constexpr int kObject = 2;
    static constexpr int kOther = 3;

    std::int64_t addPost(const Posting& p);
    std::int64_t addWork(int object, const Posting& p, QDate begin = {}, QDate end = {},
                         std::optional<double> completion = std::nullopt);
    std::int64_t addAssignment(std::int64_t work, const Posting& p);
    std::int64_t addSupply(int object, const Posting& p, QDate ask = {}, QDate buy = {},
                           QDate set = {});
    std::int64_t addConsumption(int object, const Posting& p);
    std::int64_t addPay(int object, const Posting& p, bool incoming);
    std::int64_t scalar(const std::string& sql, const jet::Params& params = {});

    QTemporaryDir dir;
    std::string path;
    std::unique_ptr<jet::Connection> db;
    std::unique_ptr<db::SqlRunner> runner;
};

jet::Value dateValue(QDate d);

}  // namespace summarytest
