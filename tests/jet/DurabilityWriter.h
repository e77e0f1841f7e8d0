#pragma once

#include <cstdint>
#include <string>

#include "jet/Connection.h"

// A user's day in small: each operation is one user action written in one
// transaction. The kill test runs it in a child process and checks the file
// it leaves behind.
namespace jet::durability {

// Creates the tables when missing.
void createSchema(Connection& c);

// Runs operation number `op` (its kind follows from the number) in one
// transaction. Every operation writes a row of OpLog with its number.
void runOperation(Connection& c, std::int64_t op);

// The largest operation number in the file, 0 when none.
std::int64_t lastOperation(Connection& c);

// What is wrong with the file, or "" when every operation in it is whole:
// each posting has exactly one record, each record its posting, the
// timesheet hours match the timesheet days logged, and the log has no gap.
std::string halfOperations(Connection& c);

}  // namespace jet::durability
