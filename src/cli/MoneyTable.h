#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace data {
class Dataset;
}

namespace cli {

// A whole number argument (an object's key); false when it is not one.
bool parseKey(const std::string& text, std::int64_t& key);

// The named columns of every row of an open dataset, tab-separated under a header
// line: Summa with at most two decimals, null empty, dates as YYYY-MM-DD.
void printRows(const data::Dataset& view, const std::vector<std::string>& fields,
               std::ostream& out);

// The three footer lines of an account: "total", the currency (2, 3, 4) and the
// footer's sum text (two decimals, empty at 0).
void printFooter(const data::Dataset& view, std::ostream& out);

}  // namespace cli
