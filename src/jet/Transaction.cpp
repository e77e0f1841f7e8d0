/*
 * Scoped transactions over a Connection. The outermost scope uses the connection's begin, commit
 * and rollback. A scope opened inside an existing transaction uses a named savepoint instead,
 * released on commit, or rolled back to and then released on rollback. active_ turns false on the
 * first commit or rollback, so later calls and the destructor do nothing.
 */
#include "jet/Transaction.h"

#include <atomic>

#include "jet/Connection.h"

namespace jet {

namespace {
std::string nextSavepointName() {
    // One process-wide atomic counter gives every savepoint a distinct name, across all
    // connections and threads.
    static std::atomic<unsigned> counter{0};
    return "marvolin_sp" + std::to_string(++counter);
}
}  // namespace

Transaction::Transaction(Connection& connection) : connection_(connection) {
    if (connection_.inTransaction()) {
        savepoint_ = nextSavepointName();
        connection_.executeControl("SAVEPOINT " + savepoint_);
    } else {
        connection_.begin();
    }
}

Transaction::~Transaction() {
    if (!active_)
        return;
    try {
        rollback();
    } catch (...) {
        // A destructor must not raise; the connection reports the failure to
        // the next statement anyway.
    }
}

void Transaction::commit() {
    if (!active_)
        return;
    try {
        if (savepoint_.empty())
            connection_.commit();
        else
            connection_.executeControl("RELEASE " + savepoint_);
    } catch (...) {
        // rollback may throw as well, and its exception then replaces the commit's.
        rollback();
        throw;
    }
    active_ = false;
}

void Transaction::rollback() {
    if (!active_)
        return;
    // Cleared before the statements run, so a rollback that throws is not retried by the
    // destructor.
    active_ = false;
    if (savepoint_.empty()) {
        // The outer transaction may already have ended on the connection, for example after a
        // failing commit, and then there is nothing to undo.
        if (connection_.inTransaction())
            connection_.rollback();
    } else {
        connection_.executeControl("ROLLBACK TO " + savepoint_);
        // ROLLBACK TO keeps the savepoint open, so it must also be released to leave the savepoint
        // stack as it was.
        connection_.executeControl("RELEASE " + savepoint_);
    }
}

}  // namespace jet
