/*
 * Keeps finished SQLite statements in a list, most recently given back first, each with its SQL
 * text and schema generation. take removes a match, giveBack resets a statement and pushes it, and
 * past kCapacity the oldest is finalized.
 */
#include "jet/StatementPool.h"

#include <sqlite3.h>

namespace jet {

sqlite3_stmt* StatementPool::take(std::string_view sql, std::uint64_t generation) {
    for (auto it = idle_.begin(); it != idle_.end(); ++it) {
        if (it->sql != sql)
            continue;
        sqlite3_stmt* stmt = it->stmt;
        // The first entry with the same text decides: if its generation differs it is finalized
        // and null is returned, so the caller prepares the statement again.
        const bool current = it->generation == generation;
        idle_.erase(it);
        if (current)
            return stmt;
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return nullptr;
}

void StatementPool::giveBack(std::string sql, sqlite3_stmt* stmt, std::uint64_t generation) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    idle_.push_front({std::move(sql), stmt, generation});
    if (idle_.size() > kCapacity) {
        sqlite3_finalize(idle_.back().stmt);
        idle_.pop_back();
    }
}

void StatementPool::clear() {
    for (const Idle& i : idle_)
        sqlite3_finalize(i.stmt);
    idle_.clear();
}

}  // namespace jet
