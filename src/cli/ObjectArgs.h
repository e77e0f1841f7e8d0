#pragma once

#include <cstdint>
#include <string>

#include <QString>

namespace jet {
class Connection;
}

namespace cli {

// A whole number written as the whole argument.
bool parseWhole(const std::string& text, std::int64_t& out);
// Whether the object tree has a node of that key.
bool objectExists(jet::Connection& connection, std::int64_t id);
// The node's path ("" when there is none).
QString objectPath(jet::Connection& connection, std::int64_t id);

}  // namespace cli
