#pragma once

#include <string>
#include <vector>

#include "jet/Ast.h"
#include "jet/Catalog.h"

namespace jet {

// A view's text read in a statement that uses only some of its columns (`used`, by name):
// drops the other columns, then every left join of a table joined on its integer key
// whose columns nothing reads any more (such a join finds at most one row, so the rows
// stay the same), from the last join back. SQLite leaves such a join in place when
// another join it drops named it, and reads it for every row. Only for one select of
// left joins without DISTINCT, GROUP BY or ORDER BY; else nothing changes.
void dropUnusedJoins(sql::Select& body, const std::vector<std::string>& used, Catalog& catalog);

}  // namespace jet
