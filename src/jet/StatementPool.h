#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace jet {

// Prepared queries given back when their statements are done, to be used again for the
// same SQLite text: a dataset that opens the same query again skips SQLite's compiling of
// it (for a statement over nested views, most of the time of a small read). A statement is
// kept with the schema generation it was prepared under and is not used under another;
// it is reset and its values unbound when given back, so it holds no read lock.
class StatementPool {
public:
    static constexpr std::size_t kCapacity = 32;

    StatementPool() = default;
    StatementPool(const StatementPool&) = delete;
    StatementPool& operator=(const StatementPool&) = delete;
    ~StatementPool() { clear(); }

    // An idle statement for `sql` prepared under `generation`, or null.
    sqlite3_stmt* take(std::string_view sql, std::uint64_t generation);
    // Keeps a statement no one uses any more (the oldest goes when the pool is full).
    void giveBack(std::string sql, sqlite3_stmt* stmt, std::uint64_t generation);
    // Finalizes every idle statement.
    void clear();
    std::size_t size() const { return idle_.size(); }

private:
    struct Idle {
        std::string sql;
        sqlite3_stmt* stmt;
        std::uint64_t generation;
    };
    std::list<Idle> idle_;  // most recently given back first
};

}  // namespace jet
