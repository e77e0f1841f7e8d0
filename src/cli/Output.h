#pragma once

#include <iosfwd>
#include <string>

#include "jet/Connection.h"
#include "jet/Value.h"

namespace cli {

// A value as the tool prints it: null empty; numbers in shortest round-trip
// form with "." (whole numbers without a fraction); dates as YYYY-MM-DD,
// date-times as YYYY-MM-DD HH:MM:SS; yes/no as -1 and 0.
std::string formatValue(const jet::Value& value);

// Runs one statement. One that returns rows prints a header line of column
// names, then one line per row, fields separated by one tab; returns true.
// One without rows prints nothing and returns false. Raises jet::Error.
bool runAndPrint(jet::Connection& connection, const std::string& statement, std::ostream& out);

}  // namespace cli
