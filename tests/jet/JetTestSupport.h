#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "jet/Connection.h"

namespace jet::test {

// A fresh database file in the temporary folder, removed at the end of the test.
class TempDatabase {
public:
    TempDatabase() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() / ("jet_test_" + std::to_string(::getpid()) +
                                                          "_" + std::to_string(++counter) + ".db");
        std::filesystem::remove(path_);
    }
    ~TempDatabase() {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(path_.string() + suffix);
    }
    std::string path() const { return path_.string(); }
    std::unique_ptr<Connection> open() {
        return Connection::open(path(), Connection::OpenMode::ReadWriteCreate);
    }

private:
    std::filesystem::path path_;
};

// Rows as text: fields joined by "|", rows by "\n"; null is "~".
inline std::string render(const Result& r) {
    std::string out;
    for (size_t i = 0; i < r.rows.size(); ++i) {
        if (i)
            out += "\n";
        for (size_t k = 0; k < r.rows[i].size(); ++k) {
            if (k)
                out += "|";
            const Value& v = r.rows[i][k];
            out += v.isNull() ? "~" : v.toText();
        }
    }
    return out;
}

inline void runAll(Connection& c, const std::vector<std::string>& statements) {
    for (const auto& s : statements) {
        try {
            c.execute(s);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "setup statement failed: " << s << "\n  " << e.what();
            throw;
        }
    }
}

// The plan SQLite makes for a statement as this layer translates it, a line per step.
inline std::string queryPlan(Connection& c, const std::string& statement) {
    std::string plan;
    sqlite3_stmt* st = nullptr;
    const std::string explain = "explain query plan " + c.translate(statement);
    EXPECT_EQ(sqlite3_prepare_v2(c.handle(), explain.c_str(), -1, &st, nullptr), SQLITE_OK)
        << explain;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + "\n";
    sqlite3_finalize(st);
    return plan;
}

}  // namespace jet::test
