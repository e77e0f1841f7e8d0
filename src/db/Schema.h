#pragma once

#include <string>
#include <vector>

namespace db {

// One table of the current schema and the Jet statement that creates it.
struct TableText {
    std::string name;
    std::string create;
    std::vector<std::string> columns;  // in order
};

// Every table of the current schema with every column. A database brought
// up to date by the upgrade has each of them with these columns (possibly
// in another order for columns added later).
const std::vector<TableText>& currentSchema();

// The current table of that name, or nullptr.
const TableText* currentTable(const std::string& name);

}  // namespace db
