#pragma once

struct sqlite3;

namespace jet {

// The checks of the values a statement writes, where Jet refuses what SQLite would
// store: a text longer than its column, a number too large for its integer or
// decimal column, a division by zero. Registered on every connection; the
// translator puts them around the values of inserts and updates and around
// divisors (see README, "Values at the edges").
//
//   jet_fittext(value, width, column)         texts longer than width characters
//   jet_fitint(value, min, max, column)       whole numbers outside [min, max]
//   jet_fitdecimal(value, precision, scale, column)
//                                             more than precision - scale whole digits
//   jet_divisor(value)                        zero
//
// Each returns its value unchanged (null included) or fails the statement with
// Jet's message.
void registerStoreChecks(sqlite3* db);

}  // namespace jet
