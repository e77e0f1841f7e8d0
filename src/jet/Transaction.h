#pragma once

#include <string>

namespace jet {

class Connection;

// One user action, one transaction: the scope commits what was written when
// commit() is called and rolls everything back when it is left without
// (an exception, an early return). Scopes nest: an inner scope on a
// connection already inside a transaction becomes a savepoint, so a helper
// that guards its own statements can run inside a larger action and is
// undone with it.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();

    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the writes of the scope permanent (or, when nested, part of the
    // enclosing transaction). A failing commit rolls back and raises.
    void commit();
    // Undoes the writes of the scope now; the destructor does the same.
    void rollback();

    bool active() const { return active_; }

private:
    Connection& connection_;
    std::string savepoint_;  // empty for the outermost scope
    bool active_ = true;
};

}  // namespace jet
