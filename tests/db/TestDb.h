#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "db/IniTexts.h"
#include "db/SqlRunner.h"
#include "jet/Connection.h"

namespace testdb {

// A temporary folder for database files, removed with the object.
class TempDir {
public:
    std::string file(const std::string& name) const {
        return (dir_.path() + u'/' + QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir dir_;
};

// A language file of the tests (tests/db/lang/NAME).
db::IniTexts language(const std::string& name);

// A database made by the supplied script, leaving out the named sections.
std::unique_ptr<jet::Connection> fromScript(const std::string& path,
                                            const std::vector<std::string>& skipSections = {});

// A database of the current schema: the supplied script, then the upgrade
// with the given language file.
std::unique_ptr<jet::Connection> current(const std::string& path,
                                         const std::string& languageFile = "English.ini");

// All rows of a statement, each as its fields joined by "|" (null as "~").
std::vector<std::string> rows(jet::Connection& c, const std::string& sql,
                              const jet::Params& params = {});

// A posting; returns its key.
struct Posting {
    std::string name;
    double amount = 0;
    std::string unit;
    double cost = 0;
    double summa = 0;
    int currency = 2;
    bool active = true;
    bool commited = true;
};
std::int64_t addPost(jet::Connection& c, const Posting& p);

// Inserts a row with bound values and returns the table's largest key.
std::int64_t insert(jet::Connection& c, const std::string& table, const std::string& key,
                    const jet::Params& values);

}  // namespace testdb
