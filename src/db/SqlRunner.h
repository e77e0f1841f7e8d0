#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "jet/Connection.h"

namespace db {

// Raised when the rights handler refuses to open a checked statement: a
// silent cancel of the user's action (callers catch it and show nothing).
class AccessRefused : public std::runtime_error {
public:
    explicit AccessRefused(char letter)
        : std::runtime_error(std::string("access refused: ") + letter), letter_(letter) {}
    char letter() const { return letter_; }

private:
    char letter_;
};

// The statement executor of the main window: runs statements on the one
// connection, asking the attached rights handler first for checked calls.
// Database errors (jet::Error) are never caught here; they reach the caller.
class SqlRunner {
public:
    // The rights handler: asked with the letter "R", "A", "E", "D" or "U";
    // answers whether the operation may go ahead.
    using AccessCheck = std::function<bool(char letter)>;

    explicit SqlRunner(jet::Connection& connection) : connection_(connection) {}

    jet::Connection& connection() const { return connection_; }

    // Attaches the rights handler (an empty function detaches it).
    void setAccessCheck(AccessCheck check) { check_ = std::move(check); }
    bool hasAccessCheck() const { return bool(check_); }

    // Opens the statement and returns the named field of its first row (null
    // when there is no row). Checked: asks for "R" first and raises
    // AccessRefused when refused. An unknown field name raises jet::Error.
    jet::Value field(std::string_view statement, std::string_view fieldName, bool checked = true,
                     const jet::Params& params = {});

    // Opens the statement and returns all its rows (checked as field()).
    jet::Result query(std::string_view statement, bool checked = true,
                      const jet::Params& params = {});

    // Executes a statement without result after asking the rights handler:
    // the statement is classified by its words (rights::classifyStatement)
    // and the handler asked for that letter; a refused statement is not run
    // and -1 is returned, nothing is raised. Otherwise returns the rows
    // affected.
    std::int64_t execChecked(std::string_view statement, const jet::Params& params = {});

    // Executes a statement without asking: for statements no role may run
    // (clean-up, upgrade, security bookkeeping) and for the start-up writes.
    std::int64_t execUnchecked(std::string_view statement, const jet::Params& params = {});

private:
    void requireRead() const;

    jet::Connection& connection_;
    AccessCheck check_;
};

}  // namespace db
