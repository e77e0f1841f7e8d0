#pragma once

// A small database of the current schema for the tests of the money rules and
// the posting editor: the supplied database brought up to date (made once per
// test program and copied for each test), with helpers that add objects,
// works with their postings, and people.

#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jet/Connection.h"

namespace moneytest {

// A work with its posting, set up by chained setters: W().cost(10).summa(100).
struct Work {
    std::string name_ = "work";
    std::optional<double> amount_, cost_, summa_, discount_, markup_;
    std::optional<int> currency_ = 2;
    std::string unit_;

    Work& name(std::string v) {
        name_ = std::move(v);
        return *this;
    }
    Work& amount(double v) {
        amount_ = v;
        return *this;
    }
    Work& cost(double v) {
        cost_ = v;
        return *this;
    }
    Work& summa(double v) {
        summa_ = v;
        return *this;
    }
    Work& discount(double v) {
        discount_ = v;
        return *this;
    }
    Work& markup(double v) {
        markup_ = v;
        return *this;
    }
    Work& currency(int v) {
        currency_ = v;
        return *this;
    }
    Work& noCurrency() {
        currency_.reset();
        return *this;
    }
    Work& unit(std::string v) {
        unit_ = std::move(v);
        return *this;
    }
};
using W = Work;

class MoneyDb {
public:
    MoneyDb();
    std::unique_ptr<jet::Connection> db;
    std::string path;

    // The object of the supplied database ("Объект 1").
    static constexpr std::int64_t kObject = 2;

    std::int64_t addObject(const std::string& title);
    void setRates(std::int64_t object, std::optional<double> usd, std::optional<double> eur);
    // A work of the object with its posting; returns the posting's key.
    std::int64_t addWork(std::int64_t object, const Work& work);
    // A person of the register put on the object with a posting; returns ID_Person.
    std::int64_t addPerson(std::int64_t object, const std::string& fio);

    // All rows of a statement, each as its fields joined by "|" (null as "~").
    std::vector<std::string> rows(const std::string& sql, const jet::Params& params = {});
    std::string one(const std::string& sql, const jet::Params& params = {});

private:
    QTemporaryDir dir_;
};

}  // namespace moneytest
